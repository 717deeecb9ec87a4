/*
 * Draw walks the command list once, picks a texture and uv rectangle for each command and gathers
 * triangles in one mesh, which goes to the backend when the texture changes and once more at the
 * end. The overlay set by Install rebuilds a shared list from the interface system on a normal
 * frame and redraws the same list on a replay.
 */
#include "engine/ui/UiRenderer.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTessellator.h"

namespace engine {
namespace {

// The texture is made on first use and kept in the bitmap itself, so later draws of the same
// bitmap skip the pixel copy.
const Texture* TextTexture(const TextBitmap& bmp) {
    if (!bmp.texture) {
        engine::Image img(bmp.width, bmp.height);
        auto& px = img.pixels();
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = {bmp.rgba[i * 4], bmp.rgba[i * 4 + 1], bmp.rgba[i * 4 + 2], bmp.rgba[i * 4 + 3]};
        bmp.texture = Texture::FromImage(std::move(img), "text");
        bmp.texture->wrapMode = WrapMode::Clamp;
        bmp.texture->filterMode = FilterMode::Point;
    }
    return bmp.texture.get();
}

}  // namespace

void UiRenderer::Draw(const UiDrawList& list, RenderBackend& backend) {
    const float height = float(backend.screenHeight());
    UiMesh mesh;
    std::vector<RenderVertex> verts;
    const Texture* batch = nullptr;
    // Draws with the current value of batch, so it must run before batch is changed. It leaves the
    // mesh empty for the next run.
    auto flush = [&] {
        if (!mesh.indices.empty()) {
            verts.clear();
            verts.reserve(mesh.vertices.size());
            for (const UiVertex& v : mesh.vertices)
                verts.push_back({v.position.x, height - v.position.y, Color32::From(v.color), v.uv.x, v.uv.y});
            backend.DrawTriangles(batch, verts.data(), int(verts.size()), mesh.indices.data(),
                                  int(mesh.indices.size()));
        }
        mesh.Clear();
    };
    for (const UiDrawCommand& c : list.commands()) {
        // Panels and shine bands keep a null texture, so neighbouring ones share a batch.
        const Texture* tex = nullptr;
        Rect uv{0, 0, 1, 1};
        if (c.kind == UiDrawCommand::Kind::Text) {
            if (!c.text) continue;
            tex = TextTexture(*c.text);
        } else if (c.kind == UiDrawCommand::Kind::Textured) {
            if (c.sprite) {
                tex = c.sprite->texture.get();
                uv = c.sprite->uvRect();
            } else {
                tex = c.texture.get();
                uv = c.uv;
            }
        }
        if (tex != batch) {
            flush();
            batch = tex;
        }
        UiTessellator::Tessellate(c, uv, mesh);
    }
    flush();
}

void UiRenderer::Install(RenderSystem& render, UiSystem& ui) {
    auto list = std::make_shared<UiDrawList>();
    UiSystem* sys = &ui;
    // The lambda shares ownership of the list, which therefore outlives this call. The system is
    // held as a plain pointer and is compared with the current one before it is used.
    render.SetOverlay([sys, list](RenderBackend& backend, bool replay) {
        if (UiSystem::Current() != sys) return;  // the interface system went with its engine
        if (!replay) {
            // The size is set before the list is built, so the canvases are drawn for the
            // backend's present size.
            sys->SetScreenSize({float(backend.screenWidth()), float(backend.screenHeight())});
            sys->BuildDrawList(*list);
        }
        Draw(*list, backend);
    });
}

UiSystem& UiRenderer::InstallInto(Engine& engine) {
    const bool fresh = engine.GetSystem<UiSystem>() == nullptr;
    UiSystem& ui = UiSystem::Install(engine);
    // A system that was already there is not hooked again, so repeated calls leave the overlay
    // alone.
    if (fresh)
        if (RenderSystem* render = engine.GetSystem<RenderSystem>()) Install(*render, ui);
    return ui;
}

}  // namespace engine
