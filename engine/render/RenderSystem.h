#pragma once
// The rendering system of the frame: after LateUpdate it works out which
// renderers the main camera sees (visibility events); at the Render stage it
// gathers every renderer per camera, sorts them (sorting layer, order in
// layer, farther z first) and draws through the backend: the SDL window
// renderer, or the software rasterizer when headless. Screenshots of any frame
// come out as PNG through CaptureFramePng.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Application;
class Camera;

class RenderSystem final : public System {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // Adds the system to the application's engine: the SDL renderer on its
    // window, or the software backend at the window size when headless (or
    // when the window could not open). Hooks the shell's frame captures and
    // window resizes.
    static RenderSystem* Install(Application& app);
    // The system of the current engine, or null.
    static RenderSystem* Current();

    void OnStage(FrameStage stage) override;

    RenderBackend& backend() { return *backend_; }
    int screenWidth() const;
    int screenHeight() const;
    // Resizes the software surface (the SDL backend follows its window).
    void SetScreenSize(int width, int height);

    // Draws every camera now (the Render stage calls it).
    void RenderFrame();
    // Renders one camera into its target texture.
    bool RenderCamera(Camera& camera);
    // The same without a running system (a temporary software backend).
    static bool RenderCameraSoftware(Camera& camera);
    // Recomputes which renderers the main camera sees and sends the events.
    void UpdateVisibility();
    // Writes the last drawn frame as PNG (replayed in software for the window backend).
    bool CaptureFramePng(const std::string& path);
    // The last drawn frame as an image.
    bool CaptureFrame(class Image& out);

    int lastItemCount() const { return lastItemCount_; }

    // Drawn over the cameras' passes before presenting (the interface), and
    // again with replay = true when a window frame is replayed for a capture.
    using Overlay = std::function<void(RenderBackend& backend, bool replay)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Gathers what a camera sees into list, sorted.
    static void Gather(const Camera& camera, DrawList& list);

private:
    struct Pass {
        OrthoView view;
        std::optional<Color> clear;
        DrawList list;
    };
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Pass> lastFrame_;
    int lastItemCount_ = 0;
    int resizeToken_ = 0;
    Overlay overlay_;
};

}  // namespace engine
