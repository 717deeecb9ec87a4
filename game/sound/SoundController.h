#pragma once
// The sound manager of the main scene: every sound is a clip played by name on
// one of 10 effect sources (round-robin) or 3 music sources. Keeps the two
// stored switches (effects on, music on) and fades sounds out over 2 s of game
// time when a battle starts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundController : public engine::Component {
public:
    static SoundController* instance;

    static constexpr int kEffectSources = 10;
    static constexpr int kMusicSources = 3;

    // Holds every audio source; this component's own object when not set.
    engine::Ref<engine::GameObject> AudioListenerObject;
    // Every clip of the game; a clip's name is its sound name.
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;

    bool isSoundEffectsOn = true;
    bool isMusicOn = true;
    int soundEffectSlotIndex = -1;
    int musicSlotIndex = -1;
    bool isBGMPlaying = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    engine::AudioSource* PlaySoundEffect(const std::string& name, bool loop = false, float volume = 1);
    engine::AudioSource* PlayRandomSoundEffect(const std::string& str, bool loop = false, float volume = 1);
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                                   bool isMusic);
    std::shared_ptr<engine::AudioClip> GetSoundByName(const std::string& name) const;
    void StopSound(engine::AudioSource* source);
    void StopAllSounds();
    void PlayBGMIfNotExists();
    void PlayGamePlayBGM();
    void StopGamePlayBGM();
    void SoundEffectsOn(bool isOn);
    void MusicOn(bool isOn);
    void Mute(bool isTrue);

    const std::vector<engine::Ref<engine::AudioSource>>& soundEffectsSourceSlots() const { return _effects; }
    const std::vector<engine::Ref<engine::AudioSource>>& musicSourceSlots() const { return _music; }
    bool IsFadingOut(const engine::AudioSource* source) const;

private:
    struct Fade {
        engine::Ref<engine::AudioSource> source;
        float startVolume;
    };
    engine::AudioSource* _NextSource(bool isMusic);
    void _FadeOut(engine::AudioSource* source);
    void _CancelFade(engine::AudioSource* source);

    std::vector<engine::Ref<engine::AudioSource>> _effects;
    std::vector<engine::Ref<engine::AudioSource>> _music;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> _soundsMap;
    std::vector<Fade> _fadingOutAudios;
    engine::Ref<engine::AudioSource> _gamePlayBGMSource;
};
