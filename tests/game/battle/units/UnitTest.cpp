/*
 * Follows single units through a battle: walking, stopping at trenches, dying, ghosts, levels,
 * healing and wire. Many tests change a shared record through Rec before Add, because a unit is
 * set up from it, then start the walk or the hit by hand and run frames until the effect shows in
 * the unit or in the fake world. Cases in a loop reset the pools and the counters they read, so
 * that no unit or event carries over.
 */
#include "UnitsFixture.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

using namespace units_test;

TEST_F(UnitsFixture, ArrivalAtATrenchDependsOnSideRecordTrenchStateAndFront) {
    // Lane 0: trenches at x 2 and 6.2 (player stops at their first waypoint,
    // enemies at their third, x + 1.2).
    struct Case {
        const char* what;
        bool enemy;
        bool runAndHit;
        bool avoidTrench;
        bool trenchOpen;
        int front;         // the player's front trench
        const char* stop;  // where the unit first stops, or "" when it walks on past trench 0
    };
    // The number after the side is the trench index, counted from the left. Players start at x 0
    // and meet trench 0 first, enemies start at 10.4 and meet trench 1 first, which is why the
    // plain enemy case expects "enemy:1".
    const Case cases[] = {
        {"player stops in the first trench", false, false, false, false, -1, "user:0"},
        {"player passes a trench behind its front", false, false, false, false, 1, "user:1"},
        {"run-and-hit player ignores the front", false, true, false, false, 1, "user:0"},
        {"player passes an open trench", false, false, false, true, -1, "user:1"},
        {"avoid-trench player never stops", false, false, true, false, -1, ""},
        {"enemy stops in its first trench", true, false, false, false, -1, "enemy:1"},
        {"avoid-trench enemy never stops", true, false, true, false, -1, ""},
    };
    for (const auto& c : cases) {
        director->ResetUnitPools();
        world.reached.clear();
        world.openTrenches.clear();
        if (c.trenchOpen) world.openTrenches.push_back({0, 0});
        world.occuppiedCover = c.front;
        auto& rec = Rec(56);
        rec.isWalkable = true;
        rec.runAndHit = c.runAndHit;
        rec.avoidTrench = c.avoidTrench;
        rec.guardDistance = -100;  // no guard line in the way (player: line far ahead)
        if (c.enemy) rec.guardDistance = -100;
        SceneItemBaseCtrl* u = Add(56, c.enemy, c.enemy ? 10.4f : 0.f);
        // Add works out guardPositionX from the record, so the override has to follow it. Both
        // values put the line far beyond the lane in the walking direction, which leaves only a
        // trench to stop the unit.
        if (c.enemy) u->WalkHelper->guardPositionX = -999999;
        else u->WalkHelper->guardPositionX = 999999;
        u->WalkHelper->StartWalk();
        // 1200 frames are 20 s of battle. A unit that passes both trenches is unloaded at the
        // lane's end and no longer live, which ends the loop early with nothing in reached.
        for (int i = 0; i < 1200 && u->IsLive() && world.reached.empty(); ++i) Frames(1);
        const std::string got = world.reached.empty() ? "" : world.reached.front();
        EXPECT_EQ(got, c.stop) << c.what;
        if (!got.empty()) {
            EXPECT_TRUE(u->isInCover) << c.what;
        }
    }
    Rec(56).runAndHit = Rec(56).avoidTrench = false;
}

TEST_F(UnitsFixture, LaneEndFlanksOnlyDuringTheWarAndAnEnemyBeyondTheLastWaypointWalksIn) {
    auto& rec = Rec(56);
    rec.avoidTrench = true;
    rec.hitPoints = rec.hitPointsMax = 0;  // no fighting on the way
    struct Case {
        bool enemy;
        float x;
        bool war;
        int flanks;
    };
    const Case cases[] = {{false, 10.4f, true, 1}, {true, 0.f, true, 1}, {false, 10.4f, false, 0}};
    for (const auto& c : cases) {
        director->ResetUnitPools();
        world.flankCount = 0;
        world.warStarted = c.war;
        SceneItemBaseCtrl* u = Add(56, c.enemy, c.x);
        u->WalkHelper->StartWalk();
        // No frame runs between StartWalk and the checks: a unit already at its end of the lane is
        // settled inside StartWalk. Players flank at 10.4 and enemies at 0; before the war the
        // same spot neither counts nor unloads.
        EXPECT_EQ(world.flankCount, c.flanks);
        EXPECT_EQ(u->gameObject()->activeSelf(), !c.war) << "unloaded only when it counted";
    }
    world.warStarted = true;
    // An enemy right of the lane's last waypoint heads for it rather than flanking.
    director->ResetUnitPools();
    world.flankCount = 0;
    SceneItemBaseCtrl* e = Add(56, true, 12.f);
    e->WalkHelper->StartWalk();
    EXPECT_EQ(world.flankCount, 0);
    EXPECT_TRUE(e->WalkHelper->walkStarted);
    EXPECT_FLOAT_EQ(e->WalkHelper->targetPosition().x, 10.4f);
    // The spy is unloaded at the lane's end without a flank.
    director->ResetUnitPools();
    SceneItemBaseCtrl* spy = Add(348, false, 10.4f);
    spy->WalkHelper->StartWalk();
    EXPECT_EQ(world.flankCount, 0);
    EXPECT_FALSE(spy->gameObject()->activeSelf());
}

TEST_F(UnitsFixture, DeathIsOnceAndBodiesGoAfterTheirDelay) {
    auto& rec = Rec(56);
    SceneItemBaseCtrl* u = Add(56, true, 5);
    u->Kill();
    u->Kill();  // a dead unit dies once
    EXPECT_EQ(world.deathCount, 1);
    EXPECT_TRUE(u->waitingToUnload);
    EXPECT_FALSE(u->IsLive());
    // These 204 frames stop just short of 3.5 s and the next 12 bring the total to 3.6 s, so the
    // two checks close in on the delay from both sides.
    Seconds(3.4);
    EXPECT_TRUE(u->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(u->gameObject()->activeSelf());  // after more than 3.5 s
    // A vehicle goes on the first frame after its death; a body without destroyAfterKill stays.
    rec.isVehicle = true;
    SceneItemBaseCtrl* v = Add(56, true, 5);
    v->Kill();
    Frames(1);
    EXPECT_FALSE(v->gameObject()->activeSelf());
    rec.isVehicle = false;
    rec.destroyAfterKill = false;
    SceneItemBaseCtrl* b = Add(56, true, 5);
    b->Kill();
    Seconds(10);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    director->ResetUnitPools();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    rec.destroyAfterKill = true;
    // Before the war a death is marked but told to no one.
    world.warStarted = false;
    world.deathCount = 0;
    Add(56, true, 5)->Kill();
    EXPECT_EQ(world.deathCount, 0);
}

TEST_F(UnitsFixture, GhostRemovalIsSilentAndAGhostShotDeadTakesItsOwner) {
    SceneItemBaseCtrl* owner = Add(709, false, 3);
    owner->SetGhostAttacker(57);
    owner->ActivateGhostAttacker();
    ASSERT_EQ(director->GetUserUnitCount(57), 1);
    SceneItemBaseCtrl* ghost = director->GetUserUnits(57).front();
    EXPECT_EQ(ghost->parentAttackerForGhost.Get(), owner);
    owner->DeactivateGhostAttacker();  // the owner can shoot again
    EXPECT_EQ(world.deathCount, 0);
    EXPECT_FALSE(ghost->gameObject()->activeSelf());
    EXPECT_TRUE(owner->IsLive());

    owner->ActivateGhostAttacker();
    ghost = director->GetUserUnits(57).front();
    // 1000 is far more than the record's 30 health, so one hit kills. Being shot counts as a real
    // death and brings the owner down too, two deaths in all, unlike the quiet removal by
    // DeactivateGhostAttacker above.
    ghost->OnReceiveHit(1000.f);
    EXPECT_EQ(world.deathCount, 2);  // the ghost and its owner
    EXPECT_FALSE(owner->IsLive());
    EXPECT_FALSE(ghost->parentAttackerForGhost);

    // An owner set up again removes the ghost of its previous use without dying.
    director->ResetUnitPools();
    world.deathCount = 0;
    SceneItemBaseCtrl* o = Add(709, false, 3);
    o->SetGhostAttacker(57);
    o->ActivateGhostAttacker();
    SceneItemBaseCtrl* g = director->GetUserUnits(57).front();
    // SetData is called straight on the live owner, without Unload. It has to clear the ghost of
    // the earlier use, or that ghost would stand on beside an owner that has started afresh.
    o->SetData(709, "", false, {3, 0, 0}, 0);
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_EQ(world.deathCount, 0);
}

TEST_F(UnitsFixture, EnemyLevelFollowsTheHighestWinCountReached) {
    auto& rec = Rec(56);
    rec.healthPoints = 30;
    rec.healthPointsMax = 90;  // 6 unit levels: +10 a level
    rec.npcUnitUpgrades = {};
    rec.npcUnitUpgrades.Add(2001, 10);
    rec.npcUnitUpgrades.Add(2003, 30);
    rec.npcUnitUpgrades.Add(2002, 20);
    rec.npcUnitUpgrades.Add(2005, 30);  // equal count: the first stays
    struct Case {
        int wins;
        int level;
    };
    // The highest count not above the wins decides, whatever the order of the entries. 25 wins
    // reach 10 and 20, and 20 belongs to 2002, level 2, so health is 30 + 10 * 2 = 50. At 30 the
    // tie between 2003 and 2005 goes to 2003, which gives level 3 rather than 5.
    for (const Case c : {Case{0, 0}, Case{10, 1}, Case{25, 2}, Case{30, 3}, Case{99, 3}}) {
        store.SetWins(int(Data::LocationType::LOCATION_1), c.wins);
        director->ResetUnitPools();
        SceneItemBaseCtrl* u = Add(56, true, 5);
        EXPECT_EQ(u->itemLevel, c.level) << c.wins;
        EXPECT_EQ(u->healthPoints, 30 + 10 * c.level) << c.wins;
    }
}

TEST_F(UnitsFixture, EntryTimeAndInitialShieldHoldAUnitBack) {
    auto& rec = Rec(56);
    rec.entryTime = 0.5f;
    rec.initialShieldTime = 2.f;
    SceneItemBaseCtrl* u = Add(56, false, 0);
    EXPECT_FALSE(u->finishedEntry);
    u->WalkHelper->StartWalk();
    EXPECT_FALSE(u->WalkHelper->walkStarted);
    Seconds(0.55);
    EXPECT_TRUE(u->finishedEntry);
    EXPECT_FALSE(u->initialShieldEnded);
    // The shield time runs from the deployment, not from the end of the entry: 33 frames and
    // another 90 make 2.05 s, enough for 2 s but not for 0.5 + 2.
    Seconds(1.5);
    EXPECT_TRUE(u->initialShieldEnded);
    EXPECT_TRUE(Add(56, true, 8)->initialShieldEnded);  // enemies have none
    rec.entryTime = 0;
    rec.initialShieldTime = 0;
}

TEST_F(UnitsFixture, HealingCapsAtFullHealthAndWireSlowsUntilTheLastAreaIsLeft) {
    SceneItemBaseCtrl* u = Add(56, false, 0);
    u->OnReceiveHit(20.f);
    u->OnReceiveHealth(100.f);
    EXPECT_EQ(u->healthPoints, 30);
    u->OnWireEnter();
    u->OnWireEnter();
    // Areas are counted, not flagged: two entries need two exits, so the first exit leaves the
    // unit on the wire.
    u->OnWireExit();
    EXPECT_TRUE(u->isOnWire);
    u->OnWireExit();
    EXPECT_FALSE(u->isOnWire);
}

TEST_F(UnitsFixture, GuardLineClampsTheFrontIntoTheTrenchList) {
    auto& rec = Rec(56);
    rec.guardDistance = 0.5f;
    world.occuppiedCover = 7;  // beyond the two trenches of the stage
    SceneItemBaseCtrl* u = Add(56, false, 0);
    // The list holds trenches 0 and 1, so a front of 7 is read as 1, at x 6.2, and the player's
    // guard line lies 0.5 before it, at 5.7.
    EXPECT_FLOAT_EQ(u->WalkHelper->guardPositionX, 6.2f - 0.5f);
    world.occuppiedCover = -1;
    rec.guardDistance = 0;
}

TEST_F(UnitsFixture, TheSpyPlantsOnceAndWalksBack) {
    world.spygirlTargetPosition = {3, 0, 0};
    SceneItemBaseCtrl* spy = Add(348, false, 0);
    spy->WalkHelper->StartWalk();
    // At speed 1 the target at x 3 is reached well within 5 s. The player's spy then ends and a
    // 348 appears on the enemy side for the way back, so both sides are checked.
    Seconds(5);
    EXPECT_EQ(world.timeBombs, 1);
    EXPECT_FALSE(spy->IsLive() && !spy->isEnemy);
    ASSERT_EQ(director->GetEnemyUnitCount(348), 1);
    Seconds(2);
    EXPECT_EQ(world.timeBombs, 1) << "the spy walking back plants no more";
}

// Wire items are trigger areas: a unit walking through two overlapping ones
// is slowed from the first it enters until it leaves the last.
class WireTest : public UnitsFixture {
public:
    void Configure(AppConfig& config) override {
        UnitsFixture::Configure(config);
        Data::SceneItemData wire = Soldier(SceneItemIds::WIRE);
        wire.isWalkable = false;
        wire.isAttackableByUnits = false;
        wire.hitPoints = wire.hitPointsMax = 0;
        config.sceneItems.push_back(wire);
    }
};

TEST_F(WireTest, WireItemsSlowWhoeverWalksThroughThem) {
    // Replaces the fixture's lanes with trenchless ones, so that no trench stops the runner on its
    // way through the wire.
    world.BuildLanes({"----------", "----------", "----------"}, 0.f, {0.f, -0.9f, -1.8f});
    auto& runner = Rec(56);
    runner.runAndHit = true;                                     // no guard line: it walks the whole lane
    SceneItemBaseCtrl* a = Add(SceneItemIds::WIRE, true, 2.5f);  // 2.0 .. 3.0
    SceneItemBaseCtrl* b = Add(SceneItemIds::WIRE, true, 3.2f);  // 2.7 .. 3.7
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->gameObject()->tag(), "Wire");
    SceneItemBaseCtrl* u = Add(56, false, 0.2f);
    EXPECT_EQ(u->gameObject()->tag(), "Untagged");
    u->WalkHelper->StartWalk();
    float fast = 0, slow = 0;
    bool slowedInsideOnlyTheSecond = true;
    for (int i = 0; i < 600 && u->GetPositionX() < 6.f; ++i) {
        const float x = u->GetPositionX();
        Frames(1);
        const float step = u->GetPositionX() - x;
        if (x > 0.5f && x < 1.5f) fast = step;
        // Beyond 3.0 the unit has left the first area and is still in the second, which ends at
        // 3.7. A single flag cleared by the first exit would give full speed here, so this stretch
        // is what tells a count from a flag.
        if (x > 3.3f && x < 3.7f) {
            slow = step;
            slowedInsideOnlyTheSecond = slowedInsideOnlyTheSecond && u->isOnWire;
        }
        if (x > 4.2f && x < 5.f) {
            EXPECT_FALSE(u->isOnWire) << x;
        }
    }
    EXPECT_TRUE(slowedInsideOnlyTheSecond);
    ASSERT_GT(fast, 0.f);
    EXPECT_NEAR(slow / fast, 0.7f, 0.01f);
    runner.runAndHit = false;
}
