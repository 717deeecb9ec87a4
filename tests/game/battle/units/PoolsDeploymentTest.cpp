/*
 * Checks how units and effects come out of their pools and how the director deploys them: alone,
 * as a bunch, by tap or by drag. The tests set courage, flags or records first, make the
 * deployment call, then read the pools and the fake world's counters. Units keep their slot when
 * they are unloaded, so several checks rely on slot order. Time passes only through Frames and
 * Seconds, so a deployment checked without either has to act at once.
 */
#include <algorithm>
#include <random>
#include <set>

#include "UnitsFixture.h"
#include "engine/core/Templates.h"
#include "game/battle/units/GameObjectPooler.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemPooler.h"
#include "game/battle/units/SceneItemTemplates.h"

using namespace units_test;

TEST_F(UnitsFixture, UnitPoolGrowsByItsStepAndHandsOutTheFirstFreeUnit) {
    SceneItemPooler& pool = director->userUnitsPooler;
    ASSERT_EQ(pool.pooledCount, 2);
    SceneItemBaseCtrl* a = Add(56, false, 1);
    SceneItemBaseCtrl* b = Add(56, false, 1);
    SceneItemBaseCtrl* c = Add(56, false, 1);  // a third: the pool grows to 4
    ASSERT_TRUE(a && b && c);
    // The growth is by the step of two that the fixture sets, not by the one unit that was
    // lacking, so slot 3 is left idle after the third Add.
    EXPECT_EQ(pool.pooledCount, 4);
    EXPECT_EQ(pool.At(0), a);
    EXPECT_EQ(pool.At(2), c);
    EXPECT_EQ(director->GetUserUnitCount(56), 3);
    EXPECT_EQ(director->GetSceneItemUserByInstanceId(c->instanceId), c);
    // A freed unit is the next one handed out, in array order.
    b->Unload();
    EXPECT_EQ(Add(57, false, 1), b);
    // Instance and bunch ids share the counter from 100000.
    EXPECT_EQ(std::stoi(a->instanceId), 100000);
}

TEST_F(UnitsFixture, PoolsWithoutAStepRefuseAndObjectPoolsDropWhatTheyNoLongerTrack) {
    SceneItemPooler fixed;
    fixed.itemToPool = SceneItemTemplates::kUnit;
    fixed.amountToPool = 0;  // may not grow
    fixed.Init();
    EXPECT_EQ(fixed.GetPooledItem(), nullptr);

    GameObjectPooler fx;
    fx.itemToPool = "ProjectileShell";
    fx.amountToPool = 2;
    fx.Init();
    engine::Ref<engine::GameObject> first = fx.pooledItems[0];
    fx.Init();  // rebuilt at a load
    Frames(1);
    // The frame lets the destruction of the old instances take effect; after it the Ref reads as
    // empty. The count is 2 and not 4 because the rebuilt pool replaces the old one.
    EXPECT_FALSE(first);
    EXPECT_EQ(fx.pooledCount, 2);
    engine::GameObject* one = fx.GetPooledItem();
    ASSERT_TRUE(one && one->activeSelf());
    EXPECT_EQ(one->name(), "ProjectileShell");
    fx.GetPooledItem();
    fx.GetPooledItem();
    EXPECT_EQ(fx.pooledCount, 4);
    EXPECT_FALSE(director->ShowParticle("no such effect", {}, 0, 1));
}

TEST_F(UnitsFixture, TapHeightPicksTheLastMatchingLaneBand) {
    director->pathwayParentY = {0.f, -0.9f, -1.8f};
    struct Case {
        float y;
        int lane;
    };
    // Bands (y - 1.09, y + 0.6): lane 0 (-1.09, 0.6), lane 1 (-1.99, -0.3), lane 2 (-2.89, -1.2).
    const Case cases[] = {{0.59f, 0}, {0.6f, 0},   {-0.9f + 0.59f, 1}, {-0.9f + 0.6f, 0}, {-1.0f, 1},
                          {-1.5f, 2}, {-2.88f, 2}, {-2.89f, 0},        {5.f, 0}};
    // Both ends of a band are open, and a tap outside them all falls back to lane 0. Where bands
    // overlap the later lane wins: -1.0 lies in lane 0's and lane 1's, so it gives 1. At -0.3 lane
    // 1's band has just ended, which leaves lane 0.
    for (const auto& c : cases) EXPECT_EQ(director->LaneForTap(c.y), c.lane) << c.y;
}

TEST_F(UnitsFixture, BunchDeploymentPaysOnceAndARefusalChangesNothing) {
    int dropEvents = 0;
    director->OnDropUnit.Add([&] { ++dropEvents; });
    struct Case {
        const char* what;
        int courage;
        bool noCost;
        int expectUnits;
        int courageLeft;
    };
    // The record costs 100 and brings three units. 250 ends at 150, so the price is taken once for
    // the bunch; per unit it would be 300 and the drop would be refused. With noCost the drop
    // works even at no courage at all.
    const Case cases[] = {{"paid", 250, false, 3, 150}, {"refused", 50, false, 0, 50}, {"free", 0, true, 3, 0}};
    for (const auto& c : cases) {
        director->ResetUnitPools();
        director->lastDroppedUnit.Reset();
        world.courage = c.courage;
        world.usedItems = 0;
        const bool ok = director->DropBunchUnit(56, "", c.noCost, 1);
        EXPECT_EQ(ok, c.expectUnits > 0) << c.what;
        EXPECT_EQ(Live(false), c.expectUnits) << c.what;
        EXPECT_EQ(world.courage, c.courageLeft) << c.what;
        EXPECT_EQ(world.usedItems, c.expectUnits) << c.what;  // one use per unit
        EXPECT_EQ(bool(director->lastDroppedUnit), c.expectUnits > 0) << c.what;
    }
    // The tap deployment: a refusal starts no cool-down and fires nothing.
    director->ResetUnitPools();
    world.courage = 0;
    director->DropBunchUnit(56, 2);
    EXPECT_EQ(dropEvents, 0);
    // No time passes between the refused tap and the next one, so that one can succeed only if the
    // refusal left the cool-down alone.
    world.courage = 100;
    director->DropBunchUnit(56, 2);
    EXPECT_EQ(dropEvents, 1);
    EXPECT_EQ(director->lastPathwayIndex, 2);
}

TEST_F(UnitsFixture, OfficerBunchEndsWithItsGhostCarrierAndTheMenuBattleDropsOneUnitOnLaneZero) {
    ASSERT_TRUE(director->DropBunchUnit(57, "", true, 2));
    std::vector<int> ids;
    std::vector<int> ghosts;
    std::set<int> bunches;
    for (int i = 0; i < director->userUnitsPooler.Count(); ++i) {
        SceneItemBaseCtrl* u = director->userUnitsPooler.At(i);
        if (!u->IsLive()) continue;
        ids.push_back(u->itemData->itemId);
        ghosts.push_back(u->ghostAttackerItemId);
        bunches.insert(u->bunchId);
        EXPECT_EQ(u->pathwayIndex, 2);
        const float x = u->GetPositionX();
        // 10.4 is the x of the lane's last waypoint, so the bunch is spread over x 0.052 to 0.416;
        // the 1e-4 absorbs float rounding.
        EXPECT_GE(x, 10.4f * 0.005f - 1e-4f);
        EXPECT_LE(x, 10.4f * 0.04f + 1e-4f);
    }
    // Record 57 does not give three equal units: the last place in the bunch goes to a 709 that
    // carries 57 as its ghost attacker, while the others keep -1 for none.
    EXPECT_EQ(ids, (std::vector<int>{57, 57, 709}));
    EXPECT_EQ(ghosts, (std::vector<int>{-1, -1, 57}));
    EXPECT_EQ(bunches.size(), 1u);

    director->ResetUnitPools();
    world.battleType = Data::MissionType::LIVE_MAIN_MENU;
    director->DropBunchEnemy(56, "", 2);
    EXPECT_EQ(Live(true), 1);
    EXPECT_EQ(director->enemyUnitsPooler.At(0)->pathwayIndex, 0);
}

TEST_F(UnitsFixture, EnemyBunchTakesTheEnemyMaskFlagAndNothingBeforeTheWar) {
    // The two flags get opposite values, so that reading the player's flag for an enemy bunch
    // would show.
    director->isMaskActivatedUser = true;
    director->isMaskActivatedEnemy = false;
    director->DropBunchEnemy(56, "", 1);
    ASSERT_EQ(Live(true), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(director->enemyUnitsPooler.At(i)->isMaskActivated);
    EXPECT_EQ(director->lastEnemyBunchId, director->enemyUnitsPooler.At(0)->bunchId);
    world.warStarted = false;
    director->ResetUnitPools();
    director->DropBunchEnemy(56, "", 1);
    EXPECT_FALSE(director->DropBunchUnit(56, "", true, 1));
    EXPECT_EQ(director->DropEnemy(56), nullptr);
    EXPECT_EQ(Live(true) + Live(false), 0);
}

TEST_F(UnitsFixture, SquadGrenadeHasACoolDownAndItsTimerSparesAReusedObject) {
    items.granadeWaitTime = 20;
    ASSERT_TRUE(director->DropBunchUnit(56, "", true, 0));
    const int bunch = director->userUnitsPooler.At(0)->bunchId;
    // Zero stands for a squad that has not thrown yet. After a throw the value is the time left,
    // and it is not held at zero: 20 s less the 22.1 s that pass below gives about -2.1.
    EXPECT_EQ(director->GetGranadeWaitTimeForBunch(bunch), 0.f);
    director->DropGranadeFromBunch(bunch);
    EXPECT_EQ(director->GetUserUnitCount(264), 1);
    director->DropGranadeFromBunch(bunch);  // within the cool-down: nothing
    EXPECT_EQ(director->GetUserUnitCount(264), 1);
    EXPECT_NEAR(director->GetGranadeWaitTimeForBunch(bunch), 20.f, 1e-3);
    // The grenadier's object is reused for another unit before the 2 s are up:
    // the timer must leave that unit alone.
    SceneItemBaseCtrl* grenadier = director->GetUserUnits(264).front();
    grenadier->Unload();
    // The three soldiers hold slots 0 to 2 and the grenadier took slot 3 of the grown pool, so his
    // is the only free object and the next Add must return it.
    SceneItemBaseCtrl* other = Add(56, false, 1);
    ASSERT_EQ(other, grenadier);
    Seconds(2.1);
    EXPECT_TRUE(other->IsLive());
    Seconds(20);
    EXPECT_LT(director->GetGranadeWaitTimeForBunch(bunch), 0.f);
    // No live unit in the bunch: nothing, and no time recorded.
    director->ResetUnitPools();
    director->DropGranadeFromBunch(bunch + 1000);
    EXPECT_EQ(director->GetGranadeWaitTimeForBunch(bunch + 1000), 0.f);
}

TEST_F(UnitsFixture, EveryDragPointIsValidInThisBuildAndADropClearsTheReadiedItem) {
    auto& mine = Rec(58);
    mine.dragAndDrop = true;
    mine.dragRangeFromFrontUnit = true;
    mine.radius = 1;
    director->ReadyDragAndDropUnit(58);
    EXPECT_EQ(director->GetReadyDropUnit(), 58);
    for (float y : {0.f, 5.f, -3.f}) {
        // x 50 is far past the lane's end at 10.4 and y 5 is off the lanes, yet neither these nor
        // the radius of 1 set above make a point invalid.
        director->OnUpdateDragAndDrop({50, y, 0});
        EXPECT_TRUE(director->IsDragAndDropPositionAllowed()) << y;  // the build's newWorldOrder
    }
    world.courage = 100;
    director->OnStopDragAndDrop({4, 0, 0});
    EXPECT_EQ(director->GetUserUnitCount(58), 1);
    EXPECT_EQ(world.courage, 0);
    EXPECT_EQ(director->GetReadyDropUnit(), -1);
    // Unaffordable: the readied item does not change.
    director->ReadyDragAndDropUnit(58);
    EXPECT_EQ(director->GetReadyDropUnit(), -1);
}

// The target scans read a pool's units per lane by x; whatever moves, changes
// lanes or goes, a stretch holds exactly the units a full pass would find, in
// the pass's order.
TEST_F(UnitsFixture, UnitPoolStretchesMatchAFullPassThroughMovesLaneChangesAndLosses) {
    SceneItemPooler& pool = director->enemyUnitsPooler;
    std::mt19937 rng(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<SceneItemBaseCtrl*> units;
    for (int i = 0; i < 40; ++i) units.push_back(Add(56, true, uniform(0, 30), int(rng() % 3)));
    // The expected list comes from asking each slot in turn, without asking whether its unit is
    // live. That fits here because 40 units fill 20 steps of two and leave no idle slot. The last
    // stretch also names lanes beyond the three that exist.
    auto check = [&](const char* when) {
        struct Stretch {
            int laneLo, laneHi;
            float lo, hi;
        };
        for (const Stretch& s : {Stretch{0, 0, 0, 30}, Stretch{0, 1, 5, 12}, Stretch{1, 2, 10, 10.5f},
                                 Stretch{2, 2, -5, 3}, Stretch{-1, 5, 14, 40}}) {
            std::vector<int> got;
            pool.IndicesInStretch(s.laneLo, s.laneHi, s.lo, s.hi, got);
            EXPECT_TRUE(std::is_sorted(got.rbegin(), got.rend())) << when << ": the rules' order, highest first";
            std::sort(got.begin(), got.end());
            std::vector<int> want;
            for (int i = 0; i < pool.Count(); ++i) {
                const SceneItemBaseCtrl* u = pool.At(i);
                if (u && u->pathwayIndex >= s.laneLo && u->pathwayIndex <= s.laneHi && u->currentPositionX >= s.lo &&
                    u->currentPositionX <= s.hi)
                    want.push_back(i);
            }
            EXPECT_EQ(got, want) << when << ", lanes " << s.laneLo << "-" << s.laneHi << ", x " << s.lo << "-" << s.hi;
        }
    };
    check("deployed");
    for (int round = 0; round < 50; ++round) {  // walking: small steps either way
        for (SceneItemBaseCtrl* u : units)
            u->SetPosition(u->GetPosition() + engine::Vector3(uniform(-0.4f, 0.4f), 0, 0));
    }
    check("after walking");
    for (int i = 0; i < 10; ++i) units[size_t(i)]->SetPosition({uniform(0, 30), 0, 0});  // strikes move far
    check("after jumps");
    for (int i = 10; i < 20; ++i) units[size_t(i)]->Unload();
    // Ten freed slots take exactly ten new units, so the pool does not grow. The same objects
    // return with another lane and x, and an entry kept from their first use would show up in the
    // wrong stretch.
    for (int i = 0; i < 10; ++i) Add(57, true, uniform(0, 30), int(rng() % 3));  // the freed units, other lanes
    check("after reuse");
    engine::Destroy(units[30]->gameObject());
    Frames(1);
    // The slot stays, empty, so the indices behind it do not shift, and a loop up to Count must
    // allow for null.
    EXPECT_EQ(pool.At(30), nullptr);  // gone with its object, not a dangling pointer
    check("after a loss");
}

TEST_F(UnitsFixture, ObjectPoolHandsOutTheFirstFreeInstanceHoweverItWasPutAway) {
    GameObjectPooler fx;
    fx.itemToPool = "ProjectileShell";
    fx.amountToPool = 4;
    fx.Init();
    std::vector<engine::GameObject*> all;
    for (int i = 0; i < 4; ++i) all.push_back(fx.GetPooledItem());
    ASSERT_EQ(all[3], fx.pooledItems[3].Get());
    fx.ReturnPooledItem(all[2]);
    fx.ReturnPooledItem(all[0]);
    // Slot 2 was returned before slot 0, yet 0 comes first: free slots go by index, not in the
    // order of their return.
    EXPECT_EQ(fx.GetPooledItem(), all[0]);
    EXPECT_EQ(fx.GetPooledItem(), all[2]);
    all[1]->SetActive(false);  // put away by hand: still found before the pool grows
    // ReturnPooledItem was not called for slot 1, so the pool has to notice the object's inactive
    // state by itself.
    EXPECT_EQ(fx.GetPooledItem(), all[1]);
    EXPECT_EQ(fx.pooledCount, 4);
}
