#include "game/battle/units/GameObjectPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace {
engine::GameObject* Make(const std::string& name, engine::GameObject* parent, bool active) {
    engine::GameObject* go = engine::Templates::Instantiate(name, parent, active);
    if (go) go->SetName(name);
    return go;
}
}  // namespace

void GameObjectPooler::Init() {
    // The earlier instances are no longer tracked: they go, so a rebuild at
    // every load does not pile up objects.
    for (auto& ref : pooledItems)
        if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
    pooledItems.clear();
    for (int i = 0; i < amountToPool; ++i)
        if (engine::GameObject* go = Make(itemToPool, container.Get(), false)) pooledItems.emplace_back(go);
    pooledCount = int(pooledItems.size());
}

engine::GameObject* GameObjectPooler::GetPooledItem() {
    if (amountToPool <= 0) return Make(itemToPool, container.Get(), true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (auto& ref : pooledItems)
            if (engine::GameObject* go = ref.Get(); go && !go->activeSelf()) {
                go->SetActive(true);
                return go;
            }
        const int before = int(pooledItems.size());
        RescalePool();
        if (int(pooledItems.size()) == before) return nullptr;
    }
    return nullptr;
}

void GameObjectPooler::RescalePool() {
    for (int i = 0; i < amountToPool; ++i)
        if (engine::GameObject* go = Make(itemToPool, container.Get(), false)) pooledItems.emplace_back(go);
    pooledCount = int(pooledItems.size());
}

void GameObjectPooler::ReturnPooledItem(engine::GameObject* object) {
    if (!object) return;
    if (amountToPool <= 0) {
        engine::Destroy(object);
        return;
    }
    if (container) object->SetParent(container.Get());
    object->SetActive(false);
}
