#pragma once
// The pause window over a battle: resume, sound on/off, leave to the main menu,
// or restart the mission for its fuel. The battle stays paused from opening
// until one of the buttons lets it go.
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

class PauseWindowCtrl : public ClosableWindowCtrl {
public:
    static PauseWindowCtrl* instance;

    engine::Ref<engine::Text> MissionLabel;
    engine::Ref<engine::Text> MissionText;
    // The sound button's two looks: its caption and its face.
    engine::Ref<engine::Text> SoundButtonText;
    engine::Ref<engine::UiImage> SoundButtonImage;
    engine::Ref<engine::Text> PlayButtonResourceItem;  // the fuel price of a restart; may be absent

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickResumeButton();
    void OnClickMuteButton();
    void OnClickMenuButton();
    void OnClickRetryButton();
    // True from a Menu or Retry tap until its curtain has covered the screen;
    // further taps are ignored meanwhile.
    bool curtainPending() const { return _curtainPending; }

private:
    void _ShowSoundState(bool on);
    bool _curtainPending = false;
};

// Restarts the running battle the way it was started (custom or not).
void RestartRunningBattle();
