#pragma once
// Rasterizes into an off-screen RGBA surface; needs no display. Affine-textured
// triangles with vertex colour, straight-alpha blending, point sampling, repeat
// or clamp wrapping. Used headless for screenshots, by the baker, and by tests.
#include "engine/render/RenderBackend.h"

namespace engine {

class SoftwareRenderBackend final : public RenderBackend {
public:
    SoftwareRenderBackend(int width, int height);

    const char* name() const override { return "software"; }
    int screenWidth() const override { return screen_.width(); }
    int screenHeight() const override { return screen_.height(); }
    void Resize(int width, int height);

    void BeginPass(Texture* target, const Color* clear) override;
    void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void EndPass() override;
    bool ReadScreen(Image& out) override;

    const Image& screen() const { return screen_; }

    // Rasterizes one triangle into any image (also used directly by the baker).
    static void RasterizeTriangle(Image& dst, const Texture* texture, const RenderVertex& v0, const RenderVertex& v1,
                                  const RenderVertex& v2);

private:
    Image screen_;
    Texture* target_ = nullptr;
    Image targetImage_;
    Image* current_ = &screen_;
};

}  // namespace engine
