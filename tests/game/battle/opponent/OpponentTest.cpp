#include "../units/UnitsFixture.h"
#include "game/battle/opponent/AIController.h"
#include "game/data/MarketItemData.h"
#include "game/data/ResourceItemData.h"

using namespace units_test;

namespace {

class OpponentFixture : public UnitsFixture {
public:
    AIController* ai = nullptr;
    void Configure(AppConfig& config) override {
        UnitsFixture::Configure(config);
        Data::ResourceItemData courage;
        courage.itemId = 151;
        courage.initialCount = 100;
        courage.max = 1000;
        courage.productionRate = 50;
        courage.productionTime = 5;
        Data::ResourceItemData rage;
        rage.itemId = 152;
        rage.max = 20;
        config.resourceItems = {courage, rage};
        Data::MarketItemData roster;
        roster.itemId = 159;
        int i = 0;
        for (int id : {56, 57, 58, 707}) roster.itemsData.Add(id, i++);
        config.marketItems = {roster};
        Data::SceneItemData ghillie = Soldier(707);
        config.sceneItems.push_back(ghillie);
        for (auto& u : config.sceneItems) {
            u.unlockRank = 0;
            u.prepareTime = 8;
        }
    }
    void SetUp() override {
        UnitsFixture::SetUp();
        ai = engine::GameObject::Create("AIController")->AddComponent<AIController>();
    }
    int Decisions(double seconds) {
        int n = 0;
        const int token = director->OnDropEnemy.Add([&] { ++n; });
        Seconds(seconds);
        director->OnDropEnemy.Remove(token);
        return n;
    }
};

}  // namespace

TEST_F(OpponentFixture, StartsWithItsPurseAndDecidesOnItsMissionsCadence) {
    FixedRandom yes;
    yes.value = 0.f;  // every 0.5 decision says yes; lane 0; the first candidate
    engine::Random::OverrideSim(&yes);
    ai->currentRagePoints = 7;
    world.currentMission = 1;
    ai->OnMissionLoaded(false);
    EXPECT_EQ(ai->currentCouragePoints, 500 + 100);  // 120 % of 100 + 400
    EXPECT_EQ(ai->currentRagePoints, 7);             // rage carries over
    // Mission 1: the first decision after 2 s, then every 25 s (at most one deployment each).
    EXPECT_EQ(Decisions(1.9), 0);
    EXPECT_EQ(Decisions(0.2), 1);
    EXPECT_EQ(Decisions(24.8), 0);
    EXPECT_EQ(Decisions(0.2), 1);
    ai->UnloadMission();
    // Every start adds a set that runs beside the others (the custom battle's play
    // button after its load): twice the decisions and twice the refill.
    Rec(56).prepareTime = 0;  // so that two decisions in one frame both deploy
    world.currentMission = 4;
    ai->OnMissionLoaded(false);
    ai->OnStartPlayCustomBattle();
    EXPECT_EQ(Decisions(2.1), 2);
    EXPECT_EQ(Decisions(10), 2);
    ai->currentCouragePoints = 0;
    Seconds(5);  // each set refills 50 every 5 s
    EXPECT_EQ(ai->currentCouragePoints, 2 * 50);
    ai->UnloadMission();  // ends every set
    EXPECT_EQ(Decisions(30), 0);
    // During a tutorial nothing starts unless the tutorial asks.
    world.isTutorialPlaying = true;
    ai->OnMissionLoaded(false);
    EXPECT_EQ(Decisions(12), 0);
    ai->OnMissionLoaded(true);
    EXPECT_EQ(Decisions(2.1), 1);
}

TEST_F(OpponentFixture, RefillIsCappedAndKillRewardsWaitForTheThreshold) {
    ai->currentCouragePoints = 980;
    ai->_RefillMoney();
    EXPECT_EQ(ai->currentCouragePoints, 1000);
    items.moneyBonusThresholdLimit = 10;
    Data::SceneItemData victim = Soldier(56);
    Data::ResourceItemData c, r;
    c.itemId = 151;
    r.itemId = 152;
    victim.gainResources = {c, r};
    victim.gainResourceCounts = {4, 15};
    ai->currentRagePoints = 10;
    ai->OnUnitKilled(false, victim);
    EXPECT_EQ(ai->rewardedCouragePoints, 4);
    EXPECT_EQ(ai->currentCouragePoints, 1000);
    EXPECT_EQ(ai->currentRagePoints, 20);  // capped at the rage maximum
    ai->OnUnitKilled(false, victim);
    ai->OnUnitKilled(false, victim);  // 12 >= 10: all of it, past the courage cap
    EXPECT_EQ(ai->rewardedCouragePoints, 0);
    EXPECT_EQ(ai->currentCouragePoints, 1012);
    ai->OnUnitKilled(true, victim);  // the opponent's own losses pay nothing
    EXPECT_EQ(ai->rewardedCouragePoints, 0);
}

TEST_F(OpponentFixture, CandidatesFollowWinsCoolDownsCountsAndTheLastCover) {
    auto candidates = [&] { return ai->Candidates(0); };
    // No enemy bunch in the lane's last cover: no officer; no sniper below 15 wins, no ghillie below 40.
    store.SetWins(int(Data::LocationType::LOCATION_1), 0);
    EXPECT_EQ(candidates(), (std::vector<int>{56}));
    store.SetWins(int(Data::LocationType::LOCATION_1), 15);
    EXPECT_EQ(candidates(), (std::vector<int>{56, 58}));
    store.SetWins(int(Data::LocationType::LOCATION_1), 40);
    EXPECT_EQ(candidates(), (std::vector<int>{56, 58, 707}));
    // An enemy bunch seated in the last cover lets the officer come.
    SceneItemBaseCtrl* seated = Add(56, true, 8);
    seated->bunchId = 7;
    seated->currentCoverIndex = world.CoverCount(0) - 1;
    EXPECT_EQ(candidates(), (std::vector<int>{56, 57, 58, 707}));
    // A unit just deployed waits its prepare time; a full count stops it.
    ai->droppedUnits[56] = float(engine::Time::time());
    items.maxCounts.Add(58, 0);
    EXPECT_EQ(candidates(), (std::vector<int>{57, 707}));
    Seconds(8.1);
    EXPECT_EQ(candidates(), (std::vector<int>{56, 57, 707}));
    // Paying: too little, or another resource, spends nothing.
    ai->currentCouragePoints = 50;
    EXPECT_FALSE(ai->UseCost(151, 100));
    EXPECT_FALSE(ai->UseCost(148, 1));
    EXPECT_EQ(ai->currentCouragePoints, 50);
}

TEST_F(OpponentFixture, MenuBattleDeploysOneUnitPerSideEveryTenSeconds) {
    world.battleType = Data::MissionType::LIVE_MAIN_MENU;
    ai->OnMissionLoaded(false);
    Seconds(2.1);
    EXPECT_EQ(Live(true), 1);
    EXPECT_EQ(Live(false), 1);
    Seconds(10);
    // An officer's ghost attacker is no deployment of its own.
    int ghosts = 0;
    for (auto* pool : {&director->enemyUnitsPooler, &director->userUnitsPooler})
        for (int i = 0; i < pool->Count(); ++i)
            if (pool->At(i)->IsLive() && pool->At(i)->parentAttackerForGhost) ++ghosts;
    EXPECT_EQ(Live(true) + Live(false) - ghosts, 4);
    for (int i = 0; i < director->enemyUnitsPooler.Count(); ++i)
        if (director->enemyUnitsPooler.At(i)->IsLive()) {
            EXPECT_EQ(director->enemyUnitsPooler.At(i)->pathwayIndex, 0);
        }
}
