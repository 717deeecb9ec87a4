#pragma once
// Plays one clip at a time on its own mixer channel: loop, volume, play, stop,
// is playing, play position. Stops when disabled or destroyed.
#include <chrono>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1, applies at once, also while playing

    // Starts the clip from its beginning (restarting it when it plays).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    void ReleaseChannel();
    int channel_ = -1;
    float volume_ = 1;
    bool playing_ = false;
    std::shared_ptr<AudioClip> playingClip_;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace engine
