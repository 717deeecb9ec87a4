/*
 * Plays clips by name through two fixed pools of audio sources, one for effects and one for music,
 * each reused in rotation. Init has to run first: it loads the switches, indexes the clips and
 * creates the sources, and until then nothing can play. A request looks up its clip, then
 * PlaySound takes the next source, ends any fade on it and starts it afresh. StopAllSounds only
 * queues fades, which Update carries out frame by frame.
 */
#include "game/sound/SoundController.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/storage/LocalStore.h"

using engine::AudioSource;

SoundController* SoundController::instance = nullptr;

void SoundController::Awake() { instance = this; }

void SoundController::OnDestroy() {
    // Awake lets a later controller take over instance, so an earlier one destroyed afterwards
    // must leave it alone.
    if (instance == this) instance = nullptr;
}

void SoundController::Init() {
    // Stored switches: on exactly when the stored integer is 1 (missing counts as 1).
    LocalStore* store = LocalStore::instance;
    const bool effects = store ? store->GetDataInt("is_sound_effects_on", 1) == 1 : true;
    const bool music = store ? store->GetDataInt("is_music_on", 1) == 1 : true;
    // The setters also write the values back, so a stored integer other than 1, such as 2, is
    // saved again as off.
    SoundEffectsOn(effects);
    MusicOn(music);

    _fadingOutAudios.clear();
    _soundsMap.clear();
    for (auto& clip : sounds)
        if (clip) _soundsMap[clip->name()] = clip;

    engine::GameObject* holder = AudioListenerObject ? AudioListenerObject.Get() : gameObject();
    _effects.clear();
    _music.clear();
    for (int i = 0; i < kEffectSources; ++i) _effects.emplace_back(holder->AddComponent<AudioSource>());
    for (int i = 0; i < kMusicSources; ++i) _music.emplace_back(holder->AddComponent<AudioSource>());
    // One before the first slot, so the first request gets slot 0.
    soundEffectSlotIndex = -1;
    musicSlotIndex = -1;
}

bool SoundController::IsFadingOut(const AudioSource* source) const {
    return std::any_of(_fadingOutAudios.begin(), _fadingOutAudios.end(),
                       [source](const Fade& f) { return f.source.Get() == source; });
}

// Rotates without asking whether a source is still playing; PlaySound cuts off whatever it held. A
// fading slot is passed over once: with three slots and index 2 the next is 0, or 1 if 0 is
// fading. If that one is fading too it is used anyway, and PlaySound cancels its fade.
AudioSource* SoundController::_NextSource(bool isMusic) {
    auto& slots = isMusic ? _music : _effects;
    int& index = isMusic ? musicSlotIndex : soundEffectSlotIndex;
    if (slots.empty()) return nullptr;
    const int n = int(slots.size());
    index = (index + 1) % n;
    if (IsFadingOut(slots[size_t(index)].Get())) index = (index + 1) % n;
    return slots[size_t(index)].Get();
}

void SoundController::_CancelFade(AudioSource* source) {
    // A reused source stops fading, or its new sound would fade out too.
    for (auto it = _fadingOutAudios.begin(); it != _fadingOutAudios.end(); ++it)
        if (it->source.Get() == source) {
            source->SetVolume(it->startVolume);
            _fadingOutAudios.erase(it);
            // The erase has invalidated the iterator, and _FadeOut allows a source only one entry,
            // so the search can end here.
            return;
        }
}

AudioSource* SoundController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                                        bool isMusic) {
    if (!clip) return nullptr;
    AudioSource* source = _NextSource(isMusic);
    if (!source) return nullptr;
    // Must come before SetVolume below, as it restores the old starting volume and would overwrite
    // the requested one.
    _CancelFade(source);
    source->Stop();
    source->clip = clip;
    source->loop = loop;
    source->SetVolume(volume);
    source->Play();
    return source;
}

std::shared_ptr<engine::AudioClip> SoundController::GetSoundByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = _soundsMap.find(name);
    return it == _soundsMap.end() ? nullptr : it->second;
}

AudioSource* SoundController::PlaySoundEffect(const std::string& name, bool loop, float volume) {
    // The switch is read only when a sound starts, so effects already playing carry on after it is
    // turned off.
    if (!isSoundEffectsOn || name.empty()) return nullptr;
    auto clip = GetSoundByName(name);
    if (!clip) return nullptr;
    return PlaySound(clip, loop, volume, false);
}

AudioSource* SoundController::PlayRandomSoundEffect(const std::string& str, bool loop, float volume) {
    if (str.empty()) return nullptr;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = str.find(',', start);
        // Parts are taken exactly as written: spaces stay in the name, and an empty part, as in
        // "a,,b", can be picked and then plays nothing.
        parts.push_back(str.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Which variant plays is presentation only.
    const std::string& pick = parts[size_t(engine::Random::Fx().Range(0, int(parts.size())))];
    return PlaySoundEffect(pick, loop, volume);
}

void SoundController::StopSound(AudioSource* source) {
    if (source) source->Stop();
}

void SoundController::_FadeOut(AudioSource* source) {
    // A second entry for the same source would record its half-faded volume as the starting one
    // and restore that at the end.
    if (!source || IsFadingOut(source)) return;
    _fadingOutAudios.push_back({engine::Ref<AudioSource>(source), source->volume()});
}

void SoundController::StopAllSounds() {
    for (auto* slots : {&_effects, &_music})
        for (auto& ref : *slots)
            if (AudioSource* s = ref.Get(); s && s->clip && s->isPlaying()) _FadeOut(s);
    // Cleared at once, so PlayBGMIfNotExists can start the track again while the old one is still
    // fading.
    isBGMPlaying = false;
}

void SoundController::Update() {
    // Fades run in game time, so a paused battle holds them.
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < _fadingOutAudios.size();) {
        Fade& f = _fadingOutAudios[i];
        AudioSource* s = f.source.Get();
        if (!s) {
            _fadingOutAudios.erase(_fadingOutAudios.begin() + long(i));
            continue;
        }
        // Each second takes off half of the starting volume, so any fade lasts about two seconds:
        // 0.8 loses 0.4 a second. A source that starts at 0 is stopped on the first pass.
        const float v = s->volume() - f.startVolume * 0.5f * dt;
        if (v > 0) {
            s->SetVolume(v);
            ++i;
            continue;
        }
        s->Stop();
        s->SetVolume(f.startVolume);
        // The index stays put after an erase, because the next fade has moved into this place. The
        // starting volume is read before, as f refers to the erased element.
        _fadingOutAudios.erase(_fadingOutAudios.begin() + long(i));
    }
}

void SoundController::PlayBGMIfNotExists() {
    if (isBGMPlaying) return;
    auto clip = GetSoundByName("bgm");
    if (!clip) return;
    isBGMPlaying = true;
    // With music off the track still starts, silently, so MusicOn can make it audible later
    // without restarting it.
    PlaySound(clip, true, isMusicOn ? 0.8f : 0.f, true);
}

void SoundController::PlayGamePlayBGM() {
    auto clip = GetSoundByName("distant_war");
    if (!clip) return;
    // The source is remembered so that StopGamePlayBGM can stop this track directly, without a
    // fade.
    _gamePlayBGMSource = engine::Ref<AudioSource>(PlaySound(clip, true, isMusicOn ? 1.f : 0.f, true));
}

void SoundController::StopGamePlayBGM() {
    if (AudioSource* s = _gamePlayBGMSource.Get()) s->Stop();
}

void SoundController::SoundEffectsOn(bool isOn) {
    isSoundEffectsOn = isOn;
    if (LocalStore* store = LocalStore::instance) store->SetIsSoundEffectsOn(isOn);  // stores "is_sound_effects_on"
}

void SoundController::MusicOn(bool isOn) {
    isMusicOn = isOn;
    // Only the volume of the music sources changes; tracks keep running at 0 while music is off.
    for (auto& ref : _music)
        if (AudioSource* s = ref.Get()) s->SetVolume(isOn ? 0.5f : 0.f);
    if (LocalStore* store = LocalStore::instance) store->SetIsMusicOn(isOn);  // stores "is_music_on"
}

// Goes through the setters, so muting is stored and Init restores it later. Unmuting turns both
// switches on, whatever they were before.
void SoundController::Mute(bool isTrue) {
    SoundEffectsOn(!isTrue);
    MusicOn(!isTrue);
}
