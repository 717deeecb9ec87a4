#pragma once
// The stage's three lanes of waypoints. A lane is built from one text line of
// the mission's lane layout: "-" is 1.0 of ground, "C" a trench of three
// waypoints (2.2 long in all), the character after a "C" its art type, any
// other character nothing. Player units walk towards larger x.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Data {
class MissionConfigData;
}

class WaypointsHelperCtrl : public engine::Component {
public:
    using Point = engine::Ref<engine::GameObject>;

    struct Pathway {
        Point StartPoint, EndPoint;
        std::vector<Point> Points;  // walking order of player units (increasing x)
        std::vector<Point> Covers;  // trench stops, increasing x; each also in Points
    };

    static constexpr float minDistOfWaypoints = 1.0f;
    static constexpr float coverHeight = 0.3f;
    static constexpr float coverLength = 1.2f;

    std::array<Point, 3> PathwayParents;
    std::array<Pathway, 3> Pathways;
    Point StartPoint, EndPoint;
    std::vector<Point> Points;    // flat, whole stage
    std::vector<Point> Trenches;  // flat, whole stage, x order
    bool consecutive = false;

    // Set by the stage before the lanes are built.
    const Data::MissionConfigData* missionConfig = nullptr;
    Point CameraClampLeft, CameraClampRight;

    void CreateWaypointsAndTrenches();
    engine::GameObject* CreateWP(engine::Vector3 pos, int pathwayIndex);
    engine::GameObject* CreateWP(engine::Vector3 pos);
    // One lane from its line, under PathwayParents[pathwayIndex].
    Pathway BuildPathway(int pathwayIndex, const std::string& line);
    void AlignPathwayEnds();

    int PositionToPointIndex(int pathwayIndex, engine::Vector3 position, bool forEnemy) const;
    int PositionToCoverIndex(int pathwayIndex, engine::Vector3 position, bool isForEnemy) const;
    bool IsPointIsCover(int pathwayIndex, int pointIndex) const;
    int PointToTrenchIndex(int pointIndex) const;
    int TrenchToPointIndex(int trenchindex) const;
    int PositionToTrenchIndex(int pathwayIndex, engine::Vector3 position) const;
    bool IsPointIsTrench(int pathwayIndex, int pointIndex) const;
    void SortWaypoints();
    // The layout rules of a generated stage: how many trenches the battle has
    // (the custom battle's choice for mission 692), and the spacing after
    // trench i; each spacing call flips `consecutive`.
    int GetTrenchCount() const;
    // A lane line of a generated field (the custom battle's, which has no
    // mission file): `trenches` trenches (0 to 5) laid out as the campaign's
    // fields are, 26 long, neighbouring trenches within a rifle's range; the
    // trench art differs from lane to lane.
    static std::string GeneratedLaneLine(int trenches, int pathwayIndex);
    float GetInBetweenTrenchDistance(int trenchIndex);

    const Pathway* GetPathway(int pathwayIndex) const {
        return pathwayIndex >= 0 && pathwayIndex < 3 ? &Pathways[size_t(pathwayIndex)] : nullptr;
    }
    // The lane line for lane i: lane 0 from raw1, lane 1 raw2, lane 2 raw3.
    static const std::string* LaneLine(const Data::MissionConfigData& config, int pathwayIndex);
};
