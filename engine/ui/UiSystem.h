#pragma once
// The interface system, plugged into the engine's frame:
//  - FrameStage::Input: reads the pointers (from its PointerSource: the
//    engine's Input unless a test puts another in place; install the interface
//    after the input system so it sees this frame's touches) and runs
//    the event system, so handlers see this frame's input before Update;
//  - FrameStage::AfterLateUpdate: lays out every canvas (after scroll views
//    and scripts moved things in Update / LateUpdate);
//  - FrameStage::Render: builds the draw list and hands it to the draw sink
//    (the renderer's interface pass, drawn over the world).
// It also holds the screen size the canvases fit, the safe area with its
// change notification (fed by the platform layer), and routes typed text and
// editing keys to the focused input field.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Engine;

class UiSystem final : public System {
public:
    UiSystem();
    ~UiSystem() override;

    // The interface system of the current engine (null when none was installed).
    static UiSystem* Current();
    // Adds one to the engine unless it has one; returns it.
    static UiSystem& Install(Engine& engine);

    void OnStage(FrameStage stage) override;

    Vector2 screenSize() const { return screen_; }
    void SetScreenSize(Vector2 size);

    // Safe area in screen pixels (origin bottom-left); the whole screen until the platform sets one.
    Rect safeArea() const;
    void SetSafeArea(Rect area);
    void ClearSafeArea();
    Event<Rect> safeAreaChanged;

    EventSystem& events() { return events_; }
    void SetPointerSource(std::unique_ptr<PointerSource> source) { pointerSource_ = std::move(source); }
    PointerSource* pointerSource() const { return pointerSource_.get(); }

    void RebuildLayouts();
    void BuildDrawList(UiDrawList& out) const;
    using DrawSink = std::function<void(const UiDrawList&)>;
    void SetDrawSink(DrawSink sink) { sink_ = std::move(sink); }

    // Keyboard input for the focused input field.
    void HandleTextInput(const std::string& utf8);
    void HandleKey(std::int32_t keycode);

private:
    Vector2 screen_{1280, 720};
    bool haveSafeArea_ = false;
    Rect safeArea_;
    EventSystem events_;
    std::unique_ptr<PointerSource> pointerSource_;
    std::vector<PointerSample> samples_;
    DrawSink sink_;
    UiDrawList list_;
    int resizedToken_ = 0;
    int sdlToken_ = 0;
};

}  // namespace engine
