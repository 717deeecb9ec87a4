/*
 * Switches a player card between a known user and the search for one, and sets a name tag's text
 * and ready label. SetUser copies the data it is given, so the caller's object need not outlive
 * the call. Scene references are tested before use, so a card lacking some parts still works.
 */
#include "game/screens/lobby/UserComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

using namespace engine;

namespace {
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

void UserComponentCtrl::Awake() {
    if (ProfilepicComponentImage) ProfilepicComponentImage->color = kGrey;
    if (WinnerElements) WinnerElements->SetActive(false);
}

void UserComponentCtrl::SetUser(const Data::UserData* user) {
    // A user with an empty id is treated like no user at all and falls through to the searching
    // state.
    if (user && !user->id.empty()) {
        _user = *user;
        waiting = false;
        // Speed 0 freezes the waiting animation while a real name is shown; the searching branch
        // sets it running again.
        if (NameTextAnimator) NameTextAnimator->speed = 0;
        if (NameText) {
            NameText->text = user->nickname;
            NameText->color = Color::White();
        }
        if (ProfilepicComponentImage) ProfilepicComponentImage->color = kGreen;
        BlinkOnce();
        return;
    }
    _user = Data::UserData();
    waiting = true;
    if (NameTextAnimator) NameTextAnimator->speed = 1;
    if (NameText) {
        NameText->text = "Searching.";
        NameText->color = Color{1, 0, 0, 1};
    }
    if (ProfilepicComponentImage) ProfilepicComponentImage->color = kGrey;
}

void UserComponentCtrl::SetAsWinner(bool isTrue) {
    if (!isTrue) {
        if (ProfilepicComponentImage) ProfilepicComponentImage->color = kGrey;
        return;
    }
    BlinkOnce();
    if (ProfilepicComponentImage) ProfilepicComponentImage->color = kGreen;
    if (WinnerElements) WinnerElements->SetActive(true);
}

void UserComponentCtrl::BlinkOnce() {
    ++blinks;
    if (Animator) Animator->SetTrigger("blinkonce");
}

void JoinedUserComponentCtrl::SetName(const std::string& name) {
    if (NameText) NameText->text = name;
    // A new name starts as not ready, so call SetReady after SetName, not before.
    SetReady(false);
}

void JoinedUserComponentCtrl::SetReady(bool isReady) {
    if (ReadyLabel) ReadyLabel->SetActive(isReady);
}
