#pragma once
// Dear ImGui drawing through an SDL renderer (SDL_RenderGeometryRaw). The
// renderer's clip, scale and draw blend mode are restored afterwards.
struct SDL_Renderer;
struct SDL_Texture;
struct ImDrawData;

namespace engine::debug {

// Builds the current ImGui context's font atlas into a texture of `renderer`
// and hands it to the atlas; the caller destroys it. Null on failure.
SDL_Texture* CreateImGuiFontTexture(SDL_Renderer* renderer);

void RenderImGuiDrawData(SDL_Renderer* renderer, ImDrawData* drawData);

}  // namespace engine::debug
