/*
 * Creates the ambient decor of the current stage and keeps weak references to it for removal.
 * Every item goes through CreateDynamicItem, which resolves the template name with the director,
 * parents the copy to the stage and records it in instances. Birds repeat by timer: each flock
 * schedules the next one until UnloadMission or OnDestroy cancels it.
 */
#include "game/battle/decor/DynamicsHelperCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/battle/decor/BirdItemCtrl.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"

void DynamicsHelperCtrl::UnloadMission() {
    for (auto& ref : instances)
        if (engine::GameObject* obj = ref.Get()) engine::Destroy(obj);
    instances.clear();
    _CancelBirdsTimer();
}

void DynamicsHelperCtrl::OnDestroy() { _CancelBirdsTimer(); }

void DynamicsHelperCtrl::_CancelBirdsTimer() {
    // At shutdown the engine may already be gone, and its scheduler with it; the handle is then
    // just dropped.
    if (birdsFlyingTimer && engine::Engine::TryCurrent())
        engine::Engine::Current().scheduler().CancelTimer(birdsFlyingTimer);
    birdsFlyingTimer = {};
}

void DynamicsHelperCtrl::StartBirdsFlying(bool firstTime) {
    if (!engine::Engine::TryCurrent()) return;
    // Cancelling first keeps a single chain of flocks, even when this is called while one is
    // pending.
    _CancelBirdsTimer();
    // Ambience only: the presentation stream, so a drawn battle plays as a headless one.
    const int delay = firstTime ? engine::Random::Fx().Range(3, 15) : engine::Random::Fx().Range(30, 40);
    birdsFlyingTimer = engine::Engine::Current().scheduler().AddTimer(
        double(delay), [this] { _BirdsFlying(); }, false, gameObject());
}

void DynamicsHelperCtrl::_BirdsFlying() {
    // This timer has just fired, so its handle is forgotten before StartBirdsFlying tries to
    // cancel it.
    birdsFlyingTimer = {};
    engine::Random& fx = engine::Random::Fx();
    const bool fromRight = fx.Value() > 0.5f;
    // The limit is drawn again before each bird. The first draw is at least 1, so one bird is
    // certain; a second needs a 2 or 3, a third needs a 3, and a fourth is impossible.
    for (int count = 0; count < fx.Range(1, 4); ++count)
        if (engine::GameObject* obj = CreateDynamicItem(BirdItemCtrl::kTemplate))
            if (auto* bird = obj->GetComponent<BirdItemCtrl>()) bird->SetData(fromRight);
    StartBirdsFlying(false);
}

static engine::GameObject* StartLayer(DynamicsHelperCtrl& helper, const char* name) {
    engine::GameObject* obj = helper.CreateDynamicItem(name);
    if (!obj) return nullptr;
    obj->transform().SetLocalPosition({0, 0, 0});
    if (auto* layer = obj->GetComponent<RainItemCtrl>()) layer->Init();
    return obj;
}

engine::GameObject* DynamicsHelperCtrl::StartRain() { return StartLayer(*this, RainItemCtrl::kTemplate); }
engine::GameObject* DynamicsHelperCtrl::StartWind() { return StartLayer(*this, RainItemCtrl::kLeafTemplate); }

engine::GameObject* DynamicsHelperCtrl::StartDistantSmoke() {
    std::vector<engine::GameObject*> points;
    for (auto& ref : smokePoints)
        if (engine::GameObject* p = ref.Get()) points.push_back(p);
    if (points.empty()) return nullptr;
    // The upper bound is exclusive: three live points give an index from 0 to 2.
    engine::GameObject* point = points[size_t(engine::Random::Fx().Range(0, int(points.size())))];
    engine::GameObject* smoke = CreateDynamicItem(RainItemCtrl::kSmokeTemplate);
    if (smoke) smoke->transform().SetPosition(point->transform().position());
    return smoke;
}

engine::GameObject* DynamicsHelperCtrl::CreateDynamicItem(const std::string& itemName) {
    SceneController* director = SceneController::instance;
    if (!director) return nullptr;
    const std::string name = director->GetDynamicsItemPrefabByName(itemName);
    if (name.empty()) return nullptr;
    engine::GameObject* parent = gameObject();
    // The stage's art is the preferred parent, then the stage object, then this helper's own
    // object.
    if (StageItemBaseCtrl* stage = director->stage()) parent = stage->Art ? stage->Art.Get() : stage->gameObject();
    engine::GameObject* obj = engine::Templates::Instantiate(name, parent, true);
    if (!obj) return nullptr;
    // Birds destroy themselves, so their dead references are dropped at each creation; otherwise
    // the list would grow with every flock.
    instances.erase(std::remove_if(instances.begin(), instances.end(), [](auto& r) { return !r.Get(); }),
                    instances.end());
    instances.emplace_back(obj);
    return obj;
}
