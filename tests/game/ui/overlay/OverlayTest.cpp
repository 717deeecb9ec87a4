// The battle overlay over a real battle director: the unit buttons against the
// battle economy, cool-downs, drag-and-drop from a button through the input
// path, morale bars, instant messages, the boss bar and the overlay's
// listeners when it closes.
#include <gtest/gtest.h>

#include "../../FillingAdProvider.h"
#include "../../battle/BattleFixture.h"
#include "../WindowCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/data/SceneItemData.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/OverlayElements.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Item ids as the catalogue, the deck and GetItemButton take them. The sniper is in no default
// deck, so a test that needs its button passes a deck of its own.
constexpr int kRifleman = 56, kOfficer = 57, kSniper = 58, kMortar = 644;

// Puts the overlay over the battle that BattleTest sets up. Open loads a mission and shows the
// window; a test then either calls the button and director methods directly, or injects pointer
// positions and steps frames so that the whole input path runs. After Close a test must not reach
// through overlay until Open has set it again.
class OverlayTest : public BattleTest {
public:
    WindowController* windows = nullptr;
    GameOverlayWindowCtrl* overlay = nullptr;

    // The base set-up comes first because UiSystem::Install needs its engine. Input and UiSystem
    // get the same 1280x720 size, so a point taken from a widget's worldRect can be injected as a
    // pointer position unchanged. The templates are registered before any window is shown from
    // them.
    void SetUp() override {
        BattleTest::SetUp();
        Input::SetScreenSize(1280, 720);
        UiSystem::Install(*engine).SetScreenSize({1280, 720});
        RegisterOverlayTemplates();
        windows = MakeWindowCanvas();
        InitDirector();
    }

    // A campaign mission with this deck, and the overlay open over it.
    void Open(int mission, std::vector<int> deck = {kRifleman, kOfficer, kMortar}) {
        // The deck is set after the mission load and before ShowWindow, so the overlay finds this
        // deck when it builds its buttons, whatever the load left in selectedTroops.
        director->LoadCampaign(mission);
        director->selectedTroops = std::move(deck);
        auto options = std::make_shared<GameOverlayWindowOptions>();
        options->noQueue = true;
        overlay = dynamic_cast<GameOverlayWindowCtrl*>(windows->ShowWindow(GameOverlayWindowCtrl::kTemplate, options));
        // ASSERT_NE compiles only in a function returning void, so the window is handed over
        // through the member and not as a return value.
        ASSERT_NE(overlay, nullptr);
        // The mission was loaded before this window existed, so the overlay is told of it by hand;
        // the frame after it lets the new state settle before a test looks.
        overlay->OnMissionLoaded();
        Step();
    }
    // Also finds buttons that are hidden. It returns a value, so it can only use the non-fatal
    // EXPECT; a missing button is reported with its id.
    ItemButtonCtrl* Button(int id) {
        ItemButtonCtrl* b = overlay->GetItemButton(id);
        EXPECT_NE(b, nullptr) << id;
        return b;
    }
    // Length of a unit's cool-down, in seconds of game time.
    float Prepare(int id) { return items->GetSceneItemById(id)->prepareTimeNew; }
    Vector2 Centre(ItemButtonCtrl* b) {
        const Rect r = b->Container->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Holds for the camera's position at the time of the call; after a pan the point has to be
    // computed again.
    Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = mainCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The press gets a frame of its own at the start point, so it lands on the widget there before
    // any movement. The way is then cut into equal steps: 300 pixels over the default 10 frames
    // move 30 pixels a frame, and the last step has k = 1, exactly at the target. The release
    // happens at that same point, with two frames after it for the drop to be handled.
    void DragPointer(Vector2 from, Vector2 to, int frames = 10) {
        Input::InjectPointer(from.x, from.y, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            const float k = float(i) / float(frames);
            Input::InjectPointer(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, true);
            Step();
        }
        Input::InjectPointer(to.x, to.y, false);
        Step();
        Step();
    }
    int UserUnits(int id) const { return int(director->GetUserUnits(id).size()); }
};

// The deck is given in reverse, 644, 57, 56, and must come back as 56, 57, 644. The mortar's
// button is made and then deactivated, so it still counts among the three and can be looked up.
TEST_F(OverlayTest, UnitButtonsFollowTheDeckInCatalogueOrderAndHideTheMortarInMissionOne) {
    Open(1, {kMortar, kOfficer, kRifleman});
    ASSERT_EQ(overlay->itemButtons().size(), 3u);
    EXPECT_EQ(overlay->itemButtons()[0]->itemId, kRifleman);
    EXPECT_EQ(overlay->itemButtons()[1]->itemId, kOfficer);
    EXPECT_EQ(overlay->itemButtons()[2]->itemId, kMortar);
    EXPECT_FALSE(Button(kMortar)->gameObject()->activeSelf());
    EXPECT_EQ(Button(kRifleman)->PriceText->text, std::to_string(items->GetSceneItemById(kRifleman)->cost.cost));
    EXPECT_FALSE(Button(kMortar)->PriceText->gameObject()->activeSelf());
    EXPECT_TRUE(Button(kMortar)->DragNDropPanel->activeSelf());
    EXPECT_TRUE(Button(kMortar)->progressStarted());  // drag-and-drop units start cooling down
}

// Each case opens mission 3 anew, arranges one condition and checks the look of the button and its
// answer to a press.
TEST_F(OverlayTest, UnitButtonStateAgainstTheBattleEconomy) {
    // arrange runs once the overlay is open; active and locked are the expected state of the given
    // button. A locked button is inactive too, but an inactive one need not show the lock.
    struct Case {
        const char* name;
        std::function<void(OverlayTest&)> arrange;
        int button;
        bool active, locked;
    };
    // The rows lean on game data: the courage at the start of mission 3 must cover a rifleman, 50
    // points must not, and the sniper must still be locked.
    const std::vector<Case> cases = {
        {"affordable", [](OverlayTest&) {}, kRifleman, true, false},
        {"unaffordable", [](OverlayTest& t) { t.director->SetCurrentCouragePoints(50); }, kRifleman, false, false},
        {"cooling down", [](OverlayTest& t) { t.overlay->StartUnitButtonCooldown(kRifleman); }, kRifleman, false,
         false},
        {"locked", [](OverlayTest&) {}, kSniper, false, true},
        // Without a unit limit in this game a full field never blocks a button.
        {"many on the field",
         [](OverlayTest& t) {
             for (int i = 0; i < 12; ++i) t.Unit(false, 7, 0, -1, false, kRifleman);
         },
         kRifleman, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(3, {kRifleman, kSniper});
        c.arrange(*this);
        // An explicit refresh, so the checks do not depend on whether the arranged change triggers
        // one by itself.
        overlay->RefreshItemButtons();
        ItemButtonCtrl* b = Button(c.button);
        EXPECT_EQ(b->isActive, c.active);
        // An inactive button is drawn at half opacity and its container sits 8 units lower.
        EXPECT_FLOAT_EQ(b->Group->alpha, c.active ? 1.f : 0.5f);
        EXPECT_FLOAT_EQ(b->Container->anchoredPosition.y, c.active ? 0.f : -8.f);
        EXPECT_EQ(b->LockIcon->activeSelf(), c.locked);
        EXPECT_FALSE(b->MaxLabel->activeSelf());
        // A press on an inactive button changes nothing.
        const int before = director->selectedUnitId;
        b->OnClickThis();
        EXPECT_EQ(b->isSelected, c.active);
        if (!c.active) {
            EXPECT_EQ(director->selectedUnitId, before);
        }
        // The window is closed and given a frame before the next case opens another.
        overlay->Close();
        Step();
    }
}

// At most one button is selected, and the director's selectedUnitId follows it, with -1 for none.
// The background colour and the heading prompt have to change along with it.
TEST_F(OverlayTest, SelectingUnitButtons) {
    Open(3);
    ItemButtonCtrl* rifle = Button(kRifleman);
    ItemButtonCtrl* officer = Button(kOfficer);
    rifle->OnClickThis();
    EXPECT_TRUE(rifle->isSelected);
    EXPECT_EQ(director->selectedUnitId, kRifleman);
    EXPECT_EQ(rifle->BG->color, rifle->SelectedColor);
    EXPECT_EQ(overlay->IntelMessageHeadingText->text, "Select a Deployment Zone");
    officer->OnClickThis();  // a second button takes the choice
    EXPECT_FALSE(rifle->isSelected);
    EXPECT_EQ(rifle->BG->color, rifle->NormalColor);
    EXPECT_EQ(director->selectedUnitId, kOfficer);
    officer->OnClickThis();  // pressing it again lets go
    EXPECT_FALSE(officer->isSelected);
    EXPECT_EQ(director->selectedUnitId, -1);
    EXPECT_EQ(overlay->IntelMessageHeadingText->text, "Select a Unit");
}

TEST_F(OverlayTest, GroundTapAfterAButtonDeploysAndCoolsTheButtonDown) {
    Open(3);
    ItemButtonCtrl* rifle = Button(kRifleman);
    // No frame runs between this reading and the check below, so only the deployment can account
    // for the difference.
    const int courage = director->currentCouragePoints();
    rifle->OnClickThis();
    // Called directly, past the input path. The button press left its id in selectedUnitId; the
    // tap deploys that unit, takes its cost, starts the cool-down and clears the choice.
    director->OnTapGround(Vector3{2, -1.5f, 0}, false);
    // Not compared with one, since a single purchase may place several soldiers.
    EXPECT_GT(UserUnits(kRifleman), 0);
    EXPECT_EQ(director->currentCouragePoints(), courage - items->GetSceneItemById(kRifleman)->cost.cost);
    EXPECT_TRUE(rifle->progressStarted());
    EXPECT_FALSE(rifle->isActive);
    EXPECT_FALSE(rifle->isSelected);
    EXPECT_EQ(director->selectedUnitId, -1);
}

TEST_F(OverlayTest, CoolDownFillsDownInGameTimeAndHoldsWhilePaused) {
    Open(3);
    ItemButtonCtrl* rifle = Button(kRifleman);
    const float duration = Prepare(kRifleman);
    // Keeps the reading after one second well inside the cool-down, with time left for the pause.
    ASSERT_GT(duration, 2.f);
    overlay->StartUnitButtonCooldown(kRifleman);
    EXPECT_TRUE(rifle->ProgressFiller->gameObject()->activeSelf());
    StepSeconds(1);
    // The filler runs from 1 down to 0: with a duration of 10 s it stands at 0.9 after one second.
    EXPECT_NEAR(rifle->ProgressFiller->fillAmount(), 1 - 1 / duration, 0.02f);
    director->Pause(true);
    StepSeconds(1);
    // Same value as before the pause. Had the paused second counted, a 10 s cool-down would show
    // 0.8, far outside the tolerance.
    EXPECT_NEAR(rifle->ProgressFiller->fillAmount(), 1 - 1 / duration, 0.02f);
    director->Pause(false);
    // Only the unpaused time is made up: 1 s has run, so for 10 s another 9.05 s pass the end by a
    // small margin.
    StepSeconds(duration - 1 + 0.05);
    EXPECT_FALSE(rifle->progressStarted());
    EXPECT_FALSE(rifle->ProgressFiller->gameObject()->activeSelf());
    EXPECT_TRUE(rifle->isActive);
}

TEST_F(OverlayTest, DragFromTheMortarButtonDropsOnTheGroundAndNotOverTheInterface) {
    Open(3);
    // The mortar is paid in rage, and its button starts to cool down at the load. Both the points
    // and the wait are needed before it turns active.
    director->SetCurrentRagePoints(20);
    StepSeconds(Prepare(kMortar) + 0.1);
    ItemButtonCtrl* mortar = Button(kMortar);
    ASSERT_TRUE(mortar->isActive);
    // Read after the wait, so it is the amount the drag really starts from.
    const int rage = director->currentRagePoints();
    const Rect intel = overlay->ActionButtons->GetComponent<RectTransform>()->worldRect();

    // Released over the intel panel: nothing is dropped or paid and the unit is no longer ready.
    DragPointer(Centre(mortar), {intel.x + intel.width / 2, intel.y + intel.height / 2});
    EXPECT_EQ(UserUnits(kMortar), 0);
    EXPECT_EQ(director->currentRagePoints(), rage);
    EXPECT_FALSE(overlay->TargetItem->gameObject()->activeSelf());
    EXPECT_EQ(director->GetReadyDropUnit(), -1);
    EXPECT_FALSE(mortar->isSelected);
    // With no cool-down begun, the same button can be dragged again straight away below.
    EXPECT_FALSE(mortar->progressStarted());

    // Onto the ground: the crosshair follows, one shell is paid and dropped, the button cools down.
    const Vector2 ground = ScreenOf({6, -0.5f, 0});  // above the button row
    const Vector2 from = Centre(mortar);
    // The drag is written out here instead of using DragPointer, because the crosshair has to be
    // checked while the pointer is still down.
    Input::InjectPointer(from.x, from.y, true);
    Step();
    for (int i = 1; i <= 8; ++i) {
        Input::InjectPointer(from.x + (ground.x - from.x) * float(i) / 8, from.y + (ground.y - from.y) * float(i) / 8,
                             true);
        Step();
    }
    EXPECT_TRUE(overlay->TargetItem->gameObject()->activeSelf());
    EXPECT_EQ(overlay->TargetItemImage->color, (Color{1, 1, 1, 1}));
    // Moving over the ground drops nothing; the unit appears with the release.
    EXPECT_EQ(UserUnits(kMortar), 0);
    Input::InjectPointer(ground.x, ground.y, false);
    Step();
    Step();
    EXPECT_EQ(UserUnits(kMortar), 1);
    EXPECT_EQ(director->currentRagePoints(), rage - items->GetSceneItemById(kMortar)->cost.cost);
    EXPECT_TRUE(mortar->progressStarted());
    EXPECT_FALSE(mortar->isSelected);
    EXPECT_EQ(director->selectedUnitId, -1);
    EXPECT_FALSE(overlay->TargetItem->gameObject()->activeSelf());
}

// Compares the overlay's own count of placements with the camera's notices. If the overlay were
// subscribed twice, 10 notices would give 20 placements.
TEST_F(OverlayTest, EachCameraPanPlacesTheOverlayOnce) {
    Open(3);
    StepSeconds(3);  // the opening slide settles
    int notices = 0;
    camera->OnUpdateScenePan.Add([&] { ++notices; });
    // Taken right after the listener is added, with no frame between, so both counts start from
    // the same moment.
    const int before = overlay->panUpdates();
    Input::InjectPointer(900, 200, true);  // on the ground, above the unit row
    Step();
    for (int i = 1; i <= 10; ++i) {
        Input::InjectPointer(900.f - 30.f * float(i), 200, true);
        Step();
    }
    Input::InjectPointer(600, 200, false);
    Step();
    // Without a real pan both counts would be 0 and the comparison would pass without proving
    // anything.
    ASSERT_GT(notices, 0);
    EXPECT_EQ(overlay->panUpdates() - before, notices);
}

// World heights of 50 and -50 lie far beyond the lanes and must be pulled back to the upper and
// the lower one. Taking max and min means the test need not know which of the two lanes is on top.
TEST_F(OverlayTest, CrosshairStaysBetweenTheOuterLanes) {
    Open(3);
    const auto& lanes = director->stage()->WaypointsHelper->Pathways;
    const float a = lanes[0].Points.front()->transform().position().y;
    const float b = lanes[2].Points.front()->transform().position().y;
    ASSERT_NE(a, b);
    overlay->ShowTargetItem(true, {3, 50, 0}, false);
    EXPECT_FLOAT_EQ(overlay->targetItemTargettedPosition().y, std::max(a, b));
    // The last argument, false here, tints the crosshair black; over the ground in the drag test
    // it is white.
    EXPECT_EQ(overlay->TargetItemImage->color, (Color{0, 0, 0, 1}));
    overlay->ShowTargetItem(true, {3, -50, 0}, true);
    EXPECT_FLOAT_EQ(overlay->targetItemTargettedPosition().y, std::min(a, b));
}

TEST_F(OverlayTest, MoraleBarsUseOurMoraleAtLoadAsFullScale) {
    Open(3);
    EXPECT_EQ(overlay->totalMorale, SceneController::totalMorale);
    director->SetMoraleEnemy(5);
    EXPECT_NEAR(overlay->MoraleProgressBarEnemy->progress(), 5.f / 30, 1e-5f);
    EXPECT_NEAR(overlay->MoraleProgressBarUser->progress(), 1.f, 1e-5f);
    director->SetMoraleUser(12);
    EXPECT_NEAR(overlay->MoraleProgressBarUser->progress(), 12.f / 30, 1e-5f);
}

TEST_F(OverlayTest, InstantMessageIsReplacedAndTimesOut) {
    Open(3);
    Text* line = overlay->InstantMessageText.Get();
    // The first message goes through the battle's hook, the second directly to the overlay; the
    // two take colour and duration in opposite order.
    BattleHooks::Get().overlayShowInstantMessage("Enemy killed", Color{0, 1, 0, 1}, 3);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    StepSeconds(2);
    // This restarts the clock at 2 s, so the line must last until 5 s: it is still there at 4 s
    // and gone at 5.1 s.
    overlay->ShowInstantMessage("Soldier killed", 3, Color{1, 0, 0, 1});
    EXPECT_EQ(line->text, "Soldier killed");
    EXPECT_EQ(line->color, (Color{1, 0, 0, 1}));
    StepSeconds(2);  // the first message's time is up, the second one's is not
    EXPECT_TRUE(line->gameObject()->activeSelf());
    StepSeconds(1.1);
    EXPECT_FALSE(line->gameObject()->activeSelf());
}

// Opens the overlay itself, because Open would load a campaign mission instead of the boss.
TEST_F(OverlayTest, BossBarFollowsTheBossHealth) {
    const int boss = items->GetAllBossItems().front().itemId;
    director->currentMissionType = Data::MissionType::BOSSES;
    director->LoadBoss(boss);
    auto options = std::make_shared<GameOverlayWindowOptions>();
    options->noQueue = true;
    overlay = dynamic_cast<GameOverlayWindowCtrl*>(windows->ShowWindow(GameOverlayWindowCtrl::kTemplate, options));
    ASSERT_NE(overlay, nullptr);
    overlay->OnMissionLoaded();
    BossHealthComponentCtrl* bar = overlay->BossHealthComponent.Get();
    ASSERT_TRUE(bar->gameObject()->activeSelf());
    // The boss was placed before the overlay opened: the bar found it at the load.
    SceneItemBaseCtrl* unit = bar->bossItem.Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isBoss);
    ASSERT_TRUE(bar->ThumbImage);
    EXPECT_NE(bar->ThumbImage->sprite, nullptr) << "the boss's portrait";
    // The progress check below divides by this.
    ASSERT_GT(bar->fullHealth, 0);
    EXPECT_EQ(bar->HealthText->text, "Health: " + std::to_string(unit->healthPoints));
    // Written straight into the unit, with no damage event, so the bar has to pick the value up in
    // the next frame.
    unit->healthPoints = int(bar->fullHealth / 2);
    Step();
    EXPECT_EQ(bar->HealthText->text, "Health: " + std::to_string(unit->healthPoints));
    EXPECT_NEAR(bar->ProgressBar->progress(), float(unit->healthPoints) / bar->fullHealth, 1e-5f);
}

// In mission 2 the mortar's button stays hidden until the enemy first drops something, and the
// overlay listens for that once.
TEST_F(OverlayTest, ClosingBeforeTheEnemysFirstDropLeavesNoListener) {
    Open(2);
    EXPECT_TRUE(overlay->listensForEnemyDrop());
    EXPECT_FALSE(Button(kMortar)->gameObject()->activeSelf());
    overlay->Close();
    Step();
    // Empty shows that the overlay held the only listener on this event.
    EXPECT_TRUE(director->OnDropEnemy.Empty());
    director->OnDropEnemy.Invoke();  // nothing left to call into the closed overlay

    // Open again: the first drop shows the mortar, ready at once, and the listener goes.
    Open(2);
    // The event is raised by hand, and the overlay must take its listener off during that very
    // call.
    director->OnDropEnemy.Invoke();
    EXPECT_TRUE(director->OnDropEnemy.Empty());
    EXPECT_TRUE(Button(kMortar)->gameObject()->activeSelf());
    EXPECT_FALSE(Button(kMortar)->progressStarted());
}

// The hooks are global and outlive the window, so closing has to clear them; the director must
// then cope with an empty morale hook.
TEST_F(OverlayTest, ClosingLeavesNoHooks) {
    Open(3);
    overlay->Close();
    Step();
    EXPECT_FALSE(BattleHooks::Get().OverlayExists());
    EXPECT_EQ(GameOverlayWindowCtrl::instance, nullptr);
    EXPECT_FALSE(BattleHooks::Get().overlayRefreshMorale);
    director->SetMoraleEnemy(3);  // no overlay to refresh: nothing happens
}

}  // namespace

namespace {

TEST_F(OverlayTest, CourageForAnAdWaitsItsCoolDownAndPaysOnlyForAWatchedAd) {
    // The switch and the reward are set before the overlay opens, so they are in place when it
    // decides whether to show the button.
    items->breadByAdsEnabled = true;
    items->courageRewardedAdRewardCount = 900;
    Open(3);
    EXPECT_FALSE(overlay->CouragePointsByRewardedAdButton->activeSelf());  // missions 1 to 3 go without
    overlay->Close();
    Step();
    Open(4);
    ASSERT_TRUE(overlay->CouragePointsByRewardedAdButton->activeSelf());
    EXPECT_TRUE(overlay->courageAdProgressStarted());
    // The provider lets the test end an ad by hand, either early or watched to the end, and counts
    // those shown.
    FillingAdProvider& ads = InstallFillingAds();
    Step();
    overlay->OnCLickCouragePointsByRewardedAdButton();
    EXPECT_EQ(ads.rewardedShown, 0);  // cooling down
    StepSeconds(GameOverlayWindowCtrl::kCourageAdCooldown + 0.1);
    EXPECT_FALSE(overlay->courageAdProgressStarted());
    const int courage = director->currentCouragePoints();
    overlay->OnCLickCouragePointsByRewardedAdButton();
    // Still one: the press during the cool-down asked for no ad.
    EXPECT_EQ(ads.rewardedShown, 1);
    ads.CloseEarly();  // closed early: nothing paid, no cool-down
    EXPECT_EQ(director->currentCouragePoints(), courage);
    EXPECT_FALSE(overlay->courageAdProgressStarted());
    overlay->OnCLickCouragePointsByRewardedAdButton();
    ads.Finish();
    // Compared with 900 itself, not with the earlier amount plus 900.
    EXPECT_EQ(director->currentCouragePoints(), 900);
    EXPECT_TRUE(overlay->courageAdProgressStarted());
}

}  // namespace

namespace {

TEST_F(OverlayTest, BoosterSlotsShowABoughtOrSpentBoosterAtOnce) {
    // Set before opening, so the slot starts at 0, where it offers the plus button.
    store->SetBoosterCount(649, 0);
    Open(3);
    ASSERT_FALSE(overlay->BoosterPackItems.empty());
    BoosterPackItemCtrl* slot = nullptr;
    for (const auto& s : overlay->BoosterPackItems)
        if (s && s->GetItemId() == 649) slot = s.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->CountText->text, "0");
    EXPECT_TRUE(slot->PlusButton->activeSelf());
    store->AddBoosterCount(649, 3);  // as a purchase credits it
    // No frame is stepped after the store changes: the store's hook has to update the slot within
    // the call itself.
    EXPECT_EQ(slot->CountText->text, "3");
    EXPECT_FALSE(slot->PlusButton->activeSelf());
    store->UseBooster(649);
    EXPECT_EQ(slot->CountText->text, "2");
    // The closed overlay lets go of the store.
    overlay->Close();
    Step();
    EXPECT_FALSE(store->hooks.refreshBoosterPackItemsCount);
    // With the hook cleared, a later purchase must go through without touching the closed slots.
    store->AddBoosterCount(649, 1);
}

}  // namespace
