#pragma once
// The battle the frame benchmarks run: one sturdy soldier type on three open
// lanes, the war started, and two armies facing each other across the middle.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/render/SceneItemRenderTemplates.h"

namespace bench {

constexpr int kSoldierId = 56;

// A soldier that walks and shoots (every unit scans every frame) and never dies,
// so the count stays.
inline Data::SceneItemData Soldier() {
    Data::SceneItemData u;
    u.itemId = kSoldierId;
    u.healthPoints = u.healthPointsMax = 100000;
    u.hitPoints = u.hitPointsMax = 1;
    u.attackRange = u.attackRangeMax = 5;
    u.hitSpeed = 1.0f;
    u.hitTime = 0.2f;
    u.isWalkable = true;
    u.runAndHit = true;
    u.avoidTrench = true;
    u.speed = 0.05f;
    u.isAttackableByUnits = true;
    return u;
}

// Made after the engine: loads `soldier` as the only unit and lays the lanes.
class Battle {
public:
    explicit Battle(const Data::SceneItemData& soldier) {
        auto config = std::make_shared<AppConfig>();
        config->sceneItems = {soldier};
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        items.LoadConfigs(config, nullptr);
        world.BuildLanes({std::string(40, '-'), std::string(40, '-'), std::string(40, '-')});
        world.warStarted = true;
        SceneItemWorld::instance = &world;
        engine::Random::SeedAll(1);
    }
    ~Battle() { SceneItemWorld::instance = nullptr; }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // The director with pools for `units` soldiers, half a side.
    SceneController* MakeDirector(int units) {
        SceneItemRenderTemplates::Install();
        auto* director = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
        director->userUnitsPooler.amountToPool = units / 2;
        director->enemyUnitsPooler.amountToPool = units / 2;
        director->InitUnitPools();
        return director;
    }

    // `units` soldiers walking at each other in ranks `depth` deep (0.2 apart),
    // sides alternating, lanes in turn; `each` sees every soldier before it walks.
    template <class Each>
    void Deploy(SceneController* director, int units, int depth, Each each) {
        for (int i = 0; i < units; ++i) {
            const bool enemy = i % 2 == 1;
            const int lane = (i / 2) % 3;
            const float x = enemy ? 21.f + float(i % depth) * 0.2f : 19.f - float(i % depth) * 0.2f;
            SceneItemBaseCtrl* u = director->AddSceneItem(kSoldierId, "", enemy, {x, world.Point(lane, 0).y, 0}, lane);
            each(u);
            u->WalkHelper->StartWalk();
        }
    }
    void Deploy(SceneController* director, int units, int depth) {
        Deploy(director, units, depth, [](SceneItemBaseCtrl*) {});
    }

    Items items;
    SceneItemWorld world;
};

}  // namespace bench
