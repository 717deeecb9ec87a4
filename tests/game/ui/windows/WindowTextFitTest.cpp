// Every window the facade shows, on the main scene's window canvas over the
// game's own content: each text is drawn inside its rectangle (shrunk or
// wrapped as it needs), no two visible buttons overlap, and no hint sits on a
// button it does not belong to.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/common/StartupHooks.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/battle/BattleWindowTemplates.h"
#include "game/screens/custom/CustomBattleWindowCtrl.h"
#include "game/screens/lobby/LobbyWindows.h"
#include "game/screens/map/MapWindowTemplates.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/social/SocialTemplates.h"
#include "game/screens/tutorials/TutorialTemplates.h"
#include "game/startup/StartupScenes.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/widgets/PopupComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// The shared width and height must both exceed 1, so small rounding does not count: a ending at
// 100 and b starting at 99.5 share 0.5 and pass. Rectangles that are apart give a negative value
// and pass too.
bool Overlap(Rect a, Rect b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 1 && h > 1;  // touching edges are no overlap
}

// Rectangles that do not meet give a zero size instead of a negative one. With a from 0 to 50 and
// b from 80 to 120, x is 80 and the width is max(0, 50 - 80) = 0, which Overlap can never report
// as a hit.
Rect Intersect(Rect a, Rect b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.f, std::min(a.xMax(), b.xMax()) - x), std::max(0.f, std::min(a.yMax(), b.yMax()) - y)};
}

// Walks from the object up to the root and puts each parent's name in front, so a failure message
// reads from the root down and tells apart objects that share a name.
std::string PathOf(GameObject* o) {
    std::string path = o->name();
    for (Transform* p = o->transform().parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// The walk starts at b itself, so an object counts as its own ancestor. The pair checks below rely
// on this to skip an element compared with itself.
bool IsAncestor(GameObject* a, GameObject* b) {
    for (Transform* p = &b->transform(); p; p = p->parent())
        if (p->gameObject() == a) return true;
    return false;
}

// What of an element shows: its rectangle clipped by the masks above it.
Rect Visible(RectTransform* rt) {
    Rect r = rt->worldRect();
    // Nested masks each narrow the rectangle further. The walk starts at the parent, so a mask on
    // the element itself does not clip it. A list row scrolled out of its mask ends up with no
    // width or no height.
    for (Transform* p = rt->transform().parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<RectMask2D>())
            if (auto* mask = p->gameObject()->GetComponent<RectTransform>()) r = Intersect(r, mask->worldRect());
    return r;
}

// The parameter is the screen size in pixels; the whole window list below runs once for each size,
// on top of the battle set-up that the base fixture provides.
class WindowTextFitTest : public BattleTest, public ::testing::WithParamInterface<Vector2> {
public:
    // The base set-up runs first because it provides the engine that the UI system is installed
    // on. The templates are registered and the screen size is set before the canvas is built, so
    // the first step lays it out for the right shape.
    void SetUp() override {
        BattleTest::SetUp();
        const Vector2 screen = GetParam();
        // The camera and the UI system keep the size separately, so both get the same one. The
        // camera's value is static and outlasts the test, which is why TearDown puts 1280 by 720
        // back.
        Camera::SetFallbackScreenSize(int(screen.x), int(screen.y));
        UiSystem::Install(*engine).SetScreenSize(screen);
        RegisterInterfaceTemplates();
        BuildWindowCanvas();
        InitDirector();
        // With this hook empty, battle code cannot bring up the loading window through it while
        // another window is being measured. The test opens that window itself through the facade.
        BattleHooks::Get().showMissionLoadingWindow = nullptr;
        Step();
    }
    void TearDown() override {
        // The window hooks are cleared before the base fixture tears down, so they do not stay
        // behind for the next test.
        StartupHooks::Get().windows = {};
        Camera::SetFallbackScreenSize(1280, 720);
        BattleTest::TearDown();
    }
};

TEST_P(WindowTextFitTest, EveryWindowKeepsItsTextsInsideAndItsButtonsApart) {
    UIController* ui = UIController::instance;
    WindowController* wc = WindowController::instance;
    ASSERT_TRUE(ui && wc);
    // The first entry of the table captures this map by reference, so it has to live as long as
    // the table does.
    Data::OrderedMap<int, int> rewards;
    rewards.Add(148, 30);
    rewards.Add(155, 12);
    using Op = std::function<ClosableWindowCtrl*(UIController&)>;
    // The menu once more after some wins: TROOPS and RATE US join the columns, with their hints.
    const std::vector<std::pair<const char*, Op>> windows = {
        // First: it collects at once while a battle runs, and the menu starts one behind itself.
        {"collect rewards", [&rewards](UIController& u) { return u.ShowCollectRewardsWindow(rewards, {}); }},
        {"main menu", [](UIController& u) { return u.ShowMainMenuWindow(); }},
        {"main menu with the troops and rate buttons",
         [this](UIController& u) {
             // The wins stay in the store for the entries that follow, so the plain main menu has
             // to come before this one to be seen without the extra buttons.
             store->SetWins(int(Data::LocationType::LOCATION_1), 10);
             return u.ShowMainMenuWindow();
         }},
        {"missions", [](UIController& u) { return u.ShowMissionsWindow(); }},
        {"locations", [](UIController& u) { return u.ShowLocationsWindow(); }},
        {"custom battle", [](UIController& u) { return u.ShowCustomBattleWindow(); }},
        {"troops", [](UIController& u) { return u.ShowTroopsWindow("main_menu"); }},
        {"troops mini", [](UIController& u) { return u.ShowTroopsWindowMini(56); }},
        {"deck", [](UIController& u) { return u.ShowDeckWindow(4); }},
        {"truck", [](UIController& u) { return u.ShowTruckWindow(); }},
        {"daily rewards", [](UIController& u) { return u.ShowDailyRewardsWindow(); }},
        {"shop", [](UIController& u) { return u.ShowShopWindow(286, nullptr, -1); }},
        {"booster purchase", [](UIController& u) { return u.ShowBoosterPackPurchaseWindow(649, [] {}); }},
        {"purchase item", [](UIController& u) { return u.ShowPurchaseItemWindow(11); }},
        {"crate", [](UIController& u) { return u.ShowCrateOpenWindow(291, 2); }},
        {"new rank", [](UIController& u) { return u.ShowNewRankWindow(2); }},
        {"result victory", [](UIController& u) { return u.ShowResultWindow(true); }},
        {"result defeat", [](UIController& u) { return u.ShowResultWindow(false); }},
        {"multiplayer result", [](UIController& u) { return u.ShowMultiplayerResultWindow(true); }},
        {"pause", [](UIController& u) { return u.ShowPauseWindow(); }},
        {"mission loading", [](UIController& u) { return u.ShowMissionLoadingWindow(4); }},
        {"settings", [](UIController& u) { return u.ShowSettingsWindow(); }},
        {"profile", [](UIController& u) { return u.ShowProfileWindow(); }},
        {"feedback", [](UIController& u) { return u.ShowFeedbackWindow(); }},
        {"rate", [](UIController& u) { return u.ShowRateAppWindow(); }},
        {"share", [](UIController& u) { return u.ShowShareAppWindow(); }},
        {"other games", [](UIController& u) { return u.ShowOtherGamesWindow(702); }},
        {"pvp", [](UIController& u) { return u.ShowPVPWindow(); }},
        {"social media", [](UIController& u) { return u.ShowSocialMediaWindow(); }},
        {"fuel for an ad", [](UIController& u) { return u.ShowFuelRewardAdWindow(); }},
        {"multiplayer", [](UIController& u) { return u.ShowMultiplayerWindow(); }},
        {"local game", [](UIController& u) { return u.ShowLocalGameWindow(); }},
        {"login", [](UIController& u) { return u.ShowLoginWindow(); }},
        {"tutorial card",
         [](UIController& u) {
             return u.ShowTutorialWindow("Swipe", "Swipe the screen to view the whole battlefield!", "swipe_thumb",
                                         false);
         }},
        {"alert",
         [](UIController& u) {
             return u.ShowAlertWindow("Leave Game?", "Are you sure want to leave the game?", "Yes", "No", nullptr,
                                      nullptr, true);
         }},
        {"message", [](UIController& u) { return u.ShowMessageWindow("Troop is not hired!", 0); }},
        {"overlay message", [](UIController& u) { return u.ShowOverlayMessageWindow("Please wait...", -1); }},
    };
    // The entries share one engine, store and canvas, so each window is opened, measured and
    // closed before the next. The label goes into the failure messages.
    for (const auto& [label, show] : windows) {
        SCOPED_TRACE(label);
        ClosableWindowCtrl* w = show(*ui);
        // A window that is missing or inactive ends the test for this screen size, because nothing
        // after it could be measured. The layout checks further down use EXPECT, so one run
        // reports the faults of all windows.
        ASSERT_NE(w, nullptr);
        StepSeconds(0.15);  // lists and panels finish their set-up after 0.1 s
        ASSERT_TRUE(w->IsActive());
        GameObject* root = w->gameObject();
        Canvas* canvas = wc->GetComponent<Canvas>();
        // Texts are measured at the scale they are drawn at, since glyph sizes in pixels do not
        // grow exactly with the canvas. Without a canvas, one unit is taken as one pixel.
        const float k = canvas ? canvas->scaleFactor() : 1.f;  // canvas units to pixels

        std::vector<Text*> texts = root->GetComponentsInChildren<Text>(false);
        // The title belongs to the shared window controller and not to the window's own tree, so
        // the search under the root does not find it. It is added only while it shows.
        if (Text* title = wc->TitleText.Get(); title && title->gameObject()->activeInHierarchy())
            texts.push_back(title);
        for (Text* t : texts) {
            // Hidden, disabled and empty texts draw nothing, so their rectangles may be of any
            // size.
            if (!t->gameObject()->activeInHierarchy() || !t->enabled() || t->text.empty()) continue;
            // The two sizes only feed the failure message; the verdict comes from Overflows at the
            // same scale.
            const Vector2 drawn = t->DrawnSize(k);
            const Vector2 box = t->rectTransform()->size();
            EXPECT_FALSE(t->Overflows(k)) << PathOf(t->gameObject()) << " \"" << t->text << "\" needs " << drawn.x
                                          << "x" << drawn.y << " in " << box.x << "x" << box.y;
        }

        // Buttons of the window and of the shared chrome that shows with it.
        std::vector<RectTransform*> buttons;
        // Collects the buttons that can be seen under one object; a null or hidden object adds
        // none. Only the width is tested here: a button 200 wide at y 500 under a mask that ends
        // at 400 keeps its width and is collected, but its height is clipped to 0, so Overlap
        // still ignores it.
        auto take = [&](GameObject* under) {
            if (!under || !under->activeInHierarchy()) return;
            for (Button* b : under->GetComponentsInChildren<Button>(false))
                if (b->gameObject()->activeInHierarchy() && b->enabled())
                    if (auto* rt = b->gameObject()->GetComponent<RectTransform>(); rt && Visible(rt).width > 1)
                        buttons.push_back(rt);
        };
        take(root);
        // These buttons sit beside the window, not under its root, and are on the screen together
        // with it, so they are gathered separately to be checked against the window's own.
        for (GameObject* chrome : {wc->BackButton.Get(), wc->HomeButton.Get(), wc->ResourcePanel->gameObject()})
            take(chrome);
        // With j starting after i, each pair is compared once: 4 buttons give 6 pairs.
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                GameObject *a = buttons[i]->gameObject(), *b = buttons[j]->gameObject();
                // A button nested in another shares its area by design. A button collected twice
                // is skipped here too, since IsAncestor accepts the object itself.
                if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
                EXPECT_FALSE(Overlap(Visible(buttons[i]), Visible(buttons[j]))) << PathOf(a) << " and " << PathOf(b);
            }
        for (ToolTipComponentCtrl* hint : root->GetComponentsInChildren<ToolTipComponentCtrl>(false)) {
            if (!hint->gameObject()->activeInHierarchy()) continue;
            // The hint is taken with its full rectangle while the buttons are clipped by their
            // masks, so a button scrolled out of sight cannot be covered.
            auto* hintRect = hint->gameObject()->GetComponent<RectTransform>();
            for (RectTransform* b : buttons) {
                // A hint placed under a button in the tree belongs to that button and may lie over
                // it.
                if (IsAncestor(b->gameObject(), hint->gameObject())) continue;
                EXPECT_FALSE(Overlap(hintRect->worldRect(), Visible(b)))
                    << PathOf(hint->gameObject()) << " covers " << PathOf(b->gameObject());
            }
        }
        // Closing w alone is not enough, as some entries leave another window behind it, such as
        // the menu behind the rewards. The steps afterwards give the closing time to run before
        // the next entry opens.
        wc->CloseWindow(w);
        wc->CloseAllWindows();
        StepSeconds(0.2);
    }
}

// The common screen shapes: 16:9, 4:3 and 21:9.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowTextFitTest,
                         ::testing::Values(Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2520, 1080}),
                         [](const ::testing::TestParamInfo<Vector2>& info) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores. The casts to int give "1280x720";
                             // std::to_string on the floats would add "1280.000000" with its dot.
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
