// The facade's show operations: the record each hands to WindowController, and
// the skip when a window is not built yet.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/battle/director/BattleHooks.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

class UIControllerTest : public ::testing::Test {
protected:
    Engine engine;
    WindowController* wc = nullptr;
    UIController* ui = nullptr;
    GameObject* bg = nullptr;

    void SetUp() override {
        BattleHooks::Reset();
        GameObject* root = GameObject::Create("Windows");
        root->SetActive(false);
        wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(GameObject::Create("Overlay", root));
        wc->PopupOverlay = Ref<GameObject>(GameObject::Create("PopupOverlay", root));
        root->SetActive(true);
        GameObject* uiObject = GameObject::Create("UIController");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<UIController>();
        bg = GameObject::Create("BG", uiObject);
        ui->BG = Ref<GameObject>(bg);
        uiObject->SetActive(true);
    }
    void TearDown() override { BattleHooks::Reset(); }
    // Registers a stand-in window under the facade's template name, once per process.
    static void Stand(const std::string& name) {
        if (!Templates::Has(name)) Templates::Register(name, [](GameObject& r) { r.AddComponent<ClosableWindowCtrl>(); });
    }
};

TEST_F(UIControllerTest, ShowOperationsSetTheirChromeFlags) {
    using Op = ClosableWindowCtrl* (*)(UIController&);
    struct Row {
        const char* templ;
        Op op;
        const char* singleton;
        const char* title;
        const char* flags;  // B K H Ca Co F T O P as 0/1
    };
    const Row rows[] = {
        {"GameOverlayWindow", [](UIController& u) { return u.ShowGameOverlayWindow(); }, "", "", "000000000"},
        {"CompanyLogoWindow", [](UIController& u) { return u.ShowCompanyLogoWindow(); }, "company_logo_window", "", "000000000"},
        {"MainMenuWindow", [](UIController& u) { return u.ShowMainMenuWindow(); }, "main_menu_window", "", "110111100"},
        {"CustomBattleWindow", [](UIController& u) { return u.ShowCustomBattleWindow(); }, "custom_battle_window", "", "110000000"},
        {"TruckWindow", [](UIController& u) { return u.ShowTruckWindow(); }, "truck_window", "", "011111100"},
        {"PauseWindow", [](UIController& u) { return u.ShowPauseWindow(); }, "", "", "000000000"},
        {"MultiplayerWindow", [](UIController& u) { return u.ShowMultiplayerWindow(); }, "", "MULTIPLAYER", "111000000"},
        {"LocalGameWindow", [](UIController& u) { return u.ShowLocalGameWindow(); }, "", "LOCAL MULTIPLAYER", "111000000"},
        {"LoginWindow", [](UIController& u) { return u.ShowLoginWindow(); }, "", "", "100000000"},
        {"PVPWindow", [](UIController& u) { return u.ShowPVPWindow(); }, "", "", "000000010"},
        {"SocialMediaWindow", [](UIController& u) { return u.ShowSocialMediaWindow(); }, "", "", "000000010"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templ);
        Stand(row.templ);
        ClosableWindowCtrl* w = row.op(*ui);
        ASSERT_NE(w, nullptr);
        const ClosableWindowOptions& o = *w->options;
        EXPECT_TRUE(o.noQueue);
        EXPECT_EQ(o.singleton, row.singleton);
        EXPECT_EQ(o.title, row.title);
        const bool got[] = {o.showBG, o.showBackButton, o.showHomeButton, o.showCashResourcePanel,
                            o.showCoinResourcePanel, o.showFuelResourcePanel, o.showTruckContainer,
                            o.isOverAnotherWindow, o.popupOverlay};
        std::string flags;
        for (bool b : got) flags += b ? '1' : '0';
        EXPECT_EQ(flags, row.flags);
    }
}

TEST_F(UIControllerTest, AWindowNotBuiltYetIsSkipped) {
    ui->SocialMediaWindow = "NotBuiltYet";
    EXPECT_EQ(ui->ShowSocialMediaWindow(), nullptr);
    EXPECT_EQ(wc->Overlay->childCount(), 0);
}

TEST_F(UIControllerTest, PauseWindowDoesNotOpenDuringATutorial) {
    Stand("PauseWindow");
    BattleHooks::Get().isTutorialPlaying = [] { return true; };
    EXPECT_EQ(ui->ShowPauseWindow(), nullptr);
    BattleHooks::Get().isTutorialPlaying = [] { return false; };
    EXPECT_NE(ui->ShowPauseWindow(), nullptr);
}

TEST_F(UIControllerTest, MissionHooksSwitchTheBackgroundAndTheOverlay) {
    Stand("GameOverlayWindow");
    // Without a director no overlay opens, but the background still goes.
    CallHook(BattleHooks::Get().uiOnMissionLoaded);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(wc->Overlay->childCount(), 0);
    CallHook(BattleHooks::Get().uiOnMissionUnloaded);
    EXPECT_TRUE(bg->activeSelf());
}

}  // namespace
