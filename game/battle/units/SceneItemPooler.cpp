/*
 * Keeps a growing set of units and, beside it, one x-sorted slot list per lane, so a range query
 * is a binary search instead of a full scan. A unit's pool index is its place in three parallel
 * vectors: the unit, the lane it is filed under and its slot there. The unit stores the same index
 * and a pointer back to the pool. Init must run first; after that Place has to follow each move,
 * since queries trust the x stored in the slot rather than the unit's own.
 */
#include "game/battle/units/SceneItemPooler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

namespace {
// Null both for an unknown template and for one whose root carries no unit component; callers skip
// the null, so a batch may add fewer units than asked.
SceneItemBaseCtrl* MakeUnit(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(name, parent, false);
    if (!go) return nullptr;
    go->SetName(name);
    return go->GetComponent<SceneItemBaseCtrl>();
}
}  // namespace

SceneItemPooler::~SceneItemPooler() { _Forget(); }

// The three vectors grow together before _Insert, which writes into _laneOf and _slotOf at the new
// index.
void SceneItemPooler::_Add(SceneItemBaseCtrl* unit) {
    pooledItems.emplace_back(unit);
    _units.push_back(unit);
    _laneOf.push_back(0);
    _slotOf.push_back(-1);
    unit->_pool = this;
    unit->_poolIndex = int(_units.size()) - 1;
    _Insert(unit->_poolIndex, unit->pathwayIndex, unit->currentPositionX);
}

// The units no longer answer to this pool (it is rebuilt or goes).
void SceneItemPooler::_Forget() {
    for (SceneItemBaseCtrl* u : _units)
        if (u && u->_pool == this) u->_pool = nullptr;
    _lanes.clear();
    _laneOf.clear();
    _slotOf.clear();
}

// A lane is created at first use. The reference points into _lanes, so a later call that adds a
// lane can invalidate it.
SceneItemPooler::Lane& SceneItemPooler::_LaneOf(int lane) {
    for (Lane& l : _lanes)
        if (l.lane == lane) return l;
    _lanes.push_back({lane, {}});
    return _lanes.back();
}

// Inserting or erasing shifts each slot behind the change by one, so the numbers from there on are
// rewritten; those before it still hold.
void SceneItemPooler::_Renumber(const Lane& lane, size_t from) {
    for (size_t i = from; i < lane.slots.size(); ++i) _slotOf[size_t(lane.slots[i].index)] = int(i);
}

void SceneItemPooler::_Insert(int index, int laneId, float x) {
    Lane& lane = _LaneOf(laneId);
    // Equal x goes behind those present: 3 put into 1, 3, 3, 5 takes slot 3. The slot number is
    // taken before the insert, which invalidates the iterator.
    auto at = std::upper_bound(lane.slots.begin(), lane.slots.end(), x, [](float v, const Slot& s) { return v < s.x; });
    const size_t slot = size_t(at - lane.slots.begin());
    lane.slots.insert(at, {x, index});
    _laneOf[size_t(index)] = laneId;
    _Renumber(lane, slot);
}

void SceneItemPooler::_Remove(int index) {
    const int slot = _slotOf[size_t(index)];
    if (slot < 0) return;
    Lane& lane = _LaneOf(_laneOf[size_t(index)]);
    lane.slots.erase(lane.slots.begin() + slot);
    _slotOf[size_t(index)] = -1;
    _Renumber(lane, size_t(slot));
}

void SceneItemPooler::Place(SceneItemBaseCtrl& u) {
    const int index = u._poolIndex;
    if (index < 0 || size_t(index) >= _units.size() || _units[size_t(index)] != &u) return;
    const float x = u.currentPositionX;
    // The recorded lane, not the unit's new one, tells _Remove where the old slot is.
    if (_laneOf[size_t(index)] != u.pathwayIndex || _slotOf[size_t(index)] < 0) {
        _Remove(index);
        _Insert(index, u.pathwayIndex, x);
        return;
    }
    // Walking units pass few others a frame: move along the lane by swaps.
    std::vector<Slot>& slots = _LaneOf(u.pathwayIndex).slots;
    size_t i = size_t(_slotOf[size_t(index)]);
    slots[i].x = x;
    // Only the displaced neighbour is renumbered here; the moving unit's own slot is written once
    // after the loops. With 1, 2, 4, moving the first to 2.5 takes one swap and ends at slot 1.
    auto swapWith = [&](size_t j) {
        std::swap(slots[i], slots[j]);
        _slotOf[size_t(slots[i].index)] = int(i);
        i = j;
    };
    while (i > 0 && slots[i - 1].x > x) swapWith(i - 1);
    while (i + 1 < slots.size() && slots[i + 1].x < x) swapWith(i + 1);
    _slotOf[size_t(index)] = int(i);
}

void SceneItemPooler::Gone(SceneItemBaseCtrl& u) {
    const int index = u._poolIndex;
    if (index < 0 || size_t(index) >= _units.size() || _units[size_t(index)] != &u) return;
    _Remove(index);
    // The entry is nulled, not erased, so the pool indices of the other units stay valid.
    _units[size_t(index)] = nullptr;
}

void SceneItemPooler::IndicesInStretch(int laneLo, int laneHi, float xLo, float xHi, std::vector<int>& out) const {
    for (const Lane& lane : _lanes) {
        if (lane.lane < laneLo || lane.lane > laneHi) continue;
        // Starts at the first x not below xLo and includes both ends: 1, 2, 2, 5 with the stretch
        // 2 to 4 yields both 2s.
        auto it = std::lower_bound(lane.slots.begin(), lane.slots.end(), xLo,
                                   [](const Slot& s, float v) { return s.x < v; });
        for (; it != lane.slots.end() && it->x <= xHi; ++it) out.push_back(it->index);
    }
}

void SceneItemPooler::Init() {
    // Must come before _units is cleared, because it walks that list to cut the back pointers.
    _Forget();
    pooledItems.clear();
    _units.clear();
    pooledCount = 0;
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* u = MakeUnit(itemToPool, container.Get())) _Add(u);
    pooledCount = int(pooledItems.size());
}

SceneItemBaseCtrl* SceneItemPooler::GetPooledItem() {
    // A pool that may not grow cannot hand out more than it has.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The unit stays inactive here, so a second call before the caller activates it returns
        // the same one.
        for (auto& ref : pooledItems)
            if (SceneItemBaseCtrl* u = ref.Get(); u && !u->gameObject()->activeSelf()) return u;
        if (amountToPool <= 0) return nullptr;
        const int before = int(pooledItems.size());
        RescalePool();
        if (int(pooledItems.size()) == before) return nullptr;  // the template makes no units
    }
    return nullptr;
}

void SceneItemPooler::RescalePool() {
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* u = MakeUnit(itemToPool, container.Get())) _Add(u);
    pooledCount = int(pooledItems.size());
}

void SceneItemPooler::Reset() {
    for (auto& ref : pooledItems) {
        SceneItemBaseCtrl* u = ref.Get();
        if (!u || !u->gameObject()->activeSelf()) continue;
        u->Kill();
        u->Unload();
        u->gameObject()->SetActive(false);
    }
}
