/*
 * Turns a level and the road network into a list of coloured dots, placed in pixels from the
 * picture's centre. A Frame is fitted round everything first and maps metres to pixels for all
 * later steps. Lakes are filled, then rivers, roads and the route are dotted along their lines,
 * what sticks out of the picture is dropped, and the markers are added last. LevelCard creates its
 * dots in list order, so that order matters.
 */
#include "content/menu/level_map_picture.h"

#include <algorithm>
#include <cmath>

#include "content/gameplay/level_data.h"
#include "content/gameplay/road_network.h"

namespace content {
namespace {

// Dots along a line touch or overlap a little, so it reads as a line at phone size.
constexpr float kRoadStep = 4, kRouteStep = 5;
// Applied on both sides, so 1000 m of map is framed as 1080 m.
constexpr float kMarginShare = 0.04f;

struct Frame {
  eng::Vec2 centre;
  float scale = 1;  // pixels per metre
  // Seen from above with +Z up the picture, the world's -X is on the right (Y up, Z forward).
  eng::Vec2 at(float x, float z) const { return {(centre.x - x) * scale, (z - centre.y) * scale}; }
};

// The longer side sets one scale for both axes, so shapes are not stretched: 1000 m across in 380
// pixels gives 380 / 1080, about 0.35 pixels per metre.
Frame frameFor(const RoadNetwork& roads, const LevelData& level, float pixels) {
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  auto grow = [&](float x, float z) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  };
  for (const Road& r : roads.roads)
    for (eng::Vec3 p : r.points) grow(p.x, p.z);
  for (const WaterBody& b : roads.water) {
    for (eng::Vec2 p : b.points) grow(p.x, p.y);
    // The comma keeps both corners under the one if, so a body without a radius adds no stray
    // point at its centre.
    if (b.radius > 0) grow(b.centre.x - b.radius, b.centre.y - b.radius), grow(b.centre.x + b.radius, b.centre.y + b.radius);
  }
  for (eng::Vec3 p : level.route) grow(p.x, p.z);
  for (const LevelPose* p : {&level.start, &level.loading, &level.delivery, &level.finish}) grow(p->position.x, p->position.z);
  Frame f;
  if (minX > maxX) return f;  // nothing to draw
  // The floor of 1 m avoids dividing by zero when all the points coincide.
  const float side = std::max({maxX - minX, maxZ - minZ, 1.0f}) * (1 + 2 * kMarginShare);
  f.centre = {(minX + maxX) / 2, (minZ + maxZ) / 2};
  f.scale = pixels / side;
  return f;
}

// Each stretch is cut into equal parts no longer than step: 10 pixels at step 4 makes 3 parts,
// with dots at 0, 3.3, 6.7 and 10. Later stretches start at k = 1, since the one before has
// already put a dot on the shared point. A single point gives one dot and an empty list none.
void line(MapPicture& out, const std::vector<eng::Vec2>& points, float step, float size, uint32_t colour) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const eng::Vec2 a = points[i], d = points[i + 1] - a;
    const int n = std::max(1, int(std::ceil(d.length() / step)));
    for (int k = i == 0 ? 0 : 1; k <= n; ++k) out.dots.push_back({a + d * (float(k) / float(n)), size, colour});
  }
  if (points.size() == 1) out.dots.push_back({points[0], size, colour});
}

}  // namespace

// The lines stay in world metres, with x and z as the pair. Lakes are left out because they are
// filled as discs, not traced. The route's width of 0 means it has none on the ground;
// levelMapPicture gives it a fixed pixel size.
std::vector<MapLine> mapLines(const LevelData& level, const RoadNetwork& roads) {
  std::vector<MapLine> out;
  auto flatXZ = [](const std::vector<eng::Vec3>& points) {
    std::vector<eng::Vec2> xz;
    xz.reserve(points.size());
    for (eng::Vec3 p : points) xz.push_back({p.x, p.z});
    return xz;
  };
  for (const WaterBody& water : roads.water)
    if (water.kind != "lake") out.push_back({MapLine::Water, water.points, water.width, map_key::kWater});
  for (const Road& r : roads.roads) out.push_back({MapLine::Road, flatXZ(r.points), r.width, map_key::kRoad});
  out.push_back({MapLine::Route, flatXZ(level.route), 0, map_key::kRoute});
  return out;
}

MapPicture levelMapPicture(const LevelData& level, const RoadNetwork& roads, float pixels) {
  const Frame f = frameFor(roads, level, pixels);
  MapPicture out;
  for (const WaterBody& water : roads.water) {
    if (water.kind != "lake") continue;
    // A lake is filled with a grid of dots inside its circle.
    const float r = water.radius * f.scale, step = 5;
    const eng::Vec2 c = f.at(water.centre.x, water.centre.y);
    // Dots of 6 pixels on a 5 pixel grid overlap by one, so no gaps show. The test is on dot
    // centres, so the edge can reach slightly past the circle.
    for (float y = -r; y <= r; y += step)
      for (float x = -r; x <= r; x += step)
        if (x * x + y * y <= r * r) out.dots.push_back({c + eng::Vec2{x, y}, step + 1, map_key::kWater});
  }
  for (const MapLine& l : mapLines(level, roads)) {
    std::vector<eng::Vec2> points;
    points.reserve(l.points.size());
    for (eng::Vec2 p : l.points) points.push_back(f.at(p.x, p.y));
    // The floors keep lines visible on a large map: an 8 m road at 0.35 pixels per metre would be
    // 2.8 pixels and is drawn at 3.
    const float size = l.kind == MapLine::Water ? std::max(4.0f, l.width * f.scale)
                       : l.kind == MapLine::Road ? std::max(3.0f, l.width * f.scale)
                                                 : 5.0f;
    // Wide water spaces its dots by half their size, so a 20 pixel river has one every 10 pixels
    // instead of every 4. They still overlap, with far fewer objects to make.
    const float step = l.kind == MapLine::Water ? std::max(kRoadStep, size / 2) : l.kind == MapLine::Road ? kRoadStep : kRouteStep;
    line(out, points, step, size, l.colour);
  }

  // The network's lines end at the frame's edge; a marker near it is pulled in whole.
  const float half = pixels / 2;
  // This has to run before the markers are added, so that it trims only lakes and lines. A dot's
  // full size counts: with half at 190, a 3 pixel dot goes once its centre passes 188.5.
  std::erase_if(out.dots, [&](const MapDot& d) {
    return std::fabs(d.at.x) + d.size / 2 > half || std::fabs(d.at.y) + d.size / 2 > half;
  });
  auto marker = [&](eng::Vec3 at, float size, uint32_t colour) {
    // In a 380 pixel picture a 20 pixel marker is held within 180 of the centre. The floor of 0 is
    // for a marker larger than the picture, where std::clamp would otherwise get its bounds
    // reversed.
    const float inside = std::max(0.0f, half - size / 2);
    const eng::Vec2 p = f.at(at.x, at.z);
    out.dots.push_back({{std::clamp(p.x, -inside, inside), std::clamp(p.y, -inside, inside)}, size, colour});
  };
  // A hazard is sized by its longer ground side, but never below 10 pixels, so small ones can
  // still be seen.
  for (const LevelHazard& h : level.hazards)
    marker(h.position, std::max(10.0f, std::max(h.size.x, h.size.z) * f.scale), map_key::kHazard);
  // These follow the hazards in the list, so a hazard's dot comes before the start, loading,
  // delivery and finish dots it may overlap.
  marker(level.start.position, 14, map_key::kStart);
  marker(level.loading.position, 20, map_key::kLoading);
  marker(level.delivery.position, 20, map_key::kDelivery);
  marker(level.finish.position, 16, map_key::kFinish);
  return out;
}

}  // namespace content
