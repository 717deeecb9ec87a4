/*
 * Runs the interface for one engine, stage by stage: pointer samples are read and dispatched at
 * Input, layouts are rebuilt after LateUpdate, and the draw list is built and handed to the sink
 * at Render. Install creates the system, gives it the engine's input and, when the running
 * application belongs to that engine, subscribes to its window size and keyboard events. Typed
 * text and keys go to the InputField on the selected object. The safe area follows the screen
 * until one is set explicitly.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {
UiSystem* g_current = nullptr;

// The engine's input: every touch (the held mouse is touch 0), and the mouse
// position for hovering while no button is held.
class InputPointerSource final : public PointerSource {
public:
    void Read(std::vector<PointerSample>& out) override {
        bool mouseSeen = false;
        for (const Touch& t : Input::touches()) {
            // An ended touch is still passed on, as not held, so the release is seen at its last
            // position.
            const bool held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, held});
            mouseSeen = mouseSeen || t.fingerId == 0;
        }
        if (!mouseSeen) out.push_back({0, Input::mousePosition(), false});
    }
};
}  // namespace

UiSystem::UiSystem() { g_current = this; }

UiSystem::~UiSystem() {
    if (Application* app = Application::Current()) {
        if (resizedToken_) app->resized.Remove(resizedToken_);
        if (sdlToken_) app->sdlEvent.Remove(sdlToken_);
    }
    // A newer system may have taken the slot already; it must not be cleared by the old one.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() { return g_current; }

UiSystem& UiSystem::Install(Engine& engine) {
    if (UiSystem* ui = engine.GetSystem<UiSystem>()) return *ui;
    auto sys = std::make_unique<UiSystem>();
    UiSystem* ui = sys.get();
    engine.AddSystem(std::move(sys));
    ui->SetPointerSource(std::make_unique<InputPointerSource>());
    if (Application* app = Application::Current(); app && &app->engine() == &engine) {
        ui->SetScreenSize({float(app->windowWidth()), float(app->windowHeight())});
        // The tokens let the destructor remove these handlers, which capture the raw pointer.
        ui->resizedToken_ = app->resized.Add([ui](int w, int h) { ui->SetScreenSize({float(w), float(h)}); });
        ui->sdlToken_ = app->sdlEvent.Add([ui](const SDL_Event& e) {
            if (e.type == SDL_TEXTINPUT) ui->HandleTextInput(e.text.text);
            else if (e.type == SDL_KEYDOWN) ui->HandleKey(e.key.keysym.sym);
        });
    }
    return *ui;
}

void UiSystem::SetScreenSize(Vector2 size) {
    if (size.x <= 0 || size.y <= 0 || size == screen_) return;
    // Taken before screen_ changes, because without an override the safe area is the whole screen.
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
    // With the flag cleared, safeArea() is the full screen again, and that is what listeners get.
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
            // Without a sink the list is not built at this stage.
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
    // Text is dropped when nothing is selected or the object has no InputField.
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
