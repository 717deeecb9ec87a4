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
    {{-360, -90}, {-260, -10}, {-150, 70}, {-40, 10}, {60, -80}, {160, -20}, {260, 60}, {360, 0}},
    {{-360, 60}, {-260, -40}, {-150, -90}, {-50, -10}, {50, 70}, {150, 10}, {260, -80}, {360, -20}},
};

// The painted pictures: one map per campaign location, one road per layout.
inline const char* const kLocationMaps[3] = {"map_location_1", "map_dday", "map_somme"};
inline const char* const kRoads[kLayouts] = {"map_road_0", "map_road_1"};

}  // namespace MapPaths
