#pragma once
// A pool of battlefield units of one side. A unit is free while its object is
// inactive; the pool only grows. Beside the creation-order list it keeps its
// units per lane ordered by x (every pooled unit, in use or not, at its last
// position), so the target scans look at the stretch of the lanes in range
// instead of at every unit.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;

class SceneItemPooler {
public:
    SceneItemPooler() = default;
    SceneItemPooler(const SceneItemPooler&) = delete;
    SceneItemPooler& operator=(const SceneItemPooler&) = delete;
    ~SceneItemPooler();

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

    // Pool indices of the units on lanes laneLo..laneHi whose x lies in [xLo, xHi]
    // (by the positions they were placed at), appended to out in no set order.
    void IndicesInStretch(int laneLo, int laneHi, float xLo, float xHi, std::vector<int>& out) const;
    // Keeps the lane order current: a unit of this pool calls it when its x or lane changed.
    void Place(SceneItemBaseCtrl& unit);
    // A unit of this pool is deleted (with its scene): At reads null for it from now on.
    void Gone(SceneItemBaseCtrl& unit);

private:
    struct Slot {
        float x;
        int index;  // in _units
    };
    struct Lane {
        int lane;
        std::vector<Slot> slots;  // by x
    };
    void _Add(SceneItemBaseCtrl* unit);
    void _Forget();
    Lane& _LaneOf(int lane);
    void _Insert(int index, int lane, float x);
    void _Remove(int index);
    void _Renumber(const Lane& lane, size_t from);
    std::vector<SceneItemBaseCtrl*> _units;
    std::vector<Lane> _lanes;
    // Per pool index: the lane it is kept under and its slot there (-1: not kept).
    std::vector<int> _laneOf, _slotOf;
};
