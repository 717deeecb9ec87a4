// The tutorial scripts over a real battle with the overlay and the facade:
// which mission load plays which lesson, the intro's steps, and what an
// unload or a broken record leaves behind.
#include <algorithm>
#include <typeinfo>

#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "../../ui/WindowCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/TutorialItemData.h"
#include "game/screens/tutorials/TutorialController.h"
#include "game/screens/tutorials/TutorialTemplates.h"
#include "game/screens/tutorials/TutorialWindowCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

class TutorialControllerTest : public BattleTest {
public:
    TutorialController* tutorials = nullptr;
    std::vector<Data::TutorialItemData> records;  // replaces the shipped records when set

    void EditConfig(AppConfig& config) override {
        if (!records.empty()) config.tutorialItems = records;
    }

    void SetUp() override {
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        BattleTest::SetUp();
        if (HasFatalFailure()) return;
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        Input::SetScreenSize(1280, 720);
        UiSystem::Install(*engine).SetScreenSize({1280, 720});
        RegisterOverlayTemplates();
        RegisterTutorialTemplates();
        MakeWindowCanvas();
        InitDirector();
        GameObject::Create("UIController")->AddComponent<UIController>();
        tutorials = GameObject::Create("TutorialController")->AddComponent<TutorialController>();
        BattleHooks::Get().showMissionLoadingWindow = nullptr;  // the battle starts at the load
        TutorialController::ClearLog();
    }
    void TearDown() override {
        BattleTest::TearDown();
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
    }

    void Load(int mission) {
        director->currentMissionType = Data::MissionType::CAMPAIGN;
        director->LoadCampaign(mission);
        Step(2);
    }
    // The lesson card once the script's first wait is over.
    TutorialWindowCtrl* Card() {
        for (int i = 0; i < 300 && !(TutorialWindowCtrl::instance && TutorialWindowCtrl::instance->IsActive()); ++i)
            Step();
        return TutorialWindowCtrl::instance;
    }
    int LiveEnemies() const {
        int n = 0;
        for (int i = 0; i < director->enemyUnitsPooler.Count(); ++i)
            if (SceneItemBaseCtrl* u = director->enemyUnitsPooler.At(i); u && u->IsLive()) ++n;
        return n;
    }
    int Count(const std::string& step) const {
        const auto& log = TutorialController::StepLog();
        return int(std::count(log.begin(), log.end(), step));
    }
    // The intro up to the player's drop: card closed, rifle pressed, ground tapped in lane 1.
    SceneItemBaseCtrl* IntroToTheDrop() {
        Load(1);
        TutorialWindowCtrl* card = Card();
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->Close();
        ItemButtonCtrl* rifle = GameOverlayWindowCtrl::instance->GetItemButton(TutorialController::kRifleman);
        EXPECT_NE(rifle, nullptr);
        if (!rifle) return nullptr;
        rifle->RefreshState();
        rifle->OnClickThis();
        EXPECT_EQ(director->selectedUnitId, TutorialController::kRifleman);
        director->OnTapGround(Vector3{-6, director->pathwayParentY[1], 0}, false);
        EXPECT_FALSE(card->IsActive() && !card->isClosing);  // the drop closed "Move your men"
        return director->lastDroppedUnit.Get();
    }
};

TEST_F(TutorialControllerTest, AMissionLoadPlaysItsLessonOnlyForANewPlayer) {
    const struct {
        const char* name;
        bool development;
        int wins;
        bool introPlayed;
        int mission;
        bool plays;
    } rows[] = {
        {"new player, mission 1", false, 0, false, 1, true}, {"new player, mission 2", false, 1, true, 2, true},
        {"development run", true, 0, false, 1, false},       {"won mission 1 before", false, 1, false, 1, false},
        {"intro already played", false, 0, true, 1, false},  {"mission 4 has no lesson", false, 3, true, 4, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BuildConfig::env = row.development ? Data::ENVIRONMENT::DEVELOPMENT : Data::ENVIRONMENT::PRODUCTION;
        store->SetData("campaign_wins", row.wins);
        store->SetData("tutorial_112", row.introPlayed ? 1 : 0);
        Load(row.mission);
        EXPECT_EQ(tutorials->isTutorialPlaying, row.plays);
        EXPECT_EQ(BattleHooks::Get().TutorialPlaying(), row.plays);
        director->UnloadMission();
        EXPECT_FALSE(tutorials->HasPendingWork());
    }
}

TEST_F(TutorialControllerTest, TheIntroRunsToTheMoveButtonAndTheEnemySquadComesAfterIt) {
    SceneItemBaseCtrl* unit = IntroToTheDrop();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(LiveEnemies(), 0);  // nobody comes while the lesson runs
    ASSERT_TRUE(unit->WalkHelper && unit->WalkHelper->OnReachedCover);
    // Another squad drops before the first arrives: the handler stays with the first unit.
    director->selectedUnitId = TutorialController::kRifleman;
    director->SetCurrentCouragePoints(1000);
    director->OnTapGround(Vector3{-6, director->pathwayParentY[0], 0}, false);
    ASSERT_NE(director->lastDroppedUnit.Get(), unit);
    const std::type_info& plain = director->lastDroppedUnit->WalkHelper->OnReachedCover.target_type();
    EXPECT_NE(unit->WalkHelper->OnReachedCover.target_type(), plain);
    unit->WalkHelper->OnReachedCover(0);
    // Taken off the unit it was put on, which gets its own handler back.
    EXPECT_EQ(unit->WalkHelper->OnReachedCover.target_type(), plain);
    unit->WalkHelper->OnReachedCover(0);
    EXPECT_EQ(Count("112 arrow at the trench's move button"), 1);
    ASSERT_NE(GameOverlayWindowCtrl::instance->GetTrenchActionButton(unit->pathwayIndex, 0), nullptr);
    GameOverlayWindowCtrl::instance->GetTrenchActionButton(unit->pathwayIndex, 0)->OnClickMoveAllButton();
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_TRUE(store->IsTutorialPlayed(TutorialController::kIntro));
    StepSeconds(2.5);
    EXPECT_GT(Count("112 enemy squad in lane 2"), 0);  // lane 1 was used: the squad comes in lane 2
    EXPECT_GT(LiveEnemies(), 0);
}

TEST_F(TutorialControllerTest, AnUnloadStopsTheLessonAndLeavesNoTimerOrHandler) {
    SceneItemBaseCtrl* unit = IntroToTheDrop();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(tutorials->HasPendingWork());
    director->UnloadMission();
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_FALSE(tutorials->HasPendingWork());
    EXPECT_TRUE(director->OnDropUnit.Empty());
    EXPECT_FALSE(store->IsTutorialPlayed(TutorialController::kIntro));

    // Loaded again, the intro starts over; ended by its move button and unloaded
    // within 2 s, its enemy squad never comes.
    TutorialController::ClearLog();
    unit = IntroToTheDrop();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Count("112 window Hello Commander"), 1);
    tutorials->OnClickUnitActionMoveButton();
    EXPECT_TRUE(tutorials->HasPendingWork());  // the delayed squad
    director->UnloadMission();
    EXPECT_FALSE(tutorials->HasPendingWork());
    StepSeconds(3);
    EXPECT_EQ(Count("112 enemy squad in lane 2"), 0);

    // The delayed hint of mission 2 goes with its battle as well.
    store->SetData("campaign_wins", 2);
    Load(2);
    tutorials->PlayWaitClickRegionTutorialIfNeeded();
    EXPECT_TRUE(tutorials->HasPendingWork());
    director->UnloadMission();
    EXPECT_FALSE(tutorials->HasPendingWork());
}

TEST_F(TutorialControllerTest, TheMortarLessonShowsTheHiddenMortarAndEndsOnItsDrag) {
    store->SetData("campaign_wins", 1);
    Load(2);
    ASSERT_TRUE(tutorials->isTutorialPlaying);
    TutorialWindowCtrl* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.f);  // the card pauses the battle
    card->Close();
    EXPECT_EQ(Time::timeScale(), 1.f);
    ItemButtonCtrl* mortar = GameOverlayWindowCtrl::instance->GetItemButton(TutorialController::kMortar);
    ASSERT_NE(mortar, nullptr);
    EXPECT_TRUE(mortar->gameObject()->activeSelf());
    EXPECT_FALSE(mortar->progressStarted());  // usable at once
    mortar->OnStartDrag.Invoke();
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_TRUE(store->IsTutorialPlayed(TutorialController::kDragNDrop));
    EXPECT_FALSE(tutorials->HasPendingWork());
}

// Records the game can be shipped with by mistake end their script with a log
// line instead of holding the battle under the tutorial rules.
class BrokenTutorialTest : public TutorialControllerTest {
public:
    void SetUp() override {
        Data::TutorialItemData unknown;
        unknown.itemId = 901;
        unknown.targettedMission = 1;
        unknown.eventName = "TUTORIAL_NOT_A_SCRIPT";
        Data::TutorialItemData swipe;  // another id than the usual 118
        swipe.itemId = 902;
        swipe.targettedMission = 3;
        swipe.eventName = "TUTORIAL_SWIPE";
        Data::TutorialItemData booster;
        booster.itemId = 664;
        booster.targettedMission = 2;
        booster.eventName = "TUTORIAL_BOOSTER";
        Data::TutorialItemData mortar;
        mortar.itemId = 117;
        mortar.targettedMission = 4;
        mortar.eventName = "TUTORIAL_DRAG_N_DROP";
        records = {unknown, swipe, booster, mortar};
        TutorialControllerTest::SetUp();
    }
};

TEST_F(BrokenTutorialTest, AnUnknownScriptOrAMissingButtonEndsTheLessonWithALogLine) {
    Load(1);  // no such script
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_FALSE(tutorials->HasPendingWork());
    EXPECT_FALSE(store->IsTutorialPlayed(901));
    director->UnloadMission();

    store->SetData("campaign_wins", 1);
    Load(2);  // the booster lesson where the first missions show no booster slots
    EXPECT_TRUE(tutorials->isTutorialPlaying);
    StepSeconds(3.5);
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_FALSE(tutorials->HasPendingWork());
    director->UnloadMission();

    store->SetData("campaign_wins", 3);
    store->RemoveFromDeck(TutorialController::kMortar);
    Load(4);  // the mortar lesson without a mortar in the deck
    ASSERT_NE(Card(), nullptr);
    Card()->Close();
    EXPECT_FALSE(tutorials->isTutorialPlaying);
    EXPECT_FALSE(tutorials->HasPendingWork());
}

TEST_F(BrokenTutorialTest, AScriptMarksItsRecordsOwnId) {
    store->SetData("campaign_wins", 2);
    Load(3);
    TutorialWindowCtrl* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tutorialOptions()->imageName, "swipe_thumb");
    EXPECT_TRUE(card->SwipeThumb->activeSelf());
    EXPECT_FALSE(card->MoneyResourceThumb->activeSelf());
    card->Close();
    EXPECT_TRUE(store->IsTutorialPlayed(902));
    EXPECT_FALSE(store->IsTutorialPlayed(TutorialController::kSwipe));
}

}  // namespace
