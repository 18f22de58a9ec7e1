// A small top-down picture of a level drawn with square dots: the roads of the network,
// the level's route over them, its water, its hazards and its start, loading, delivery
// and finish points. Pure data, so the menu's level card draws it with plain UI images
// (headless too) and a test can look at it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace content {

struct LevelData;
struct RoadNetwork;

// The colours of the map's features, one key for every map of a level.
namespace map_key {
constexpr uint32_t kRoad = 0x8a8f98ff;
constexpr uint32_t kWater = 0x3a86d8ff;
constexpr uint32_t kRoute = 0xff3a2aff;
constexpr uint32_t kTraffic = 0x20d8e0ff;
constexpr uint32_t kStart = 0x30d040ff;
constexpr uint32_t kLoading = 0xffd020ff;
constexpr uint32_t kDelivery = 0x2a80ffff;
constexpr uint32_t kFinish = 0xffffffff;
constexpr uint32_t kHazard = 0xc020c0ff;
}  // namespace map_key

// A line of the map on the ground (world x, z), in drawing order: rivers and creeks, the
// roads, then the level's route. The level card draws them with dots, the driving HUD's
// minimap with turned bars.
struct MapLine {
  enum Kind { Water, Road, Route } kind = Road;
  std::vector<eng::Vec2> points;
  float width = 0;  // metres; 0 for the route (drawn at a fixed width)
  uint32_t colour = 0;
};
std::vector<MapLine> mapLines(const LevelData& level, const RoadNetwork& roads);

struct MapDot {
  eng::Vec2 at;  // picture pixels from its centre, y towards +Z (north), x towards -X
  float size = 4;
  uint32_t colour = 0xffffffff;
};

struct MapPicture {
  // Drawn in order: roads and water first, the points last (on top).
  std::vector<MapDot> dots;
};

// The whole road network fits the square picture `pixels` wide, so every level's map has
// the same frame and the player sees where in the world the level lies.
MapPicture levelMapPicture(const LevelData& level, const RoadNetwork& roads, float pixels);

}  // namespace content
