// Battles on the shipped content: the shipped configuration and lane files, the
// real unit template, the director's own world. Nothing is forced: units are
// deployed as the player and the opponent deploy them and left to fight.
#include <map>

#include "../BattleFixture.h"
#include "engine/core/Random.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"

namespace {

// Plays whole battles through the director, then reads the outcome from its record, the live units
// and the morale totals. A test loads a mission, deploys squads, and steps simulated time until
// the soldiers it waits for are seated or a cap in seconds runs out. The cap turns a squad that
// does not arrive into a failed assertion, not an endless loop. Seating is asserted before later
// results are judged, since shots and kills mean little unless the two sides stand where the test
// assumes.
class BattleScenarioTest : public ShippedBattleTest {
public:
    // The same number is expected of missionsCount in the page test, and it is the highest mission
    // loaded there.
    BattleScenarioTest() : ShippedBattleTest(168) {}
    // Trenches count from 0, so three trenches give 2. It reads the loaded stage, so a mission
    // must be loaded first; a stage without trenches would give -1.
    int LastTrench() const { return director->stage()->FlatTrenchCount() - 1; }
};

TEST_F(BattleScenarioTest, AGarrisonedMissionStartsWithItsEnemiesInTheirTrenches) {
    director->LoadCampaign(1);
    const Data::MissionItemData* record = items->GetMissionItem(1);
    ASSERT_NE(record, nullptr);
    const int last = LastTrench();
    // At least 1 keeps the index valid for the lists below and puts the garrison in a different
    // trench from the first.
    ASSERT_GE(last, 1);
    // A trench's entry is optional, so its presence is checked before the next line dereferences
    // it.
    ASSERT_TRUE(record->trenchUnitsDataList[size_t(last)].has_value());
    const int asked = record->trenchUnitsDataList[size_t(last)]->stationaryCount;
    ASSERT_GT(asked, 0);
    StepSeconds(1);
    const auto enemies = Live(true);
    ASSERT_EQ(int(enemies.size()), asked);
    for (const SceneItemBaseCtrl* u : enemies) {
        EXPECT_TRUE(u->isInCover);
        EXPECT_EQ(u->currentCoverIndex, last);
        EXPECT_NEAR(u->GetPositionX(), TrenchX(last), 1e-4);
    }
    // The stage keeps its own marker of the trench the enemy holds; it has to agree with where the
    // soldiers sit.
    EXPECT_EQ(director->stage()->occuppiedCoverEnemy, last);
}

TEST_F(BattleScenarioTest, ARifleSquadSentOutOfItsTrenchFightsTheGarrisonInTheNext) {
    director->LoadCampaign(1);
    ASSERT_TRUE(director->DropBunchUnit(Data::SceneItemIDs::RIFLEMAN, std::string(), false, 0));
    // The squad seats in the first trench, out of the garrison's reach...
    auto seatedIn = [&](int trench) {
        int n = 0;
        // Each comparison adds 0 or 1. Fallen soldiers are not in Live, so a count can drop during
        // a fight.
        for (const SceneItemBaseCtrl* u : Live(false)) n += u->isInCover && u->currentCoverIndex == trench;
        return n;
    };
    // Stops at the first seated soldier, not the whole squad, or after 40 s.
    for (int s = 0; s < 40 && !seatedIn(0); ++s) StepSeconds(1);
    ASSERT_GT(seatedIn(0), 0);
    // Ten quiet seconds let stragglers arrive and give both sides time to fire if they could
    // reach; without them the zero below would prove little.
    StepSeconds(10);
    EXPECT_EQ(Record().shotsByUser + Record().shotsByEnemy, 0) << "a trench apart: out of a rifle's range";
    // ...and, sent on, walks into the garrisoned trench and fights it out there.
    director->OpenTrench(0, 0);
    for (int s = 0; s < 30 && !seatedIn(LastTrench()); ++s) StepSeconds(1);
    ASSERT_GT(seatedIn(LastTrench()), 0) << "it reached the trench alive";
    // The loop above ends when the first soldier arrives, so the fight itself still needs time to
    // play out.
    StepSeconds(40);
    const auto r = Record();
    EXPECT_GT(r.shotsByUser, 0);
    EXPECT_GT(r.shotsByEnemy, 0);
    EXPECT_GT(r.hitsByUser, 0);
    EXPECT_GT(r.hitsByEnemy, 0);
    // Either side may win, so the kills are summed and no winner is assumed.
    EXPECT_GE(r.killsByUser + r.killsByEnemy, 1);
    EXPECT_GE(r.moraleMovedByKills, 1);
}

TEST_F(BattleScenarioTest, TwoSquadsMeetingInOneTrenchFightItOut) {
    // The field behind the menu battle has three trenches and no garrison. A player
    // squad holds the first, an enemy squad the last; both are sent on and meet in
    // the middle one, seated 1.2 apart.
    director->LoadCampaign(0);
    // Trench numbers 0, 1 and 2 are written out below, so another trench count must stop the test
    // here.
    ASSERT_EQ(LastTrench(), 2);
    ASSERT_TRUE(director->DropBunchUnit(Data::SceneItemIDs::RIFLEMAN, std::string(), false, 0));
    director->DropBunchEnemy(Data::SceneItemIDs::RIFLEMAN, std::string(), 0);
    // Holds the id of the latest enemy squad, so it is read straight after the drop; another drop
    // would replace it.
    const int enemyBunch = director->lastEnemyBunchId;
    StepSeconds(40);
    auto seatedIn = [&](bool enemy, int trench) {
        int n = 0;
        for (const SceneItemBaseCtrl* u : Live(enemy)) n += u->isInCover && u->currentCoverIndex == trench;
        return n;
    };
    // The squad size comes from the configuration, so the test follows a change there. Both sides
    // field the same kind, so one number serves both.
    const int squad = items->GetSceneItemById(Data::SceneItemIDs::RIFLEMAN)->bunchCount;
    ASSERT_EQ(seatedIn(false, 0), squad);
    ASSERT_EQ(seatedIn(true, 2), squad);
    EXPECT_EQ(Record().shotsByUser + Record().shotsByEnemy, 0) << "two trenches apart: out of range";
    director->OpenTrench(0, 0);
    director->OpenCoverForBunchEnemy(enemyBunch);
    // Waits until both sides have at least one soldier in the middle trench; one side alone does
    // not end the wait.
    for (int s = 0; s < 20 && !(seatedIn(false, 1) && seatedIn(true, 1)); ++s) StepSeconds(1);
    ASSERT_GT(seatedIn(false, 1), 0);
    ASSERT_GT(seatedIn(true, 1), 0);
    // Ends as soon as one side has nobody left, so the 90 s are a limit and not a fixed length.
    for (int s = 0; s < 90 && Live(true).size() && Live(false).size(); ++s) StepSeconds(1);
    const auto r = Record();
    EXPECT_GT(r.shotsByUser, 0);
    EXPECT_GT(r.shotsByEnemy, 0);
    EXPECT_GE(r.killsByUser + r.killsByEnemy, 3);
    EXPECT_TRUE(Live(true).empty() || Live(false).empty()) << "one side holds the trench";
}

TEST_F(BattleScenarioTest, ASquadSentOnInTheMiddleOfAFirefightSetsOut) {
    // Seated riflemen in a fight are nearly always reloading when the order comes;
    // each one still leaves, the moment its reload is done.
    director->LoadCampaign(0);
    ASSERT_TRUE(director->DropBunchUnit(Data::SceneItemIDs::RIFLEMAN, std::string(), false, 0));
    director->DropBunchEnemy(Data::SceneItemIDs::RIFLEMAN, std::string(), 0);
    const int enemyBunch = director->lastEnemyBunchId;
    StepSeconds(40);
    director->OpenTrench(0, 0);
    director->OpenCoverForBunchEnemy(enemyBunch);
    auto seatedIn = [&](bool enemy, int trench) {
        int n = 0;
        for (const SceneItemBaseCtrl* u : Live(enemy)) n += u->isInCover && u->currentCoverIndex == trench;
        return n;
    };
    for (int s = 0; s < 20 && !(seatedIn(false, 1) && seatedIn(true, 1)); ++s) StepSeconds(1);
    // Two more seconds get the firefight going; the shot count below confirms it before the order
    // is given.
    StepSeconds(2);
    ASSERT_GT(Record().shotsByUser, 0);
    ASSERT_GT(seatedIn(false, 1), 0);
    // The first number is the lane, the second the trench being left, here the middle one.
    director->OpenTrench(0, 1);
    // Walking, or seated where it arrived: out in the open doing neither no longer
    // than a reload takes.
    const double reload = items->GetSceneItemById(Data::SceneItemIDs::RIFLEMAN)->hitSpeed;
    std::map<const SceneItemBaseCtrl*, int> standing;
    // 720 frames of 1/60 s, which is 12 s, stepped singly so that a short halt between two checks
    // cannot be missed.
    for (int f = 0; f < 60 * 12; ++f) {
        Step(1, 1.0 / 60);
        for (const SceneItemBaseCtrl* u : Live(false)) {
            const bool idle = !u->WalkHelper->walkStarted && !u->isInCover && !u->guardPositionReached;
            // Counts idle frames in a row: one frame of walking or sitting sets it back to 0, so
            // separate short halts do not add up.
            standing[u] = idle ? standing[u] + 1 : 0;
            // The limit is one reload plus half a second, in frames. A reload of 2 s, for
            // instance, would allow 150.
            ASSERT_LE(standing[u], int(60 * (reload + 0.5)))
                << "a rifleman at x " << u->GetPositionX() << " neither walks nor holds";
        }
    }
    EXPECT_EQ(seatedIn(false, 1), 0) << "the whole squad left the middle trench";
}

TEST_F(BattleScenarioTest, APlayerStrikeOnTheEnemyTrenchKillsWithoutCostingMorale) {
    director->LoadCampaign(1);
    // Counted before any time is stepped, as the starting strength that the losses are later
    // measured against.
    const int garrison = int(Live(true).size());
    ASSERT_GT(garrison, 0);
    director->SetCurrentRagePoints(40);
    const engine::Vector3 at(TrenchX(LastTrench()), 0, 0);
    SceneItemBaseCtrl* last = nullptr;
    for (int i = 0; i < 3; ++i) {
        last = director->DropAirUnit(Data::SceneItemIDs::MORTAR, at, 0);
        ASSERT_NE(last, nullptr);
        // The strike is checked 2 s after its drop, while it must still be live; the next one
        // follows a second later.
        StepSeconds(2);
        EXPECT_TRUE(last->IsLive()) << "its own shells do not kill it";
        StepSeconds(1);
    }
    StepSeconds(5);
    EXPECT_FALSE(last->IsLive());
    EXPECT_FALSE(last->isDestroyed) << "it left after its last wave";
    const auto r = Record();
    EXPECT_GE(r.killsByUser, 1);
    // Each missing garrison soldier must be booked as a kill by the player, so no loss goes
    // uncounted.
    EXPECT_EQ(int(Live(true).size()), garrison - r.killsByUser);
    // The shells are gone, and none of them counted as a soldier lost.
    for (const SceneItemBaseCtrl* u : Live(false)) EXPECT_NE(u->itemData->itemId, Data::SceneItemIDs::MORTAR);
    EXPECT_EQ(r.killsByEnemy, 0);
    EXPECT_EQ(director->deathCount, 0);
    EXPECT_EQ(director->moraleUser(), 30);
    // One point per kill: two kills, say, would leave the enemy at 28.
    EXPECT_EQ(director->moraleEnemy(), 30 - r.killsByUser);
}

TEST_F(BattleScenarioTest, CampaignPagesAndBackgroundsAcrossTheLocations) {
    const struct {
        int mission;
        Data::LocationType location;
        int page;
        const char* background;
    } rows[] = {
        {96, Data::LocationType::LOCATION_1, 11, "BG_5"},   {97, Data::LocationType::DDAY, 12, "BG_DDAY_1"},
        {128, Data::LocationType::DDAY, 15, "BG_DDAY_4"},   {129, Data::LocationType::SOMME, 16, "BG_SOMME_1"},
        {168, Data::LocationType::SOMME, 20, "BG_SOMME_5"},
    };
    EXPECT_EQ(items->missionsCount, 168);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mission);
        EXPECT_EQ(items->GetLocationTypeFromMission(row.mission), row.location);
        const Data::LocationItemData* location = items->GetLocationItem(row.location);
        ASSERT_NE(location, nullptr);
        // The location's first mission opens its first page: pages count eight missions.
        EXPECT_EQ((row.mission - 1) / 8, row.page);
        // The same page counted from the location's start. Mission 128 gives (128 - 97) / 8 = 3,
        // and page 15 less the 12 pages before that location is also 3.
        EXPECT_EQ((row.mission - location->startMisison) / 8, row.page - (location->startMisison - 1) / 8);
        // A location has to start on a page boundary, or a page would mix two locations: 96 and
        // 128 both divide by 8.
        EXPECT_EQ((location->startMisison - 1) % 8, 0);
        ASSERT_NE(items->GetMissionConfig(row.mission), nullptr) << "lane file";
        director->LoadCampaign(row.mission);
        ASSERT_NE(director->GetActivatedStageItemBg(), nullptr);
        EXPECT_EQ(director->GetActivatedStageItemBg()->name(), row.background);
    }
    EXPECT_EQ(items->GetLocationItem(Data::LocationType::DDAY)->startMisison, 97);
    EXPECT_EQ(items->GetLocationItem(Data::LocationType::SOMME)->startMisison, 129);
}

TEST_F(BattleScenarioTest, ALateOpponentFieldsVehiclesAndSpendsRageOnMoreThanMines) {
    // A veteran of the first location: every unit and vehicle is open to the opponent.
    store->SetXp(30000);
    // 89 wins make mission 90, loaded below, the next unbeaten one.
    store->SetWins(int(Data::LocationType::LOCATION_1), 89);
    AIController* ai = engine::GameObject::Create("AIController")->AddComponent<AIController>();
    std::map<int, int> deployed;
    // The listener finds the kind through the latest enemy squad, so it must run at the drop
    // itself. It holds a reference to the local map and is removed before the map goes away.
    const int token =
        director->OnDropEnemy.Add([&] { ++deployed[director->GetItemIdFromBunchId(director->lastEnemyBunchId)]; });
    // The counts add up over three seeded battles, so no single one has to show both vehicles and
    // rage spending.
    for (int seed = 1; seed <= 3; ++seed) {
        engine::Random::SeedAll(std::uint64_t(seed));
        ai->currentRagePoints = 40;  // rage carries over from the battles before
        director->LoadCampaign(90);
        for (int s = 0; s < 240 && !director->warEnded; s += 10) {
            // The lane goes round 0, 1, 2 with each ten-second turn. The result is ignored, as a
            // turn without a new squad does not matter here.
            director->DropBunchUnit(Data::SceneItemIDs::RIFLEMAN, std::string(), true, s / 10 % 3);
            StepSeconds(10);
        }
        director->UnloadMission();
    }
    director->OnDropEnemy.Remove(token);
    int vehicles = 0, rageOtherThanMines = 0;
    // Lists each kind with its count, as in "56x4", so a failure shows what the opponent did
    // deploy.
    std::string seen;
    for (const auto& [id, n] : deployed) {
        seen += " " + std::to_string(id) + "x" + std::to_string(n);
        const Data::SceneItemData* unit = items->GetSceneItemById(id);
        ASSERT_NE(unit, nullptr) << id;
        if (unit->isVehicle) vehicles += n;
        // 152 is the cost type paid from rage points; mines are left out because they alone would
        // not show a varied opponent.
        if (unit->cost.costType == 152 && id != Data::SceneItemIDs::MINE) rageOtherThanMines += n;
    }
    EXPECT_GT(vehicles, 0) << seen;
    EXPECT_GT(rageOtherThanMines, 0) << seen;
}

}  // namespace
