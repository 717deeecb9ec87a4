#pragma once
// Sound over SDL2_mixer. The composition root opens the device once
// (Audio::Open); clips are loaded by name from <assets>/sound/NAME.wav and
// cached; every AudioSource plays on a mixer channel of its own. When the
// device cannot open (no sound card, a server without audio), the failure is
// logged once and everything runs silent: sources still keep their state and
// report playing for the clip's length, so game logic does not change.
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds

private:
    friend class Audio;
    friend class AudioSource;
    AudioClip() = default;
    std::string name_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;  // null while silent
};

class Audio {
public:
    // Opens the device; false (logged once) when it cannot, and sound stays silent.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // The clip <assets>/sound/NAME.wav, cached by name; null (logged) when the
    // name is not a plain clip name or the file is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    // Every clip in <assets>/sound, in name order.
    static std::vector<std::shared_ptr<AudioClip>> LoadAllClips();
    static void UnloadClips();

    // Pauses or resumes every channel (the application lost or regained focus).
    static void SetPaused(bool paused);

    // Mixer channels (internal to the sources).
    static int AcquireChannel();
    static void ReleaseChannel(int channel);
};

}  // namespace engine
