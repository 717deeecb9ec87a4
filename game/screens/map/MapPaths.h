#pragma once
// The missions map's picture size and its two winding roads of eight stops, in
// map-centred units (x right, y up). The map window puts its markers on the
// stops; the asset baker paints the roads under them.
namespace MapPaths {

constexpr int kWidth = 860, kHeight = 300;
constexpr int kLayouts = 2, kStops = 8;

struct Stop {
    float x, y;
};

constexpr Stop kStopsByLayout[kLayouts][kStops] = {
    {{-320, -90}, {-230, -10}, {-135, 70}, {-40, 10}, {50, -80}, {140, -20}, {230, 60}, {320, 0}},
    {{-320, 60}, {-230, -40}, {-135, -90}, {-45, -10}, {45, 70}, {135, 10}, {230, -80}, {320, -20}},
};

// The painted pictures: one map per campaign location, one road per layout.
inline const char* const kLocationMaps[3] = {"map_location_1", "map_dday", "map_somme"};
inline const char* const kRoads[kLayouts] = {"map_road_0", "map_road_1"};

}  // namespace MapPaths
