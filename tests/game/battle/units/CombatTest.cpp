#include <cmath>
#include <random>

#include "UnitsFixture.h"
#include "engine/core/Transform.h"
#include "game/battle/units/ProjectileCtrl.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/data/ProjectileItemData.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

using namespace units_test;

TEST_F(UnitsFixture, HitChanceFollowsHealthMoraleAndRange) {
    SceneItemBaseCtrl* a = Add(56, false, 0);
    world.moraleUser = 30;
    EXPECT_NEAR(a->GetResultantMorale(), 2.f / 3.f, 1e-6);
    a->morale = 0.5f;
    world.moraleUser = 15;
    EXPECT_NEAR(a->GetResultantMorale(), 1.f / 3.f, 1e-6);
    world.battleType = Data::MissionType::LIVE_MAIN_MENU;
    EXPECT_NEAR(a->GetResultantMorale(), 0.5f, 1e-6);  // side share 1
    a->attackRange = 10;
    EXPECT_FLOAT_EQ(a->GetResultantMorale(), 0.8f);
}

TEST_F(UnitsFixture, DamagePipelineAtTheProbabilityBoundary) {
    FixedRandom stub;
    engine::Random::OverrideSim(&stub);
    struct Case {
        const char* what;
        float draw;  // the stubbed uniform draw
        bool targetInCover;
        bool attackerSniper;
        bool enemyTarget;
        bool attack2x;
        bool shieldBooster;
        int playingLevel, streak, reward, shieldDamage;
        int healthLost;
    };
    // Attacker: 6 damage, hit chance 2/3 at full morale.
    const Case cases[] = {
        {"hit just below p", 0.6666f, false, false, true, false, false, 0, 0, 0, 0, 6},
        {"miss at p", 0.6667f, false, false, true, false, false, 0, 0, 0, 0, 0},
        {"cover halves", 0.f, true, false, true, false, false, 0, 0, 0, 0, 3},
        {"sniper ignores cover", 0.f, true, true, true, false, false, 0, 0, 0, 0, 6},
        {"attack booster doubles, then reward damage", 0.f, false, false, true, true, false, 0, 0, 2, 0, 14},
        {"shield booster: no damage", 0.f, false, false, false, false, true, 0, 0, 0, 0, 0},
        {"shield damage off player hits", 0.f, false, false, false, false, false, 0, 0, 0, 1, 5},
        {"streak from level 10", 0.f, false, false, false, false, false, 10, 2, 0, 0, 6 + 166},
        {"streak ignored below level 10", 0.f, false, false, false, false, false, 9, 2, 0, 0, 6},
    };
    for (const auto& c : cases) {
        director->ResetUnitPools();
        stub.value = 0.5f;
        world.isAttack2XBoosterPackActive = c.attack2x;
        world.isShieldBoosterPackActive = c.shieldBooster;
        world.settings = {{"PlayingLevel", c.playingLevel},
                          {"Winingstreak", c.streak},
                          {"RewardDamage", c.reward},
                          {"ShieldDamage", c.shieldDamage}};
        Rec(56).healthPoints = Rec(56).healthPointsMax = 300;
        SceneItemBaseCtrl* attacker = Add(c.attackerSniper ? 58 : 56, !c.enemyTarget, 3);
        SceneItemBaseCtrl* target = Add(56, c.enemyTarget, 4);
        target->isInCover = c.targetInCover;
        stub.value = c.draw;
        const int before = target->healthPoints;
        target->OnReceiveHit(*attacker);
        EXPECT_EQ(before - target->healthPoints, c.healthLost) << c.what;
        EXPECT_EQ(attacker->cruelness, 4) << c.what;  // every attempt
        EXPECT_NEAR(target->morale, float(target->healthPoints) / 300.f, 1e-6) << c.what;
    }
    // Truncation: 0.9 takes nothing, 1.0 takes one; health at exactly 0 kills.
    world.isAttack2XBoosterPackActive = world.isShieldBoosterPackActive = false;
    world.settings.clear();
    Rec(56).healthPoints = Rec(56).healthPointsMax = 30;
    SceneItemBaseCtrl* t = Add(56, true, 5);
    t->OnReceiveHit(0.9f);
    EXPECT_EQ(t->healthPoints, 30);
    t->OnReceiveHit(1.0f);
    EXPECT_EQ(t->healthPoints, 29);
    t->OnReceiveHit(29.f);
    EXPECT_TRUE(t->isDestroyed);
    // Gas does nothing to a masked unit, not even the attacker's cruelness.
    SceneItemBaseCtrl* gas = Add(66, true, 2);
    SceneItemBaseCtrl* masked = Add(56, false, 2);
    masked->ActivateMask(true);
    stub.value = 0;
    masked->OnReceiveHit(*gas);
    EXPECT_EQ(masked->healthPoints, 30);
    EXPECT_EQ(gas->cruelness, 0);
}

TEST_F(UnitsFixture, ASingleTargetPickIsThatOfAPassInPoolOrderWhateverTheCrowd) {
    // Without affinities the pick is made in one pass over the lane cells; a
    // pass over the whole pool, highest index first, is the rule it must match.
    auto& rec = Rec(56);
    rec.isWalkable = false;
    SceneItemBaseCtrl* attacker = Add(56, false, 0, 1);
    attacker->guardPositionReached = true;
    FixedRandom hit;
    hit.value = 0.f;  // every roll lands: the health shows the choice
    engine::Random::OverrideSim(&hit);
    world.warStarted = false;
    Seconds(5);
    SceneItemPooler& pool = director->enemyUnitsPooler;
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<SceneItemBaseCtrl*> enemies;
    for (int i = 0; i < 40; ++i) enemies.push_back(Add(56, true, uniform(-2, 8), int(rng() % 3)));
    const float now = float(engine::Time::time());
    const float ages[] = {0.f, 0.5f, 1.f, 1.5f, 2.f, 3.f};  // since aimed at, with many equals
    for (int round = 0; round < 60; ++round) {
        for (SceneItemBaseCtrl* e : enemies) {
            e->lastAimedTime = now - ages[rng() % (round % 2 ? 3 : 6)];  // odd rounds: none fresh
            pool.Aimed(*e);                                              // as the rules report it
            e->healthPoints = 30;
        }
        if (round % 3 == 1) enemies[rng() % enemies.size()]->SetPosition({uniform(-2, 8), 0, 0});
        // The rule, pass by pass: the first fresh candidate, else the oldest (first of equals).
        SceneItemBaseCtrl *fresh = nullptr, *oldest = nullptr;
        float most = 0;
        for (int i = pool.Count() - 1; i >= 0; --i) {
            SceneItemBaseCtrl* c = pool.At(i);
            if (!c || !c->IsLive() || std::abs(c->pathwayIndex - 1) > 1) continue;
            const float d = c->currentPositionX - attacker->currentPositionX;
            if (d < 0 || d > attacker->attackRange) continue;
            const float t = now - c->lastAimedTime;
            if (t > 1.f) {
                fresh = c;
                break;
            }
            if (t > 0 && t > most) most = t, oldest = c;
        }
        SceneItemBaseCtrl* want = fresh ? fresh : oldest;
        attacker->AttackHelper->onReload = attacker->AttackHelper->onAttack = false;
        attacker->AttackHelper->UpdateAttackForUnit();
        for (SceneItemBaseCtrl* e : enemies)
            EXPECT_EQ(e->healthPoints < 30, e == want) << "round " << round << ", x " << e->currentPositionX;
        if (fresh) {
            EXPECT_FLOAT_EQ(fresh->lastAimedTime, now) << "round " << round;
        }
    }
    engine::Random::OverrideSim(nullptr);
}

TEST_F(UnitsFixture, SingleTargetChoiceOnFiveUnits) {
    // The attacker at x 0 on lane 1, range 5; candidates in enemy pool order.
    auto& rec = Rec(56);
    rec.isWalkable = false;  // stands and shoots
    rec.attackAffinity = {};
    rec.attackAffinity.Add(58, 2);
    rec.attackAffinity.Add(66, 100);  // 100 or more: never chosen by affinity
    Rec(66).isAttackableByUnits = true;
    SceneItemBaseCtrl* attacker = Add(56, false, 0, 1);
    attacker->guardPositionReached = true;
    SceneItemBaseCtrl* behind = Add(56, true, -1, 1);    // behind the attacker
    SceneItemBaseCtrl* far = Add(56, true, 6, 1);        // out of range
    SceneItemBaseCtrl* neighbour = Add(56, true, 2, 0);  // the next lane: in reach
    SceneItemBaseCtrl* sniper = Add(58, true, 4, 2);     // affinity 2
    SceneItemBaseCtrl* gas = Add(66, true, 3, 1);        // affinity 100
    FixedRandom hit;
    hit.value = 0.f;  // every roll lands: the health shows the choice
    engine::Random::OverrideSim(&hit);
    world.warStarted = false;  // the helpers stay still while time passes
    Seconds(2);
    auto shoot = [&] {
        attacker->AttackHelper->onReload = attacker->AttackHelper->onAttack = false;
        attacker->AttackHelper->UpdateAttackForUnit();
    };
    shoot();
    EXPECT_EQ(sniper->healthPoints, 24) << "the affinity pick wins";
    EXPECT_FLOAT_EQ(neighbour->lastAimedTime, float(engine::Time::time())) << "the fresh pick is marked anyway";
    for (auto* u : {behind, far, neighbour, gas}) EXPECT_EQ(u->healthPoints, 30);
    sniper->Unload();
    shoot();  // everyone left was aimed at this very frame, or has an affinity entry
    EXPECT_FALSE(attacker->AttackHelper->isAttacking);
    Seconds(2);
    shoot();
    EXPECT_EQ(neighbour->healthPoints, 24) << "the fresh pick";
    EXPECT_EQ(gas->healthPoints, 30) << "an affinity entry of 100 is never picked";
    // Lanes two apart never see each other.
    director->ResetUnitPools();
    SceneItemBaseCtrl* a0 = Add(56, false, 0, 0);
    a0->guardPositionReached = true;
    Add(56, true, 1, 2);
    Seconds(2);
    a0->AttackHelper->UpdateAttackForUnit();
    EXPECT_FALSE(a0->AttackHelper->isAttacking);
    rec.isWalkable = true;
    rec.attackAffinity = {};
}

TEST_F(UnitsFixture, AttackTimingAtAFixedStep) {
    auto& rec = Rec(56);
    rec.isWalkable = false;
    rec.hitSpeed = 0.5f;
    rec.hitTime = 1.0f;
    rec.cooldownTime = 1.0f;
    rec.healthPoints = rec.healthPointsMax = 100000;
    SceneItemBaseCtrl* a = Add(56, false, 0);
    a->randomParameter = 0;
    a->AttackHelper->Init();  // reload exactly 0.5 s
    Add(56, true, 2);
    int shots = 0, lastCruel = 0;
    std::vector<int> shotFrames;
    for (int f = 0; f < 180; ++f) {  // 3 s
        Frames(1);
        if (a->cruelness != lastCruel) {
            shotFrames.push_back(f);
            lastCruel = a->cruelness;
            ++shots;
        }
    }
    // A shot every 0.5 s through a 1 s attack phase, then about 1 s of cooldown, then again.
    std::string got;
    for (int f : shotFrames) got += std::to_string(f) + " ";
    EXPECT_EQ(got, "0 30 60 123 153 ");
    EXPECT_EQ(shots, 5);
    rec.isWalkable = true;
    rec.hitSpeed = 1.0f;
    rec.hitTime = 0.2f;
    rec.cooldownTime = 0;
}

TEST_F(UnitsFixture, SplashFallsOffLinearlyOnBothSidesButSparesShieldedPlayerUnits) {
    auto& rec = Rec(195);  // the splashing attacker's record
    rec.splashAttackRadius = 2;
    rec.hitPoints = rec.hitPointsMax = 10;
    Rec(56).healthPoints = Rec(56).healthPointsMax = 100;
    Rec(56).initialShieldTime = 0;
    SceneItemBaseCtrl* bomb = Add(195, true, 5);
    bomb->RenderHelper->randomPosX = bomb->RenderHelper->randomPosY = 0;
    SceneItemBaseCtrl* atCentre = Add(56, true, 5);
    SceneItemBaseCtrl* ownSide = Add(56, false, 6);  // 1 away: half
    SceneItemBaseCtrl* atEdge = Add(56, true, 7);    // at the radius: nothing
    Rec(57).initialShieldTime = 100;
    SceneItemBaseCtrl* shielded = Add(57, false, 5);  // under its initial shield
    for (auto* u : {atCentre, ownSide, atEdge, shielded}) u->RenderHelper->randomPosX = u->RenderHelper->randomPosY = 0;
    world.warStarted = false;
    Frames(1);  // the player unit's zero-length shield ends
    bomb->AttackHelper->DoSplashAttackOnPoint({5, world.Point(0, 0).y, 0}, 2, true);
    EXPECT_EQ(100 - atCentre->healthPoints, 10);
    EXPECT_EQ(100 - ownSide->healthPoints, 5);
    EXPECT_EQ(100 - atEdge->healthPoints, 0);
    EXPECT_EQ(shielded->healthPoints, 30);
    // A radius of 0 is no splash.
    bomb->AttackHelper->DoSplashAttackOnPoint({5, 0, 0}, 0, true);
    EXPECT_EQ(100 - atCentre->healthPoints, 10);
    Rec(57).initialShieldTime = 0;
}

TEST_F(UnitsFixture, ProjectilePeaksAtMidFlightAndLandsOnItsTarget) {
    Data::ProjectileItemData rec;
    rec.speed = 4;
    rec.height = 2;
    engine::GameObject* go = engine::GameObject::Create("shell");
    auto* p = go->AddComponent<ProjectileCtrl>();
    SceneItemBaseCtrl* gun = Add(56, false, 0);
    go->transform().SetPosition({0, 0, 0});
    p->SetData(rec, nullptr, {4, 0, 0});
    Frames(1);
    ASSERT_TRUE(p->projectileStarted);
    EXPECT_NEAR(p->FlightY(2), 2.f, 1e-5);  // the peak: height above the line at mid-flight
    EXPECT_NEAR(p->FlightY(0), 0.f, 1e-5);
    EXPECT_NEAR(p->FlightY(4), 0.f, 1e-5);
    Seconds(1.05);
    EXPECT_TRUE(p->arrived);
    EXPECT_NEAR(go->transform().position().x, 4.f, 1e-4);
    // A target at its own x: no 0/0, it lands at once, on the target.
    engine::GameObject* go2 = engine::GameObject::Create("shell2");
    auto* q = go2->AddComponent<ProjectileCtrl>();
    go2->transform().SetPosition({3, 1, 0});
    q->SetData(rec, nullptr, {3, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(q->arrived);
    EXPECT_TRUE(std::isfinite(go2->transform().position().y));
    EXPECT_FLOAT_EQ(go2->transform().position().y, 0.5f);
    // A parent whose object serves another unit by now lands without effect.
    engine::GameObject* go3 = engine::GameObject::Create("shell3");
    auto* r = go3->AddComponent<ProjectileCtrl>();
    Rec(56).splashAttackRadius = 3;
    r->SetData(rec, gun, {1, 0, 0});
    gun->Unload();
    SceneItemBaseCtrl* reused = Add(57, false, 0);
    ASSERT_EQ(reused, gun);
    SceneItemBaseCtrl* near = Add(56, true, 1, 2);  // two lanes away: the officer does not fire at it
    Seconds(1);
    EXPECT_TRUE(r->arrived);
    EXPECT_EQ(near->healthPoints, 30);
    Rec(56).splashAttackRadius = 0;
}

// A squad sent on toward an enemy trench walks into its range before it reaches a
// trench of its own: it fires on the way, and neither a shot nor a reload stops it.
TEST_F(UnitsFixture, ASoldierUnderWayFiresAtWhatIsInRangeAndWalksOn) {
    auto& walker = Rec(56);
    walker.attackRange = walker.attackRangeMax = 2.5f;
    walker.guardDistance = -100;  // its line lies far beyond the enemy
    walker.healthPoints = walker.healthPointsMax = 100000;
    auto& holder = Rec(57);
    holder.isWalkable = false;
    holder.attackRange = holder.attackRangeMax = 0.1f;
    holder.healthPoints = holder.healthPointsMax = 100000;
    SceneItemBaseCtrl* enemy = Add(57, true, 4.0f);
    SceneItemBaseCtrl* u = Add(56, false, world.Point(0, 0).x);
    u->WalkHelper->StartWalk();
    const float trench = world.trenches[0];  // where it would sit down
    int frames = 0;
    while (u->cruelness == 0 && frames++ < 600) Frames(1);
    ASSERT_GT(u->cruelness, 0) << "never fired";
    EXPECT_FALSE(u->isInCover);
    EXPECT_LT(u->GetPositionX(), trench);
    EXPECT_GE(u->GetPositionX(), 4.0f - 2.5f - 0.05f);
    const float firedAt = u->GetPositionX();
    Seconds(0.3);  // reloading
    EXPECT_GT(u->GetPositionX(), firedAt + 0.1f);
    EXPECT_TRUE(enemy->IsLive());
    walker.guardDistance = 0;
    holder.isWalkable = true;
}
