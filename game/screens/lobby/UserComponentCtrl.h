#pragma once
// The player cards of the lobby and the multiplayer result, and the name tag
// of a player in a multiplayer battle.
#include <string>

#include "game/data/UserData.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class Animator;
class Text;
class UiImage;
}  // namespace engine

class UserComponentCtrl : public UIBehaviour {
public:
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::UiImage> ProfilepicComponentImage;
    engine::Ref<engine::GameObject> WinnerElements;
    engine::Ref<engine::Animator> Animator;          // "blinkonce"; may be absent
    engine::Ref<engine::Animator> NameTextAnimator;  // the waiting text; may be absent
    Data::UserData _user;
    bool waiting = false;  // the waiting text runs
    int blinks = 0;

    void Awake() override;
    // With a user (non-empty id), its nickname; without, the search for one.
    void SetUser(const Data::UserData* user);
    void SetAsWinner(bool isTrue);
    void BlinkOnce();
};

class JoinedUserComponentCtrl : public UIBehaviour {
public:
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::GameObject> ReadyLabel;  // may be absent

    void SetName(const std::string& name);
    void SetReady(bool isReady);
};
