/*
 * Plays a clip on a mixer channel that is taken from Audio at the first Play and kept until the
 * source is destroyed. When the clip has samples and the device is open, the mixer decides whether
 * it still plays; otherwise the start time and the clip's length do. The playing flag stays set
 * after a clip runs out by itself, so isPlaying is the test to use, not the flag.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Maps 0..1 to the mixer's whole steps: 0.5 becomes 64 of 128.
int MixerVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioSource::~AudioSource() { ReleaseChannel(); }

void AudioSource::OnDestroy() { ReleaseChannel(); }

void AudioSource::ReleaseChannel() {
    playing_ = false;
    playingClip_.reset();
    if (channel_ >= 0) Audio::ReleaseChannel(channel_);
    // The reset to -1 makes a second call harmless, as when the destructor follows OnDestroy.
    channel_ = -1;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (channel_ >= 0 && Audio::IsOpen()) Mix_Volume(channel_, MixerVolume(volume_));
}

void AudioSource::Play() {
    if (!clip) return;
    if (IsDestroying()) return;
    if (channel_ < 0) channel_ = Audio::AcquireChannel();
    // A second reference keeps the samples alive while the channel plays them, even if the public
    // clip is replaced meanwhile.
    playingClip_ = clip;
    playing_ = true;
    started_ = std::chrono::steady_clock::now();
    if (!Audio::IsOpen() || !clip->chunk_) return;  // silent
    Mix_HaltChannel(channel_);
    // The channel may still carry the volume of an earlier owner, so it is set at every start.
    Mix_Volume(channel_, MixerVolume(volume_));
    if (Mix_PlayChannel(channel_, clip->chunk_, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play \"" + clip->name() + "\": " + Mix_GetError());
        playing_ = false;
    }
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (channel_ >= 0 && Audio::IsOpen()) Mix_HaltChannel(channel_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !playingClip_) return false;
    if (Audio::IsOpen() && playingClip_->chunk_) return channel_ >= 0 && Mix_Playing(channel_) != 0;
    if (loop) return true;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return elapsed < playingClip_->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double len = playingClip_->length();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (len <= 0) return 0;
    // A looping position wraps: 7.5 s into a 2 s clip reads 1.5.
    if (loop) elapsed = std::fmod(elapsed, len);
    return float(std::min(elapsed, len));
}

}  // namespace engine
