/*
 * Holds the lane geometry and the two currencies of a battle. BuildLanes turns layout strings into
 * waypoints in ascending x, with covers stored as indices into a lane's points, and the lookups
 * search those lists. A lookup out of range gives -1, 0, false or a zero vector, so callers must
 * tell a zero vector from a real point by checking the count.
 */
#include "game/battle/units/SceneItemWorld.h"

#include <cmath>
#include <string>

using engine::Vector3;

int SceneItemWorld::PointCount(int lane) const {
    return (lane >= 0 && lane < int(lanes.size())) ? int(lanes[lane].points.size()) : 0;
}

Vector3 SceneItemWorld::Point(int lane, int index) const {
    if (index < 0 || index >= PointCount(lane)) return {};
    return lanes[lane].points[index];
}

// For waypoints at x = 0, 4 and 8 and a position of 5, an enemy gets 2, the first point not left
// of it, and others get 1, the last point not right of it. Past that end of the lane the result is
// -1.
int SceneItemWorld::PositionToPointIndex(int lane, Vector3 position, bool forEnemy) const {
    const int n = PointCount(lane);
    if (forEnemy) {
        for (int i = 0; i < n; ++i)
            if (position.x <= lanes[lane].points[i].x) return i;
        return -1;
    }
    int found = -1;
    for (int i = 0; i < n; ++i)
        if (lanes[lane].points[i].x <= position.x) found = i;
    return found;
}

int SceneItemWorld::PositionToCoverIndex(int lane, Vector3 position, bool forEnemy) const {
    if (lane < 0 || lane >= int(lanes.size())) return -1;
    const auto& l = lanes[lane];
    int found = -1;
    for (int j = 0; j < int(l.covers.size()); ++j) {
        // An enemy stops at the trench's far point, 1.2 right of the cover: for a cover at 3 it
        // matches at 4.2, with a tolerance for rounding.
        const float cx = l.points[l.covers[j]].x;
        if (forEnemy ? std::abs(cx + 1.2f - position.x) < 0.00001f : cx == position.x) found = j;
    }
    return found;
}

bool SceneItemWorld::IsPointIsCover(int lane, int pointIndex) const {
    if (pointIndex < 0 || pointIndex >= PointCount(lane)) return false;
    // Compared by x, not by index, so a start point that shares its x with a cover counts as one.
    const float x = lanes[lane].points[pointIndex].x;
    for (int c : lanes[lane].covers)
        if (lanes[lane].points[c].x == x) return true;
    return false;
}

int SceneItemWorld::CoverCount(int lane) const {
    return (lane >= 0 && lane < int(lanes.size())) ? int(lanes[lane].covers.size()) : 0;
}

Vector3 SceneItemWorld::CoverPosition(int lane, int cover) const {
    if (cover < 0 || cover >= CoverCount(lane)) return {};
    return lanes[lane].points[lanes[lane].covers[cover]];
}

void SceneItemWorld::BuildLanes(const std::vector<std::string>& layouts, float startX,
                                const std::vector<float>& laneY) {
    // There are three lanes even with fewer layouts; a lane without one has no points.
    lanes.assign(3, {});
    trenches.clear();
    float lastX = -999.f;
    for (int lane = 0; lane < 3 && lane < int(layouts.size()); ++lane) {
        const float y = lane < int(laneY.size()) ? laneY[lane] : -0.9f * lane;
        auto& l = lanes[lane];
        float x = startX;
        l.points.push_back({x, y, 0});
        for (char c : layouts[lane]) {
            if (c == 'C') {
                // Taken before the push, so it is the index of the point added next. From startX
                // 0, "-C" gives points at 0, 1, 1.6, 2.2 and 3.2, with the cover at index 1.
                l.covers.push_back(int(l.points.size()));
                l.points.push_back({x, y, 0});
                l.points.push_back({x + 0.6f, y - 0.3f, 0});
                l.points.push_back({x + 0.6f + 0.6f, y, 0});
                if (lane == 0) trenches.push_back(x);
                x += 2.2f;
            } else if (c == '-') {
                x += 1.0f;
            }  // a digit after "C" names the trench's art
        }
        l.points.push_back({x, y, 0});
        if (x > lastX) lastX = x;
    }
    // Every lane ends at the same x.
    for (auto& l : lanes)
        if (!l.points.empty() && l.points.back().x < lastX) l.points.back().x = lastX;
    startPoint = {startX, 0, 0};
    endPoint = {lastX, 0, 0};
    // One before the first trench and one past the last, so neither side holds any.
    occuppiedCover = -1;
    occuppiedCoverEnemy = int(trenches.size());
}

bool SceneItemWorld::IsCostAvailable(int costType, int cost) const {
    if (costType == -1) return true;
    if (costType == 151) return courage >= cost;
    if (costType == 152) return rage >= cost;
    return false;
}

bool SceneItemWorld::UseCost(int costType, int cost) {
    // Checked before anything is taken, so a refusal leaves both amounts unchanged. Type -1
    // succeeds at no cost.
    if (!IsCostAvailable(costType, cost)) return false;
    if (costType == 151) courage -= cost;
    else if (costType == 152) rage -= cost;
    return true;
}
