#pragma once
// What the two backends (the SDL window renderer and the software rasterizer)
// offer the engine: passes into the screen or a render-target texture,
// textured triangles with vertex colours and alpha blending, pixel read-back.
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// Device pixels (y down); texture coordinates with v = 0 at the texture's bottom.
struct RenderVertex {
    float x = 0, y = 0;
    Color32 color{255, 255, 255, 255};
    float u = 0, v = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    // Size of the screen in pixels (the window's drawable size, or the surface's).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Starts drawing into target (null: the screen). clear is applied when given.
    virtual void BeginPass(Texture* target, const Color* clear) = 0;
    // Triangles by index; texture null draws vertex colours only.
    virtual void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Ends the pass; a render target gets its pixels read back into its image.
    virtual void EndPass() = 0;
    // Copies the screen as drawn so far (call before Present).
    virtual bool ReadScreen(Image& out) = 0;
    virtual void Present() {}
};

}  // namespace engine
