/*
 * Keeps the mixer device, the clip cache and the table of used channels in one function-local
 * state that the Audio calls share. A clip takes its samples from the open device, or only its
 * length while silent, so opening and closing the device both empty the cache. Channel numbers are
 * handed out and taken back whether or not the device is open, and opening later allocates enough
 * mixer channels to cover those already given out.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

struct State {
    bool open = false;
    bool failureLogged = false;
    int frequency = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // Holds names whose file was absent; UnloadClips empties it, and until then such a name
    // returns null without another look at the disk.
    std::map<std::string, bool> missing;  // names already reported
    std::vector<bool> channelUsed;        // by index
};

State& S() {
    static State s;
    return s;
}

// The name becomes part of a path, so separators and dots are refused: "../x" fails at its first
// character, and an empty name or one of 65 characters fails on length.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string SoundDir() { return io::Join(io::AssetsPath(), "sound"); }

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool Audio::Open() {
    State& s = S();
    if (s.open) return true;
    // The mixer is tried only once SDL's audio subsystem has started, because || stops at the
    // first failure.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!s.failureLogged)
            Log::Warning(std::string("Audio: the sound device did not open, running silent: ") + SDL_GetError());
        s.failureLogged = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) {
        s.frequency = freq;
        s.format = format;
        s.channels = channels;
    }
    s.open = true;
    // Clips loaded while silent carry no samples: load them again for the device.
    s.clips.clear();
    // Sources may have taken channels while silent: 20 of them need 20 mixer channels here, while
    // 3 still give the minimum of 16.
    Mix_AllocateChannels(int(std::max<size_t>(16, s.channelUsed.size())));
    return true;
}

void Audio::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    s.clips.clear();  // sources may still hold theirs; those free their samples later
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool Audio::IsOpen() { return S().open; }

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name) {
    State& s = S();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    if (!ValidName(name)) {
        Log::Warning("Audio: \"" + name.substr(0, 64) + "\" is not a clip name");
        return nullptr;
    }
    const std::string path = io::Join(SoundDir(), name + ".wav");
    // Only an absent file is remembered as missing. One that exists but fails to load is tried,
    // and logged, on each call.
    if (s.missing.count(name)) return nullptr;
    if (!io::Exists(path)) {
        Log::Warning("Audio: no clip \"" + name + "\" (" + path + ")");
        s.missing[name] = true;
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (s.open) {
        clip->chunk_ = Mix_LoadWAV(path.c_str());
        if (!clip->chunk_) {
            Log::Warning("Audio: no clip \"" + name + "\" (" + path + "): " + Mix_GetError());
            return nullptr;
        }
        // SDL_mixer converts samples to the device's format on loading, so the length uses the
        // device's figures: 16-bit stereo has 4 bytes a frame, and 176400 bytes at 44100 Hz last 1
        // second.
        const int frameBytes = (SDL_AUDIO_BITSIZE(s.format) / 8) * s.channels;
        clip->length_ = float(double(clip->chunk_->alen) / frameBytes / s.frequency);
    } else if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        // Silent: only the length is kept.
        const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<int>(1, spec.channels);
        clip->length_ = spec.freq > 0 ? float(double(bytes) / frameBytes / spec.freq) : 0.f;
        SDL_FreeWAV(buffer);
    } else {
        Log::Warning("Audio: no clip \"" + name + "\" (" + path + "): " + SDL_GetError());
        return nullptr;
    }
    s.clips[name] = clip;
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> Audio::LoadAllClips() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(SoundDir(), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav")
            names.push_back(entry.path().stem().string());
    if (ec) Log::Warning("Audio: cannot list " + SoundDir() + ": " + ec.message());
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    std::vector<std::shared_ptr<AudioClip>> out;
    for (auto& n : names)
        if (auto c = LoadClip(n)) out.push_back(c);
    return out;
}

void Audio::UnloadClips() {
    S().clips.clear();
    S().missing.clear();
}

void Audio::SetPaused(bool paused) {
    if (!S().open) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

int Audio::AcquireChannel() {
    State& s = S();
    auto& used = s.channelUsed;
    auto it = std::find(used.begin(), used.end(), false);
    // The lowest free number wins. With none free, the iterator is at the end and the number
    // equals the old size, which is the slot push_back then fills.
    int channel = int(it - used.begin());
    if (it == used.end()) used.push_back(true);
    else *it = true;
    // An argument of -1 only reports the mixer's channel count. With 16 allocated, the 17th source
    // gets number 16, which does not fit, and the count grows to 34.
    if (s.open && channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(std::max(16, int(used.size()) * 2));
    return channel;
}

void Audio::ReleaseChannel(int channel) {
    auto& used = S().channelUsed;
    if (channel < 0 || channel >= int(used.size())) return;
    // Halted before the slot is freed, so the next owner does not take over a channel that still
    // sounds.
    if (S().open) Mix_HaltChannel(channel);
    used[size_t(channel)] = false;
}

}  // namespace engine
