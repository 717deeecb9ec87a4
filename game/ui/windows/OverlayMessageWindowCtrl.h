#pragma once
// A message on the pop-up layer over everything ("Please wait..."). It closes
// after `autoCloseTime` seconds of game time; -1 or less keeps it open until
// something closes it. A new message cancels the pending close and starts its own.
#include <string>

#include "engine/core/Scheduler.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
}

struct OverlayMessageWindowOptions : ClosableWindowOptions {
    std::string message;
    float autoCloseTime = -1;
};

class OverlayMessageWindowCtrl : public ClosableWindowCtrl {
public:
    // Set each time options are applied (the window shown last).
    static OverlayMessageWindowCtrl* instance;

    engine::Ref<engine::Text> MessageText;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;

private:
    void _SetOptions(const OverlayMessageWindowOptions& options);
    engine::TimerHandle _closeTimer{};
};
