// The stage's enemy waves (with the opponent decision maker switched off), the
// weighted kind draw, the special drop position, the time-out, the generated
// stage rules and the drawing-order reset.
#include <set>

#include "../BattleFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/BossItemData.h"
#include "game/data/BuildConfig.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"

namespace {

// Runs the stage's wave, drop, time-out and layout code against a director built anew for each
// test. The base set-up calls EditConfig, which writes two default mission records and then the
// test's own edit, so records are fixed before a battle is loaded. A test that needs other records
// passes its edit to Restart, which repeats teardown and set-up, and then loads a battle again.
// Stage() asks the director on each call, so it follows the battle loaded last.
class LegacyStageTest : public BattleTest {
public:
    // Per test: record edits before the store takes the configuration.
    std::function<void(AppConfig&)> edit;
    void EditConfig(AppConfig& c) override {
        for (auto& m : c.missionsItems) {
            if (m.name == Items::MissionRecordName(36)) m.difficulty = Data::Difficulty::HARD;
            if (m.name == Items::MissionRecordName(1)) m.maximumWavesCount = 0;  // no waves unless a test asks
        }
        // Runs last so that a test can override the defaults above, such as a wave count of 2 in
        // place of the 0 for mission 1.
        if (edit) edit(c);
    }
    void SetUp() override {
        // The flag is global, so it is cleared before the base set-up and put back only after the
        // base teardown.
        BuildConfig::newAISystem = false;
        const std::string lane = "---C1--------C2--------C3---\n";
        laneFiles[1] = lane + lane + lane;
        BattleTest::SetUp();
        InitDirector();
        store->SetCurrentRank(40);
        // The size has to be set before InitUnitPools. 64 a side is more than the 50 units that
        // the time-out test expects on the field.
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler}) pool->amountToPool = 64;
        director->InitUnitPools();
    }
    void TearDown() override {
        BattleTest::TearDown();
        BuildConfig::newAISystem = true;
    }
    // GoogleTest has already run SetUp when a test body starts, so that world is torn down first.
    // The edit is swapped in between because set-up reads it. Pointers taken before the call are
    // stale afterwards.
    void Restart(std::function<void(AppConfig&)> change) {
        TearDown();
        edit = std::move(change);
        SetUp();
    }
    StageItemBaseCtrl& Stage() { return *director->stage(); }
    // Counts garrison units too, so tests subtract the garrison to get the units dropped by waves
    // or bursts.
    int Enemies() const {
        int n = 0;
        for (const auto& ref : director->enemyUnitsPooler.pooledItems) n += ref.Get() && ref->IsLive();
        return n;
    }
    // Only `kind` may be drawn: every other enemy kind weighs nothing.
    static void OnlyKind(AppConfig& c, int kind, float prepare = 0) {
        for (auto& u : c.sceneItems) {
            u.probablility = u.itemId == kind ? 0.5f : 0.f;
            // All kinds get the same time. A value of 1e6 seconds keeps even the chosen kind
            // unready for a whole test, which leaves the draw with no candidate.
            u.npcPrepareTime = prepare;
            u.npcUnlockRank = 1;
        }
    }
};

TEST_F(LegacyStageTest, WaveSizeAndIntervalByBattle) {
    director->LoadCampaign(36);
    EXPECT_EQ(Stage().GetUnitsCountPerWave(), 5);  // HARD 1 + ceil(36 / 18 + 2)
    // The interval is 15 s less a twelfth of the mission number and less the difficulty: 15 - 36 /
    // 12 - 1 = 11.
    EXPECT_FLOAT_EQ(Stage().GetWaveRepeatationTime(), 11.f);
    director->LoadCampaign(1);  // EASY -1 + ceil(1 / 18 + 2)
    EXPECT_EQ(Stage().GetUnitsCountPerWave(), int(items->GetMissionItem(1)->difficulty) + 3);

    const Data::BossItemData& boss = items->GetAllBossItems().front();
    store->SetBossLevel(boss.itemId, 24);
    director->currentMissionType = Data::MissionType::BOSSES;
    director->LoadBoss(boss.itemId);
    const int d = int(items->GetLinkedMissionItemFromBossId(boss.itemId)->difficulty);
    EXPECT_EQ(Stage().GetUnitsCountPerWave(), d + 4);  // ceil(24 / 18 + 2)
    // The boss level takes the place of the mission number, so 24 / 12 = 2 comes off, and the
    // linked mission supplies the difficulty.
    EXPECT_FLOAT_EQ(Stage().GetWaveRepeatationTime(), 15.f - 2.f - float(d));

    director->LoadCustomCampaign(Data::Difficulty::HARD, Data::MapLength::MEDIUM, Data::AISetting::BALANCED, 3, {56},
                                 false, false, 30, "BG_1");
    // Under the campaign rule HARD would add one unit and take off one second. A custom battle
    // applies neither.
    EXPECT_EQ(Stage().GetUnitsCountPerWave(), 2);
    EXPECT_FLOAT_EQ(Stage().GetWaveRepeatationTime(), 15.f);
}

TEST_F(LegacyStageTest, WeightedDrawOfOneKindAndOfNone) {
    Restart([](AppConfig& c) { OnlyKind(c, 56); });
    director->LoadCampaign(1);
    // The draw is random, so one call could miss a stray kind. With no preparation time, the same
    // kind can be drawn again at once.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Stage()._GetUsableAttackUnitId(), 56);

    // Still preparing: nothing qualifies, and the draw ends with -1.
    Restart([](AppConfig& c) { OnlyKind(c, 56, 1e6f); });
    director->LoadCampaign(1);
    EXPECT_EQ(Stage()._GetUsableAttackUnitId(), -1);
}

TEST_F(LegacyStageTest, DrawKeepsPreparationTimesAndFieldLimits) {
    Restart([](AppConfig& c) {
        OnlyKind(c, 58, 10);
        for (auto& u : c.sceneItems)
            if (u.itemId == 58) u.npcItemLimit = 1;
    });
    // Passes the 10 s preparation time, so that the first draw finds the kind ready.
    StepSeconds(11);
    director->LoadCampaign(1);
    // The draw itself restarts the kind's preparation time, even though nothing is dropped here.
    // Calling it just to look therefore changes the next answer.
    EXPECT_EQ(Stage()._GetUsableAttackUnitId(), 58);
    EXPECT_EQ(Stage()._GetUsableAttackUnitId(), -1);  // used just now
    // Waits out the preparation again, so that only the field limit can explain the -1 below.
    StepSeconds(11);
    director->DropEnemy(58, {});
    EXPECT_EQ(Stage()._GetUsableAttackUnitId(), -1);  // the one allowed is on the field
}

TEST_F(LegacyStageTest, WavesStopAtTheMissionsCountOrRunOnWithoutOne) {
    // 2 is a real limit and -1 means no limit, while the fixture's default of 0 means no waves at
    // all.
    for (int waves : {2, -1}) {
        SCOPED_TRACE(waves);
        Restart([waves](AppConfig& c) {
            OnlyKind(c, 56);
            for (auto& m : c.missionsItems)
                if (m.name == Items::MissionRecordName(1)) m.maximumWavesCount = waves;
        });
        director->LoadCampaign(1);  // starts the battle: garrisons and waves
        int garrison = 0;
        for (int n : Stage().stationaryUnitCounts) garrison += n;
        const int size = Stage().GetUnitsCountPerWave();
        const float interval = Stage().GetWaveRepeatationTime();
        // Four intervals and some slack: enough for four waves without a limit, and long past the
        // second wave with one.
        StepSeconds(double(interval) * 4 + 6);
        if (waves == 2) {
            EXPECT_EQ(Stage()._unitWaveCount, 2);
            EXPECT_EQ(Enemies() - garrison, 2 * size);
        } else {
            EXPECT_GE(Stage()._unitWaveCount, 4);
            EXPECT_GE(Enemies() - garrison, 4 * size);
        }
    }
}

TEST_F(LegacyStageTest, WavesWithoutUsableKindsStillYieldEachFrame) {
    Restart([](AppConfig& c) {
        OnlyKind(c, 56, 1e6f);
        for (auto& m : c.missionsItems)
            if (m.name == Items::MissionRecordName(1)) m.maximumWavesCount = -1;
    });
    director->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::MEDIUM, Data::AISetting::BALANCED, 3, {56},
                                 false, false, 30, "BG_1");
    // The type and number are overwritten after loading, so the interval formula sees mission 400
    // although that mission is never loaded.
    director->currentMissionType = Data::MissionType::CAMPAIGN;
    director->currentMission = 400;  // an interval of 15 - 400 / 12 + 1 < 0
    ASSERT_LE(Stage().GetWaveRepeatationTime(), 0.f);
    // The wave limit is read from this record, which the edit above set to -1. It has to be in
    // place before the waves start.
    Stage().missionData = items->GetMissionItem(1);
    Stage().StartUnitWaves();
    Step(10);
    // One wave a frame is the most allowed. A loop that did not yield on a negative interval would
    // run far past 10 or never return. The lower bound leaves two frames for starting up.
    EXPECT_GE(Stage()._unitWaveCount, 8);
    EXPECT_LE(Stage()._unitWaveCount, 10);
}

TEST_F(LegacyStageTest, SpecialDropPositionOverTheStrongestGroup) {
    director->LoadCampaign(1);
    director->ResetUnitPools();  // no enemy front to keep behind
    // No player unit: the origin as it is, and a wave drops nothing there.
    EXPECT_EQ(Stage()._GetSpecialItemDropPosition(66), engine::Vector3(0, 0, 0));
    SceneItemBaseCtrl* a = Unit(false, 1, 0);
    a->transform().SetPosition({-2, -2, 0});
    a->hitPoints = 10;
    SceneItemBaseCtrl* b = Unit(false, 2, 0);
    b->transform().SetPosition({1, -2, 0});
    // Each unit is a bunch of its own, so bunch 2 outweighs bunch 1 by 30 hitPoints to 10.
    b->hitPoints = 30;
    const engine::Vector3 at = Stage()._GetSpecialItemDropPosition(66);
    EXPECT_NEAR(at.x, 3.5f, 1e-4f);  // b, raised by 2.5
    const float end = Stage().WaypointsHelper->EndPoint->transform().position().x;
    // Moving 2.5 ahead from here would end 1.5 past the lane's end, so the result is held at 0.2
    // before it.
    b->transform().SetPosition({end - 1, -2, 0});
    EXPECT_NEAR(Stage()._GetSpecialItemDropPosition(250).x, end - 0.2f, 1e-4f);
}

TEST_F(LegacyStageTest, TimeoutSendsFiveBurstsWhileTheBattleRuns) {
    Restart([](AppConfig& c) { OnlyKind(c, 56); });
    int overlays = 0;
    BattleHooks::Get().overlayExists = [] { return true; };
    BattleHooks::Get().overlayOnTimeout = [&] { ++overlays; };
    director->LoadCampaign(1);
    // Mission 1 has no waves by default, so whatever is added to this count comes from the bursts.
    const int garrison = Enemies();
    Stage().OnTimeout();
    EXPECT_TRUE(Stage().isTimedout);
    EXPECT_EQ(overlays, 1);
    // A burst lasts about 1.5 s, so five of them with their pauses fit in under 28 s.
    StepSeconds(29);  // five bursts of ten, 0.15 s apart, 4 s between
    EXPECT_EQ(Enemies() - garrison, 50);

    director->Victory();
    // Cleared by hand, so that the finished battle, and not an earlier time-out, is what makes the
    // second call do nothing.
    Stage().isTimedout = false;
    Stage().OnTimeout();
    EXPECT_FALSE(Stage().isTimedout);
    EXPECT_EQ(overlays, 1);
}

TEST_F(LegacyStageTest, GeneratedStageRules) {
    director->LoadCampaign(1);
    WaypointsHelperCtrl& lanes = *Stage().WaypointsHelper;
    const struct {
        int mission;
        int trenches;
    } counts[] = {{1, 2}, {2, 2}, {3, 3}, {40, 4}, {41, 5}, {296, 3}, {692, 6}};
    director->trenchCount = 6;
    for (const auto& c : counts) {
        // Nothing is reloaded, so the count follows from the number alone. It does not simply
        // grow: 41 gives 5 but 296 gives 3.
        director->currentMission = c.mission;
        EXPECT_EQ(lanes.GetTrenchCount(), c.trenches) << c.mission;
    }
    // Spacing: alternating 4.5 / 8 with four trenches or more, 3 in boss battles.
    director->currentMission = 60;  // five trenches
    director->currentMissionType = Data::MissionType::CUSTOM;
    // This flag remembers whose turn it is between calls, so asking for a distance has a side
    // effect: the same argument gives 4.5 and then 8.
    lanes.consecutive = false;
    EXPECT_FLOAT_EQ(lanes.GetInBetweenTrenchDistance(0), 4.5f);
    EXPECT_FLOAT_EQ(lanes.GetInBetweenTrenchDistance(0), 8.f);
    director->currentMission = 20;  // three trenches: never 8
    EXPECT_FLOAT_EQ(lanes.GetInBetweenTrenchDistance(0), 4.5f);
    EXPECT_FLOAT_EQ(lanes.GetInBetweenTrenchDistance(0), 4.5f);
    director->currentMissionType = Data::MissionType::BOSSES;
    EXPECT_FLOAT_EQ(lanes.GetInBetweenTrenchDistance(2), 3.f);

    // Campaign difficulty narrows the second gap (and, when hard, the last one).
    director->LoadCampaign(36);  // HARD, four trenches
    WaypointsHelperCtrl& hard = *Stage().WaypointsHelper;
    // Starts on the turn for 8. The two narrowed gaps are asked for first, and index 2 still gets
    // its 8 afterwards.
    hard.consecutive = true;
    EXPECT_FLOAT_EQ(hard.GetInBetweenTrenchDistance(1), 3.5f);
    EXPECT_FLOAT_EQ(hard.GetInBetweenTrenchDistance(3), 3.5f);
    EXPECT_FLOAT_EQ(hard.GetInBetweenTrenchDistance(2), 8.f);
}

TEST_F(LegacyStageTest, ResetSortingOrdersOfNamedParts) {
    engine::GameObject* root = engine::GameObject::Create("Stage");
    auto* stage = root->AddComponent<StageItemBaseCtrl>();
    auto part = [](engine::GameObject* parent, const char* name) {
        engine::GameObject* obj = engine::GameObject::Create(name, parent);
        // Any value but 0 would do; it shows that the reset really reached the part.
        obj->AddComponent<engine::SpriteRenderer>()->sortingOrder = 7;
        return obj;
    };
    engine::GameObject* art = engine::GameObject::Create("Art", root);
    part(art, "Platform");
    engine::GameObject* t1 = part(art, "Trench1");
    engine::GameObject* bags = part(t1, "SandBags");
    // Same name one level deeper: the reset must go on below a part it has already matched.
    engine::GameObject* inner = part(bags, "SandBags");
    engine::GameObject* hills = part(art, "TerrainSmallHills");
    stage->ResetSortingOrders();
    for (engine::GameObject* o : {root->FindDeep("Platform"), t1, bags, inner, hills})
        EXPECT_EQ(o->GetComponent<engine::SpriteRenderer>()->sortingOrder, 0) << o->name();
    EXPECT_FLOAT_EQ(t1->transform().localPosition().z, -0.2f);
    // Local depth adds up along the parents, so the bags lie 0.1 beyond their trench's own -0.2.
    EXPECT_FLOAT_EQ(bags->transform().localPosition().z, -0.1f);
    EXPECT_FLOAT_EQ(hills->transform().localPosition().z, -0.1f);
}

}  // namespace
