// The road network every level drives on, read from content/levels/road_network.json:
// roads as centre-line polylines with widths and kinds, the water, the gullies, the
// height gauges and the named yards. Traffic paths and the minimap read it too.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace content {

struct Road {
  std::string name;
  std::string kind;  // "asphalt", "street", "dirt", "bridge", "ford"
  float width = 8;
  std::string from, to;  // junction names
  bool railed = false;   // bridges only
  std::vector<eng::Vec3> points;
  bool isBridge() const { return kind == "bridge"; }
};

struct WaterBody {
  std::string name, kind;                // "river", "creek", "lake"
  std::vector<eng::Vec2> points;         // river and creek centre line (x, z)
  float width = 0;
  eng::Vec2 centre{};                    // lake
  float radius = 0;
  float fordFrom = 0, fordTo = 0;        // a shallow stretch of a creek, along z
  bool hasFord() const { return fordTo > fordFrom; }
};

struct Ravine {
  std::string name;
  eng::Vec2 a, b;  // centre line
  float width = 8, floor = 0;
};

struct Gauge {
  std::string name;
  eng::Vec3 position;
  eng::Vec3 size;
  float yaw = 0;
};

struct Yard {
  std::string name, kind;
  eng::Vec3 position;  // on the road's centre line
  float yaw = 0;       // the road's heading there
  float side = 1;      // 1: the yard lies on the road's local +X side
};

struct RoadNetwork {
  std::vector<Road> roads;
  std::vector<WaterBody> water;
  std::vector<Ravine> ravines;
  std::vector<Gauge> gauges;
  std::vector<Yard> yards;
  std::vector<std::pair<std::string, eng::Vec3>> junctions;
  std::vector<std::string> errors;  // "road_network.json: ..." for every bad part

  float totalLength() const;
  const Yard* yard(const std::string& name) const;
  // Roads meeting at a junction (three or more ends).
  std::vector<const Road*> roadsAt(const std::string& junction) const;
};

RoadNetwork parseRoadNetwork(const std::string& text, const std::string& fileName);
// The shipped network (levelsDirectory()/road_network.json), read once.
const RoadNetwork& roadNetwork();

// The nearest road centre line to (x, z), bridges left out when `solidGround` is set.
struct RoadProximity {
  float distance = 1e9f;  // metres from the centre line
  float height = 0;       // the road's height there
  float halfWidth = 0;
  const Road* road = nullptr;
};
RoadProximity nearestRoad(float x, float z, bool solidGround = false);

}  // namespace content
