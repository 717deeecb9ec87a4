/*
 * Builds a fresh battle around a real SceneController for each test and lets the test step time by
 * hand. SetUp loads the records from Configure, publishes the fake world through
 * SceneItemWorld::instance and only then creates the director and fills its pools; TearDown takes
 * the shared pointers back before the members are destroyed. Tests change records through Rec,
 * deploy with Add and read the results from the pools, the units or the lists that FakeWorld
 * fills.
 */
#pragma once
// A small battlefield for the unit tests: a tiny configuration, the player
// store, a director with unit pools of two, and a fake world of three lanes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/data/LocationItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"

namespace units_test {

// A random stream that always answers `value` (ranges give their low end or the value's share).
class FixedRandom : public engine::Random {
public:
    float value = 0.5f;
    float Value() override { return value; }
    // The share is taken of 2^32 - 1, so a value of 1 still fits: 0.5 gives 2147483647 and 1 gives
    // 4294967295. value has to stay within 0 to 1.
    std::uint32_t NextU32() override { return std::uint32_t(double(value) * 4294967295.0); }
};

class FakeWorld : public SceneItemWorld {
public:
    std::vector<std::string> reached;  // "user:<cover>" / "enemy:<cover>"
    std::vector<std::string> killed;   // instance ids
    std::vector<std::string> flanked;
    std::vector<std::pair<int, int>> openTrenches;  // lane, trench opened for the player
    std::map<std::string, int> settings;
    int timeBombs = 0;

    void DropTimeBomb(engine::Vector3, SceneItemBaseCtrl&) override { ++timeBombs; }

    void OnUserUnitReachedCover(SceneItemBaseCtrl& u) override {
        reached.push_back("user:" + std::to_string(u.currentCoverIndex));
    }
    void OnEnemyUnitReachedCover(SceneItemBaseCtrl& u) override {
        reached.push_back("enemy:" + std::to_string(u.currentCoverIndex));
    }
    void OnUnitKilled(SceneItemBaseCtrl& u) override {
        killed.push_back(u.instanceId);
        // The base call keeps the base class's own handling running beside the recording; counters
        // the tests read, such as deathCount, are declared there.
        SceneItemWorld::OnUnitKilled(u);
    }
    void OnUnitFlanked(SceneItemBaseCtrl& u) override {
        flanked.push_back(u.instanceId);
        SceneItemWorld::OnUnitFlanked(u);
    }
    bool IsTrenchOpen(int lane, int trench) const override {
        for (auto& p : openTrenches)
            if (p.first == lane && p.second == trench) return true;
        return false;
    }
    int GetSetting(const char* key) const override {
        auto it = settings.find(key);
        return it == settings.end() ? 0 : it->second;
    }
};

inline Data::SceneItemData Soldier(int id) {
    Data::SceneItemData u;
    u.itemId = id;
    u.name = "unit" + std::to_string(id);
    // Lowest and highest health are equal, so a unit's level adds none until a test widens the
    // span, as the level test does with 30 and 90.
    u.healthPoints = u.healthPointsMax = 30;
    u.hitPoints = u.hitPointsMax = 6;
    u.attackRange = u.attackRangeMax = 5;
    u.hitSpeed = 1.0f;
    u.hitTime = 0.2f;
    u.isWalkable = true;
    u.speed = 1.0f;
    u.isAttackableByUnits = true;
    u.isAttackableByGas = true;
    u.bunchCount = 3;
    u.cost.costType = 151;
    u.cost.cost = 100;
    u.destroyAfterKill = true;
    return u;
}

class UnitsFixture : public ::testing::Test {
public:
    static constexpr double kDt = 1.0 / 60.0;
    // The order of these members matters: catalog, store and progress are built from the ones
    // above them, and destruction runs the other way, so engine goes last.
    engine::Engine engine;
    Items items;
    engine::Settings settings{":memory:"};
    ItemsStoreCatalog catalog{items};
    LocalStore store{settings, catalog};
    StoreProgress progress{store};
    FakeWorld world;
    SceneController* director = nullptr;

    // Records the test may change before SetUp's load (through Configure).
    virtual void Configure(AppConfig& config) {
        for (int id : {56, 57, 58, 66, 264, 709, 195, 348}) config.sceneItems.push_back(Soldier(id));
        Data::LocationItemData location;
        location.itemId = 445;
        location.storeField = "campaign_wins";
        location.startMisison = 1;
        config.locationItems.push_back(location);
        for (int i = 0; i < 6; ++i) {
            Data::UnitLevelItemData level;
            level.itemId = 2001 + i;
            level.level = i + 1;
            config.unitLevelItems.push_back(level);
        }
    }

    void SetUp() override {
        engine::Random::SeedAll(1234);
        auto config = std::make_shared<AppConfig>();
        Configure(*config);
        // Each file request is answered at once with nothing, so the records come from config
        // alone.
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        ASSERT_TRUE(items.LoadConfigs(config, nullptr));
        items.SetPlayerProgress(&progress);
        engine::Log::SetEcho(false);
        store.LoadUserData(nullptr, nullptr);
        engine::Log::SetEcho(true);
        world.BuildLanes({"--C--C--", "--C--C--", "--C--C--"}, 0.f, {0.f, -0.9f, -1.8f});
        world.warStarted = true;
        world.courage = 100000;
        SceneItemWorld::instance = &world;
        engine::GameObject* go = engine::GameObject::Create("SceneController");
        SceneItemRenderTemplates::Install();
        director = go->AddComponent<SceneController>();
        // Set before InitUnitPools, which fills the pools from these values. A step of two makes
        // growth show as early as the third unit.
        director->userUnitsPooler.amountToPool = 2;
        director->enemyUnitsPooler.amountToPool = 2;
        director->InitUnitPools();
    }
    void TearDown() override {
        // progress is destroyed before items, so items must not keep the pointer.
        items.SetPlayerProgress(nullptr);
        // Cleared only if it is still this world, since the pointer is global. Left set, it would
        // dangle while the engine, which outlives the world, is torn down.
        if (SceneItemWorld::instance == &world) SceneItemWorld::instance = nullptr;
        // A stream put in place by a test would otherwise reach into the next one.
        engine::Random::OverrideSim(nullptr);
    }

    // Hands out the loaded record itself for changing, so a change holds for units set up from it
    // afterwards. The id has to be one that Configure added, since the pointer is followed without
    // a check.
    Data::SceneItemData& Rec(int id) { return const_cast<Data::SceneItemData&>(*items.GetSceneItemById(id)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Rounds to the nearest frame, so 2.1 s becomes 126 steps even if the division lands a hair
    // below that.
    void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
    SceneItemBaseCtrl* Add(int id, bool enemy, float x, int lane = 0) {
        return director->AddSceneItem(id, "", enemy, engine::Vector3(x, world.Point(lane, 0).y, 0), lane);
    }
    int Live(bool enemy) const {
        int n = 0;
        const auto& pool = enemy ? director->enemyUnitsPooler : director->userUnitsPooler;
        for (int i = 0; i < pool.Count(); ++i) n += pool.At(i)->IsLive();
        return n;
    }
};

}  // namespace units_test
