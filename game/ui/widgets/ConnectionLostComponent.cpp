/*
 * Builds the marker's object tree in code, switches it on and off, and pulses its light. Create
 * returns the marker hidden and does not register it: ShowOnFacade acts on the object the UI
 * controller holds, so the marker has to be stored there first. Update then only changes the alpha
 * of the light that Create handed over.
 */
#include "game/ui/widgets/ConnectionLostComponent.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

namespace {

constexpr Color kSlateDark = Color::Rgba8(27, 33, 35);
constexpr Color kBrass = Color::Rgba8(186, 150, 70);
constexpr Color kKhaki = Color::Rgba8(206, 193, 150);
constexpr Color kSignal = Color::Rgba8(204, 78, 52);

}  // namespace

ConnectionLostComponent* ConnectionLostComponent::Create() {
    GameObject* root = GameObject::Create("ConnectionLostComponent");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;

    RectTransform* pill =
        RectTransform::Create("Pill", root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -84}, {330, 50});
    MakePanel(pill, kSlateDark.WithAlpha(0.94f), 12, 0.2f, 2, kBrass, 4);
    // The light's centre sits 30 units from the pill's left edge and the light is 18 wide, so it
    // ends at 39, clear of the label that starts at 52.
    RectTransform* light =
        RectTransform::Create("Light", pill->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {30, 0}, {18, 18});
    UiImage* lightImage = MakePanel(light, kSignal, 9, 0.35f, 2, Color::Rgba8(90, 30, 22));
    RectTransform* label = RectTransform::Create("Label", pill->gameObject())->Stretch(52, 0, 14, 0);
    MakeLabel(label, "CONNECTION LOST", 22, kKhaki, TextAnchor::MiddleLeft, true)->shadowOffset = {0, -2};

    auto* marker = root->AddComponent<ConnectionLostComponent>();
    marker->Light = Ref<UiImage>(lightImage);
    return marker;
}

void ConnectionLostComponent::ShowOnFacade(bool shown) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    GameObject* marker = ui->ConnectionLostComponent.Get();
    // Comparing with the current state first makes repeated calls with the same value harmless.
    if (marker && marker->activeSelf() != shown) marker->SetActive(shown);
}

// Unscaled time, so the light pulses while the game is paused too.
void ConnectionLostComponent::Update() {
    UiImage* light = Light.Get();
    if (!light) return;
    // The phase runs from 0 to 1 over each period. At phase 0 the glow is 1 and the alpha 1; at
    // 0.6 s, half of 1.2, the glow is 0 and the alpha 0.45, so the light dims but never vanishes.
    const double phase = std::fmod(Time::unscaledTime(), pulsePeriod) / pulsePeriod;
    const float glow = 0.5f + 0.5f * float(std::cos(phase * 2 * std::numbers::pi));
    light->color = kSignal.WithAlpha(0.45f + 0.55f * glow);
}
