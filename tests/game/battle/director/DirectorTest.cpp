// The director's life cycle: morale, kills and flanks, victory and defeat
// bookkeeping, backgrounds, loads and unloads.
#include "../BattleFixture.h"
#include "game/data/BossItemData.h"
#include "game/data/MissionItemData.h"

namespace {

// Drives the director through loads, morale changes, kills and unloads, and checks both its state
// and what it reports outward. The fixture puts recording callbacks into the shared hook table, so
// result windows and overlay messages land in vectors that the tests compare and clear between
// cases. A decided battle stays decided until another load, so the table tests load afresh for
// each row. The test of Init builds its fixture by hand, because there Init is the thing under
// test.
class DirectorTest : public BattleTest {
public:
    std::vector<bool> results;  // result windows opened (true: victory)
    std::vector<std::pair<std::string, engine::Color>> messages;
    // Runs while the result window is being opened, so a test can see the director's state in the
    // middle of a decision. It may stay empty; the hook checks before calling, as calling an empty
    // std::function throws.
    std::function<void(bool)> onResult;

    void SetUp() override {
        BattleTest::SetUp();
        BattleHooks& h = BattleHooks::Get();
        h.showResultWindow = [this](bool v) {
            results.push_back(v);
            if (onResult) onResult(v);
        };
        h.overlayExists = [] { return true; };
        h.overlayShowInstantMessage = [this](const std::string& t, engine::Color c, float) {
            messages.push_back({t, c});
        };
        // Comes after the hooks are set, so whatever the director reports while starting up is
        // recorded too.
        InitDirector();
    }
};

TEST_F(DirectorTest, MoraleSettersClampAndDecide) {
    struct Row {
        bool enemy;
        int value, stored;
        const char* outcome;  // "", "victory", "defeat"
        Data::MissionType type;
    } rows[] = {
        {true, 35, 30, "", Data::MissionType::CAMPAIGN},      {true, -3, 0, "victory", Data::MissionType::CAMPAIGN},
        {false, 0, 0, "defeat", Data::MissionType::CAMPAIGN}, {false, 12, 12, "", Data::MissionType::CAMPAIGN},
        {true, 0, 0, "", Data::MissionType::LIVE_MAIN_MENU},  {false, -1, 0, "", Data::MissionType::LIVE_MAIN_MENU},
    };
    for (const Row& r : rows) {
        if (r.type == Data::MissionType::LIVE_MAIN_MENU) director->LoadLiveMenuCampaign();
        else director->LoadCampaign(1);
        // Cleared after the load, so only a window opened by the setter below counts.
        results.clear();
        if (r.enemy) director->SetMoraleEnemy(r.value);
        else director->SetMoraleUser(r.value);
        SCOPED_TRACE(std::to_string(r.value) + (r.enemy ? " enemy" : " user"));
        // Values are held within 0 to 30: 35 is stored as 30, and -3 as 0.
        EXPECT_EQ(r.enemy ? director->moraleEnemy() : director->moraleUser(), r.stored);
        const std::string outcome = results.empty() ? "" : results[0] ? "victory" : "defeat";
        EXPECT_EQ(outcome, r.outcome);
        // The battle ends exactly when a result is expected. In the menu battle morale may reach 0
        // without ending anything.
        EXPECT_EQ(director->warEnded, !std::string(r.outcome).empty());
    }
}

TEST_F(DirectorTest, KillsAndFlanksMoveMoraleInOrder) {
    director->LoadCampaign(1);
    // The kill that empties the enemy's morale wins before the player's rises.
    director->SetMoraleEnemy(1);
    director->SetMoraleUser(20);
    int userAtVictory = -1;
    onResult = [&](bool) { userAtVictory = director->moraleUser(); };
    SceneItemBaseCtrl* enemy = Unit(true, -1);
    enemy->waitingToUnload = true;
    director->OnUnitKilled(*enemy);
    // The callback saw 20 and the total is 21 afterwards, which shows that the enemy's loss is
    // applied and decided before the player's gain.
    EXPECT_EQ(userAtVictory, 20);
    EXPECT_EQ(director->moraleUser(), 21);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().first, "Enemy killed");

    struct Row {
        bool enemy, flank, tutorial;
        // Changes from a start of 15. A kill moves both sides by one in opposite directions; a
        // flank takes two from the side that was flanked and gives the other nothing.
        int dUser, dEnemy;
        const char* message;
    } rows[] = {
        {true, false, false, +1, -1, "Enemy killed"}, {false, false, false, -1, +1, "Soldier killed"},
        {false, false, true, 0, 0, "Soldier killed"}, {true, true, false, -2, 0, "Enemy flanked."},
        {false, true, false, 0, -2, "You flanked."},
    };
    for (const Row& r : rows) {
        director->LoadCampaign(1);
        // 15 lies well inside the range, so neither clamping nor a decided battle can hide a
        // change of one or two.
        director->SetMoraleUser(15);
        director->SetMoraleEnemy(15);
        // In the tutorial row the death is still announced, but both totals stay at 15.
        BattleHooks::Get().isTutorialPlaying = [&r] { return r.tutorial; };
        messages.clear();
        SceneItemBaseCtrl* u = Unit(r.enemy, -1);
        if (r.flank) director->OnUnitFlanked(*u);
        else director->OnUnitKilled(*u);
        SCOPED_TRACE(r.message);
        EXPECT_EQ(director->moraleUser(), 15 + r.dUser);
        EXPECT_EQ(director->moraleEnemy(), 15 + r.dEnemy);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, r.message);
    }
}

TEST_F(DirectorTest, VictoryAndDefeatBookkeeping) {
    std::vector<BattleHooks::Rewards> shown;
    BattleHooks::Get().showCollectRewardsWindow = [&](const BattleHooks::Rewards& r, const BattleHooks::Rewards&,
                                                      bool) { shown.push_back(r); };
    // 11 wins make mission 12 the next unbeaten one, so winning it raises the count to 12.
    store->SetWins(0, 11);
    director->LoadCampaign(12);
    director->Victory();
    EXPECT_EQ(store->GetWins(0), 12);
    ASSERT_TRUE(director->earnedRewards);
    EXPECT_EQ(*director->earnedRewards, items->GetMissionItem(12)->rewards);
    // A copy, so that the comparison after the second call would notice rewards being added or
    // replaced.
    const auto pending = *director->earnedRewards;
    director->Victory();  // decided already: nothing more
    EXPECT_EQ(*director->earnedRewards, pending);

    director->LoadCampaign(5);  // the unload shows what was pending
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], items->GetMissionItem(12)->rewards);
    director->Victory();
    // Mission 5 was beaten long ago: the win count stays at 12, and the smaller set of rewards in
    // subRewards is not added to the earlier ones, which were already shown.
    EXPECT_EQ(store->GetWins(0), 12);
    EXPECT_EQ(*director->earnedRewards, items->GetMissionItem(5)->subRewards);

    // Defeat counts only for the next unbeaten mission.
    store->SetWins(0, 11);
    store->SetCurrentCampaignDefeatCount(0);
    director->LoadCampaign(12);
    director->Defeated();
    EXPECT_EQ(store->GetCurrentCampaignDefeatCount(), 1);
    // The battle is already lost, so a second call must not count again.
    director->Defeated();
    EXPECT_EQ(store->GetCurrentCampaignDefeatCount(), 1);
    // Mission 5 lies below the 11 wins, so losing it leaves the count at 1.
    director->LoadCampaign(5);
    director->Defeated();
    EXPECT_EQ(store->GetCurrentCampaignDefeatCount(), 1);

    // The boss level stays within the level table.
    const int levels = int(items->GetBossLevels().size());
    const int boss = items->GetAllBossItems().front().itemId;
    // Starts at the last level of the table; a plain increment on victory would go one past its
    // end.
    store->SetBossLevel(boss, levels);
    director->currentMissionType = Data::MissionType::BOSSES;
    director->LoadBoss(boss);
    director->Victory();
    EXPECT_EQ(store->GetBossLevel(boss), levels);
}

TEST_F(DirectorTest, EveryVictoryEndsTheStoredDamageBonus) {
    // The menu battle's victory, a first one and a repeated one each clear it.
    store->SetData("RewardDamage", 7);
    director->LoadLiveMenuCampaign();
    director->Victory();
    EXPECT_EQ(store->GetDataInt("RewardDamage", -1), 0);
    EXPECT_FALSE(director->warEnded);
    store->SetData("RewardDamage", 2);
    director->LoadCampaign(1);
    director->Victory();
    EXPECT_EQ(store->GetDataInt("RewardDamage", -1), 0);
    store->SetData("RewardDamage", 1);
    // No load in between: a victory in a battle already won pays nothing more, yet it still has to
    // clear the bonus.
    director->Victory();
    EXPECT_EQ(store->GetDataInt("RewardDamage", -1), 0);
}

TEST_F(DirectorTest, BackgroundNamesFollowTheMission) {
    const std::pair<int, const char*> rows[] = {
        {1, "BG_1"},        {8, "BG_1"},         {9, "BG_2"},         {49, "BG_7"}, {57, "BG_1"}, {97, "BG_DDAY_1"},
        {121, "BG_DDAY_4"}, {129, "BG_SOMME_1"}, {161, "BG_SOMME_5"}, {0, "BG_0"},  {200, "BG_2"}};
    for (const auto& [mission, name] : rows) {
        // Set directly, with no mission loaded, so only the choice of background is tested. Pages
        // of eight missions pick the name: 8 is still BG_1, 9 is BG_2, and 57 starts again at BG_1
        // after seven pages.
        director->currentMission = mission;
        director->ActivateStageItemBG(nullptr);
        ASSERT_NE(director->GetActivatedStageItemBg(), nullptr) << mission;
        EXPECT_EQ(director->GetActivatedStageItemBg()->name(), name) << mission;
        int active = 0;
        for (int i = 0; i < director->StageItemBGContainer->childCount(); ++i)
            active += director->StageItemBGContainer->GetChild(i)->activeSelf();
        // All backgrounds share one container, so choosing a new one must switch the previous one
        // off.
        EXPECT_EQ(active, 1) << mission;
    }
    const std::string given = "BG_5";
    director->currentMission = 300;
    // A name passed in wins over the one the mission number would give.
    director->ActivateStageItemBG(&given);
    EXPECT_EQ(director->GetActivatedStageItemBg()->name(), "BG_5");
}

TEST_F(DirectorTest, LoadsReplaceTheStageAndUnloadEndsTheBattle) {
    director->LoadLiveMenuCampaign();
    StageItemBaseCtrl* menuStage = director->stage();
    ASSERT_NE(menuStage, nullptr);
    // This reference tests as false once the object is destroyed, which lets the test follow the
    // old stage past its end.
    engine::Ref<engine::GameObject> menuObject = menuStage->gameObject();
    const int boss = items->GetAllBossItems().front().itemId;
    director->currentMissionType = Data::MissionType::BOSSES;
    director->LoadBoss(boss);
    // The old stage is switched off at once but destroyed only when the frame ends, so both stages
    // exist until the step below.
    EXPECT_FALSE(menuObject->activeSelf());
    Step();
    EXPECT_FALSE(menuObject);  // destroyed at the end of the frame
    ASSERT_NE(director->stage(), nullptr);
    EXPECT_EQ(director->stage()->bossId, boss);
    EXPECT_EQ(director->StageContainer->childCount(), 1);
    // A boss id is no mission number: the boss stage keeps its own lanes and art.
    for (const auto& lane : director->stage()->WaypointsHelper->Pathways) EXPECT_EQ(lane.Covers.size(), 3u);
    EXPECT_TRUE(director->stage()->ownLanesArt);

    // A lost custom battle restarts with full morale on both sides.
    director->LoadCustomCampaign(Data::Difficulty::HARD, Data::MapLength::LONG, Data::AISetting::DEFENSIVE, 3, {56},
                                 true, false, 12, "BG_3");
    EXPECT_EQ(director->moraleUser(), 12);
    EXPECT_EQ(director->GetActivatedStageItemBg()->name(), "BG_3");
    director->SetMoraleUser(0);
    EXPECT_TRUE(director->warEnded);
    director->RestartCustomCampaign();
    EXPECT_EQ(director->currentMission, SceneController::kCustomMission);
    // The custom battle began at 12; the restart goes to the full 30 and does not reuse that
    // value.
    EXPECT_EQ(director->moraleUser(), 30);
    EXPECT_EQ(director->moraleEnemy(), 30);
    EXPECT_FALSE(director->warEnded);
    EXPECT_TRUE(director->warStarted);

    // Unloading stops the refill and leaves nothing of the battle behind.
    EXPECT_TRUE(director->IsInvoking("_RefillMoney"));
    director->UnloadMission();
    EXPECT_FALSE(director->IsInvoking("_RefillMoney"));
    EXPECT_EQ(director->stage(), nullptr);
    EXPECT_EQ(director->GetActivatedStageItemBg(), nullptr);
    const int courage = director->currentCouragePoints();
    // Several refills would fall due in three seconds, so an unchanged total shows that none ran.
    StepSeconds(3);
    EXPECT_EQ(director->currentCouragePoints(), courage);
    EXPECT_EQ(director->StageContainer->childCount(), 0);
}

// A plain TEST, so each case can prepare the store and hooks first and then call Init itself.
TEST(DirectorInit, NewPlayerStartsMissionOneReturningPlayerTheMenu) {
    struct Fixture : BattleTest {
        // The base class leaves this pure virtual; without a body the fixture could not be created
        // as a local variable.
        void TestBody() override {}
    };
    for (bool returning : {false, true}) {
        Fixture f;
        // The test framework does not manage this object, so SetUp and TearDown are called by
        // hand, once for each player.
        f.SetUp();
        int menus = 0;
        if (returning) {
            // Any stored win marks a returning player; the menu hook must be in place before Init,
            // which opens the menu.
            f.store->SetWins(0, 3);
            BattleHooks::Get().showMainMenuWindow = [&] { ++menus; };
        }
        f.director->Init();
        SCOPED_TRACE(returning);
        EXPECT_EQ(f.director->_instanceIdCounter, 100000);
        // Init creates every background up front; activating one later only chooses among them.
        EXPECT_EQ(f.director->StageItemBGContainer->childCount(), int(StageBackgroundNames().size()));
        if (returning) {
            EXPECT_EQ(menus, 1);
            EXPECT_FALSE(f.director->warStarted);
            EXPECT_EQ(f.director->stage(), nullptr);
        } else {
            EXPECT_EQ(f.director->currentMission, 1);
            EXPECT_TRUE(f.director->warStarted);
            ASSERT_NE(f.director->stage(), nullptr);
            EXPECT_TRUE(f.camera->outOfLeftBoundary());  // the opening slide
            EXPECT_TRUE(f.director->IsInvoking("_RefillMoney"));
            EXPECT_EQ(f.director->GetActivatedStageItemBg()->name(), "BG_1");
        }
        f.TearDown();
    }
}

TEST_F(DirectorTest, PauseStopsGameTime) {
    director->LoadCampaign(1);
    Step();  // the first refill comes at once
    director->Pause(true);
    const int courage = director->currentCouragePoints();
    // Steps still run during the pause, but they add no game time, so no refill falls due.
    StepSeconds(2);
    EXPECT_EQ(director->currentCouragePoints(), courage);
    director->Pause(false);
    StepSeconds(2);
    EXPECT_GT(director->currentCouragePoints(), courage);
}

}  // namespace
