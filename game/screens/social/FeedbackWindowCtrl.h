#pragma once
// The player's feedback: typed into the input and posted to the team's chat
// webhook. An empty text is not sent; a post that fails says so.
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class InputField;
}

class FeedbackWindowCtrl : public ClosableWindowCtrl {
public:
    static FeedbackWindowCtrl* instance;
    static constexpr const char* kFailedMessage = "Feedback could not be sent";

    engine::Ref<engine::InputField> InputField;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickPostButton();
    void OnClickBackButton() override;
    void OnClickHomeButton() override;
};
