/*
 * Drives each frame from two stages: AfterLateUpdate refreshes visibility against the main camera,
 * and Render draws the cameras with a target texture first, then the screen cameras by depth, then
 * the overlay, and presents. The screen passes stay in lastFrame_ with their view, clear colour
 * and sorted draw list, so a capture can replay them without gathering the scene again. Gather
 * does the culling per camera and is shared by the frame and the two single-camera calls. Drawing
 * goes through backend_, which the constructor keeps non-null.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<SoftwareRenderBackend>(1280, 720);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Install(Application& app) {
    std::unique_ptr<RenderBackend> backend;
    // Without a window, or when SDL yields no renderer, backend stays null and the software one
    // takes over.
    if (!app.headless() && app.window()) backend = SdlRenderBackend::ForWindow(app.window());
    if (!backend) backend = std::make_unique<SoftwareRenderBackend>(app.windowWidth(), app.windowHeight());
    auto system = std::make_unique<RenderSystem>(std::move(backend));
    // Taken before the move, because the callbacks below need the pointer after the engine has
    // taken ownership.
    RenderSystem* rs = system.get();
    app.engine().AddSystem(std::move(system));
    app.SetFrameCapture([rs](const std::string& path) { return rs->CaptureFramePng(path); });
    // The system lives as long as the engine, which the application owns.
    app.resized.Add([rs](int w, int h) { rs->SetScreenSize(w, h); });
    return rs;
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

int RenderSystem::screenWidth() const { return backend_->screenWidth(); }
int RenderSystem::screenHeight() const { return backend_->screenHeight(); }

void RenderSystem::SetScreenSize(int width, int height) {
    // Sizes are clamped to at least 1, so a resize to 0 x 0 still leaves a 1 x 1 surface. With the
    // SDL backend the cast gives null and nothing happens.
    if (auto* sw = dynamic_cast<SoftwareRenderBackend*>(backend_.get()))
        sw->Resize(std::max(1, width), std::max(1, height));
}

void RenderSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::AfterLateUpdate) UpdateVisibility();
    else if (stage == FrameStage::Render) RenderFrame();
}

void RenderSystem::Gather(const Camera& camera, DrawList& list) {
    list.Clear();
    const OrthoView view = camera.view();
    const Rect visible = view.WorldRect();
    std::vector<Renderer*> all = Renderer::All();  // Collect may create renderers
    for (Renderer* r : all) {
        if (!r->gameObject() || r->IsDestroying() || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        // The range test keeps the shift below 32, where it would be undefined; a layer outside 0
        // to 31 is not masked and goes on to the bounds test. Layer 3 is tested against the mask
        // value 8.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
        if (!Overlaps(r->WorldBounds(), visible)) continue;
        r->Collect(list);
    }
    list.Sort();
}

namespace {
std::vector<Camera*> SortedCameras() {
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() && !c->IsDestroying() && c->isActiveAndEnabled()) cams.push_back(c);
    // Stable, so cameras of equal depth keep their order from allCameras().
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}
}  // namespace

bool RenderSystem::RenderCamera(Camera& camera) {
    if (!camera.targetTexture) return false;
    DrawList list;
    Gather(camera, list);
    Color clear = camera.backgroundColor;
    backend_->BeginPass(camera.targetTexture.get(),
                        camera.clearFlags == CameraClearFlags::SolidColor ? &clear : nullptr);
    list.Submit(*backend_, camera.view());
    backend_->EndPass();
    return true;
}

bool RenderSystem::RenderCameraSoftware(Camera& camera) {
    if (!camera.targetTexture) return false;
    // The screen surface can be 1 x 1, since the single pass draws into the target texture.
    SoftwareRenderBackend backend(1, 1);
    DrawList list;
    Gather(camera, list);
    Color clear = camera.backgroundColor;
    backend.BeginPass(camera.targetTexture.get(), camera.clearFlags == CameraClearFlags::SolidColor ? &clear : nullptr);
    list.Submit(backend, camera.view());
    backend.EndPass();
    return true;
}

void RenderSystem::RenderFrame() {
    auto cams = SortedCameras();
    // Target textures come first so that the screen passes can show this frame's contents.
    for (Camera* c : cams)
        if (c->targetTexture) RenderCamera(*c);

    lastFrame_.clear();
    lastItemCount_ = 0;
    bool cleared = false;
    for (Camera* c : cams) {
        if (c->targetTexture) continue;
        Pass pass;
        pass.view = c->view();
        // The first screen camera clears whatever its flags say, so nothing of the previous frame
        // shows through; a later one clears only with SolidColor and otherwise draws over what is
        // there.
        if (c->clearFlags == CameraClearFlags::SolidColor || !cleared) pass.clear = c->backgroundColor;
        cleared = true;
        Gather(*c, pass.list);
        lastItemCount_ += int(pass.list.items().size());
        lastFrame_.push_back(std::move(pass));
    }
    // Without a screen camera, an empty black pass still clears the screen.
    if (lastFrame_.empty()) {
        Pass pass;
        pass.clear = Color::Black();
        lastFrame_.push_back(std::move(pass));
    }
    for (const Pass& p : lastFrame_) {
        backend_->BeginPass(nullptr, p.clear ? &*p.clear : nullptr);
        p.list.Submit(*backend_, p.view);
        backend_->EndPass();
    }
    if (overlay_) {
        backend_->BeginPass(nullptr, nullptr);
        overlay_(*backend_, false);
        backend_->EndPass();
    }
    backend_->Present();
}

bool RenderSystem::CaptureFrame(Image& out) {
    if (dynamic_cast<SoftwareRenderBackend*>(backend_.get())) return backend_->ReadScreen(out);
    // The window's back buffer is gone after presenting: replay the frame in software.
    SoftwareRenderBackend sw(screenWidth(), screenHeight());
    for (const Pass& p : lastFrame_) {
        OrthoView v = p.view;
        sw.BeginPass(nullptr, p.clear ? &*p.clear : nullptr);
        p.list.Submit(sw, v);
        sw.EndPass();
    }
    if (overlay_) {
        sw.BeginPass(nullptr, nullptr);
        overlay_(sw, true);
        sw.EndPass();
    }
    return sw.ReadScreen(out);
}

bool RenderSystem::CaptureFramePng(const std::string& path) {
    Image img;
    if (!CaptureFrame(img)) return false;
    std::string error;
    if (!img.SavePng(path, &error)) {
        Log::Error("screenshot not written: " + error);
        return false;
    }
    return true;
}

void RenderSystem::UpdateVisibility() {
    Camera* cam = Camera::main();
    const Rect view = cam ? cam->view().WorldRect() : Rect{};
    std::vector<Renderer*> all = Renderer::All();  // listeners may create or destroy renderers
    std::vector<ObjectId> ids;
    ids.reserve(all.size());
    for (Renderer* r : all) ids.push_back(r->id());
    for (size_t i = 0; i < all.size(); ++i) {
        // A listener of an earlier renderer may have destroyed this one, so the pointer is used
        // only after its id, saved before the loop, is found alive.
        if (!Object::IsAlive(ids[i])) continue;
        Renderer* r = all[i];
        // With no main camera everything counts as unseen, and renderers seen before get their
        // invisible event.
        bool seen =
            cam && r->gameObject() && !r->IsDestroying() && r->isActiveAndEnabled() && Overlaps(r->WorldBounds(), view);
        r->SetVisible(seen);
    }
}

}  // namespace engine
