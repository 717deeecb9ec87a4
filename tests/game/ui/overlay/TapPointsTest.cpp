// The overlay's tap points over the battlefield: a money-bonus box tapped into
// courage, a unit tapped to select its squad; both follow the camera.
#include "../../battle/BattleFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/ui/overlay/MoneyBonusItemTapPointCtrl.h"
#include "game/ui/overlay/SceneItemTapRegionCtrl.h"

namespace {

using namespace SceneItemIds;

// Builds a battle with a bare overlay canvas, creates tap points over boxes and soldiers, and
// clicks them by calling OnClickThis directly. Expected projects a world position through the main
// camera into the middle container, so each placement is compared with a value the tap point did
// not compute. The effect of a click is read back from the director: courage points, the selected
// squad and the selected unit button. SetUp names the pool templates and the overlay hook before
// InitDirector and LoadCampaign, so the battle starts with both in place.
class TapPointsTest : public BattleTest {
public:
    engine::RectTransform* middle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        // The screen and the canvas reference are both 1280x720 and both containers stretch, so
        // one canvas unit is one pixel and the position tolerances below are in pixels.
        engine::UiSystem::Install(*engine).SetScreenSize({1280, 720});
        BattleHooks::Get().overlayExists = [] { return true; };
        auto* canvasObject = engine::GameObject::Create("Overlay");
        canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {1280, 720};
        auto* root = canvasObject->AddComponent<engine::RectTransform>();
        root->Stretch();
        engine::GameObject* m = engine::GameObject::Create("MiddleContainer", canvasObject);
        middle = m->AddComponent<engine::RectTransform>();
        middle->Stretch();
        InitDirector();
        director->LoadCampaign(1);
        Step();
    }
    // Where the point of the battlefield shows in the middle container.
    engine::Vector2 Expected(engine::Vector3 world) const {
        // The camera is read at call time: a value taken before a pan is the old place, which the
        // money box test keeps for comparison.
        const engine::Vector3 screen = mainCamera->WorldToScreenPoint(world);
        engine::Vector2 local;
        EXPECT_TRUE(
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(middle, {screen.x, screen.y}, local));
        return local;
    }
};

TEST_F(TapPointsTest, AMoneyBoxTapPaysCourageOnce) {
    const int limit = items->moneyBonusThresholdLimit;
    // With a limit of zero the payment checks below would hold even if a tap paid nothing.
    ASSERT_GT(limit, 0);
    int collected = 0;
    SceneItemBaseCtrl* box = director->CreateMoneyBonusItem({-2, -2, 0}, [&] { ++collected; });
    ASSERT_NE(box, nullptr);
    MoneyBonusItemTapPointCtrl* point = MoneyBonusItemTapPointCtrl::Create(*middle, *box);
    const engine::Vector2 at = Expected(box->transform().position());
    EXPECT_NEAR(point->RectTransform->anchoredPosition.x, at.x, 0.01f);
    EXPECT_NEAR(point->RectTransform->anchoredPosition.y, at.y, 0.01f);

    // It follows the camera's pans.
    mainCamera->transform().SetPosition(mainCamera->transform().position() + engine::Vector3(2, 0, 0));
    // The test moved the camera through its transform, so it raises the pan event by hand before
    // looking at the point.
    camera->OnUpdateScenePan.Invoke();
    EXPECT_NEAR(point->RectTransform->anchoredPosition.x, Expected(box->transform().position()).x, 0.01f);
    // The camera went 2 to the right, so the point must shift left; without this check, a pan that
    // moved nothing could satisfy the comparison above.
    EXPECT_LT(point->RectTransform->anchoredPosition.x, at.x - 1);

    const int courage = director->currentCouragePoints();
    point->OnClickThis();
    EXPECT_EQ(director->currentCouragePoints(), courage + limit);
    EXPECT_FALSE(box->IsLive());
    EXPECT_EQ(collected, 1) << "the box's own end runs: generators produce again";
    // No Step has run since the first click, as with a double tap in one frame: the box is already
    // dead, so the courage must not grow again.
    point->OnClickThis();
    EXPECT_EQ(director->currentCouragePoints(), courage + limit) << "a taken box grants nothing";

    // At the courage maximum a box leaves courage there.
    const int max = Resource(SceneController::kCourage).max;
    director->SetCurrentCouragePoints(max);
    SceneItemBaseCtrl* second = director->CreateMoneyBonusItem({-1, -2, 0}, nullptr);
    // The box has no callback and the counter is full, yet the tap must still use the box up.
    MoneyBonusItemTapPointCtrl::Create(*middle, *second)->OnClickThis();
    EXPECT_EQ(director->currentCouragePoints(), max);
    EXPECT_FALSE(second->IsLive());
}

TEST_F(TapPointsTest, AUnitTapSelectsItsSquad) {
    ASSERT_TRUE(director->DropBunchUnit(RIFLEMAN, std::string(), false, 1));
    SceneItemBaseCtrl* soldier = director->lastDroppedUnit.Get();
    ASSERT_NE(soldier, nullptr);
    SceneItemTapRegionCtrl* region = SceneItemTapRegionCtrl::Create(*middle, *soldier);
    const float x0 = soldier->GetPositionX();
    StepSeconds(2);
    // The soldier has to have walked first, otherwise a region that never moves would pass the
    // follow check.
    ASSERT_GT(soldier->GetPositionX(), x0 + 0.2f);
    EXPECT_NEAR(region->RectTransform->anchoredPosition.x, Expected(soldier->GetActualPosition()).x, 0.5f)
        << "it walks with the unit";

    // A unit button is chosen beforehand so that the -1 expected after the tap shows the tap
    // released it.
    director->selectedUnitId = RIFLEMAN;
    region->OnClickThis();
    EXPECT_EQ(director->selectedBunchId, soldier->bunchId);
    EXPECT_EQ(director->selectedUnitId, -1) << "the unit button lets go";
    EXPECT_EQ(SceneItemTapRegionCtrl::current.Get(), region);

    // An enemy is no squad of the player's.
    director->SelectUnitBunch(-1);
    SceneItemBaseCtrl* enemy = director->DropEnemy(RIFLEMAN);
    ASSERT_NE(enemy, nullptr);
    SceneItemTapRegionCtrl::Create(*middle, *enemy)->OnClickThis();
    EXPECT_EQ(director->selectedBunchId, -1);
    EXPECT_EQ(SceneItemTapRegionCtrl::current.Get(), region);

    engine::Destroy(region->gameObject());
    Step();
    // `current` is a reference that reads null once its region is destroyed, so nobody has to
    // clear it by hand.
    EXPECT_EQ(SceneItemTapRegionCtrl::current.Get(), nullptr);
    StepSeconds(1);  // the unit walks on without its region
}

TEST_F(TapPointsTest, EverySoldierOfADeployedSquadGetsARegionThatGoesWithHim) {
    // Refs rather than raw pointers, because the fallen soldier's region is destroyed during the
    // test and its entry must then read null.
    std::vector<engine::Ref<SceneItemTapRegionCtrl>> regions;
    BattleHooks::Get().overlayCreateSceneItemTapRegion = [&](SceneItemBaseCtrl& unit) {
        regions.emplace_back(SceneItemTapRegionCtrl::Create(*middle, unit));
    };
    ASSERT_TRUE(director->DropBunchUnit(RIFLEMAN, std::string(), false, 1));
    const int squad = items->GetSceneItemById(RIFLEMAN)->bunchCount;
    // No Step lies between the drop and this count, so the hook has to run for each soldier inside
    // DropBunchUnit itself.
    ASSERT_EQ(int(regions.size()), squad);
    Step();
    for (const auto& r : regions) EXPECT_TRUE(r->Image->raycastTarget);
    // With a unit button chosen a tap over a soldier deploys on the lane.
    director->selectedUnitId = RIFLEMAN;
    // The regions take up the change of selectedUnitId during a step, so checking straight after
    // the assignment would be too early.
    Step();
    for (const auto& r : regions) EXPECT_FALSE(r->Image->raycastTarget);
    director->selectedUnitId = -1;
    SceneItemBaseCtrl* fallen = director->lastDroppedUnit.Get();
    ASSERT_NE(fallen, nullptr);
    fallen->Kill();
    Step(2);
    int left = 0;
    // A destroyed region counts 0 and a living one 1, so exactly one may be missing: the comrades
    // keep theirs.
    for (const auto& r : regions) left += r.Get() != nullptr;
    EXPECT_EQ(left, squad - 1);
}

}  // namespace
