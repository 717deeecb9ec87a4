#pragma once
// A short message over the current screen ("No Fuel!", "Locked!"). It closes
// by itself after `time` seconds of real time, so the count runs on while the
// game is paused; a time of 0 or less keeps it until its close button.
#include <string>

#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
}

struct MessageWindowOptions : ClosableWindowOptions {
    std::string message;
    float time = 0;
};

class MessageWindowCtrl : public ClosableWindowCtrl {
public:
    static MessageWindowCtrl* instance;

    engine::Ref<engine::Text> MessageText;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickCloseButton();

private:
    void _SetOptions(const MessageWindowOptions& options);
};
