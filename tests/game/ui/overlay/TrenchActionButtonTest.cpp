// The trench action button: it appears when a run-and-hit squad reaches a
// trench, sits over the trench as the camera pans and sends the troops on.
#include <algorithm>
#include <initializer_list>

#include "../../battle/BattleFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/data/SceneItemData.h"
#include "game/ui/overlay/TrenchActionButtonCtrl.h"
#include "game/ui/overlay/TrenchActionGroupItemButtonCtrl.h"

namespace {

using namespace SceneItemIds;

// Walks squads into a trench and checks the button that appears for that lane and trench. Arrivals
// come through uiOnUnitReachedTrench, which asks TrenchActionButtons to show a button; pans,
// refreshes and hides reach the same object through the other hooks. The tests then press the move
// button or a squad's entry and count who is still seated, using Seated on the player's pool and
// Over for the expected screen place. The hooks capture the fixture, and they are installed before
// the campaign loads.
class TrenchActionButtonTest : public BattleTest {
public:
    TrenchActionButtons buttons;
    engine::RectTransform* area = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        engine::UiSystem::Install(*engine).SetScreenSize({1280, 720});
        auto* canvasObject = engine::GameObject::Create("Overlay");
        canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {1280, 720};
        canvasObject->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject* c = engine::GameObject::Create("TrenchActionButtonsContainer", canvasObject);
        area = c->AddComponent<engine::RectTransform>();
        area->Stretch();
        // Buttons are created under this object, so the child count of `area` is the number of
        // buttons on show or awaiting destruction.
        buttons.container = c;
        // The overlay's part, as the interface wires it: run-and-hit arrivals show a button.
        BattleHooks& hooks = BattleHooks::Get();
        hooks.overlayExists = [] { return true; };
        // The unit's lane and cover index are read at the moment of arrival and become the
        // button's key. Units without data or without runAndHit raise no button of their own.
        hooks.uiOnUnitReachedTrench = [this](SceneItemBaseCtrl& u) {
            if (u.itemData && u.itemData->runAndHit)
                buttons.ShowTrenchActionButton(u.pathwayIndex, u.currentCoverIndex);
        };
        hooks.overlayRefreshTrenchActionButtons = [this] { buttons.RefreshTreanchActionButtons(); };
        hooks.overlayHideTrenchActionButton = [this](int p, int t) { buttons.HideTrenchActionButton(p, t); };
        hooks.overlayOnUpdateScenePan = [this] { buttons.ResetTrenchActionButtonPositions(); };
        InitDirector();
        director->LoadCampaign(0);  // three trenches, no garrison
        Step();
    }
    // Player units in the trench; with `bunches`, only those of these squads.
    int Seated(int trench, std::initializer_list<int> bunches = {}) const {
        // The cover index alone is not enough: a unit counts when it is alive and in cover too, so
        // soldiers leaving the trench drop out at once. The lane is not compared, which works here
        // because both tests deploy in lane 0.
        int n = 0;
        for (int i = 0; i < director->userUnitsPooler.Count(); ++i)
            if (SceneItemBaseCtrl* u = director->userUnitsPooler.At(i);
                u && u->IsLive() && u->isInCover && u->currentCoverIndex == trench &&
                (bunches.size() == 0 || std::find(bunches.begin(), bunches.end(), u->bunchId) != bunches.end()))
                ++n;
        return n;
    }
    engine::Vector2 Over(engine::Vector3 world) const {
        const engine::Vector3 screen = mainCamera->WorldToScreenPoint(world);
        engine::Vector2 local;
        EXPECT_TRUE(
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {screen.x, screen.y}, local));
        return local;
    }
};

TEST_F(TrenchActionButtonTest, ARunAndHitSquadInATrenchGetsAButtonThatSendsItOn) {
    const Data::SceneItemData* assault = items->GetSceneItemById(ASSAULT_GUY);
    // More than one soldier is needed, otherwise the later check for a single button would say
    // nothing about repeated arrivals.
    ASSERT_TRUE(assault && assault->runAndHit && assault->bunchCount > 1);
    director->SetCurrentCouragePoints(1000);
    ASSERT_TRUE(director->DropBunchUnit(ASSAULT_GUY, std::string(), false, 0));
    // Waits at most 60 half-second rounds, 30 seconds of play, and stops early when the squad is
    // seated. The assertion after the loop tells a full trench from a timeout.
    for (int s = 0; s < 60 && Seated(0) < assault->bunchCount; ++s) StepSeconds(0.5);
    ASSERT_EQ(Seated(0), assault->bunchCount);
    TrenchActionButtonCtrl* button = buttons.GetTrenchActionButton(0, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(area->gameObject()->childCount(), 1) << "the squad's other arrivals refresh the same button";
    EXPECT_EQ(buttons.GetTrenchActionButton(3, 0), nullptr);
    EXPECT_TRUE(button->UnitActionMoveButton->gameObject()->activeSelf());

    // It sits 80 to the right of its trench, also after a pan.
    const engine::Vector3 trench = director->stage()->WaypointsHelper->GetPathway(0)->Covers[0]->transform().position();
    // The 80 is in canvas units and applies to x alone; the height is that of the trench itself,
    // as the check after the pan shows.
    EXPECT_NEAR(button->RectTransform->anchoredPosition.x, Over(trench).x + 80, 0.01f);
    mainCamera->transform().SetPosition(mainCamera->transform().position() + engine::Vector3(1.5f, 0, 0));
    // Moving the transform does not go through the camera's own panning, so the hook is called
    // directly. Over is then evaluated with the moved camera, and the offset must still be 80.
    BattleHooks::Get().overlayOnUpdateScenePan();
    EXPECT_NEAR(button->RectTransform->anchoredPosition.x, Over(trench).x + 80, 0.01f);
    EXPECT_NEAR(button->RectTransform->anchoredPosition.y, Over(trench).y, 0.01f);

    // The group list names the squad; the move button sends everyone on.
    button->OnClickMoveGroupButton();
    EXPECT_TRUE(button->isGroupOpen());
    // The list has one entry for a squad, not one for each soldier, although several are seated.
    EXPECT_EQ(button->groupEntryCount(), 1);
    button->UnitActionMoveButton->Press();
    // Checked without a Step: the press itself must take the soldiers out of cover, before any of
    // them has walked.
    EXPECT_EQ(Seated(0), 0);
    Step();
    buttons.RefreshTreanchActionButtons();
    // The lookup forgets the button as soon as the refresh finds the trench empty, while its
    // object stays a child of the container until the next step has destroyed it.
    EXPECT_EQ(buttons.GetTrenchActionButton(0, 0), nullptr) << "the button goes with the troops";
    Step();
    EXPECT_EQ(area->gameObject()->childCount(), 0);
    // Hiding a button that is already gone must be harmless.
    buttons.HideTrenchActionButton(0, 0);
    buttons.HideTrenchActionButton(5, 0);  // no such lane: nothing
}

TEST_F(TrenchActionButtonTest, AGroupEntrySendsItsOwnSquadOut) {
    director->SetCurrentCouragePoints(2000);
    ASSERT_TRUE(director->DropBunchUnit(ASSAULT_GUY, std::string(), false, 0));
    // The squad id has to be saved now, because the next drop replaces lastDroppedUnit.
    const int first = director->lastDroppedUnit->bunchId;
    ASSERT_TRUE(director->DropBunchUnit(RIFLEMAN, std::string(), false, 0));
    const int second = director->lastDroppedUnit->bunchId;
    const int squads = items->GetSceneItemById(ASSAULT_GUY)->bunchCount + items->GetSceneItemById(RIFLEMAN)->bunchCount;
    // Up to 80 rounds of half a second, 40 seconds, since both squads have to arrive. Counting by
    // squad id keeps other units out of the sum.
    for (int s = 0; s < 80 && Seated(0, {first, second}) < squads; ++s) StepSeconds(0.5);
    ASSERT_EQ(Seated(0, {first, second}), squads);
    TrenchActionButtonCtrl* button = buttons.GetTrenchActionButton(0, 0);
    ASSERT_NE(button, nullptr);
    button->OnClickMoveGroupButton();
    ASSERT_EQ(button->groupEntryCount(), 2);
    TrenchActionGroupItemButtonCtrl* entry = nullptr;
    // The entry is found by its squad id, so the test does not depend on list order; children
    // without the entry component are skipped.
    for (int i = 0; i < button->GroupContainer->childCount(); ++i)
        if (auto* e = button->GroupContainer->GetChild(i)->GetComponent<TrenchActionGroupItemButtonCtrl>();
            e && e->bunchId() == first)
            entry = e;
    ASSERT_NE(entry, nullptr);
    entry->OnClickThis();
    EXPECT_EQ(Seated(0, {first}), 0) << "the first squad left";
    // Both counts are taken right after the click, so an entry that sent the whole trench on would
    // fail here.
    EXPECT_EQ(Seated(0, {second}), items->GetSceneItemById(RIFLEMAN)->bunchCount) << "the second stayed";
    // The same handler opened the list, and a second call folds it again; the entry's click in
    // between must have left it open.
    button->OnClickMoveGroupButton();
    EXPECT_FALSE(button->GroupContainer->activeSelf());
}

}  // namespace
