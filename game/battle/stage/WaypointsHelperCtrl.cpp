/*
 * Builds the stage's lanes of waypoints from layout text and answers index questions about them.
 * CreateWaypointsAndTrenches replaces each lane through BuildPathway and then calls
 * AlignPathwayEnds, so that the lanes end at one x and the right camera clamp follows. The lookups
 * turn an x position into a point or trench index by scanning lists that must be in increasing x.
 * The lane lookups read Pathways, while the trench lookups read the flat Points and Trenches
 * lists, which SortWaypoints puts in order. The remaining methods supply trench counts, spacing
 * and lane text for generated stages.
 */
#include "game/battle/stage/WaypointsHelperCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/data/MissionConfigData.h"
#include "game/data/MissionItemData.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// An empty reference counts as x 0, so the lookups and the sort need no null checks of their own.
float X(const WaypointsHelperCtrl::Point& p) { return p ? p->transform().position().x : 0.f; }
}  // namespace

const std::string* WaypointsHelperCtrl::LaneLine(const Data::MissionConfigData& config, int pathwayIndex) {
    switch (pathwayIndex) {
        case 0: return &config.raw1;
        case 1: return &config.raw2;
        case 2: return &config.raw3;
        default: return nullptr;
    }
}

GameObject* WaypointsHelperCtrl::CreateWP(Vector3 pos, int pathwayIndex) {
    // An index outside 0 to 2, or a lane without a parent object, puts the waypoint under this
    // component's own object.
    GameObject* parent = pathwayIndex >= 0 && pathwayIndex < 3 ? PathwayParents[size_t(pathwayIndex)].Get() : nullptr;
    GameObject* wp = GameObject::Create("WP", parent ? parent : gameObject());
    wp->transform().SetPosition(pos);
    return wp;
}

GameObject* WaypointsHelperCtrl::CreateWP(Vector3 pos) {
    GameObject* wp = GameObject::Create("WP", gameObject());
    wp->transform().SetPosition(pos);
    return wp;
}

WaypointsHelperCtrl::Pathway WaypointsHelperCtrl::BuildPathway(int i, const std::string& line) {
    Pathway lane;
    GameObject* parent = PathwayParents[size_t(i)].Get();
    const Vector3 origin = parent ? parent->transform().position() : Vector3{};
    // The middle lane alone places the left camera clamp, 0.2 to the left of the lane's origin;
    // its y and z are kept.
    if (i == 1 && CameraClampLeft) {
        Vector3 p = CameraClampLeft->transform().position();
        p.x = origin.x - 0.2f;
        CameraClampLeft->transform().SetPosition(p);
    }
    float x = origin.x + 0.2f;
    const float y = origin.y, z = origin.z;
    lane.StartPoint = CreateWP({x, y, z}, i);
    lane.Points.push_back(lane.StartPoint);
    // With the origin at x 0, "-C1-" gives a start at 0.2, trench points at 1.2, 1.8 (raised by
    // 0.3) and 2.4, and an end at 5.4: the trench moves x from 1.2 to 3.4, "1" adds nothing, and
    // the last "-" leads to 4.4.
    for (char c : line) {
        if (c == '-') {
            x += minDistOfWaypoints;
        } else if (c == 'C') {
            Point first = CreateWP({x, y, z}, i);
            lane.Points.push_back(first);
            lane.Covers.push_back(first);
            // Two additions of 0.6, as the enemy's stop test expects.
            float mid = x + coverLength / 2;
            lane.Points.push_back(CreateWP({mid, y + coverHeight, z}, i));
            lane.Points.push_back(CreateWP({mid + coverLength / 2, y, z}, i));
            x += coverLength + minDistOfWaypoints;
        }
    }
    lane.EndPoint = CreateWP({x + minDistOfWaypoints, y, z}, i);
    lane.Points.push_back(lane.EndPoint);
    return lane;
}

void WaypointsHelperCtrl::CreateWaypointsAndTrenches() {
    if (missionConfig) {
        for (int i = 0; i < 3; ++i) {
            // The template's own waypoints give way to the layout's.
            for (Point& wp : Pathways[size_t(i)].Points)
                if (GameObject* obj = wp.Get()) {
                    obj->SetActive(false);
                    engine::Destroy(obj);
                }
            Pathways[size_t(i)] = Pathway{};
            const std::string* line = LaneLine(*missionConfig, i);
            if (!line) continue;
            Pathways[size_t(i)] = BuildPathway(i, *line);
        }
    }
    AlignPathwayEnds();
}

void WaypointsHelperCtrl::AlignPathwayEnds() {
    // Stays at -999 when no lane has an end point, and then neither lanes nor camera clamp are
    // touched.
    float maxX = -999;
    for (const Pathway& lane : Pathways)
        if (!lane.Points.empty() && lane.Points.back()) maxX = std::max(maxX, X(lane.Points.back()));
    if (!(maxX > -999)) return;
    for (Pathway& lane : Pathways) {
        if (lane.Points.empty() || !lane.Points.back()) continue;
        GameObject* last = lane.Points.back().Get();
        Vector3 p = last->transform().position();
        // Lanes are lengthened, not shortened. In a lane from BuildPathway the last point is also
        // EndPoint, so both move together.
        if (p.x < maxX) {
            p.x = maxX;
            last->transform().SetPosition(p);
        }
    }
    if (CameraClampRight) {
        Vector3 p = CameraClampRight->transform().position();
        p.x = maxX + 0.2f;
        CameraClampRight->transform().SetPosition(p);
    }
}

// Enemies walk towards smaller x, so they get the first point at or beyond their x, and player
// units the last point at or before theirs. With points at 0.2, 1.2, 1.8 and 2.4, a position of
// 1.5 gives index 2 for an enemy and 1 for a player unit. The result is -1 when no such point
// exists or the lane index is out of range.
int WaypointsHelperCtrl::PositionToPointIndex(int pathwayIndex, Vector3 position, bool forEnemy) const {
    const Pathway* lane = GetPathway(pathwayIndex);
    if (!lane) return -1;
    const int n = int(lane->Points.size());
    if (forEnemy) {
        for (int i = 0; i < n; ++i)
            if (position.x <= X(lane->Points[size_t(i)])) return i;
        return -1;
    }
    for (int i = n - 1; i >= 0; --i)
        if (X(lane->Points[size_t(i)]) <= position.x) return i;
    return -1;
}

int WaypointsHelperCtrl::PositionToCoverIndex(int pathwayIndex, Vector3 position, bool isForEnemy) const {
    const Pathway* lane = GetPathway(pathwayIndex);
    if (!lane) return -1;
    for (int j = int(lane->Covers.size()) - 1; j >= 0; --j) {
        const float cx = X(lane->Covers[size_t(j)]);
        // A player unit sits at the trench's first point and must match its x exactly. An enemy
        // sits at the far edge, 1.2 further on; that point was reached by two additions of 0.6, so
        // the comparison allows for rounding.
        if (isForEnemy ? std::fabs(cx + coverLength - position.x) < 0.00001f : cx == position.x) return j;
    }
    return -1;
}

bool WaypointsHelperCtrl::IsPointIsCover(int pathwayIndex, int pointIndex) const {
    const Pathway* lane = GetPathway(pathwayIndex);
    if (!lane || pointIndex < 0 || pointIndex >= int(lane->Points.size())) return false;
    const float px = X(lane->Points[size_t(pointIndex)]);
    // Compares x and not identity, so a point that shares its x with a trench stop counts as cover
    // too.
    for (const Point& c : lane->Covers)
        if (X(c) == px) return true;
    return false;
}

int WaypointsHelperCtrl::PointToTrenchIndex(int pointIndex) const {
    if (pointIndex < 0 || pointIndex >= int(Points.size())) return -1;
    for (size_t k = 0; k < Trenches.size(); ++k)
        if (Trenches[k] == Points[size_t(pointIndex)]) return int(k);
    return -1;
}

// Answers 0, not -1, for a bad index or a trench that is absent from Points; a caller can't tell
// that from a trench at the first point.
int WaypointsHelperCtrl::TrenchToPointIndex(int trenchindex) const {
    if (trenchindex < 0 || trenchindex >= int(Trenches.size())) return 0;
    for (size_t i = 0; i < Points.size(); ++i)
        if (Points[i] == Trenches[size_t(trenchindex)]) return int(i);
    return 0;
}

int WaypointsHelperCtrl::PositionToTrenchIndex(int, Vector3 position) const {
    for (int k = int(Trenches.size()) - 1; k >= 0; --k)
        if (X(Trenches[size_t(k)]) == position.x) return k;
    return -1;
}

bool WaypointsHelperCtrl::IsPointIsTrench(int, int pointIndex) const {
    if (pointIndex < 0 || pointIndex >= int(Points.size())) return false;
    const float px = X(Points[size_t(pointIndex)]);
    for (const Point& t : Trenches)
        if (X(t) == px) return true;
    return false;
}

// Reorders both flat lists, so indices taken before the call may no longer fit. Entries with equal
// x keep their relative order.
void WaypointsHelperCtrl::SortWaypoints() {
    auto byX = [](const Point& a, const Point& b) { return X(a) < X(b); };
    std::stable_sort(Points.begin(), Points.end(), byX);
    std::stable_sort(Trenches.begin(), Trenches.end(), byX);
}

int WaypointsHelperCtrl::GetTrenchCount() const {
    const SceneController* director = SceneController::instance;
    const int mission = director ? director->currentMission : 0;
    if (mission == SceneController::kCustomMission) return director->trenchCount;
    if (mission < 3) return 2;
    if (mission == 296) return 3;
    // Mission 20 gives 3 trenches, mission 21 gives ceil(3.05) = 4 and mission 45 gives ceil(4.25)
    // = 5.
    return int(std::ceil(float(mission) / 20.f + 2));
}

std::string WaypointsHelperCtrl::GeneratedLaneLine(int trenches, int pathwayIndex) {
    constexpr int kLength = 26, kInnerGap = 2, kMaxTrenches = 5;
    trenches = std::clamp(trenches, 0, kMaxTrenches);
    const int trenchLength = int(std::ceil(2.2 * trenches));
    // The ground left over for both ends. Three trenches take ceil(6.6) = 7 plus two gaps of 2,
    // which leaves 15: 7 dashes in front and 8 behind. Lane 0 then reads
    // "-------C1--C2--C3--------". With no trenches the line is 26 dashes.
    const int outer = kLength - trenchLength - kInnerGap * std::max(0, trenches - 1);
    std::string line(size_t(outer / 2), '-');
    for (int k = 0; k < trenches; ++k) {
        if (k > 0) line.append(size_t(kInnerGap), '-');
        line += 'C';
        line += char('1' + (k + pathwayIndex) % 3);
    }
    line.append(size_t(outer - outer / 2), '-');
    return line;
}

float WaypointsHelperCtrl::GetInBetweenTrenchDistance(int trenchIndex) {
    // Flipped before the early return, so boss missions advance the alternation as well. With four
    // or more trenches, calls that start from false yield 4.5, 8, 4.5 and so on, unless a campaign
    // rule below overrides the value.
    const bool wasConsecutive = consecutive;
    consecutive = !consecutive;
    const SceneController* director = SceneController::instance;
    if (director && director->currentMissionType == Data::MissionType::BOSSES) return 3;
    const int count = GetTrenchCount();
    float spacing = wasConsecutive && count >= 4 ? 8.f : 4.5f;
    if (director && director->currentMissionType == Data::MissionType::CAMPAIGN) {
        const StageItemBaseCtrl* stage = director->stage();
        const Data::Difficulty d = stage && stage->missionData ? stage->missionData->difficulty : director->difficulty;
        if (d == Data::Difficulty::MEDIUM && trenchIndex == 1 && count >= 4) spacing = 3.5f;
        // On HARD with 5 trenches, indices 1 and 4 get the short spacing.
        if (d == Data::Difficulty::HARD && ((trenchIndex == 1 && count >= 4) || trenchIndex == count - 1))
            spacing = 3.5f;
    }
    return spacing;
}
