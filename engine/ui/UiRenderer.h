#pragma once
// Draws the interface through a render backend: each command is tessellated
// (UiTessellator), flipped to device pixels (y down) and sent as triangles,
// consecutive commands with the same texture in one call. Rendered text is
// uploaded once per bitmap. Install() hooks it into the render system, so the
// canvases are drawn over the world at the Render stage of every frame.
namespace engine {

class RenderBackend;
class RenderSystem;
class UiDrawList;
class UiSystem;
class Engine;

class UiRenderer {
public:
    static void Draw(const UiDrawList& list, RenderBackend& backend);
    static void Install(RenderSystem& render, UiSystem& ui);
    // The interface system for an engine, drawn by its render system when it has one.
    static UiSystem& InstallInto(Engine& engine);
};

}  // namespace engine
