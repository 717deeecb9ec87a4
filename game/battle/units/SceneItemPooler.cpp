/*
 * Makes units from a template, hands out inactive ones and keeps an index of where they stand for
 * target scans. A unit's number is its place in _units and in the parallel lane, cell, x and aim
 * arrays, so these must grow together and entries are not moved. Each lane is split into cells
 * along x, and a cell lists its unit numbers from high to low. Units report through Place, Aimed
 * and Gone, which keep the copies current.
 */
#include "game/battle/units/SceneItemPooler.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

namespace {
// Null means the template gave no object or the object has no unit component; callers then add
// nothing.
SceneItemBaseCtrl* MakeUnit(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(name, parent, false);
    if (!go) return nullptr;
    go->SetName(name);
    return go->GetComponent<SceneItemBaseCtrl>();
}
}  // namespace

SceneItemPooler::~SceneItemPooler() { _Forget(); }

// The unit starts as kNotKept, and _Insert then files it. Setting _pool and _poolIndex is what
// lets its later moves and aim times reach this pool.
void SceneItemPooler::_Add(SceneItemBaseCtrl* unit) {
    pooledItems.emplace_back(unit);
    _units.push_back(unit);
    _laneOf.push_back(0);
    _cellOf.push_back(kNotKept);
    _xOf.push_back(0.f);
    _aimedOf.push_back(unit->lastAimedTime);
    unit->_pool = this;
    unit->_poolIndex = int(_units.size()) - 1;
    _Insert(unit->_poolIndex, unit->pathwayIndex, unit->currentPositionX);
}

// The units no longer answer to this pool (it is rebuilt or goes).
void SceneItemPooler::_Forget() {
    // Destroyed units have left a null here through Gone. A unit that already answers to another
    // pool keeps that link.
    for (SceneItemBaseCtrl* u : _units)
        if (u && u->_pool == this) u->_pool = nullptr;
    _lanes.clear();
    _laneOf.clear();
    _cellOf.clear();
    _xOf.clear();
    _aimedOf.clear();
}

SceneItemPooler::Lane& SceneItemPooler::_LaneOf(int lane) {
    for (Lane& l : _lanes)
        if (l.lane == lane) return l;
    _lanes.push_back({lane, 0, {}});
    return _lanes.back();
}

void SceneItemPooler::_Insert(int index, int laneId, float x) {
    Lane& lane = _LaneOf(laneId);
    const int c = _Cell(x);
    if (lane.cells.empty()) lane.firstCell = c;
    if (c < lane.firstCell) {
        // The cell row grows at either end. With cells 5 to 7, a unit in cell 3 adds two empty
        // cells in front and firstCell becomes 3; a unit in cell 9 instead extends the row to five
        // cells.
        lane.cells.insert(lane.cells.begin(), size_t(lane.firstCell - c), {});
        lane.firstCell = c;
    }
    if (c >= lane.firstCell + int(lane.cells.size())) lane.cells.resize(size_t(c - lane.firstCell + 1));
    std::vector<int>& members = lane.cells[size_t(c - lane.firstCell)];
    // Keeps the order from high to low: adding 6 to 9, 4, 1 gives 9, 6, 4, 1. _Remove searches
    // with the same ordering, so both must change together.
    members.insert(std::lower_bound(members.begin(), members.end(), index, std::greater<>()), index);
    _laneOf[size_t(index)] = laneId;
    _cellOf[size_t(index)] = c;
    _xOf[size_t(index)] = x;
}

void SceneItemPooler::_Remove(int index) {
    const int c = _cellOf[size_t(index)];
    if (c == kNotKept) return;
    // Uses the lane and cell stored at filing, since the unit's own fields may already hold the
    // new place.
    Lane& lane = _LaneOf(_laneOf[size_t(index)]);
    std::vector<int>& members = lane.cells[size_t(c - lane.firstCell)];
    auto at = std::lower_bound(members.begin(), members.end(), index, std::greater<>());
    if (at != members.end() && *at == index) members.erase(at);
    _cellOf[size_t(index)] = kNotKept;
}

void SceneItemPooler::Place(SceneItemBaseCtrl& u) {
    const int index = u._poolIndex;
    if (index < 0 || size_t(index) >= _units.size() || _units[size_t(index)] != &u) return;
    const float x = u.currentPositionX;
    // Walking units stay in their cell for many frames.
    if (_laneOf[size_t(index)] == u.pathwayIndex && _cellOf[size_t(index)] == _Cell(x)) {
        // The exact x is still refreshed, although the unit keeps its cell.
        _xOf[size_t(index)] = x;
        return;
    }
    _Remove(index);
    _Insert(index, u.pathwayIndex, x);
}

void SceneItemPooler::Aimed(const SceneItemBaseCtrl& u) {
    const int index = u._poolIndex;
    if (index < 0 || size_t(index) >= _units.size() || _units[size_t(index)] != &u) return;
    _aimedOf[size_t(index)] = u.lastAimedTime;
}

void SceneItemPooler::Gone(SceneItemBaseCtrl& u) {
    const int index = u._poolIndex;
    if (index < 0 || size_t(index) >= _units.size() || _units[size_t(index)] != &u) return;
    _Remove(index);
    // The slot is emptied rather than erased, because erasing would shift the numbers of the units
    // after it.
    _units[size_t(index)] = nullptr;
}

void SceneItemPooler::IndicesInStretch(int laneLo, int laneHi, float xLo, float xHi, std::vector<int>& out) const {
    ScanStretch(laneLo, laneHi, xLo, xHi, [&](int i) {
        out.push_back(i);
        return true;
    });
}

void SceneItemPooler::Init() {
    // Must run while _units is still filled, as it walks that list to cut the links.
    _Forget();
    pooledItems.clear();
    _units.clear();
    pooledCount = 0;
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* u = MakeUnit(itemToPool, container.Get())) _Add(u);
    pooledCount = int(pooledItems.size());
}

// Returns a unit that is still inactive; until the caller activates it, another request can return
// the same one. When 10 of 10 are busy and amountToPool is 10, the pool grows to 20 and the second
// pass finds a new unit.
SceneItemBaseCtrl* SceneItemPooler::GetPooledItem() {
    // A pool that may not grow cannot hand out more than it has.
    for (int attempt = 0; attempt < 2; ++attempt) {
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
        // Kill does nothing for a unit already dying, so Unload follows to free it without waiting
        // for its delay.
        u->Kill();
        u->Unload();
        u->gameObject()->SetActive(false);
    }
}
