/*
 * Plays a tile sheet by rewriting the UVs of a quad's mesh as time passes. CreateRenderPlane has
 * to run first, since SetFrame does nothing without a mesh; Update then derives the frame from the
 * time since Awake.
 */
#include "game/render/SpriteSheetAnimationComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void SpriteSheetAnimationComponentCtrl::Awake() { _playStartTime = engine::Time::time(); }

void SpriteSheetAnimationComponentCtrl::CreateRenderPlane() {
    // Existing objects are kept, so a second call does not build a second plane.
    if (!container) container = engine::GameObject::Create("Container", gameObject());
    if (!renderPlane) renderPlane = engine::GameObject::Create("RenderPlane", container);
    if (!meshFilter) meshFilter = renderPlane->AddComponent<engine::MeshFilter>();
    meshFilter->mesh = engine::Mesh::Quad();
    auto* r = renderPlane->GetComponent<engine::MeshRenderer>();
    if (!r) r = renderPlane->AddComponent<engine::MeshRenderer>();
    r->material = material;
}

void SpriteSheetAnimationComponentCtrl::SetTextureSheetData(int x, int y, int frames, float framesPerSecond) {
    tilesX = x, tilesY = y, framesCount = frames, fps = framesPerSecond;
    // Forgets the drawn frame, since frame 0 of the new grid has other UVs.
    _currentFrame = -1;
    SetFrame(0);
}

void SpriteSheetAnimationComponentCtrl::SetFrame(int frame) {
    if (frame == _currentFrame || tilesX < 1 || tilesY < 1 || !meshFilter || !meshFilter->mesh) return;
    const float cw = 1.f / float(tilesX), ch = 1.f / float(tilesY);
    const float u = float(frame % tilesX) / float(tilesX), v = float(tilesY - 1 - frame / tilesX) / float(tilesY);
    meshFilter->mesh->SetUVs({{u, v}, {u + cw, v + ch}, {u + cw, v}, {u, v + ch}});
    _currentFrame = frame;
}

void SpriteSheetAnimationComponentCtrl::Update() {
    if (framesCount <= 1) return;
    SetFrame(int((engine::Time::time() - _playStartTime) * double(fps)) % framesCount);
}
