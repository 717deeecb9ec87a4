/*
 * Posts the text from the input field through Slackbot and moves on to the settings or main menu
 * window, clearing the field when its options arrive and after a post.
 */
#include "game/screens/social/FeedbackWindowCtrl.h"

#include "engine/ui/InputField.h"
#include "game/screens/social/SocialServices.h"
#include "game/services/diagnostics/Slackbot.h"
#include "game/ui/windows/UIController.h"

FeedbackWindowCtrl* FeedbackWindowCtrl::instance = nullptr;

void FeedbackWindowCtrl::Awake() { instance = this; }

void FeedbackWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FeedbackWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (OptionsAs<FeedbackWindowOptions>() && InputField) InputField->SetText("");
}

void FeedbackWindowCtrl::OnClickPostButton() {
    if (!InputField) return;
    const std::string text = InputField->text();
    if (text.empty()) return;
    // The callback captures nothing from the window, so it can still run after the window is gone.
    Slackbot::Send(text, true, [](bool ok, const std::string&) {
        if (!ok && UIController::instance) UIController::instance->ShowMessageWindow(kFailedMessage, 2);
    });
    // Cleared without waiting for the result, so a second press finds an empty text and sends
    // nothing; a failed post does not bring the text back.
    InputField->SetText("");
    SocialServices::Track("post_feedback");
}

void FeedbackWindowCtrl::OnClickBackButton() {
    Close();
    if (UIController::instance) UIController::instance->ShowSettingsWindow();
}

void FeedbackWindowCtrl::OnClickHomeButton() {
    Close();
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
}
