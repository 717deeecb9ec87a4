#pragma once
// A pool of battlefield units of one side. A unit is free while its object is
// inactive; the pool only grows. Beside the creation-order list it keeps its
// units per lane in cells along x (every pooled unit, in use or not, at its
// last position), so the target scans look at the stretch of the lanes in
// range, in pool order, instead of at every unit.
#include <algorithm>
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
    engine::Ref<engine::GameObject> container;                // parent of the instances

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

    // Calls fn(index) for the units on lanes laneLo..laneHi whose x lies in
    // [xLo, xHi] (by the positions they were placed at), highest pool index
    // first (the order the rules scan a pool in), until fn returns false. Only
    // the lane cells the stretch covers are read, so a scan that stops at its
    // first taker costs a few looks however large the pool.
    template <class Fn>
    void ScanStretch(int laneLo, int laneHi, float xLo, float xHi, Fn&& fn) const {
        ScanStretch(
            laneLo, laneHi, xLo, xHi, [](const std::vector<int>&) { return false; }, fn);
    }
    // As above, leaving out the cells for which skip(members) is true.
    template <class Skip, class Fn>
    void ScanStretch(int laneLo, int laneHi, float xLo, float xHi, Skip&& skip, Fn&& fn) const;
    // Calls fn(index) for the same units in no set order (cell by cell): the
    // cheapest pass, for choices that do not depend on the order met.
    template <class Fn>
    void ForEachInStretch(int laneLo, int laneHi, float xLo, float xHi, Fn&& fn) const;
    // The unit's lastAimedTime as last reported, kept here for the scans.
    float AimedAt(int index) const { return _aimedOf[size_t(index)]; }
    // A unit's lastAimedTime changed.
    void Aimed(const SceneItemBaseCtrl& unit);
    // The same indices, appended to out highest first.
    void IndicesInStretch(int laneLo, int laneHi, float xLo, float xHi, std::vector<int>& out) const;
    // Keeps the lane cells current: a unit of this pool calls it when its x or lane changed.
    void Place(SceneItemBaseCtrl& unit);
    // A unit of this pool is deleted (with its scene): At reads null for it from now on.
    void Gone(SceneItemBaseCtrl& unit);

private:
    // A lane is cut into cells of kCellWidth along x; a cell holds the pool
    // indices of the units placed in it, highest first.
    static constexpr float kCellWidth = 1.f;
    static constexpr int kCellLimit = 1 << 12;  // cells past it hold everything farther out
    static constexpr int kNotKept = -(1 << 30);
    static int _Cell(float x) {
        const float c = x / kCellWidth;
        if (!(c > float(-kCellLimit))) return -kCellLimit;  // NaN too
        if (c >= float(kCellLimit)) return kCellLimit;
        const int i = int(c);
        return (float(i) > c) ? i - 1 : i;  // floor
    }
    struct Lane {
        int lane;
        int firstCell = 0;
        std::vector<std::vector<int>> cells;  // cells[k] is cell firstCell + k
    };
    template <class Fn>
    void _ForEachCell(int laneLo, int laneHi, float xLo, float xHi, Fn&& fn) const;
    void _Add(SceneItemBaseCtrl* unit);
    void _Forget();
    Lane& _LaneOf(int lane);
    void _Insert(int index, int lane, float x);
    void _Remove(int index);
    std::vector<SceneItemBaseCtrl*> _units;
    std::vector<Lane> _lanes;
    // Per pool index: the lane it is kept under, its cell there (kNotKept: not
    // kept), the x it was placed at and its lastAimedTime.
    std::vector<int> _laneOf, _cellOf;
    std::vector<float> _xOf, _aimedOf;
};

// Calls fn(members) for each non-empty cell that [xLo, xHi] touches on the lanes.
template <class Fn>
void SceneItemPooler::_ForEachCell(int laneLo, int laneHi, float xLo, float xHi, Fn&& fn) const {
    if (!(xLo <= xHi)) return;
    const int cLo = _Cell(xLo), cHi = _Cell(xHi);
    for (const Lane& lane : _lanes) {
        if (lane.lane < laneLo || lane.lane > laneHi) continue;
        const int from = std::max(cLo, lane.firstCell), to = std::min(cHi, lane.firstCell + int(lane.cells.size()) - 1);
        for (int c = from; c <= to; ++c) {
            const std::vector<int>& members = lane.cells[size_t(c - lane.firstCell)];
            if (!members.empty()) fn(members);
        }
    }
}

template <class Fn>
void SceneItemPooler::ForEachInStretch(int laneLo, int laneHi, float xLo, float xHi, Fn&& fn) const {
    _ForEachCell(laneLo, laneHi, xLo, xHi, [&](const std::vector<int>& members) {
        for (int index : members) {
            const float x = _xOf[size_t(index)];
            if (x >= xLo && x <= xHi) fn(index);
        }
    });
}

template <class Skip, class Fn>
void SceneItemPooler::ScanStretch(int laneLo, int laneHi, float xLo, float xHi, Skip&& skip, Fn&& fn) const {
    // One run per covered cell, merged by index, highest first.
    struct Run {
        const int* at;
        const int* end;
    };
    constexpr int kInline = 64;
    Run inlineRuns[kInline];
    std::vector<Run> moreRuns;
    int count = 0;
    _ForEachCell(laneLo, laneHi, xLo, xHi, [&](const std::vector<int>& members) {
        if (skip(members)) return;
        const Run run{members.data(), members.data() + members.size()};
        if (count < kInline) inlineRuns[count] = run;
        else {
            if (count == kInline) moreRuns.assign(inlineRuns, inlineRuns + kInline);
            moreRuns.push_back(run);
        }
        ++count;
    });
    Run* runs = count > kInline ? moreRuns.data() : inlineRuns;
    while (count > 0) {
        int best = 0;
        for (int k = 1; k < count; ++k)
            if (*runs[k].at > *runs[best].at) best = k;
        const int index = *runs[best].at;
        if (++runs[best].at == runs[best].end) runs[best] = runs[--count];
        const float x = _xOf[size_t(index)];
        if (x >= xLo && x <= xHi && !fn(index)) return;
    }
}
