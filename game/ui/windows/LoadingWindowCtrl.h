#pragma once
// The loading curtain between screens. Its drawing-in animation runs the
// callback once the screen is covered (OnCallbackAction), so the screen change
// happens out of sight; the curtain closes 0.5 s of game time after it opened
// (it stays while the game is paused).
#include <functional>
#include <memory>

#include "engine/core/Scheduler.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class CanvasGroup;
}

struct LoadingWindowOptions : ClosableWindowOptions {
    std::function<void()> callback;
};

class LoadingWindowCtrl : public ClosableWindowCtrl {
public:
    static LoadingWindowCtrl* instance;
    // Seconds of real time the curtain takes to cover the screen.
    static constexpr float kCoverSeconds = 0.2f;

    engine::Ref<engine::CanvasGroup> Curtain;  // faded in by the animation; may be absent

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    // The animation's event: the screen is covered.
    void OnCallbackAction();

private:
    void _SetOptions(const std::shared_ptr<LoadingWindowOptions>& options);
    std::shared_ptr<LoadingWindowOptions> _options;
    engine::TimerHandle _closeTimer{};
    float _shown = 0;
    bool _covered = false;
};
