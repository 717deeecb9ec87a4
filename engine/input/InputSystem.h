#pragma once
// Runs input at the start of each frame (FrameStage::Input): scripted drags
// move on, then Input::BeginFrame applies the queued events.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Application;

class InputSystem final : public System {
public:
    void OnStage(FrameStage stage) override;

    // A press at `from` that moves to `to` over `seconds` of game time, then lifts.
    void StartDrag(Vector2 from, Vector2 to, double seconds);
    bool dragging() const { return !drags_.empty(); }

    // Adds the system to the application's engine, feeds it the window's SDL
    // events and size, and registers the script actions:
    //   {"do": "tap", "x": X, "y": Y}                     press and release
    //   {"do": "drag", "from": [X, Y], "to": [X, Y], "seconds": S}
    //   {"do": "key", "key": "Escape"}                    an SDL key name
    static InputSystem* Install(Application& app);

private:
    struct Drag {
        Vector2 from, to;
        double seconds, start;
    };
    std::vector<Drag> drags_;
};

}  // namespace engine
