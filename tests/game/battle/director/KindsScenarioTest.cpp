// Each kind at its job on the shipped content: the shipped configuration and lane
// files, the real unit template, the director's own world. Units are deployed as
// the player and the opponent deploy them and left to fight; what each kind did is
// read from the battle record's tallies by kind.
#include <string>

#include "../BattleFixture.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/BossItemData.h"
#include "game/data/SceneItemData.h"

namespace {

using Ids = Data::SceneItemIDs;
using Kind = SceneController::BattleRecord::Kind;

class KindsScenarioTest : public ShippedBattleTest {
public:
    KindsScenarioTest() : ShippedBattleTest(2) {}
    Kind Tally(bool enemy, int itemId) const {
        const auto r = Record();
        auto it = r.byKind.find({enemy, itemId});
        return it == r.byKind.end() ? Kind{} : it->second;
    }
    int SeatedIn(bool enemy, int trench) const {
        int n = 0;
        for (const SceneItemBaseCtrl* u : Live(enemy)) n += u->isInCover && u->currentCoverIndex == trench;
        return n;
    }
    // Steps until `done` holds or `seconds` of battle have passed.
    template <typename F>
    void Until(double seconds, F&& done) {
        for (int s = 0; s < int(seconds * 4) && !done(); ++s) StepSeconds(0.25);
    }
};

// Splash attackers fought with a radius shorter than their range, so every hit
// dealt nothing. On the field behind the menu battle (three trenches, no garrison)
// an enemy rifle squad holds the middle trench; the kind is deployed as a player
// deploys it and, when its reach is short, sent on into that trench.
TEST_F(KindsScenarioTest, EachSplashKindDamagesAndKillsAnEnemySquad) {
    const struct {
        int deploy;    // what the player deploys
        int kind;      // the kind whose hits are counted
        bool sendOn;   // sent on from its trench into the enemy's
        bool grenade;  // the squad throws its grenade
        bool squad;    // the kills of its whole squad count (the officers finish what it hits)
    } rows[] = {
        {Ids::FLAMETHROWER, Ids::FLAMETHROWER, true, false, false},
        {Ids::DOUBLE_FLAMETHROWER, Ids::DOUBLE_FLAMETHROWER, true, false, false},
        {Ids::ARTILLERY_CONTROLLER, Ids::ARTILLERY_CONTROLLER, false, false, false},
        {Ids::OFFICER, Ids::OFFICER_GRANADER, true, false, true},
        {Ids::RIFLEMAN, Ids::GRANADE_INFANTRY, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        director->LoadCampaign(0);
        director->DropBunchEnemy(Ids::RIFLEMAN, std::string(), 0);
        const int enemyBunch = director->lastEnemyBunchId;
        const int enemies = items->GetSceneItemById(Ids::RIFLEMAN)->bunchCount;
        Until(40, [&] { return SeatedIn(true, 2) == enemies; });
        director->OpenCoverForBunchEnemy(enemyBunch);
        Until(20, [&] { return SeatedIn(true, 1) == enemies; });
        ASSERT_EQ(SeatedIn(true, 1), enemies) << "the enemy squad holds the middle trench";
        director->SetCurrentCouragePoints(1500);
        ASSERT_TRUE(director->DropBunchUnit(row.deploy, std::string(), false, 0));
        const int squad = director->lastDroppedUnit->bunchId;
        Until(30, [&] { return SeatedIn(false, 0) > 0; });
        ASSERT_GT(SeatedIn(false, 0), 0);
        if (row.sendOn) director->OpenTrench(0, 0);
        if (row.grenade) {
            StepSeconds(2);
            director->DropGranadeFromBunch(squad);
        }
        auto kills = [&] { return Tally(false, row.kind).kills + (row.squad ? Tally(false, row.deploy).kills : 0); };
        Until(60, [&] { return kills() > 0; });
        const Kind k = Tally(false, row.kind);
        EXPECT_GT(k.shots, 0);
        EXPECT_GT(k.damageDealt, 0);
        EXPECT_GE(kills(), 1);
        EXPECT_EQ(k.damageToOwnSide, 0);
    }
}

TEST_F(KindsScenarioTest, ABossRollsIntoTheFieldFiresAndCanBeKilled) {
    int barRefreshes = 0;
    BattleHooks::Get().overlayExists = [] { return true; };
    BattleHooks::Get().overlayRefreshBossHealthBar = [&] { ++barRefreshes; };
    director->currentMissionType = Data::MissionType::BOSSES;
    const Data::BossItemData* bossRecord = items->GetBossItem(3101);
    ASSERT_NE(bossRecord, nullptr);
    director->LoadBoss(3101);
    const auto bosses = Live(true, bossRecord->linkedUnit);
    ASSERT_EQ(bosses.size(), 1u);
    SceneItemBaseCtrl* boss = bosses.front();
    ASSERT_TRUE(boss->isBoss);
    const float laneEnd =
        director->stage()->WaypointsHelper->GetPathway(boss->pathwayIndex)->EndPoint->transform().position().x;
    const int last = director->stage()->FlatTrenchCount() - 1;
    // It rolls in and takes the enemy's front trench.
    Until(60, [&] { return boss->isInCover; });
    EXPECT_TRUE(boss->isInCover);
    EXPECT_LT(boss->GetPositionX(), laneEnd - 5);
    EXPECT_EQ(boss->currentCoverIndex, last);
    // A rifle squad sent on into the trench before the boss's is shelled.
    ASSERT_TRUE(director->DropBunchUnit(Ids::RIFLEMAN, std::string(), false, 1));
    Until(30, [&] { return SeatedIn(false, 0) > 0; });
    director->OpenTrench(1, 0);
    Until(60, [&] { return Tally(true, bossRecord->linkedUnit).kills > 0; });
    const Kind fired = Tally(true, bossRecord->linkedUnit);
    EXPECT_GT(fired.shots, 0);
    EXPECT_GT(fired.damageDealt, 0);
    EXPECT_GE(fired.kills, 1);
    // Strikes on its trench wear it down, the bar following, until it falls.
    const int full = boss->healthPoints;
    for (int i = 0; i < 80 && boss->IsLive() && !director->warEnded; ++i) {
        director->SetCurrentRagePoints(40);
        ASSERT_NE(director->DropAirUnit(Ids::ANTI_TANK, boss->GetPosition(), boss->pathwayIndex), nullptr);
        StepSeconds(3);
        if (i == 0) {
            EXPECT_LT(boss->healthPoints, full);
            EXPECT_GT(barRefreshes, 0) << "the boss bar moves";
        }
    }
    EXPECT_FALSE(boss->IsLive());
    EXPECT_EQ(Record().result, "victory");
    EXPECT_EQ(Tally(true, bossRecord->linkedUnit).deaths, 1);
}

// The player's bomber, gas and strikes thrown at the garrison of mission 1 while a
// rifle squad holds the player's first trench: the enemy takes the damage, the
// squad none.
TEST_F(KindsScenarioTest, ThePlayersStrikesOnTheEnemyLineSpareThePlayersSoldiers) {
    const struct {
        int kind;
        bool drop;  // dropped at the enemy's trench (else deployed by a lane tap)
    } rows[] = {
        {Ids::BOMBER, false}, {Ids::GAS, false},           {Ids::MORTAR, true},      {Ids::ANTI_TANK, true},
        {Ids::GAS_AIR, true}, {Ids::USER_ARTILLERY, true}, {Ids::FIGHTER_JET, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        director->LoadCampaign(1);
        const int garrison = int(Live(true).size());
        ASSERT_GT(garrison, 0);
        ASSERT_TRUE(director->DropBunchUnit(Ids::RIFLEMAN, std::string(), false, 0));
        Until(30, [&] { return SeatedIn(false, 0) > 0; });
        ASSERT_GT(SeatedIn(false, 0), 0);
        StepSeconds(3);  // past the squad's initial shield
        director->SetCurrentRagePoints(40);
        // The garrison stands at the trench's near end; arrivals seat at its far end.
        const float enemyLine = TrenchX(director->stage()->FlatTrenchCount() - 1) + 0.6f;
        if (row.drop) ASSERT_NE(director->DropAirUnit(row.kind, engine::Vector3(enemyLine, 0, 0), 0), nullptr);
        else ASSERT_TRUE(director->DropBunchUnit(row.kind, std::string(), false, 0));
        StepSeconds(16);
        const Kind k = Tally(false, row.kind);
        EXPECT_GT(k.damageDealt, 0) << "the garrison is hit";
        EXPECT_EQ(k.damageToOwnSide, 0);
        EXPECT_EQ(k.ownSideKills, 0);
        EXPECT_EQ(Record().killsByEnemy, 0);
    }
}

TEST_F(KindsScenarioTest, AMineThatGoesOffCostsNoMorale) {
    director->LoadCampaign(1);
    director->SetCurrentRagePoints(40);
    // On the way the enemy's reinforcements come, short of their trench.
    const float x = TrenchX(director->stage()->FlatTrenchCount() - 1) + 4;
    SceneItemBaseCtrl* mine = director->DropAirUnit(Ids::MINE, engine::Vector3(x, 0, 0), 0);
    ASSERT_NE(mine, nullptr);
    director->DropBunchEnemy(Ids::RIFLEMAN, std::string(), 0);
    Until(30, [&] { return !mine->IsLive(); });
    ASSERT_FALSE(mine->IsLive()) << "it went off";
    EXPECT_FALSE(mine->isDestroyed) << "spent, not killed";
    const auto r = Record();
    const Kind k = Tally(false, Ids::MINE);
    EXPECT_EQ(k.shots, 1);
    EXPECT_GT(k.damageDealt, 0);
    EXPECT_EQ(k.deaths, 0);
    EXPECT_EQ(r.killsByEnemy, 0);
    EXPECT_EQ(director->deathCount, 0);
    EXPECT_EQ(director->moraleUser(), 30);
    EXPECT_EQ(director->moraleEnemy(), 30 - r.killsByUser);
}

}  // namespace
