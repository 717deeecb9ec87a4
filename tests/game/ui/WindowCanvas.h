#pragma once
// A 1280 x 720 window canvas whose one stretched layer takes both the windows
// and the pop-ups, as the battle tests of the overlay and the screens use it.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/WindowController.h"

inline WindowController* MakeWindowCanvas() {
    using namespace engine;
    GameObject* root = GameObject::Create("WindowCanvas");
    root->SetActive(false);
    root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* layer = RectTransform::Create("Overlay", root)->Stretch()->gameObject();
    auto* windows = root->AddComponent<WindowController>();
    windows->Overlay = Ref<GameObject>(layer);
    windows->PopupOverlay = Ref<GameObject>(layer);
    root->SetActive(true);
    return windows;
}
