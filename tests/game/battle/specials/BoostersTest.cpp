// Booster packs: the timed kinds (effect, end, reuse, unload) and the one-time
// actions (reinforcements, the support strike, the medic kit).
#include <set>

#include "SpecialsFixture.h"
#include "game/data/MarketItemData.h"

namespace {

using namespace SceneItemIds;
// Spends booster packs through DropBoosterPacks in a loaded campaign battle, then watches the
// flags, the units, the stock in the store and the battle record as simulated time passes. The
// timed kinds share one table of rows, each with a probe that measures the effect itself, so a
// flag without an effect fails too. The medic kit, the support strike and the reinforcements have
// tests of their own. Nearly every check depends on the seconds stepped since a pack was used, so
// a changed step shifts the checks after it.
constexpr int kProduction2X = 106, kShield = 107, kAttack2X = 108, kReinforcement = 649, kArtillerySupport = 650,
              kMedicKit = 651;

using BoostersTest = SpecialsTest;

// Runs the same cycle for each row in a newly loaded battle. The probe has to fail before the
// pack, succeed while it is active and fail again after its end, so a probe that always gives one
// answer cannot pass.
TEST_F(BoostersTest, EachTimedBoosterWorksForItsTimeAndReuseRestartsIt) {
    struct Row {
        int id;
        bool SceneController::*flag;
        // True when the booster's effect is seen now.
        std::function<bool(BoostersTest&)> works;
    } rows[] = {
        {kProduction2X, &SceneController::isProduction2XBoosterPackActive,
         [](BoostersTest& t) {
             // Ten refills in 5 s: about 10 rates without the booster, 20 with it.
             const auto& courage = t.Resource(SceneController::kCourage);
             // The gain is compared with 15 rates, midway between the 10 of a normal run and the
             // 20 of a doubled one, so a refill more or less at the edges does not change the
             // answer.
             const int before = t.director->currentCouragePoints();
             t.StepSeconds(10 * courage.productionTime);
             return t.director->currentCouragePoints() - before > 15 * courage.productionRate;
         }},
        {kShield, &SceneController::isShieldBoosterPackActive,
         [](BoostersTest& t) {
             // Each probe puts down a new soldier, so damage from an earlier probe cannot blur the
             // comparison.
             SceneItemBaseCtrl* u = t.Standing(false, RIFLEMAN, 0);
             const int before = u->healthPoints;
             u->OnReceiveHit(10.f);
             return u->healthPoints == before;
         }},
        {kAttack2X, &SceneController::isAttack2XBoosterPackActive,
         [](BoostersTest& t) {
             // The target is an enemy, because the pack strengthens the player's attacks. A hit of
             // 10 has to cost exactly 20 health.
             SceneItemBaseCtrl* u = t.Standing(true, RIFLEMAN, 2);
             const int before = u->healthPoints;
             u->OnReceiveHit(10.f);
             return before - u->healthPoints == 20;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        director->LoadCampaign(1);
        director->SetCurrentCouragePoints(100);
        EXPECT_FALSE(row.works(*this)) << "no effect before the pack";
        store->SetBoosterCount(row.id, 2);
        // Clearing the counters drops the refreshes of loading and of earlier rows, so the counts
        // below belong to this row's packs.
        overlayCalls.clear();
        ASSERT_TRUE(director->DropBoosterPacks(row.id));
        EXPECT_EQ(store->GetBoosterCount(row.id), 1);
        EXPECT_TRUE(director->*row.flag);
        EXPECT_TRUE(director->IsBoosterPackActive(row.id));
        EXPECT_EQ(overlayCalls["boosterSlots"], 1);
        EXPECT_TRUE(row.works(*this));
        // A second pack halfway runs its full time from then.
        const double t = PackTime(row.id);
        // The last flag check comes 5 % of the pack's time after its end. With more than 2 s that
        // margin is over 0.1 s, several frames.
        ASSERT_GT(t, 2);
        StepSeconds(t / 2);
        ASSERT_TRUE(director->DropBoosterPacks(row.id));
        EXPECT_EQ(store->GetBoosterCount(row.id), 0);
        // With a 20 s pack reused at 10 s, this check falls at 25 s, after the first pack's end at
        // 20 s and before the second's at 30 s. The next step leads to 31 s.
        StepSeconds(t * 0.75);
        EXPECT_TRUE(director->*row.flag) << "the first pack's end does not end the second";
        StepSeconds(t * 0.3);
        EXPECT_FALSE(director->*row.flag);
        EXPECT_FALSE(row.works(*this));
        EXPECT_EQ(overlayCalls["boosterSlots"], 3) << "used twice, ended once";
        EXPECT_FALSE(director->DropBoosterPacks(row.id)) << "none left";
        EXPECT_EQ(Record().boostersUsed[row.id], 2);
    }
    // One positive counter is enough here, since the three are added up.
    EXPECT_GT(Record().courageAddedByBooster + Record().damageAddedByBooster + Record().damageShielded, 0);
}

TEST_F(BoostersTest, AnUnloadEndsEveryBoosterAndItsTimers) {
    director->LoadCampaign(1);
    // Two of each kind are stocked and one is used, so the refusal after the unload cannot come
    // from an empty stock.
    for (int id : {kProduction2X, kShield, kAttack2X, kReinforcement, kArtillerySupport, kMedicKit}) {
        store->SetBoosterCount(id, 2);
        ASSERT_TRUE(director->DropBoosterPacks(id));
    }
    // Half a second is too short for the kit's first heal and for the second strike, so the unload
    // meets both while they are still pending.
    StepSeconds(0.5);
    director->UnloadMission();
    for (int id : {kProduction2X, kShield, kAttack2X, kReinforcement, kArtillerySupport, kMedicKit})
        EXPECT_FALSE(director->IsBoosterPackActive(id)) << id;
    EXPECT_FALSE(director->DropBoosterPacks(kShield)) << "no battle: the pack is kept";
    EXPECT_EQ(store->GetBoosterCount(kShield), 1);
    StepSeconds(2);
    EXPECT_TRUE(LiveUnits(false).empty()) << "no second support strike after the unload";
    EXPECT_FALSE(director->IsInvoking("BoosterMedicAction"));

    // The shield of the next battle is not ended by the first battle's timer.
    director->LoadCampaign(1);
    ASSERT_TRUE(director->DropBoosterPacks(kShield));
    // The new shield starts 2.5 s after the first battle's. One second before its own end, a
    // leftover timer would have fired 1.5 s ago and cleared the flag.
    StepSeconds(PackTime(kShield) - 1);
    EXPECT_TRUE(director->isShieldBoosterPackActive);
    StepSeconds(1.1);
    EXPECT_FALSE(director->isShieldBoosterPackActive);
}

TEST_F(BoostersTest, APackOfAnotherKindIsOnlyConsumed) {
    director->LoadCampaign(1);
    store->SetBoosterCount(999, 1);
    bool succeeded = false;
    // The callback has to run before the call returns, because the flag is read with no step in
    // between.
    EXPECT_TRUE(director->DropBoosterPacks(999, [&] { succeeded = true; }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(store->GetBoosterCount(999), 0);
    for (int id : {kProduction2X, kShield, kAttack2X, kReinforcement, kArtillerySupport, kMedicKit})
        EXPECT_FALSE(director->IsBoosterPackActive(id));
    EXPECT_TRUE(LiveUnits(false).empty());
}

TEST_F(BoostersTest, TheMedicKitHealsSoldiersForEightSeconds) {
    director->LoadCampaign(1);
    SceneItemBaseCtrl* soldier = Standing(false, RIFLEMAN, -3);
    SceneItemBaseCtrl* tank = Standing(false, M4_SHERMAN, -4);
    ASSERT_TRUE(soldier && tank);
    soldier->healthPoints = 1;
    tank->healthPoints = 1;
    // The test sets no stock of its own: both kits used below come out of what a new player starts
    // with.
    const int kitsBefore = store->GetBoosterCount(kMedicKit);
    ASSERT_GE(kitsBefore, 1) << "a new player has medic kits";
    ASSERT_TRUE(director->DropBoosterPacks(kMedicKit));
    StepSeconds(0.95);
    EXPECT_EQ(soldier->healthPoints, 1) << "the first heal comes after 1 s";
    StepSeconds(0.1);
    // One heal is worth 5, so 1 becomes 6 at 1.05 s. Four more at 1.25, 1.5, 1.75 and 2 s add 20
    // and give the 26 checked at 2.05 s.
    EXPECT_EQ(soldier->healthPoints, 6);
    StepSeconds(1.0);
    EXPECT_EQ(soldier->healthPoints, 26) << "then every 0.25 s";
    // A second kit at 5 s heals until 13 s: the first kit's end at 8 s does not stop it.
    StepSeconds(3.0);
    ASSERT_TRUE(director->DropBoosterPacks(kMedicKit));
    StepSeconds(3.5);
    // It is now about 8.55 s, past the first kit's end. Resetting the health to 1 makes the next
    // second show only the second kit's heals, about four, of which three are required.
    soldier->healthPoints = 1;
    StepSeconds(1.0);
    EXPECT_GE(soldier->healthPoints, 1 + 5 * 3);
    StepSeconds(3.7);
    // At about 13.25 s the second kit has ended as well, so the health has to stay at 1.
    soldier->healthPoints = 1;
    StepSeconds(1.0);
    EXPECT_EQ(soldier->healthPoints, 1) << "nothing after the end";
    EXPECT_EQ(tank->healthPoints, 1) << "vehicles are not healed";
    EXPECT_GT(Record().healsByUser, 0);
}

TEST_F(BoostersTest, TheSupportStrikeFallsOnTheClosestEnemyFrontTwice) {
    director->LoadCampaign(1);
    Standing(true, RIFLEMAN, 4, 0);
    Standing(true, RIFLEMAN, 1.5f, 2);  // lane 2 has come closest
    ASSERT_TRUE(director->DropBoosterPacks(kArtillerySupport));
    auto strikes = LiveUnits(false, 648);
    ASSERT_EQ(strikes.size(), 1u);
    // The enemies' front is their smallest x, so 1.5 in lane 2 wins over 4 in lane 0. The strike
    // takes that lane's y, while its pathwayIndex stays 0.
    EXPECT_NEAR(strikes[0]->GetPositionX(), 1.5f, 1e-4f);
    EXPECT_NEAR(strikes[0]->GetPosition().y, LaneY(2), 1e-4f);
    EXPECT_EQ(strikes[0]->pathwayIndex, 0);
    StepSeconds(1.05);
    strikes = LiveUnits(false, 648);
    ASSERT_EQ(strikes.size(), 2u);
    // The second strike lands one unit further on, at 1.5 + 1. Taking the larger x makes the check
    // independent of the order in the pool.
    EXPECT_NEAR(std::max(strikes[0]->GetPositionX(), strikes[1]->GetPositionX()), 2.5f, 1e-4f);
    StepSeconds(6);
    EXPECT_GE(Record().killsByUser, 1) << "the barrage hits the lane's front";
    EXPECT_EQ(Record().supportStrikes, 2);
}

class TwoKindReinforcementsTest : public BoostersTest {
public:
    void EditConfig(AppConfig& config) override {
        // List 159 holding two eligible kinds and two that never come.
        for (auto& m : config.marketItems)
            if (m.itemId == 159) {
                // The shipped list is emptied first, so that only the four kinds added below can
                // be drawn.
                m.itemsData = {};
                int position = 0;
                for (int id : {RIFLEMAN, 697, OFFICER, MINE}) m.itemsData.Add(id, position++);
            }
    }
};

// With two eligible kinds and at most two squads of each, four squads can only split two and two,
// so the result is exact whatever the random draw.
TEST_F(TwoKindReinforcementsTest, FourFreeSquadsOfAtMostTwoOfAKind) {
    director->LoadCampaign(1);
    const int courage = director->currentCouragePoints();
    ASSERT_TRUE(director->DropBoosterPacks(kReinforcement));
    EXPECT_TRUE(director->isReinforcementBoosterPackActive);
    std::map<int, std::set<int>> bunches;  // kind -> its squads
    for (SceneItemBaseCtrl* u : LiveUnits(false)) {
        EXPECT_EQ(u->pathwayIndex, 1);
        // A ghost is counted under its officer, or it would show up as a third kind. The set keeps
        // one entry per bunchId, so the soldiers of a squad count once.
        bunches[u->itemData->itemId == OFFICER_GHOST ? OFFICER : u->itemData->itemId].insert(u->bunchId);
    }
    ASSERT_EQ(bunches.size(), 2u);
    EXPECT_EQ(bunches[RIFLEMAN].size(), 2u);
    EXPECT_EQ(bunches[OFFICER].size(), 2u);
    EXPECT_EQ(director->currentCouragePoints(), courage) << "free";
    EXPECT_EQ(Record().reinforcementSquads, 4);
}

}  // namespace
