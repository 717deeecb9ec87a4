#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {
UiSystem* g_current = nullptr;

// The desktop mouse as pointer 0 (a window run without another pointer source).
class SdlMousePointerSource final : public PointerSource {
public:
    void Read(std::vector<PointerSample>& out) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        int x = 0, y = 0;
        const Uint32 buttons = SDL_GetMouseState(&x, &y);
        const float h = UiSystem::Current() ? UiSystem::Current()->screenSize().y : 0;
        out.push_back({0, {float(x), h - float(y)}, (buttons & SDL_BUTTON_LMASK) != 0});
    }
};
}  // namespace

UiSystem::UiSystem() { g_current = this; }

UiSystem::~UiSystem() {
    if (Application* app = Application::Current()) {
        if (resizedToken_) app->resized.Remove(resizedToken_);
        if (sdlToken_) app->sdlEvent.Remove(sdlToken_);
    }
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() { return g_current; }

UiSystem& UiSystem::Install(Engine& engine) {
    if (UiSystem* ui = engine.GetSystem<UiSystem>()) return *ui;
    auto sys = std::make_unique<UiSystem>();
    UiSystem* ui = sys.get();
    engine.AddSystem(std::move(sys));
    if (Application* app = Application::Current(); app && &app->engine() == &engine) {
        ui->SetScreenSize({float(app->windowWidth()), float(app->windowHeight())});
        ui->resizedToken_ = app->resized.Add([ui](int w, int h) { ui->SetScreenSize({float(w), float(h)}); });
        ui->sdlToken_ = app->sdlEvent.Add([ui](const SDL_Event& e) {
            if (e.type == SDL_TEXTINPUT) ui->HandleTextInput(e.text.text);
            else if (e.type == SDL_KEYDOWN) ui->HandleKey(e.key.keysym.sym);
        });
        if (app->window()) ui->SetPointerSource(std::make_unique<SdlMousePointerSource>());
    }
    return *ui;
}

void UiSystem::SetScreenSize(Vector2 size) {
    if (size.x <= 0 || size.y <= 0 || size == screen_) return;
    const Rect before = safeArea();
    screen_ = size;
    if (!haveSafeArea_ && !(safeArea() == before)) safeAreaChanged.Invoke(safeArea());
}

Rect UiSystem::safeArea() const { return haveSafeArea_ ? safeArea_ : Rect{0, 0, screen_.x, screen_.y}; }

void UiSystem::SetSafeArea(Rect area) {
    if (haveSafeArea_ && area == safeArea_) return;
    haveSafeArea_ = true;
    safeArea_ = area;
    safeAreaChanged.Invoke(area);
}

void UiSystem::ClearSafeArea() {
    if (!haveSafeArea_) return;
    haveSafeArea_ = false;
    safeAreaChanged.Invoke(safeArea());
}

void UiSystem::OnStage(FrameStage stage) {
    switch (stage) {
        case FrameStage::Input:
            if (pointerSource_) {
                samples_.clear();
                pointerSource_->Read(samples_);
                events_.Process(samples_);
            }
            break;
        case FrameStage::AfterLateUpdate: RebuildLayouts(); break;
        case FrameStage::Render:
            if (sink_) {
                BuildDrawList(list_);
                sink_(list_);
            }
            break;
        default: break;
    }
}

void UiSystem::RebuildLayouts() { Canvas::ForceUpdateCanvases(); }

void UiSystem::BuildDrawList(UiDrawList& out) const {
    out.Clear();
    uiwalk::WalkAll([&](Graphic& g, const uiwalk::State& s) { g.Populate(out, s.draw); });
}

void UiSystem::HandleTextInput(const std::string& utf8) {
    GameObject* sel = events_.currentSelectedGameObject();
    if (auto* field = sel ? sel->GetComponent<InputField>() : nullptr) field->AppendText(utf8);
}

void UiSystem::HandleKey(std::int32_t keycode) {
    GameObject* sel = events_.currentSelectedGameObject();
    auto* field = sel ? sel->GetComponent<InputField>() : nullptr;
    if (!field) return;
    if (keycode == SDLK_BACKSPACE) field->Backspace();
    else if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) field->Submit();
}

}  // namespace engine
