// Every window of the interface, opened as the game opens it on the real main
// scene of a returning player, left through each of its ways out (its X, its
// own back button, the shared back and home buttons, the Escape key): the
// player always ends on the main menu, the missions map or a running battle.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/battle/director/SceneController.h"
#include "game/screens/battle/MissionLoadingWindowCtrl.h"
#include "game/screens/battle/ResultWindowCtrl.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/startup/Main.h"
#include "game/startup/StartupScenes.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

const std::string kAsset = std::string(TW_TEST_BINARY_DIR) + "/assets/config/AppConfig.json";
constexpr int kMission = 4;  // a mission without a lesson

bool Open(const ClosableWindowCtrl* w) { return w && w->IsActive() && !w->isClosing && !w->IsDestroying(); }

class WindowExitsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { RegisterStartupScenes(); }

    void SetUp() override {
        Log::SetEcho(false);
        settingsPath =
            (std::filesystem::temp_directory_path() / ("trenchwork_exits_" + std::to_string(::getpid()) + ".db"))
                .string();
        std::filesystem::remove(settingsPath);
        {
            // A returning player who answered the consent form and won three missions.
            Settings seed(settingsPath);
            seed.SetInt("privacy_consent", 2);
            seed.SetInt("campaign_wins", kMission - 1);
        }
        Main::ResetForTests();
        Main::paths.settings = settingsPath;
        Main::paths.configAsset = kAsset;
        engine.scenes().LoadScene("ConsentScene");
        for (int i = 0; i < 1200 && !MenuOpen(); ++i) Frames(1);
        ASSERT_TRUE(MenuOpen()) << "the main menu did not open";
        wc = WindowController::instance;
        ui = UIController::instance;
        ASSERT_NE(wc, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        Input::Reset();
        Main::ResetForTests();
        Main::paths = {};
        std::filesystem::remove(settingsPath);
        Log::SetEcho(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    static bool MenuOpen() { return Open(MainMenuWindowCtrl::instance); }

    // Where the player stands: a screen with a way on, or nothing.
    std::string WayOn() const {
        if (LoadingWindowCtrl::instance && !LoadingWindowCtrl::instance->IsDestroying()) return "";
        if (MenuOpen()) return "menu";
        if (Open(MissionsWindowCtrl::instance)) return "map";
        SceneController* sc = SceneController::instance;
        if (Open(GameOverlayWindowCtrl::instance) && sc && sc->warStarted && !sc->warEnded && !sc->isPaused &&
            Time::timeScale() > 0)
            return "battle";
        return "";
    }
    // The windows open now, for the failure message.
    std::string OpenWindows() const {
        std::string out;
        for (GameObject* layer : {wc->Overlay.Get(), wc->PopupOverlay.Get()})
            for (int i = 0; layer && i < layer->childCount(); ++i)
                if (auto* w = layer->GetChild(i)->GetComponent<ClosableWindowCtrl>(); Open(w))
                    out += layer->GetChild(i)->name() + " ";
        return out.empty() ? "(none)" : out;
    }

    // Back to the main menu between cases, as a fresh visit would find it.
    void ReturnToMenu() {
        Input::Reset();
        if (SceneController* sc = SceneController::instance) {
            sc->Pause(false);
            if (sc->warStarted && sc->currentMissionType != Data::MissionType::LIVE_MAIN_MENU) sc->UnloadMission();
        }
        for (int pass = 0; pass < 3; ++pass) {
            for (GameObject* layer : {wc->Overlay.Get(), wc->PopupOverlay.Get()})
                for (int i = layer ? layer->childCount() - 1 : -1; i >= 0; --i)
                    if (auto* w = layer->GetChild(i)->GetComponent<ClosableWindowCtrl>(); Open(w)) w->Close();
            Frames(40);
        }
        ui->ShowMainMenuWindow();
        Frames(20);
    }

    // A battle of the campaign, started as the map starts it, with its overlay up.
    bool StartBattle() {
        if (MenuOpen()) MainMenuWindowCtrl::instance->Close();
        SceneController::instance->LoadCampaign(kMission);
        for (int i = 0; i < 600 && !Open(GameOverlayWindowCtrl::instance); ++i) Frames(1);
        Frames(20);
        return WayOn() == "battle";
    }

    static Button* ButtonIn(GameObject* root, const std::string& name) {
        GameObject* o = root ? root->FindDeep(name) : nullptr;
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->isActiveAndEnabled() ? b : nullptr;
    }
    static Button* Chrome(const Ref<GameObject>& o) {
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->isActiveAndEnabled() ? b : nullptr;
    }
    // The newest open window (the pop-up layer first).
    ClosableWindowCtrl* Top() const {
        for (GameObject* layer : {wc->PopupOverlay.Get(), wc->Overlay.Get()})
            for (int i = layer ? layer->childCount() - 1 : -1; i >= 0; --i)
                if (auto* w = layer->GetChild(i)->GetComponent<ClosableWindowCtrl>(); Open(w)) return w;
        return nullptr;
    }
    void Settle() {
        auto passing = [] {
            return LoadingWindowCtrl::instance || Open(MissionLoadingWindowCtrl::instance) ||
                   Open(CollectRewardsWindowCtrl::instance);
        };
        for (int i = 0; i < 600 && WayOn().empty() && (!Top() || passing()); ++i) Frames(1);
        Frames(30);
    }
    // Where the player ends: the menu, the map or the battle, directly or by
    // leaving the screens in between (a settings window under the feedback, a
    // pause window, a deck window under its small troops window) their first way.
    std::string EndsOn(int depth = 4) {
        for (; depth > 0; --depth) {
            if (!WayOn().empty()) return WayOn();
            ClosableWindowCtrl* top = Top();
            if (!top) return "";
            Button* exit = nullptr;
            for (const char* name :
                 {"ResumeButton", "OKButton", "RetryButton", "CloseButton", "BackButton", "Backdrop"})
                if (!exit) exit = ButtonIn(top->gameObject(), name);
            if (!exit) exit = Chrome(wc->BackButton);
            if (!exit) return "";
            exit->Press();
            Settle();
        }
        return WayOn();
    }
    void PressEscape() {
        // The engine's step applies no queued input by itself: each frame here does.
        Input::InjectKey(Input::kEscape, true);
        Input::BeginFrame();
        Frames(1);
        Input::InjectKey(Input::kEscape, false);
        Input::BeginFrame();
        Frames(1);
        Input::BeginFrame();  // the release was this one frame's
    }

    std::string settingsPath;
    Engine engine;
    WindowController* wc = nullptr;
    UIController* ui = nullptr;
};

// How a window is reached, from the main menu. The returned window is the one
// whose ways out are tried.
struct Case {
    const char* name;
    std::function<ClosableWindowCtrl*(WindowExitsTest&)> open;
};

TEST_F(WindowExitsTest, EveryWayOutOfEveryWindowLeavesTheMenuTheMapOrTheBattle) {
    // Full-screen windows are opened with the menu closed, as its buttons do;
    // the others over the menu.
    auto fromMenu = [](ClosableWindowCtrl* (*show)(UIController&)) {
        return [show](WindowExitsTest& t) -> ClosableWindowCtrl* {
            if (MainMenuWindowCtrl::instance) MainMenuWindowCtrl::instance->Close();
            return show(*t.ui);
        };
    };
    auto overMenu = [](ClosableWindowCtrl* (*show)(UIController&)) {
        return [show](WindowExitsTest& t) -> ClosableWindowCtrl* { return show(*t.ui); };
    };
    auto inBattle = [](ClosableWindowCtrl* (*show)(UIController&)) {
        return [show](WindowExitsTest& t) -> ClosableWindowCtrl* { return t.StartBattle() ? show(*t.ui) : nullptr; };
    };
    const Case cases[] = {
        {"main menu (settings panel)", [](WindowExitsTest&) -> ClosableWindowCtrl* {
             MainMenuWindowCtrl::instance->ShowSettingsPanel();
             return MainMenuWindowCtrl::instance;
         }},
        {"missions map", fromMenu([](UIController& u) { return u.ShowMissionsWindow(); })},
        {"locations", fromMenu([](UIController& u) { return u.ShowLocationsWindow(); })},
        {"custom battle", fromMenu([](UIController& u) { return u.ShowCustomBattleWindow(); })},
        {"multiplayer", fromMenu([](UIController& u) { return u.ShowMultiplayerWindow(); })},
        {"local game", fromMenu([](UIController& u) { return u.ShowLocalGameWindow(); })},
        {"login", fromMenu([](UIController& u) { return u.ShowLoginWindow(); })},
        {"troops", fromMenu([](UIController& u) { return u.ShowTroopsWindow("main_menu"); })},
        {"troops from the map", fromMenu([](UIController& u) { return u.ShowTroopsWindow("missions_window"); })},
        {"deck", fromMenu([](UIController& u) { return u.ShowDeckWindow(5); })},
        {"small troops over the deck", fromMenu([](UIController& u) {
             u.ShowDeckWindow(5);
             return u.ShowTroopsWindowMini(56);
         })},
        {"truck", fromMenu([](UIController& u) { return u.ShowTruckWindow(); })},
        {"daily rewards", fromMenu([](UIController& u) { return u.ShowDailyRewardsWindow(); })},
        {"settings", fromMenu([](UIController& u) { return u.ShowSettingsWindow(); })},
        {"feedback", fromMenu([](UIController& u) { return u.ShowFeedbackWindow(); })},
        {"profile", fromMenu([](UIController& u) { return u.ShowProfileWindow(); })},
        {"company logo", fromMenu([](UIController& u) { return u.ShowCompanyLogoWindow(); })},
        {"booster pack purchase", inBattle([](UIController& u) { return u.ShowBoosterPackPurchaseWindow(649, nullptr); })},
        {"shop", overMenu([](UIController& u) { return u.ShowShopWindow(286, nullptr, -1); })},
        {"purchase over the shop", overMenu([](UIController& u) {
             u.ShowShopWindow(286, nullptr, -1);
             return u.ShowPurchaseItemWindow(283);
         })},
        {"shop over the map", fromMenu([](UIController& u) {
             u.ShowMissionsWindow();
             return u.ShowShopWindow(286, nullptr, -1);
         })},
        {"fuel for an ad", overMenu([](UIController& u) { return u.ShowFuelRewardAdWindow(); })},
        {"rate", overMenu([](UIController& u) { return u.ShowRateAppWindow(); })},
        {"share", overMenu([](UIController& u) { return u.ShowShareAppWindow(); })},
        {"other games", overMenu([](UIController& u) { return u.ShowOtherGamesWindow(702); })},
        {"player versus player", overMenu([](UIController& u) { return u.ShowPVPWindow(); })},
        {"social media", overMenu([](UIController& u) { return u.ShowSocialMediaWindow(); })},
        {"ad window", overMenu([](UIController& u) { return u.ShowAdWindow([] {}); })},
        {"message", overMenu([](UIController& u) { return u.ShowMessageWindow("Locked!", 0); })},
        {"alert", overMenu([](UIController& u) { return u.ShowAlertWindow("T", "M", "A", "B", nullptr, nullptr, true); })},
        {"overlay message", overMenu([](UIController& u) { return u.ShowOverlayMessageWindow("Please wait...", 1); })},
        {"crate", overMenu([](UIController& u) { return u.ShowCrateOpenWindow(292, 1); })},
        {"collect rewards", overMenu([](UIController& u) {
             Data::OrderedMap<int, int> coins;
             coins.Set(148, 5);
             return u.ShowCollectRewardsWindow(coins, {});
         })},
        {"new rank", overMenu([](UIController& u) { return u.ShowNewRankWindow(2); })},
        {"mediation debugger", overMenu([](UIController& u) {
             u.ShowSettingsWindow();
             return u.ShowMediationDebuggerWindow();
         })},
        {"battle overlay", inBattle([](UIController& u) { return u.overlay(); })},
        {"pause", inBattle([](UIController& u) { return u.ShowPauseWindow(); })},
        {"shop over the battle", inBattle([](UIController& u) { return u.ShowShopWindow(658, nullptr, -1); })},
        {"victory", [](WindowExitsTest& t) -> ClosableWindowCtrl* {
             if (!t.StartBattle()) return nullptr;
             SceneController::instance->Victory();
             return ResultWindowCtrl::instance;
         }},
        {"defeat", [](WindowExitsTest& t) -> ClosableWindowCtrl* {
             if (!t.StartBattle()) return nullptr;
             SceneController::instance->Defeated();
             return ResultWindowCtrl::instance;
         }},
    };
    // Besides the X and the chrome, the windows' own ways out, by button name.
    const std::vector<std::string> ownExits = {"CloseButton", "BackButton", "ResumeButton",  "MenuButton",
                                               "RetryButton", "OKButton",   "UpgradeButton", "LaterButton",
                                               "Button1",     "Button2",    "FinishButton",  "PauseButton"};
    int tried = 0;
    for (const Case& c : cases) {
        // Which ways out the window offers: found once on a first opening.
        ReturnToMenu();
        // A window that goes by itself (the collect window during a battle) may be gone already.
        ClosableWindowCtrl* opened = c.open(*this);
        ASSERT_TRUE(opened) << c.name << ": did not open";
        Ref<ClosableWindowCtrl> first(opened);
        Frames(15);
        std::vector<std::string> exits;
        for (const auto& name : ownExits)
            if (first && ButtonIn(first->gameObject(), name)) exits.push_back(name);
        if (Chrome(wc->BackButton)) exits.push_back("shared back");
        if (Chrome(wc->HomeButton)) exits.push_back("shared home");
        exits.push_back("Escape");
        for (const std::string& exit : exits) {
            SCOPED_TRACE(std::string(c.name) + " / " + exit);
            ReturnToMenu();
            ClosableWindowCtrl* reopened = c.open(*this);
            ASSERT_TRUE(reopened) << "did not open";
            Ref<ClosableWindowCtrl> w(reopened);
            Frames(15);
            if (exit == "shared back") {
                if (Button* b = Chrome(wc->BackButton)) b->Press();
            } else if (exit == "shared home") {
                if (Button* b = Chrome(wc->HomeButton)) b->Press();
            } else if (exit == "Escape") {
                PressEscape();
            } else if (Button* b = Open(w.Get()) ? ButtonIn(w->gameObject(), exit) : nullptr) {
                b->Press();
            }
            // The curtain, a mission's briefing or a restart come and go.
            Settle();
            const std::string before = OpenWindows();
            EXPECT_FALSE(EndsOn().empty()) << "stranded; open windows: " << before << " then " << OpenWindows();
            ++tried;
        }
    }
    EXPECT_GT(tried, int(std::size(cases)) * 2);
    std::printf("%d ways out tried\n", tried);
}

}  // namespace
