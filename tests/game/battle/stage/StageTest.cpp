// Lanes from the layout lines, trench art, trench slots, fronts and openings.
#include <algorithm>
#include <cmath>
#include <set>

#include "../BattleFixture.h"
#include "engine/core/Random.h"
#include "game/battle/stage/CoverItemCtrl.h"

namespace {

// Checks how layout lines become lanes with trenches, and how the stage tracks who holds them. The
// tests load a mission and then call the stage's reached, left and killed handlers directly
// through Arrive, Leave and Die, so no unit has to walk or fight. Occupancy, fronts and open
// trenches are all state of the one stage, which makes the order of calls within a test part of
// what it checks. Lanes, trenches and waypoints are counted from 0, and the mission 3 layout gives
// each lane three trenches.
class StageTest : public BattleTest {
public:
    void SetUp() override {
        laneFiles[3] = "C1-C2-C3\nC1-C2-C3\nC1-C2-C3\n";
        BattleTest::SetUp();
        InitDirector();
    }
    StageItemBaseCtrl& Stage() { return *director->stage(); }
    WaypointsHelperCtrl& Lanes() { return *Stage().WaypointsHelper; }
    static float X(const WaypointsHelperCtrl::Point& p) { return p->transform().position().x; }
    // Arrives in trench `t` of lane `lane` as the unit would.
    SceneItemBaseCtrl* Arrive(bool enemy, int bunch, int lane, int t) {
        SceneItemBaseCtrl* u = Unit(enemy, bunch, lane, t, true);
        if (enemy) Stage().OnEnemyUnitReachedCover(*u);
        else Stage().OnUserUnitReachedCover(*u);
        return u;
    }
    void Leave(SceneItemBaseCtrl* u) {
        // The flag is cleared before the stage is told, so the handler already sees the unit out
        // of cover.
        u->isInCover = false;
        if (u->isEnemy) Stage().OnEnemyUnitLeftCover(*u);
        else Stage().OnUserUnitLeftCover(*u);
    }
    void Die(SceneItemBaseCtrl* u) {
        // The mark is set before the call, so the stage already finds this unit waiting to unload
        // when it handles the death.
        u->waitingToUnload = true;
        Stage().OnUnitKilled(*u);
    }
};

TEST_F(StageTest, LaneBuilderTable) {
    director->LoadCampaign(1);
    const float origin = Lanes().PathwayParents[0]->transform().position().x;
    // A lane starts at 0.2, gains 1 for each dash and 2.2 for its trench, and ends 1 further on:
    // "--C1-" gives 0.2 + 3 + 2.2 + 1 = 6.4. Other characters, a carriage return included, add
    // nothing, so "a-9 -" counts two dashes and ends at 3.2.
    const struct {
        const char* line;
        std::vector<float> points;  // relative to the lane's origin
        std::vector<float> covers;
    } rows[] = {
        {"--C1-", {0.2f, 2.2f, 2.8f, 3.4f, 6.4f}, {2.2f}},
        {"", {0.2f, 1.2f}, {}},
        {"C1\r", {0.2f, 0.2f, 0.8f, 1.4f, 3.4f}, {0.2f}},
        {"a-9 -", {0.2f, 3.2f}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const auto lane = Lanes().BuildPathway(0, r.line);
        ASSERT_EQ(lane.Points.size(), r.points.size());
        for (size_t i = 0; i < r.points.size(); ++i) EXPECT_NEAR(X(lane.Points[i]) - origin, r.points[i], 1e-4f) << i;
        ASSERT_EQ(lane.Covers.size(), r.covers.size());
        for (size_t i = 0; i < r.covers.size(); ++i) EXPECT_NEAR(X(lane.Covers[i]) - origin, r.covers[i], 1e-4f);
        if (!r.covers.empty()) {
            // The second waypoint of a trench is 0.3 higher than the first, and the first is the
            // very object listed in Covers, not a second one at the same place.
            EXPECT_NEAR(lane.Points[2]->transform().position().y - lane.Points[1]->transform().position().y, 0.3f,
                        1e-5f);
            EXPECT_EQ(lane.Points[1], lane.Covers[0]);
        }
        for (const auto& p : lane.Points) EXPECT_EQ(p->name(), "WP");
    }

    // Mission 1: line 1 is lane 2; every lane ends at 6.4 with one trench of its art type.
    for (int i = 0; i < 3; ++i) {
        const auto& lane = Lanes().Pathways[size_t(i)];
        ASSERT_EQ(lane.Covers.size(), 1u) << i;
        EXPECT_NEAR(X(lane.EndPoint) - origin, 6.4f, 1e-4f);
    }
    ASSERT_EQ(Stage().coverItems.size(), 3u);
    std::vector<int> types;
    for (auto& art : Stage().coverItems) {
        auto* cover = art->GetComponent<CoverItemCtrl>();
        types.push_back(cover->typeIndex);
        // Depth follows height, so art in a higher lane also gets a larger z: a y of 1 gives 1.63.
        EXPECT_NEAR(art->transform().localPosition().z, art->transform().position().y + 0.63f, 1e-5f);
    }
    EXPECT_EQ(types, (std::vector<int>{2, 1, 0}));  // lanes 0, 1, 2 from lines 3, 2, 1
}

TEST_F(StageTest, LinesOfUnequalLengthAlignAndMoveTheClamps) {
    director->LoadCampaign(2);  // "C1--C2" (lane 2), "-C3-" (lane 1), "---" (lane 0)
    EXPECT_EQ(Lanes().Pathways[2].Covers.size(), 2u);
    EXPECT_EQ(Lanes().Pathways[1].Covers.size(), 1u);
    EXPECT_EQ(Lanes().Pathways[0].Covers.size(), 0u);
    const float end = X(Lanes().Pathways[2].EndPoint);
    // On their own, the two shorter lines would end at 5.4 and 4.2 from the origin; both are
    // stretched to the end of the longest one.
    for (const auto& lane : Lanes().Pathways) EXPECT_FLOAT_EQ(X(lane.EndPoint), end);
    EXPECT_FLOAT_EQ(Stage().CameraClampRight->transform().position().x, end + 0.2f);
    // The left clamp lies 0.2 before the lane's origin, just as the right one lies 0.2 past its
    // end.
    EXPECT_FLOAT_EQ(Stage().CameraClampLeft->transform().position().x,
                    Lanes().PathwayParents[1]->transform().position().x - 0.2f);
    EXPECT_FLOAT_EQ(Stage().FlagUser->transform().position().x, X(Lanes().Pathways[1].StartPoint) + 0.8f);
}

TEST_F(StageTest, CoverIndexMatchesWithinTheTolerance) {
    director->LoadCampaign(3);
    const auto& lane = Lanes().Pathways[1];
    const engine::Vector3 stop = lane.Covers[1]->transform().position();
    const engine::Vector3 third = lane.Points[size_t(1 + 3 + 2)]->transform().position();  // trench 1's last waypoint
    EXPECT_EQ(Lanes().PositionToCoverIndex(1, stop, false), 1);
    // The tolerance lies between the 5e-6 accepted and the 1e-4 refused in this test: enough for
    // rounding, too little for a unit that is merely near.
    EXPECT_EQ(Lanes().PositionToCoverIndex(1, {stop.x + 1e-4f, 0, 0}, false), -1);
    EXPECT_EQ(Lanes().PositionToCoverIndex(1, third, true), 1);
    EXPECT_EQ(Lanes().PositionToCoverIndex(1, {third.x + 5e-6f, 0, 0}, true), 1);
    EXPECT_EQ(Lanes().PositionToCoverIndex(1, {third.x + 1e-3f, 0, 0}, true), -1);
    EXPECT_EQ(Lanes().PositionToCoverIndex(5, stop, false), -1);
    // Point 0 is the start and each trench adds three, so trench 1 holds points 4 to 6 and its
    // stop is point 4.
    EXPECT_TRUE(Lanes().IsPointIsCover(1, 4));
    EXPECT_FALSE(Lanes().IsPointIsCover(1, 5));
    // A spot 0.1 past point 4 lies between points 4 and 5; the flag decides which of the two is
    // returned.
    EXPECT_EQ(Lanes().PositionToPointIndex(1, {stop.x + 0.1f, 0, 0}, false), 4);
    EXPECT_EQ(Lanes().PositionToPointIndex(1, {stop.x + 0.1f, 0, 0}, true), 5);
}

TEST_F(StageTest, ThreeBunchesATrenchKeepTheirPlaceUntilTheyDie) {
    director->LoadCampaign(3);
    StageItemBaseCtrl& s = Stage();
    SceneItemBaseCtrl* first = Arrive(false, 1, 0, 0);
    SceneItemBaseCtrl* second = Arrive(false, 1, 0, 0);
    Arrive(false, 2, 0, 0);
    Arrive(false, 3, 0, 0);
    EXPECT_EQ(s.GetBunchCountInTrench(0, 0), 3);
    Arrive(false, 4, 0, 0);  // sent on: the slot stays full
    EXPECT_EQ(s.GetBunchCountInTrench(0, 0), 3);
    EXPECT_FALSE(s.IsTrenchContainsBunch(0, 4, 0));
    // Bunch 2 already has its place, so a further unit of it takes no new one.
    Arrive(false, 2, 0, 0);
    EXPECT_EQ(s.GetBunchCountInTrench(0, 0), 3);

    // A bunch that walks on alive keeps its place: the trench stays full.
    Leave(first);
    Leave(second);
    EXPECT_TRUE(s.IsTrenchContainsBunch(0, 1, 0));
    Arrive(false, 5, 0, 0);
    EXPECT_FALSE(s.IsTrenchContainsBunch(0, 5, 0));
    // The place is freed when the bunch's last unit dies in that trench.
    first->isInCover = second->isInCover = true;
    // Both units were put back in cover first, since Leave had cleared the flag and a place is
    // given up only by a death inside the trench. With one of the two still alive, the bunch keeps
    // it.
    Die(first);
    EXPECT_TRUE(s.IsTrenchContainsBunch(0, 1, 0));
    Die(second);
    EXPECT_FALSE(s.IsTrenchContainsBunch(0, 1, 0));
    Arrive(false, 6, 0, 0);
    EXPECT_TRUE(s.IsTrenchContainsBunch(0, 6, 0));

    // Death frees it too, on the enemy side as well.
    SceneItemBaseCtrl* enemy = Arrive(true, 9, 2, 1);
    EXPECT_EQ(s.GetBunchCountInTrenchEnemy(2, 1), 1);
    Die(enemy);
    EXPECT_EQ(s.GetBunchCountInTrenchEnemy(2, 1), 0);

    // Out-of-range lanes and indices answer nothing.
    EXPECT_EQ(s.GetBunchCountInTrench(3, 0), 0);
    EXPECT_FALSE(s.IsTrenchContainsBunch(-1, 1, 0));
    EXPECT_FALSE(s.IsTrenchContainsBunch(0, 1, 7));
    EXPECT_FALSE(s.AddBunchToTrench(0, 1, 9));
}

TEST_F(StageTest, FrontsAdvanceAndFallBack) {
    director->LoadCampaign(3);
    StageItemBaseCtrl& s = Stage();
    EXPECT_EQ(s.occuppiedCover, -1);
    // Mission 3 garrisons the enemy's last trench: the enemy front starts there.
    EXPECT_EQ(s.occuppiedCoverEnemy, s.FlatTrenchCount() - 1);
    SceneItemBaseCtrl* behind = Arrive(false, 1, 0, 1);
    EXPECT_EQ(s.occuppiedCover, 1);
    SceneItemBaseCtrl* front = Arrive(false, 2, 1, 2);
    EXPECT_EQ(s.occuppiedCover, 2);
    // The player's front is the furthest trench held in any lane, so an arrival further back does
    // not lower it.
    Arrive(false, 3, 2, 0);
    EXPECT_EQ(s.occuppiedCover, 2);
    Die(front);
    // The front falls back to the next trench still held, here trench 1 in another lane, and after
    // the next death to trench 0.
    EXPECT_EQ(s.occuppiedCover, 1);
    Die(behind);
    EXPECT_EQ(s.occuppiedCover, 0);

    SceneItemBaseCtrl* enemy = Arrive(true, 7, 1, 2);
    EXPECT_EQ(s.occuppiedCoverEnemy, 2);
    // The enemy advances toward lower indices, so its front is the lowest trench held and the loss
    // of a unit behind it changes nothing.
    Arrive(true, 8, 1, 1);
    EXPECT_EQ(s.occuppiedCoverEnemy, 1);
    Die(enemy);
    EXPECT_EQ(s.occuppiedCoverEnemy, 1);
    EXPECT_FALSE(s.IsBunchIsInCover(2));
    EXPECT_TRUE(s.IsBunchIsInCover(3));
}

TEST_F(StageTest, TrenchOpensForOneSecondOfGameTime) {
    director->LoadCampaign(3);
    StageItemBaseCtrl& s = Stage();
    s.OpenTrench(1, 0);
    EXPECT_TRUE(s.IsTrenchOpen(1, 0));
    StepSeconds(0.5);
    // A second call while the trench is open must not extend the time. At 0.95 s it is still open
    // and at 1.05 s closed; a restarted timer would have run to 1.5 s.
    s.OpenTrench(1, 0);
    StepSeconds(0.45);
    EXPECT_TRUE(s.IsTrenchOpen(1, 0));
    StepSeconds(0.1);
    EXPECT_FALSE(s.IsTrenchOpen(1, 0));  // 1 s after the first call

    director->Pause(true);
    s.OpenTrenchEnemy(2);
    // Three seconds of steps under pause use up none of the one second, which runs only after the
    // pause ends.
    StepSeconds(3);
    EXPECT_TRUE(s.IsTrenchOpenEnemy(2));
    director->Pause(false);
    StepSeconds(1.05);
    EXPECT_FALSE(s.IsTrenchOpenEnemy(2));

    // Unlocking is a flag and not a count: one lock undoes two unlocks.
    s.UnlockCover(0, 1);
    s.UnlockCover(0, 1);
    EXPECT_TRUE(s.IsTrenchOpen(0, 1));
    s.LockCover(0, 1);
    EXPECT_FALSE(s.IsTrenchUnlocked(0, 1));
    s.OpenTrench(4, 0);
    EXPECT_FALSE(s.IsTrenchOpen(4, 0));
}

}  // namespace

namespace {

// Adds a long mission 90 with five trenches a lane. The layout is written before the base set-up,
// which ends by initialising the director.
class LateStageTest : public StageTest {
public:
    void SetUp() override {
        laneFiles[90] = "C1-C2-C3-C1-C2\nC1-C2-C3-C1-C2\nC1-C2-C3-C1-C2\n";
        StageTest::SetUp();
    }
};

// Late missions draw their garrisons from the whole ground list, which also holds
// the gas cloud and the pillbox.
TEST_F(LateStageTest, GarrisonsAreSoldiersAndVehiclesThatCanLeaveTheirTrench) {
    const auto* ground = items->GetMarketItem(159);
    ASSERT_NE(ground, nullptr);
    // The two checks below keep the test meaningful: if the list lost these ids, the garrisons
    // would pass without anything having been filtered out.
    const std::vector<int> ids = ground->GetItems();
    ASSERT_NE(std::find(ids.begin(), ids.end(), 66), ids.end());
    ASSERT_NE(std::find(ids.begin(), ids.end(), 297), ids.end());
    std::set<int> placed;
    for (int seed = 1; seed <= 40; ++seed) {
        // Seeding comes before the load because the garrison is drawn while loading; the fixed
        // seeds 1 to 40 make each run repeat the same draws.
        engine::Random::SeedAll(std::uint64_t(seed));
        director->LoadCampaign(90);
        for (const auto& ref : director->enemyUnitsPooler.pooledItems)
            if (ref.Get() && ref->IsLive()) placed.insert(ref->itemData->itemId);
        director->UnloadMission();
    }
    // At least six different units must have turned up, so that the loop below cannot pass on an
    // empty or nearly uniform set.
    ASSERT_GE(placed.size(), 6u);
    for (int id : placed) {
        SCOPED_TRACE(id);
        const Data::SceneItemData* unit = items->GetSceneItemById(id);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isWalkable);
        EXPECT_GT(unit->healthPoints, 0);
    }
}

}  // namespace
