// The facade: every show operation's record (flags, key, title, fields) and
// template; windows not built yet open as stand-ins; the message log; the
// mission hooks; the default back/home step through the loading curtain.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/common/StartupHooks.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/ui/widgets/TutorialArrowCtrl.h"
#include "game/ui/windows/AlertWindowCtrl.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/MessageWindowCtrl.h"
#include "game/ui/windows/OverlayMessageWindowCtrl.h"
#include "game/ui/windows/PlaceholderWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowOptions.h"

using namespace engine;

namespace {

// Builds a WindowController and a UIController side by side, so that each call on the facade can
// be checked by the window it opens, the record that window holds and the overlay it lands in. Of
// the chrome only the coin panel is supplied; the background, buttons and title of the
// WindowController stay unset. Hooks and the time scale are global, so they are put back around
// each test.
class UIControllerTest : public ::testing::Test {
protected:
    Engine engine;
    WindowController* wc = nullptr;
    UIController* ui = nullptr;
    GameObject *bg = nullptr, *log = nullptr, *coin = nullptr;

    void SetUp() override {
        BattleHooks::Reset();
        Time::SetTimeScale(1);
        GameObject* root = GameObject::Create("Windows");
        // Inactive until its references are assigned, so that whatever runs on activation finds
        // them filled in. The UIController object below is built the same way.
        root->SetActive(false);
        wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(RectTransform::Create("Overlay", root)->gameObject());
        wc->PopupOverlay = Ref<GameObject>(RectTransform::Create("PopupOverlay", root)->gameObject());
        coin = GameObject::Create("CoinResourcePanel", root);
        wc->CoinResourcePanel = Ref<GameObject>(coin);
        root->SetActive(true);
        GameObject* uiObject = GameObject::Create("UIController");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<UIController>();
        bg = GameObject::Create("BG", uiObject);
        log = RectTransform::Create("MessageLogContainer", uiObject)->gameObject();
        ui->BG = Ref<GameObject>(bg);
        ui->MessageLogContainer = Ref<GameObject>(log);
        uiObject->SetActive(true);
    }
    void TearDown() override {
        BattleHooks::Reset();
        // The start-up handlers lead into this fixture's controllers, so they are dropped before
        // those objects go away.
        StartupHooks::Get().windows = {};
        Time::SetTimeScale(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    // Gives the visible log lines from top to bottom. Destruction waits for the end of the frame,
    // so lines already marked for it are skipped; without that a test that logs several times in
    // one frame would count dead lines. Each remaining line must contain a Text.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < log->childCount(); ++i) {
            GameObject* line = log->GetChild(i);
            if (line->IsDestroying() || !line->activeSelf()) continue;
            lines.push_back(line->GetComponentInChildren<Text>(true)->text);
        }
        return lines;
    }
};

TEST_F(UIControllerTest, EveryShowOperationOpensItsWindowWithItsFlagsAndKey) {
    using Op = std::function<ClosableWindowCtrl*(UIController&)>;
    using Check = std::function<bool(const ClosableWindowOptions&)>;
    // One show operation and what it must produce. An empty singleton means that the window has no
    // cache key, and an empty fields check means that there is nothing beyond the common options
    // to compare.
    struct Row {
        const char* templ;
        Op op;
        const char* singleton;
        const char* title;
        // For example "110111100" asks for background, back button, cash, coin and fuel panels and
        // the truck container, but no home button, and is neither over another window nor in the
        // popup overlay.
        const char* flags;  // B K H Ca Co F T O P as 0/1
        Check fields;
    };
    // The rows capture this list and the rewards by reference, so both must be declared before the
    // table and outlive it.
    const std::vector<int> sets{7, 9};
    const Data::OrderedMap<int, int> rewards = [] {
        Data::OrderedMap<int, int> m;
        m.Add(148, 30);
        return m;
    }();
    const Row rows[] = {
        {"OverlayMessageWindow", [](UIController& u) { return u.ShowOverlayMessageWindow("Wait", -1); },
         "overlay_message_window", "", "000000011",
         [](const ClosableWindowOptions& o) {
             // The cast gives null when the facade built another record type, so testing r first
             // turns a wrong type into a failed check instead of a crash.
             auto* r = dynamic_cast<const OverlayMessageWindowOptions*>(&o);
             return r && r->message == "Wait" && r->autoCloseTime == -1;
         }},
        {"GameOverlayWindow", [](UIController& u) { return u.ShowGameOverlayWindow(); }, "", "", "000000000", {}},
        {"ResultWindow", [](UIController& u) { return u.ShowResultWindow(true); }, "", "", "000000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const ResultWindowOptions*>(&o);
             return r && r->victory;
         }},
        {"ResultWindowMultiplayer", [](UIController& u) { return u.ShowMultiplayerResultWindow(true); }, "", "",
         "000000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const ResultWindowMultiplayerOptions*>(&o);
             return r && r->victory;
         }},
        {"CompanyLogoWindow",
         [](UIController& u) { return u.ShowCompanyLogoWindow(); },
         "company_logo_window",
         "",
         "000000000",
         {}},
        {"MainMenuWindow",
         [](UIController& u) { return u.ShowMainMenuWindow(); },
         "main_menu_window",
         "",
         "110111100",
         {}},
        {"BoosterPackPurchaseWindow", [](UIController& u) { return u.ShowBoosterPackPurchaseWindow(649, [] {}); },
         "boster_pack_purchase_window", "", "000000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const BoosterPackPurchaseWindowOptions*>(&o);
             // OnSuccess is tested as a bool: the callback must have been handed over, but it is
             // not run.
             return r && r->itemId == 649 && r->OnSuccess;
         }},
        {"MissionsWindow", [](UIController& u) { return u.ShowMissionsWindow(); }, "", "", "010000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const MissionsWindowOptions*>(&o);
             return r && !r->isLocationsMode;
         }},
        {"CustomBattleWindow",
         [](UIController& u) { return u.ShowCustomBattleWindow(); },
         "custom_battle_window",
         "",
         "110000000",
         {}},
        {"MissionsWindow", [](UIController& u) { return u.ShowLocationsWindow(); }, "missions_window", "", "111101000",
         [](const ClosableWindowOptions& o) {
             // Shares its template with the missions row above; the mode field, the singleton key
             // and the flags tell the two apart.
             auto* r = dynamic_cast<const MissionsWindowOptions*>(&o);
             return r && r->isLocationsMode;
         }},
        {"TroopsWindow", [](UIController& u) { return u.ShowTroopsWindow("menu"); }, "units_window", "", "110110000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const TroopsWindowOptions*>(&o);
             // With no item passed, the selected id is -1; the mini variant below carries the id
             // it was given.
             return r && r->fromWindow == "menu" && !r->isMiniWindow && r->selectedItemId == -1;
         }},
        {"TroopsWindowMini", [](UIController& u) { return u.ShowTroopsWindowMini(56); }, "", "", "110010011",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const TroopsWindowOptions*>(&o);
             return r && r->isMiniWindow && r->selectedItemId == 56;
         }},
        {"DeckWindow", [](UIController& u) { return u.ShowDeckWindow(4); }, "", "", "110010000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const DeckWindowOptions*>(&o);
             return r && r->mission == 4;
         }},
        {"TruckWindow", [](UIController& u) { return u.ShowTruckWindow(); }, "truck_window", "", "011111100", {}},
        {"DailyRewardsWindow",
         [](UIController& u) { return u.ShowDailyRewardsWindow(); },
         "daily_rewards",
         "",
         "111111000",
         {}},
        {"ShopWindow", [&sets](UIController& u) { return u.ShowShopWindow(9, &sets, 148); }, "", "", "110010010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const ShopWindowOptions*>(&o);
             // The list arrives by pointer but the record holds its own vector, compared here by
             // value.
             return r && r->selectedShopSet == 9 && r->shopSets == std::vector<int>{7, 9} && r->filterItemId == 148;
         }},
        {"PauseWindow", [](UIController& u) { return u.ShowPauseWindow(); }, "", "", "000000000", {}},
        {"TutorialWindow", [](UIController& u) { return u.ShowTutorialWindow("Cap", "Desc", "pic", false); },
         "tutorial_window", "", "000000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const TutorialWindowOptions*>(&o);
             return r && r->caption == "Cap" && r->description == "Desc" && r->imageName == "pic" && !r->pauseNeeded;
         }},
        {"MultiplayerWindow",
         [](UIController& u) { return u.ShowMultiplayerWindow(); },
         "",
         "MULTIPLAYER",
         "111000000",
         {}},
        {"LocalGameWindow",
         [](UIController& u) { return u.ShowLocalGameWindow(); },
         "",
         "LOCAL MULTIPLAYER",
         "111000000",
         {}},
        {"MessageWindow", [](UIController& u) { return u.ShowMessageWindow("Locked!", 2); }, "", "", "000000010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const MessageWindowOptions*>(&o);
             return r && r->message == "Locked!" && r->time == 2;
         }},
        {"AlertWindow",
         [](UIController& u) {
             return u.ShowAlertWindow(
                 "T", "M", "Yes", "No", [] {}, nullptr, true);
         },
         "", "", "000000010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const AlertWindowOptions*>(&o);
             // The first button has a callback and the second was given nullptr, so the record
             // must keep one set and the other empty.
             return r && r->alerttitle == "T" && r->message == "M" && r->button1String == "Yes" &&
                    r->button2String == "No" && r->button1Callback && !r->button2Callback && r->enableCloseButton;
         }},
        {"SettingsWindow", [](UIController& u) { return u.ShowSettingsWindow(); }, "", "SETTINGS", "111000000", {}},
        {"FeedbackWindow",
         [](UIController& u) { return u.ShowFeedbackWindow(); },
         "feedback_window",
         "FEEDBACK",
         "111000000",
         {}},
        {"ProfileWindow", [](UIController& u) { return u.ShowProfileWindow(); }, "profile_window", "PROFILE",
         "111000000",
         [](const ClosableWindowOptions& o) { return dynamic_cast<const FeedbackWindowOptions*>(&o) != nullptr; }},
        {"MissionLoadingWindow", [](UIController& u) { return u.ShowMissionLoadingWindow(3); },
         "mission_loading_window", "", "100000000",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const MissionLoadingWindowOptions*>(&o);
             return r && r->mission == 3;
         }},
        {"CollectRewardsWindow", [&rewards](UIController& u) { return u.ShowCollectRewardsWindow(rewards, {}); }, "",
         "", "000000010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const CollectRewardsWindowOptions*>(&o);
             // Find returns a pointer, so it is tested before it is read: item 148 must be there
             // with a count of 30.
             return r && r->earnedRewards.Find(148) && *r->earnedRewards.Find(148) == 30 && r->earnedGifts.size() == 0;
         }},
        {"NewRankWindow", [](UIController& u) { return u.ShowNewRankWindow(5); }, "", "", "000000001",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const NewLevelWindowOptions*>(&o);
             return r && r->level == 5;
         }},
        {"RateAppWindow", [](UIController& u) { return u.ShowRateAppWindow(); }, "", "", "000111010", {}},
        {"ShareAppWindow", [](UIController& u) { return u.ShowShareAppWindow(); }, "", "", "000111010", {}},
        {"OtherGamesWindow", [](UIController& u) { return u.ShowOtherGamesWindow(702); }, "", "", "000111010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const OtherGamesWindowOptions*>(&o);
             return r && r->id == 702;
         }},
        {"FuelRewardAdWindow", [](UIController& u) { return u.ShowFuelRewardAdWindow(); }, "", "", "000111010",
         [](const ClosableWindowOptions& o) { return dynamic_cast<const RateAppWindowOptions*>(&o) != nullptr; }},
        {"adWindow", [](UIController& u) { return u.ShowAdWindow([] {}); }, "", "", "000000010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const AdWindowOptions*>(&o);
             return r && r->callback;
         }},
        {"LoginWindow", [](UIController& u) { return u.ShowLoginWindow(); }, "", "", "100000000", {}},
        {"PurchaseItemWindow", [](UIController& u) { return u.ShowPurchaseItemWindow(11); }, "", "", "000111010",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const PurchaseItemWindowOptions*>(&o);
             return r && r->shopItemId == 11;
         }},
        {"CrateOpenWindow", [](UIController& u) { return u.ShowCrateOpenWindow(291, 2); }, "", "", "000000011",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const CrateOpenWindowOptions*>(&o);
             return r && r->crateId == 291 && r->count == 2;
         }},
        {"PVPWindow", [](UIController& u) { return u.ShowPVPWindow(); }, "", "", "000000010", {}},
        {"SocialMediaWindow", [](UIController& u) { return u.ShowSocialMediaWindow(); }, "", "", "000000010", {}},
        {"LoadingWindow", [](UIController& u) { return u.ShowLoadingWindow([] {}); }, "", "", "000000001",
         [](const ClosableWindowOptions& o) {
             auto* r = dynamic_cast<const LoadingWindowOptions*>(&o);
             return r && r->callback;
         }},
    };
    coin->SetActive(false);
    // The loop does not close what it opens, so windows pile up from row to row. Each check
    // therefore looks at the window just returned or at the last log entry.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templ);
        ClosableWindowCtrl* w = row.op(*ui);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(WindowController::OpenedWindowLog().back(), row.templ);
        // The last flag character is popupOverlay, and it also decides the parent: '1' puts the
        // window under PopupOverlay, '0' under Overlay.
        EXPECT_EQ(w->gameObject()->parent(), row.flags[8] == '1' ? wc->PopupOverlay.Get() : wc->Overlay.Get());
        const ClosableWindowOptions& o = *w->options;
        // A window that had to queue would wait behind those left open by earlier rows, and the
        // call would return null instead of a window.
        EXPECT_TRUE(o.noQueue);
        EXPECT_EQ(o.singleton, row.singleton);
        // Only a non-empty key is looked up; windows without one are not expected in the cache.
        if (*row.singleton) {
            EXPECT_EQ(wc->GetSingleton(row.singleton), w->gameObject());
        }
        EXPECT_EQ(o.title, row.title);
        const bool got[] = {o.showBG,
                            o.showBackButton,
                            o.showHomeButton,
                            o.showCashResourcePanel,
                            o.showCoinResourcePanel,
                            o.showFuelResourcePanel,
                            o.showTruckContainer,
                            o.isOverAnotherWindow,
                            o.popupOverlay};
        // The nine flags are joined in the order of the table's string, index 0 being showBG and
        // index 8 popupOverlay. One comparison then shows the whole pattern on failure. A new flag
        // must be added at the same position in both.
        std::string flags;
        for (bool b : got) flags += b ? '1' : '0';
        EXPECT_EQ(flags, row.flags);
        if (row.fields) {
            EXPECT_TRUE(row.fields(o));
        }
    }

    // The tutorial message opens after its delay of game time.
    ui->ShowTutorialMessageWindow("Hold!", 0.5f);
    // 20 steps of 1/60 s make about 0.33 s, short of the 0.5 s delay; the next 20 bring it to
    // about 0.67 s, past it.
    Frames(20);
    EXPECT_EQ(wc->GetSingleton("tutorial_message_window"), nullptr);
    Frames(20);
    GameObject* strip = wc->GetSingleton("tutorial_message_window");
    ASSERT_NE(strip, nullptr);
    // The options are held through the base type, so the message can be read only after casting to
    // the concrete record.
    auto* stripOptions =
        dynamic_cast<TutorialMessageWindowOptions*>(strip->GetComponent<ClosableWindowCtrl>()->options.get());
    ASSERT_NE(stripOptions, nullptr);
    EXPECT_EQ(stripOptions->message, "Hold!");
    EXPECT_TRUE(stripOptions->isOverAnotherWindow);
}

TEST_F(UIControllerTest, AWindowNotBuiltYetOpensAsATitledStandIn) {
    ClosableWindowCtrl* w = ui->ShowCrateOpenWindow(291, 1);
    ASSERT_NE(w, nullptr);
    // The facade returns the base window type; the cast proves that the placeholder class was used
    // for this template.
    auto* stand = dynamic_cast<PlaceholderWindowCtrl*>(w);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->templateName, "CrateOpenWindow");
    std::vector<std::string> texts;
    // The true argument takes in inactive children as well, so the search does not depend on which
    // labels are switched on.
    for (Text* t : w->gameObject()->GetComponentsInChildren<Text>(true)) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SUPPLY CRATE"), texts.end());
    // The expected text comes from Describe itself, so rewording a description does not break the
    // test, while leaving it off the window does.
    EXPECT_NE(std::find(texts.begin(), texts.end(), PlaceholderWindowCtrl::Describe("CrateOpenWindow")), texts.end());
}

TEST_F(UIControllerTest, ShopAndMissionsCloseTheOpenOneAndLocationsAreCached) {
    Ref<ClosableWindowCtrl> shop(ui->ShowShopWindow(286, nullptr, -1));
    ASSERT_TRUE(shop);
    // With no list given, the facade fills in its own sets, here 286 and 658, instead of leaving
    // the record empty.
    EXPECT_EQ(shop->OptionsAs<ShopWindowOptions>()->shopSets, (std::vector<int>{286, 658}));
    Ref<ClosableWindowCtrl> shop2(ui->ShowShopWindow(658, nullptr, -1));
    // No frame has run since the second shop opened, so the first one still exists and its
    // isClosing can be read.
    EXPECT_TRUE(shop->isClosing);
    EXPECT_FALSE(shop2->isClosing);

    Ref<ClosableWindowCtrl> missions(ui->ShowMissionsWindow());
    Ref<ClosableWindowCtrl> missions2(ui->ShowMissionsWindow());
    EXPECT_TRUE(missions->isClosing);
    // Both are alive at this point, so different pointers mean that a second window was really
    // made and the first was not reused.
    EXPECT_NE(missions.Get(), missions2.Get());
    EXPECT_EQ(wc->GetSingleton("missions_window"), nullptr);  // the missions mode is not cached
    // The locations mode does carry the key, so this window is the one found under it afterwards.
    ClosableWindowCtrl* locations = ui->ShowLocationsWindow();
    EXPECT_EQ(wc->GetSingleton("missions_window"), locations->gameObject());
}

TEST_F(UIControllerTest, TheMessageLogKeepsThreeLinesEvenWithinOneFrame) {
    const Color red{1, 0, 0, 1};
    // After "three" the log is full. "four" then takes the place of the last line, which leaves
    // "one", "two", "four".
    for (const char* line : {"one", "two", "three", "four"}) ui->ShowMessageLog(line, red, false);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"one", "two", "four"}));  // the third goes, not the first
    // Lines destroyed this frame are still children until its end; they do not count.
    ui->ShowMessageLog("five", red, false);
    ui->ShowMessageLog("six", red, false);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"one", "two", "six"}));
    // The true argument puts the line at the top. The log is full again, so the bottom line "six"
    // goes and the older "one" and "two" move down.
    ui->ShowMessageLog("urgent", red, true);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"urgent", "one", "two"}));
    EXPECT_EQ(log->GetChild(0)->GetComponentInChildren<Text>(true)->color, red);
    // Seven lines were shown in this frame and four of them replaced. The step carries out the
    // destruction, so the raw child count now agrees with the three visible lines.
    Frames(1);
    EXPECT_EQ(log->childCount(), 3);

    // While the tutorial plays, a message coming through the battle hook is dropped and the log
    // stays as it was.
    BattleHooks::Get().isTutorialPlaying = [] { return true; };
    CallHook(BattleHooks::Get().showMessageLog, "quiet", red, false);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"urgent", "one", "two"}));
    // With the query cleared no tutorial is assumed, so the next hook message gets in and, the log
    // being full, replaces the bottom line.
    BattleHooks::Get().isTutorialPlaying = nullptr;
    CallHook(BattleHooks::Get().showMessageLog, "hook", red, false);
    EXPECT_EQ(LogLines().back(), "hook");
}

TEST_F(UIControllerTest, MissionHooksOpenOneOverlayAtATimeAndSwitchTheBackground) {
    // Without a director no overlay opens, but the background still goes.
    CallHook(BattleHooks::Get().uiOnMissionLoaded);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(ui->overlay(), nullptr);
    CallHook(BattleHooks::Get().uiOnMissionUnloaded);
    EXPECT_TRUE(bg->activeSelf());

    GameObject* directorObject = GameObject::Create("SceneController");
    SceneItemRenderTemplates::Install();
    auto* director = directorObject->AddComponent<SceneController>();
    // The live main menu counts as a mission load, so the background is hidden, but it gets no
    // battle overlay.
    director->currentMissionType = Data::MissionType::LIVE_MAIN_MENU;
    ui->OnMissionLoaded();
    EXPECT_EQ(ui->overlay(), nullptr);
    EXPECT_FALSE(bg->activeSelf());

    director->currentMissionType = Data::MissionType::CAMPAIGN;
    ui->OnMissionLoaded();
    // Held by Ref, which turns false once the window is destroyed; a raw pointer could not be
    // tested after the steps below.
    Ref<ClosableWindowCtrl> first(ui->overlay());
    ASSERT_TRUE(first);
    ui->OnMissionLoaded();  // a second load closes the first overlay
    Ref<ClosableWindowCtrl> second(ui->overlay());
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    // The replaced overlay is destroyed at the end of a frame, so one step is needed before its
    // Ref reads as empty.
    Frames(1);
    EXPECT_FALSE(first);
    // Unloading undoes both effects of a load: the overlay is closed and the background is shown
    // again.
    ui->OnMissionUnloaded();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(bg->activeSelf());
}

TEST_F(UIControllerTest, BackAndHomeGoThroughTheLoadingCurtainToTheMainMenu) {
    // Both buttons share the default step, so the same sequence runs twice, and the second round
    // starts from the state the first one leaves.
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "back");
        Ref<ClosableWindowCtrl> settings(ui->ShowSettingsWindow());
        ASSERT_TRUE(settings);
        home ? wc->OnClickHomeButton() : wc->OnClickBackButton();
        // The curtain is found through its static instance, because the button call returns
        // nothing.
        Ref<LoadingWindowCtrl> curtain(LoadingWindowCtrl::instance);
        ASSERT_TRUE(curtain);
        // A second request while the curtain exists is dropped.
        home ? wc->OnClickHomeButton() : wc->OnClickBackButton();
        EXPECT_TRUE(settings->IsActive());  // nothing changes until the screen is covered
        // The cover time is turned into steps at 60 per second. The cast drops any fraction of a
        // step, and the two extra ones make sure that the covered callback has run and the old
        // window is gone.
        Frames(int(LoadingWindowCtrl::kCoverSeconds * 60) + 2);
        EXPECT_FALSE(settings);
        GameObject* menu = wc->GetSingleton("main_menu_window");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->activeSelf());
        EXPECT_EQ(std::count(WindowController::OpenedWindowLog().begin(), WindowController::OpenedWindowLog().end(),
                             std::string("LoadingWindow")) >= 1,
                  true);
        ASSERT_TRUE(curtain);
        // 30 steps are another 0.5 s on top of the covering time, enough for the curtain's whole
        // life.
        Frames(30);  // the curtain goes 0.5 s after it came
        EXPECT_FALSE(curtain);
        // Closes the menu so that the next round does not begin with it open. It has a singleton
        // key, so it is kept and shown again rather than built anew.
        menu->GetComponent<ClosableWindowCtrl>()->Close();
    }
    // Main's restart opens the main menu through the same facade.
    ASSERT_TRUE(StartupHooks::Get().windows.showMainMenuWindow);
}

TEST_F(UIControllerTest, GeneralWindowsApplyTheirRecords) {
    // Scale 0 stops game time while real time goes on, which separates the windows that close by
    // one clock from those that close by the other.
    Time::SetTimeScale(0);
    Ref<ClosableWindowCtrl> message(ui->ShowMessageWindow("No Fuel!", 2));
    auto* m = dynamic_cast<MessageWindowCtrl*>(message.Get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MessageText->text, "No Fuel!");
    // 110 steps are about 1.83 s, just under the 2 s asked for; 20 more make about 2.17 s and the
    // window is gone.
    Frames(110);
    EXPECT_TRUE(message);  // real time: runs on while paused
    Frames(20);
    EXPECT_FALSE(message);

    Ref<ClosableWindowCtrl> loading(ui->ShowLoadingWindow(nullptr));
    ASSERT_TRUE(loading);
    // A full second of steps adds no game time at scale 0. Once the scale is 1 again, 35 steps
    // give about 0.58 s, which is enough for the window to close.
    Frames(60);
    EXPECT_TRUE(loading);  // game time: stays while paused
    Time::SetTimeScale(1);
    Frames(35);
    EXPECT_FALSE(loading);

    Ref<ClosableWindowCtrl> overlayMessage(ui->ShowOverlayMessageWindow("Please wait...", 1));
    EXPECT_EQ(OverlayMessageWindowCtrl::instance, overlayMessage.Get());
    // A time of -1 means no automatic close. The window is a singleton, so this call reuses the
    // open one and must also drop the close still pending from the call before.
    ui->ShowOverlayMessageWindow("Still waiting", -1);  // cancels the first close
    // 90 steps are 1.5 s, past the 1 s of the first request, so a close left pending would have
    // taken the window by now.
    Frames(90);
    ASSERT_TRUE(overlayMessage);
    EXPECT_TRUE(overlayMessage->IsActive());
    EXPECT_EQ(static_cast<OverlayMessageWindowCtrl*>(overlayMessage.Get())->MessageText->text, "Still waiting");

    int yes = 0;
    Ref<ClosableWindowCtrl> alert(ui->ShowAlertWindow(
        "Leave Game?", "Sure?", "Yes", "No", [&] { ++yes; }, nullptr, false));
    auto* a = dynamic_cast<AlertWindowCtrl*>(alert.Get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TitleText->text, "Leave Game?");
    EXPECT_EQ(a->Button2Text->text, "No");
    // The last argument was false, so the corner button is hidden and only the two answer buttons
    // remain.
    EXPECT_FALSE(a->CloseButton->activeSelf());
    // The first button does two things: it runs its callback at once and closes the alert, which
    // is gone after the next step.
    a->OnClickButton1();
    EXPECT_EQ(yes, 1);
    Frames(1);
    EXPECT_FALSE(alert);
}

TEST_F(UIControllerTest, LookupsFindByNameAndIdOrGiveNothing) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "coin_icon";
    ui->sprites = {sprite};
    EXPECT_EQ(ui->GetSpriteByName("coin_icon"), sprite);
    EXPECT_EQ(ui->GetSpriteByName("missing"), nullptr);
    // The table grows from one sprite to two on the first request for "xp_icon". The second
    // request returns the same object and leaves the size at two.
    ui->bakedPictures = {"xp_icon"};  // a baked picture joins the table when first asked for
    auto xp = ui->GetSpriteByName("xp_icon");
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(ui->sprites.size(), 2u);
    EXPECT_EQ(ui->GetSpriteByName("xp_icon"), xp);
    EXPECT_EQ(ui->sprites.size(), 2u);
    // Pairs an item id with a template name; id 56 is found and id 57 gives null instead of some
    // default.
    ui->ArmatureUIPrefabs = {{56, "UnitPreview_56"}};
    ASSERT_NE(ui->GetArmatureUIPrefabById(56), nullptr);
    EXPECT_EQ(ui->GetArmatureUIPrefabById(57), nullptr);
    ui->ShopItemPrefabs = {"ShopItemCoins"};
    EXPECT_NE(ui->GetShopItemPrefabByName("ShopItemCoins"), nullptr);
    EXPECT_EQ(ui->GetShopItemPrefabByName("Other"), nullptr);
    // The table is read by colour: RED must give the third entry, so the order of this list
    // matters.
    ui->skinColors = {Color::White(), Color{1, 1, 0, 1}, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    EXPECT_EQ(ui->GetSkinColor(Data::SkinColor::RED), (Color{1, 0, 0, 1}));

    // The preview of a unit is made once and re-activated afterwards.
    GameObject* holder = RectTransform::Create("ArmatureUIPrefabPlaceHolder", wc->gameObject())->gameObject();
    wc->ArmatureUIPrefabPlaceHolder = Ref<GameObject>(holder);
    // The name must match the one paired with id 56 above, because the preview is built from that
    // template.
    Templates::Register("UnitPreview_56", [](GameObject& root) { root.AddComponent<RectTransform>(); });
    // An id of -1 asks for no preview, so nothing is made under the holder.
    wc->ShowArmatureUIPrefab(-1);
    EXPECT_EQ(holder->childCount(), 0);
    wc->ShowArmatureUIPrefab(57);  // no preview for that id
    EXPECT_EQ(holder->childCount(), 0);
    wc->ShowArmatureUIPrefab(56);
    ASSERT_EQ(holder->childCount(), 1);
    GameObject* preview = wc->currentArmatureUIPrefab.Get();
    // Asking for the same id again must neither add a second child nor replace the first; it only
    // makes sure that the preview is active.
    wc->ShowArmatureUIPrefab(56);
    EXPECT_EQ(holder->childCount(), 1);
    EXPECT_EQ(wc->currentArmatureUIPrefab.Get(), preview);
    EXPECT_TRUE(preview->activeSelf());
}

TEST_F(UIControllerTest, HintsAreMadeOnceAndThePopupGoesWithItsBlocker) {
    ui->HideTutorialArrow();  // never shown: nothing happens
    ui->HidePopup();
    // The target lies directly under Overlay, and the arrow is expected under that same parent.
    GameObject* button = RectTransform::Create("Button", wc->Overlay.Get())->gameObject();
    ui->ShowTutorialArrow(button, 90);
    GameObject* arrow = ui->tutorialArrowInstance();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parent(), wc->Overlay.Get());
    auto* ctrl = arrow->GetComponent<TutorialArrowCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->target(), button);
    EXPECT_EQ(ctrl->angle, 90);
    // Hiding only deactivates the arrow, which is why the next show returns the same object with
    // its new angle.
    ui->HideTutorialArrow();
    EXPECT_FALSE(arrow->activeSelf());
    ui->ShowTutorialArrow(button, 0);
    EXPECT_EQ(ui->tutorialArrowInstance(), arrow);
    EXPECT_TRUE(arrow->activeSelf());
    // The drag hint uses the same control class but has an instance of its own, so the two hints
    // do not replace each other.
    ui->ShowTutorialDragNDrop(button);
    ASSERT_NE(ui->tutorialDragNDropInstance(), nullptr);
    EXPECT_NE(ui->tutorialDragNDropInstance(), arrow);
    EXPECT_EQ(ui->tutorialDragNDropInstance()->GetComponent<TutorialArrowCtrl>()->angle, 0);

    // The pop-up hands its record to the element's SetData.
    struct Bubble : UIBehaviour {
        // Starts at -1 so that a pop-up whose SetData was never called cannot pass for one that
        // received 42.
        int got = -1;
        void SetData(const UIBehaviourOptions& data) override { got = data.id; }
    };
    Templates::Register("TestPopup", [](GameObject& root) { root.AddComponent<Bubble>(); });
    // The blocker is the first child of the popup overlay, so the pop-up opened later is found at
    // index 1.
    GameObject* blocker = GameObject::Create("PopupBlocker", wc->PopupOverlay.Get());
    ui->PopupBlocker = Ref<GameObject>(blocker);
    ui->PopupOverlay = wc->PopupOverlay;
    // The name of the template that ShowPopup builds; it has to be registered before the call.
    ui->PopupComponent = "TestPopup";
    UIBehaviourOptions record;
    record.id = 42;
    ui->ShowPopup(record);
    EXPECT_TRUE(blocker->activeSelf());
    ASSERT_EQ(wc->PopupOverlay->childCount(), 2);
    Ref<GameObject> popup(wc->PopupOverlay->GetChild(1));
    EXPECT_EQ(popup->GetComponent<Bubble>()->got, 42);
    // The two are treated differently: the pop-up is destroyed at the end of the frame, while the
    // blocker is only switched off for the next use.
    ui->HidePopup();
    Frames(1);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(blocker->activeSelf());
}

}  // namespace
