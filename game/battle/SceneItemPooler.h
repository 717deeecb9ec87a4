#pragma once
// A pool of units of one template. An instance is free when its object is
// inactive; the pool only grows.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;

class SceneItemPooler {
public:
    std::string itemToPool;  // unit template name
    int amountToPool = 1;
    int pooledCount = 0;
    std::vector<engine::Ref<SceneItemBaseCtrl>> pooledItems;
    engine::Ref<engine::GameObject> container;

    void Init();
    SceneItemBaseCtrl* GetPooledItem();
    void RescalePool();
    // Every active unit is killed, unloaded and deactivated.
    void Reset();
};
