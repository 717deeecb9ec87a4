/*
 * Turns Dear ImGui's output into SDL renderer calls: one function uploads the font atlas as a
 * texture, the other walks the command lists and submits each command as indexed triangles. The
 * texture from the first comes back to the second as a command's TextureId, so both must be given
 * the same renderer. An ImGui context has to be current before the atlas is built.
 */
#include "engine/debug/ImGuiSdlDraw.h"

#include <SDL.h>
#include <imgui.h>

namespace engine::debug {

SDL_Texture* CreateImGuiFontTexture(SDL_Renderer* renderer) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    // The pitch is in bytes: four per RGBA pixel, so a row 512 pixels wide takes 2048.
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Text commands carry this id from now on, so the texture must outlive the draw data that
    // refers to it.
    io.Fonts->SetTexID(static_cast<ImTextureID>(texture));
    return texture;
}

void RenderImGuiDrawData(SDL_Renderer* renderer, ImDrawData* drawData) {
    if (!renderer || !drawData || drawData->CmdListsCount == 0) return;
    const ImVec2 scale = drawData->FramebufferScale;
    const float fbWidth = drawData->DisplaySize.x * scale.x;
    const float fbHeight = drawData->DisplaySize.y * scale.y;
    if (fbWidth <= 0 || fbHeight <= 0) return;

    // Keep the game's renderer state.
    SDL_Rect oldClip;
    // Kept apart from the rectangle, because an empty rectangle alone can't tell "no clipping"
    // from "clip everything".
    const SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &oldClip);
    float oldScaleX = 1, oldScaleY = 1;
    SDL_RenderGetScale(renderer, &oldScaleX, &oldScaleY);
    SDL_BlendMode oldBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &oldBlend);

    // With this scale set, vertices and clip rectangles stay in display units: at scale 2, an
    // 800-unit-wide display covers 1600 pixels.
    SDL_RenderSetScale(renderer, scale.x, scale.y);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const ImVec2 offset = drawData->DisplayPos;

    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        const ImDrawList* list = drawData->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a real function, so it
                // must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangle in display units; the render scale maps it to pixels.
            float x0 = (cmd.ClipRect.x - offset.x), y0 = (cmd.ClipRect.y - offset.y);
            float x1 = (cmd.ClipRect.z - offset.x), y1 = (cmd.ClipRect.w - offset.y);
            if (x0 < 0) x0 = 0;
            if (y0 < 0) y0 = 0;
            if (x1 > drawData->DisplaySize.x) x1 = drawData->DisplaySize.x;
            if (y1 > drawData->DisplaySize.y) y1 = drawData->DisplaySize.y;
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect clip{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            SDL_RenderSetClipRect(renderer, &clip);

            // Indices count from the command's own vertex offset, so the base moves and the count
            // shrinks: 1000 vertices at offset 400 leave 600.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.TextureId), &v->pos.x,
                                  int(sizeof(ImDrawVert)), reinterpret_cast<const SDL_Color*>(&v->col),
                                  int(sizeof(ImDrawVert)), &v->uv.x, int(sizeof(ImDrawVert)),
                                  list->VtxBuffer.Size - int(cmd.VtxOffset), indices + cmd.IdxOffset,
                                  int(cmd.ElemCount), int(sizeof(ImDrawIdx)));
        }
    }

    // Scale goes back before the clip, since SDL reads a clip rectangle in the scale that is
    // current when it is set.
    SDL_RenderSetScale(renderer, oldScaleX, oldScaleY);
    SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer, oldBlend);
}

}  // namespace engine::debug
