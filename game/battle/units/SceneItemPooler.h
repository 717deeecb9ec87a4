#pragma once
// A pool of battlefield units of one side. A unit is free while its object is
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
    std::string itemToPool;  // the unit template's name
    int amountToPool = 1;    // initial size and growth step
    int pooledCount = 0;
    std::vector<engine::Ref<SceneItemBaseCtrl>> pooledItems;  // in creation order
    engine::Ref<engine::GameObject> container;  // parent of the instances

    void Init();
    // The first free unit (inactive, for the caller to activate); the pool
    // grows when none is free. Null when the pool may not grow (step 0) or the
    // template is unknown.
    SceneItemBaseCtrl* GetPooledItem();
    void RescalePool();
    // Every active unit is killed, unloaded and deactivated.
    void Reset();

    // The unit at index i, null when gone (pooled units live as long as their scene).
    // (The per-frame target scans read the plain list kept beside the handles.)
    SceneItemBaseCtrl* At(int i) const { return _units[size_t(i)]; }
    int Count() const { return int(_units.size()); }

private:
    void _Add(SceneItemBaseCtrl* unit);
    std::vector<SceneItemBaseCtrl*> _units;
};
