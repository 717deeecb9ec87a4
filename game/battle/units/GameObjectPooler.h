#pragma once
// A pool of short-lived visual objects (effects, projectiles, unit visuals and
// interface pieces). An instance is free while inactive; instances go back
// through ReturnPooledItem, so the pool knows where the first free one may be.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class GameObjectPooler {
public:
    std::string itemToPool;  // the template's name; instances carry it as their object name
    int amountToPool = 0;    // initial size and growth step; 0: make a fresh object each time
    int pooledCount = 0;
    std::vector<engine::Ref<engine::GameObject>> pooledItems;
    engine::Ref<engine::GameObject> container;

    // A fresh set of instances; the instances of an earlier set are destroyed.
    void Init();
    // The first inactive instance, activated; grows when none is free.
    engine::GameObject* GetPooledItem();
    void RescalePool();
    void ReturnPooledItem(engine::GameObject* object);

private:
    void _Track(engine::GameObject* go);
    size_t _firstMaybeFree = 0;  // every instance before it is in use
    std::unordered_map<const engine::GameObject*, size_t> _indexOf;
};
