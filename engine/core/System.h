#pragma once
// Engine systems plug into fixed points of the frame. The frame order is:
//  1. input events (FrameStage::Input), then queued network completions (FrameStage::Network)
//  2. time advances
//  3. pending Starts      4. Update       5. routines due     6. invocations by name
//  7. one-shot timers     8. tweens (FrameStage::Tweens)      9. LateUpdate
//     then physics triggers and visibility (FrameStage::AfterLateUpdate)
// 10. rendering (FrameStage::Render; skipped headless unless a frame is captured)
// 11. end-of-frame routines              12. deferred destruction (FrameStage::AfterDestroy)
namespace engine {

enum class FrameStage { Input, Network, Tweens, AfterLateUpdate, Render, AfterDestroy };

class System {
public:
    virtual ~System() = default;
    virtual void OnStage(FrameStage stage) = 0;
};

}  // namespace engine
