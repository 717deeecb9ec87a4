// The overlay opened by the interface facade over a real battle: booster
// slots, the special-action buttons, money-box tap points and trench buttons
// reach the battle director and come back through its hooks.
#include <vector>

#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "../WindowCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/SceneItemData.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/MoneyBonusItemTapPointCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;
using namespace SceneItemIds;

namespace {

// Item id of the medic kit, under which the store counts the packs and the overlay's slot is
// found.
constexpr int kMedicKit = 651;

// Each test loads a campaign mission with Open, acts through the overlay's buttons or the director
// and then checks the other side. A fatal assertion leaves only the function it stands in, so a
// test has to ask HasFatalFailure after Open before it uses the overlay.
class OverlayBattleActionsTest : public BattleTest {
public:
    GameOverlayWindowCtrl* overlay = nullptr;

    void SetUp() override {
        laneFiles[1] = "---C1--------\n---C1--------\n---C1--------\n";
        BattleTest::SetUp();
        // The poolers belong to the director, which is there once the base SetUp has run; both get
        // the unit template before a mission can place its first unit.
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        Input::SetScreenSize(1280, 720);
        UiSystem::Install(*engine).SetScreenSize({1280, 720});
        RegisterOverlayTemplates();
        MakeWindowCanvas();
        InitDirector();
        // This facade opens the overlay once a mission is loaded, so no test shows the window
        // itself.
        GameObject::Create("UIController")->AddComponent<UIController>();
        RegisterOverlayTemplates();
        // No loading window: the battle starts as soon as the mission is loaded.
        BattleHooks::Get().showMissionLoadingWindow = nullptr;
    }
    // A campaign mission; the facade opens the overlay when it is loaded.
    void Open(int mission) {
        director->LoadCampaign(mission);
        // Steps until the overlay has set its instance, 600 times at most, so a mission that never
        // opens it ends in the failed assertion below and not in an endless loop.
        for (int i = 0; i < 600 && !GameOverlayWindowCtrl::instance; ++i) Step();
        overlay = GameOverlayWindowCtrl::instance;
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(BattleHooks::Get().OverlayExists());
    }
    Button* ButtonNamed(GameObject* under, const std::string& name) {
        // The argument true includes inactive children, so a button in a hidden row is found too.
        // A fatal assertion cannot be used in a function that returns a value, hence the recorded
        // failure and the null result.
        for (Button* b : under->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
    SceneItemBaseCtrl* Standing(int itemId, float x) {
        // The height comes from the world's own point, so the unit stands level with it at the
        // given x. Its walk is stopped because the tests need it to stay where it was put.
        const float y = SceneItemWorld::instance->Point(0, 0).y;
        SceneItemBaseCtrl* u = director->AddSceneItem(itemId, "", false, {x, y, 0}, 0);
        EXPECT_NE(u, nullptr);
        if (u && u->WalkHelper) u->WalkHelper->StopWalk();
        return u;
    }
    Vector2 InMiddle(Vector3 world) {
        // Goes from the world to the screen and from there into the middle container, the space in
        // which the range circle's position is compared. The result holds for the camera's present
        // view only, so it is worked out anew for each comparison.
        const Vector3 s = mainCamera->WorldToScreenPoint(world);
        Vector2 local;
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            overlay->MiddleContainer->GetComponent<RectTransform>(), {s.x, s.y}, local));
        return local;
    }
};

TEST_F(OverlayBattleActionsTest, ABoosterSlotTapUsesAPackAndTheEffectRuns) {
    // The pack is stored before the mission opens, so the overlay starts with exactly one to
    // spend.
    store->SetBoosterCount(kMedicKit, 1);
    Open(3);  // the first two missions have no booster slots
    if (HasFatalFailure()) return;
    BoosterPackItemCtrl* slot = nullptr;
    // The slot is found by its item and not by its place in the row; entries can be null and are
    // passed over.
    for (const auto& s : overlay->BoosterPackItems)
        if (s && s->GetItemId() == kMedicKit) slot = s.Get();
    ASSERT_NE(slot, nullptr);
    SceneItemBaseCtrl* soldier = Standing(RIFLEMAN, -5);
    ASSERT_NE(soldier, nullptr);
    // Half the health is taken away so that healing has room to show, and the rest is noted before
    // the tap.
    soldier->healthPoints /= 2;
    const int hurt = soldier->healthPoints;

    slot->gameObject()->GetComponentInChildren<Button>()->Press();
    // The tap spends the pack within the call: the count falls from 1 to 0 before any step.
    EXPECT_EQ(store->GetBoosterCount(kMedicKit), 0);
    EXPECT_TRUE(director->isMedicKitBoosterPackActive);
    EXPECT_TRUE(slot->IsBoosterPackActive());
    EXPECT_TRUE(slot->progressStarted()) << "the slot cools down while the kit works";
    StepSeconds(3);
    EXPECT_GT(soldier->healthPoints, hurt);

    // No pack left: a tap uses nothing once the kit has ended.
    StepSeconds(10);
    // Thirteen seconds have passed since the tap, 3 + 10. The flag must be false here first, or
    // the check after the second tap could not tell a new kit from the old one.
    EXPECT_FALSE(director->isMedicKitBoosterPackActive);
    slot->gameObject()->GetComponentInChildren<Button>()->Press();
    EXPECT_FALSE(director->isMedicKitBoosterPackActive);
}

TEST_F(OverlayBattleActionsTest, TheArtilleryButtonShowsTheRangeCircleAndAGroundTapStrikes) {
    Open(1);
    if (HasFatalFailure()) return;
    // Artillery needs an officer on the field besides the rage; the test of the special buttons
    // shows that rage alone is refused.
    SceneItemBaseCtrl* officer = Standing(OFFICER, -4);
    ASSERT_NE(officer, nullptr);
    // Exactly the price, which is enough.
    director->SetCurrentRagePoints(items->GetSceneItemById(USER_ARTILLERY)->cost.cost);
    ButtonNamed(overlay->SpecialItemButtons.Get(), "ArtilleryButton")->Press();
    // The press gets 0.6 seconds to take effect before the mode is read.
    StepSeconds(0.6);
    ASSERT_TRUE(director->isArtilleryModeActive);
    EXPECT_TRUE(overlay->RangeCircle->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->BottomContainer->activeSelf());
    EXPECT_TRUE(overlay->SpecialItemModeExitButton->activeSelf());
    EXPECT_NEAR(overlay->RangeCircle->anchoredPosition.x, InMiddle(officer->GetPosition()).x, 0.01f);
    // No step follows the move, so the circle has to be shifted by the change of position itself
    // and not by the next frame.
    officer->SetPosition(officer->GetPosition() + Vector3(1, 0, 0));
    EXPECT_NEAR(overlay->RangeCircle->anchoredPosition.x, InMiddle(officer->GetPosition()).x, 0.01f)
        << "the circle follows the officer";

    director->OnTapGround(Vector3{1, officer->GetPosition().y, 0}, false);
    int strikes = 0;
    // The pool can hold empty places and units that are no longer live, so only live artillery
    // counts. Exactly one means that the tap was answered once.
    for (int i = 0; i < director->userUnitsPooler.Count(); ++i)
        if (SceneItemBaseCtrl* u = director->userUnitsPooler.At(i);
            u && u->IsLive() && u->itemData->itemId == USER_ARTILLERY)
            ++strikes;
    EXPECT_EQ(strikes, 1);
    // The strike ends the mode by itself. The circle, the exit button and the bottom row are back
    // in their normal state when OnTapGround returns, without a step.
    EXPECT_FALSE(director->isArtilleryModeActive);
    EXPECT_FALSE(overlay->RangeCircle->gameObject()->activeSelf());
    EXPECT_TRUE(overlay->BottomContainer->activeSelf());
    EXPECT_FALSE(overlay->SpecialItemModeExitButton->activeSelf());

    // The cancel button leaves the aircraft mode through the director.
    director->SetCurrentRagePoints(items->GetSceneItemById(FIGHTER_JET)->cost.cost);
    ButtonNamed(overlay->SpecialItemButtons.Get(), "AircraftButton")->Press();
    StepSeconds(0.6);
    ASSERT_TRUE(director->isAircraftModeActive);
    EXPECT_FALSE(overlay->BottomContainer->activeSelf());
    // Leaving needs no tap on the ground: the press alone ends the mode and brings the bottom row
    // back before it returns.
    overlay->SpecialItemModeExitButton->GetComponent<Button>()->Press();
    EXPECT_FALSE(director->isAircraftModeActive);
    EXPECT_TRUE(overlay->BottomContainer->activeSelf());
}

// Each special button shows its price and is usable exactly when the battle
// lets the action run; a press it cannot pay opens no mode and keeps the row.
TEST_F(OverlayBattleActionsTest, SpecialButtonsShowTheirPriceAndFollowTheEconomy) {
    Open(1);
    if (HasFatalFailure()) return;
    // Finds a button by item id, as the order in the list is not relied on. The result is a
    // reference and so needs some entry to point to: an unknown id records a failure and gives the
    // first one. The size is asserted before the first call, so that entry exists.
    auto button = [&](int id) -> const GameOverlayWindowCtrl::SpecialButton& {
        for (const auto& b : overlay->specialButtons)
            if (b.itemId == id) return b;
        ADD_FAILURE() << "no special button " << id;
        return overlay->specialButtons.front();
    };
    ASSERT_EQ(overlay->specialButtons.size(), 3u);
    struct Case {
        int itemId;
        int rageOverPrice;  // rage the player holds, relative to the price
        bool officer;
        bool usable;
    };
    // Rage equal to the price is enough and one point less is not, so the limit is the price
    // itself. The last row holds 5 more than the price and is still refused, because the officer
    // is missing.
    const Case cases[] = {
        {MASK, 0, false, true},
        {MASK, -1, false, false},
        {FIGHTER_JET, 0, false, true},
        {FIGHTER_JET, -1, false, false},
        {USER_ARTILLERY, 0, true, true},
        {USER_ARTILLERY, -1, true, false},
        {USER_ARTILLERY, 5, false, false},  // no officer to direct it
    };
    SceneItemBaseCtrl* officer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.itemId) + " rage " + std::to_string(c.rageOverPrice));
        // The officer is carried from case to case: placed for the fifth, kept for the sixth and
        // killed before the seventh. The step after the kill lets the battle take note of it.
        if (c.officer && !officer) officer = Standing(OFFICER, -4);
        if (!c.officer && officer) {
            officer->Kill();
            officer = nullptr;
            Step();
        }
        const int price = items->GetSceneItemById(c.itemId)->cost.cost;
        director->SetCurrentRagePoints(price + c.rageOverPrice);
        // The overlay gets one step to take over the new rage before its buttons are read.
        Step();
        const auto& b = button(c.itemId);
        EXPECT_EQ(b.price->text, std::to_string(price));
        EXPECT_EQ(GameOverlayWindowCtrl::IsSpecialItemAvailable(c.itemId), c.usable);
        EXPECT_FLOAT_EQ(b.group->alpha, c.usable ? 1.f : 0.5f);
        // The mask is left out because the checks below look at the artillery and aircraft modes.
        // The press is thus tried in three cases: the jet one point short, and artillery without
        // the rage or without the officer.
        if (c.usable || c.itemId == MASK) continue;
        // Pressed anyway: no mode, the unit row stays.
        b.button->GetComponent<Button>()->Press();
        StepSeconds(0.6);
        EXPECT_FALSE(director->isArtilleryModeActive || director->isAircraftModeActive);
        EXPECT_TRUE(overlay->BottomContainer->activeSelf());
        EXPECT_FALSE(overlay->SpecialItemModeExitButton->activeSelf());
    }
}

TEST_F(OverlayBattleActionsTest, AMoneyBoxInBattleGetsATapPointThatPaysOnce) {
    Open(1);
    if (HasFatalFailure()) return;
    SceneItemBaseCtrl* box = director->CreateMoneyBonusItem({-2, -2, 0}, nullptr);
    ASSERT_NE(box, nullptr);
    // The box's look asks the overlay for its tap point through this hook.
    const auto& create = BattleHooks::Get().overlayCreateMoneyBonusItemTapPoint;
    ASSERT_TRUE(create);
    // The hook is called by hand here, so the object it returns can be tested directly.
    GameObject* object = create(*box);
    ASSERT_NE(object, nullptr);
    auto* point = object->GetComponent<MoneyBonusItemTapPointCtrl>();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(object->parent(), overlay->MiddleContainer.Get());
    EXPECT_EQ(point->box(), box);
    const int courage = director->currentCouragePoints();
    point->OnClickThis();
    // The amount is taken as a difference, so the test does not depend on what a box is worth.
    const int paid = director->currentCouragePoints() - courage;
    EXPECT_GT(paid, 0);
    // No step lies between the taps, so the point is still there for the second one and has to
    // refuse it on its own account.
    point->OnClickThis();
    EXPECT_EQ(director->currentCouragePoints(), courage + paid);
}

TEST_F(OverlayBattleActionsTest, AMoneyBoxsOwnLookBringsItsTapPointAndATapTakesItAway) {
    Open(1);
    if (HasFatalFailure()) return;
    auto tapPoints = [&] {
        std::vector<MoneyBonusItemTapPointCtrl*> live;
        // An object about to be destroyed can still be found under its parent, so it is filtered
        // out and only lasting tap points are counted.
        for (auto* p : overlay->MiddleContainer->GetComponentsInChildren<MoneyBonusItemTapPointCtrl>())
            if (!p->gameObject()->IsDestroying()) live.push_back(p);
        return live;
    };
    SceneItemBaseCtrl* box = director->CreateMoneyBonusItem({-2, -2, 0}, nullptr);
    ASSERT_NE(box, nullptr);
    // Within this step the box's figure asks for its tap point; the hook is not called by the
    // test.
    Step();
    auto points = tapPoints();
    ASSERT_EQ(points.size(), 1u);  // made by the box's figure, not by the test
    EXPECT_EQ(points.front()->box(), box);
    const int courage = director->currentCouragePoints();
    points.front()->OnClickThis();
    EXPECT_GT(director->currentCouragePoints(), courage);
    Step();
    EXPECT_TRUE(tapPoints().empty());  // a taken box keeps no tap point over the ground
}

TEST_F(OverlayBattleActionsTest, ARunAndHitSquadReachingATrenchGetsItsButton) {
    Open(1);
    if (HasFatalFailure()) return;
    const Data::SceneItemData* assault = items->GetSceneItemById(ASSAULT_GUY);
    // Checks the item data first: without runAndHit the squad would get no button, and the wait
    // below would run its full length for nothing.
    ASSERT_TRUE(assault && assault->runAndHit);
    director->SetCurrentCouragePoints(1000);
    ASSERT_TRUE(director->DropBunchUnit(ASSAULT_GUY, std::string(), false, 0));
    // Looks twice a second and for 30 seconds of battle time at most, 60 x 0.5, ending as soon as
    // the button is there. The first argument goes with the last one of DropBunchUnit: 0 for this
    // squad, 1 for the riflemen below.
    for (int s = 0; s < 60 && !overlay->GetTrenchActionButton(0, 0); ++s) StepSeconds(0.5);
    TrenchActionButtonCtrl* button = overlay->GetTrenchActionButton(0, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->parent(), overlay->TrenchActionButtonsContainer.Get());

    // A plain rifle squad gets none.
    ASSERT_TRUE(director->DropBunchUnit(RIFLEMAN, std::string(), false, 1));
    // The riflemen get the whole 30 seconds, the longest the assault squad was allowed, so a
    // missing button does not just mean that they were given less time to arrive.
    StepSeconds(30);
    EXPECT_EQ(overlay->GetTrenchActionButton(1, 0), nullptr);
}

}  // namespace
