#pragma once
// A battle scene with the window facade over it, as start-up builds it: the
// window controller with its layers and the interface controller, whose
// templates include the game's screens.
#include <algorithm>
#include <string>

#include "../battle/BattleFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/battle/BattleWindowTemplates.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

class WindowsTest : public BattleTest {
public:
    WindowController* wc = nullptr;
    UIController* ui = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        RegisterBattleWindowTemplates();
        using engine::GameObject;
        using engine::RectTransform;
        GameObject* root = GameObject::Create("Windows");
        root->SetActive(false);
        wc = root->AddComponent<WindowController>();
        wc->Overlay = engine::Ref<GameObject>(RectTransform::Create("Overlay", root)->gameObject());
        wc->PopupOverlay = engine::Ref<GameObject>(RectTransform::Create("PopupOverlay", root)->gameObject());
        root->SetActive(true);
        GameObject* uiObject = GameObject::Create("UIController");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<UIController>();
        ui->BG = engine::Ref<GameObject>(GameObject::Create("BG", uiObject));
        ui->MessageLogContainer =
            engine::Ref<GameObject>(RectTransform::Create("MessageLogContainer", uiObject)->gameObject());
        uiObject->SetActive(true);
        InitDirector();
        MarkLog();
    }

    // Times a template was opened in this test.
    int Opened(const std::string& name) const {
        const auto& log = wc->OpenedWindowLog();
        return int(std::count(log.begin() + logStart, log.end(), name));
    }
    void MarkLog() { logStart = wc->OpenedWindowLog().size(); }
    // Runs until the loading curtain has covered the screen and gone.
    void CurtainPasses() { Step(90); }

    std::size_t logStart = 0;
};
