#pragma once
// The window backend over SDL_Renderer: textures uploaded from their images,
// SDL_RenderGeometry for textured, vertex-coloured triangles, point filtering.
// SDL clamps texture coordinates, so repeat wrapping is done by cutting each
// triangle along the texture's tile lines.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend final : public RenderBackend {
public:
    // Draws into an existing window (not owned).
    static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window, bool vsync = true);
    // Opens a resizable window of its own.
    static std::unique_ptr<SdlRenderBackend> OpenWindow(const std::string& title, int width, int height,
                                                        bool vsync = true);
    ~SdlRenderBackend() override;

    const char* name() const override { return "sdl"; }
    int screenWidth() const override;
    int screenHeight() const override;

    void BeginPass(Texture* target, const Color* clear) override;
    void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void EndPass() override;
    bool ReadScreen(Image& out) override;
    void Present() override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SdlRenderBackend() = default;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsedFrame = 0;
        bool target = false;
        // The texture let its pixels go: this is their only copy, so it is not evicted
        // (drawing it again would read its file back on the frame).
        bool onlyCopy = false;
    };
    SDL_Texture* Upload(const Texture& texture);
    SDL_Texture* TargetFor(Texture& texture);
    void DrawClipped(SDL_Texture* tex, const Texture* texture, const RenderVertex* v, int count, const int* idx,
                     int idxCount);
    void Evict();

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::uint64_t, CachedTexture> cache_;    // by texture uid
    std::unordered_map<std::uint64_t, CachedTexture> targets_;  // render targets by uid
    Texture* target_ = nullptr;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
