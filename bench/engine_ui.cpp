// Per-frame cost of the interface with a full window open: a window of rows of
// buttons, the pointer resting over it, the event system's raycast and the
// pointer-over query a camera asks each frame, and the layout pass.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

class RestingMouse final : public PointerSource {
public:
    void Read(std::vector<PointerSample>& out) override { out.push_back({0, {641, 359}, false}); }
};

// Asks whether the pointer is over the interface, as the battle camera does.
class PointerQuery : public Component {
public:
    bool over = false;
    void Update() override {
        if (EventSystem* es = EventSystem::current()) over = es->IsPointOverGameObject({641, 359});
    }
};

RectTransform* Panel(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    rt->gameObject()->AddComponent<UiImage>();
    return rt;
}

// A window (frame, body, list) of rows, each with a few buttons carrying an icon.
void BuildWindow(GameObject* canvas, int buttons) {
    RectTransform* window = Panel("Window", canvas, {0, 0}, {1000, 640});
    RectTransform* body = Panel("Body", window->gameObject(), {0, -20}, {960, 580});
    RectTransform* list = Panel("List", body->gameObject(), {0, 0}, {940, 560});
    const int perRow = 6;
    for (int i = 0; i < buttons; i += perRow) {
        RectTransform* row = Panel("Row", list->gameObject(), {0, 250.f - 40.f * float(i / perRow % 13)}, {920, 36});
        for (int j = 0; j < perRow && i + j < buttons; ++j) {
            RectTransform* b = Panel("Button", row->gameObject(), {-375.f + 150.f * float(j), 0}, {140, 32});
            b->gameObject()->AddComponent<Button>();
            Panel("Icon", b->gameObject(), {-50, 0}, {24, 24});
        }
    }
}

void BM_FrameWithWindowOpen(benchmark::State& state) {
    Engine engine;
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetScreenSize({1280, 720});
    ui.SetPointerSource(std::make_unique<RestingMouse>());
    engine.SetRenderEnabled(false);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    BuildWindow(root, int(state.range(0)));
    GameObject::Create("Camera")->AddComponent<PointerQuery>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWindowOpen)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
