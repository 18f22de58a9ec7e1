/*
 * Reads the road network from JSON and answers which road lies nearest to a point.
 * parseRoadNetwork turns text into a RoadNetwork, collecting errors instead of throwing.
 * roadNetwork loads the shipped file on first use and keeps it, and nearestRoad builds two segment
 * grids from that one network. The grids hold pointers to its roads, so the network must stay
 * where it is and its road list must not change afterwards.
 */
#include "content/gameplay/road_network.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "content/gameplay/level_data.h"

namespace content {
namespace {

using nlohmann::json;

// Leaves out untouched unless all three parts are numbers.
bool toVec3(const json& v, eng::Vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (const auto& c : v)
    if (!c.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}

bool toVec2(const json& v, eng::Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// A missing key and a value of the wrong type both give the fallback, and no error is recorded.
float num(const json& o, const char* key, float fallback) {
  return o.contains(key) && o[key].is_number() ? o[key].get<float>() : fallback;
}

std::string str(const json& o, const char* key) {
  return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

// A 20 m grid of road segments so a terrain vertex looks at a few roads, not all.
struct SegmentGrid {
  static constexpr float kCell = 20;
  struct Segment { const Road* road; eng::Vec3 a, b; };
  std::vector<Segment> segments;
  std::unordered_map<long long, std::vector<uint32_t>> cells;

  // Two cells share a key only if their cz differ by a multiple of 100003, which at 20 m a cell is
  // about 2000 km.
  static long long key(int cx, int cz) { return (long long)cx * 100003LL + cz; }
  void build(const RoadNetwork& n, bool solidOnly) {
    for (const Road& r : n.roads) {
      if (solidOnly && r.isBridge()) continue;
      for (size_t i = 1; i < r.points.size(); ++i) {
        // The index this segment is about to get; the cells store it instead of a copy.
        uint32_t id = uint32_t(segments.size());
        segments.push_back({&r, r.points[i - 1], r.points[i]});
        // Each segment is entered in every cell its bounding box touches once widened by 40 m. A
        // point within 40 m of a segment therefore finds it in the point's own cell; roads farther
        // off may not be seen.
        const float reach = 40;
        int x0 = int(std::floor((std::min(r.points[i - 1].x, r.points[i].x) - reach) / kCell));
        int x1 = int(std::floor((std::max(r.points[i - 1].x, r.points[i].x) + reach) / kCell));
        int z0 = int(std::floor((std::min(r.points[i - 1].z, r.points[i].z) - reach) / kCell));
        int z1 = int(std::floor((std::max(r.points[i - 1].z, r.points[i].z) + reach) / kCell));
        for (int cx = x0; cx <= x1; ++cx)
          for (int cz = z0; cz <= z1; ++cz) cells[key(cx, cz)].push_back(id);
      }
    }
  }
  RoadProximity query(float x, float z) const {
    RoadProximity best;
    auto it = cells.find(key(int(std::floor(x / kCell)), int(std::floor(z / kCell))));
    // With no road in the cell the defaults come back: distance 1e9 and a null road, which callers
    // must expect.
    if (it == cells.end()) return best;
    for (uint32_t id : it->second) {
      const Segment& s = segments[id];
      float dx = s.b.x - s.a.x, dz = s.b.z - s.a.z, l2 = dx * dx + dz * dz;
      // Projects the point onto the segment in plan and clamps to its ends. From (0, 0) to (10,
      // 0), the point (4, 3) gives t = 40 / 100 = 0.4 and distance 3. A segment with no length in
      // plan would divide by zero, so it uses its first end.
      float t = l2 > 0 ? std::clamp(((x - s.a.x) * dx + (z - s.a.z) * dz) / l2, 0.0f, 1.0f) : 0;
      float d = std::hypot(s.a.x + dx * t - x, s.a.z + dz * t - z);
      // On a tie the earlier segment stays, which means the road listed first in the file.
      if (d < best.distance) {
        best.distance = d;
        // Height follows the slope: ends at 2 and 7 with t = 0.4 give 4.
        best.height = s.a.y + (s.b.y - s.a.y) * t;
        best.halfWidth = s.road->width / 2;
        best.road = s.road;
      }
    }
    return best;
  }
};

}  // namespace

float RoadNetwork::totalLength() const {
  float s = 0;
  for (const Road& r : roads)
    for (size_t i = 1; i < r.points.size(); ++i) s += eng::distance(r.points[i], r.points[i - 1]);
  return s;
}

// The first match wins when names repeat; null means no such yard. The pointer is into yards and
// ends with any change that moves them.
const Yard* RoadNetwork::yard(const std::string& name) const {
  for (const Yard& y : yards)
    if (y.name == name) return &y;
  return nullptr;
}

// A road that starts and ends at the junction is listed once. No minimum is applied: one road
// gives one entry, an unknown name gives none.
std::vector<const Road*> RoadNetwork::roadsAt(const std::string& junction) const {
  std::vector<const Road*> out;
  for (const Road& r : roads)
    if (r.from == junction || r.to == junction) out.push_back(&r);
  return out;
}

RoadNetwork parseRoadNetwork(const std::string& text, const std::string& fileName) {
  RoadNetwork n;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    n.errors.push_back(fileName + ": not valid JSON");
    return n;
  }
  auto bad = [&](const std::string& field, const std::string& what) { n.errors.push_back(fileName + ": \"" + field + "\" " + what); };
  // Runs fn on each object in the list under key. An absent key is accepted silently, and an entry
  // that is not an object is reported and skipped. fn itself decides whether its entry joins the
  // network.
  auto each = [&](const char* key, auto fn) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_array()) { bad(key, "is not a list"); return; }
    for (size_t i = 0; i < doc[key].size(); ++i) {
      const json& o = doc[key][i];
      std::string field = std::string(key) + "[" + std::to_string(i) + "]";
      if (!o.is_object()) { bad(field, "is not an object"); continue; }
      fn(o, field);
    }
  };
  // each treats an absent list as fine, so the one required list is checked separately.
  if (!doc.contains("roads")) bad("roads", "is missing");
  each("roads", [&](const json& o, const std::string& field) {
    Road r;
    r.name = str(o, "name");
    r.kind = str(o, "kind");
    r.width = num(o, "width", 8);
    r.from = str(o, "from");
    r.to = str(o, "to");
    r.railed = o.contains("railed") && o["railed"].is_boolean() && o["railed"].get<bool>();
    if (o.contains("points") && o["points"].is_array())
      for (size_t k = 0; k < o["points"].size(); ++k) {
        eng::Vec3 p;
        // A bad point is reported and dropped, and its neighbours are joined directly. The road
        // itself is kept as long as two points remain.
        if (toVec3(o["points"][k], p)) r.points.push_back(p);
        else bad(field + ".points[" + std::to_string(k) + "]", "is not a list of three numbers");
      }
    if (r.points.size() < 2) { bad(field + ".points", "needs at least two points"); return; }
    if (!(r.width > 0)) { bad(field + ".width", "is not a positive number"); return; }
    n.roads.push_back(std::move(r));
  });
  each("water", [&](const json& o, const std::string& field) {
    WaterBody w;
    w.name = str(o, "name");
    w.kind = str(o, "kind");
    w.width = num(o, "width", 0);
    w.radius = num(o, "radius", 0);
    if (o.contains("centre") && !toVec2(o["centre"], w.centre)) bad(field + ".centre", "is not a list of two numbers");
    if (o.contains("points") && o["points"].is_array())
      for (const auto& p : o["points"]) {
        eng::Vec2 q;
        if (toVec2(p, q)) w.points.push_back(q);
      }
    if (o.contains("ford") && o["ford"].is_array() && o["ford"].size() == 2) {
      w.fordFrom = o["ford"][0].get<float>();
      w.fordTo = o["ford"][1].get<float>();
    }
    // A river or creek needs a centre line of two points, a lake a positive radius; either is
    // enough.
    if (w.points.size() < 2 && !(w.radius > 0)) { bad(field, "has neither a centre line nor a radius"); return; }
    n.water.push_back(std::move(w));
  });
  each("ravines", [&](const json& o, const std::string& field) {
    Ravine r;
    r.name = str(o, "name");
    r.width = num(o, "width", 8);
    r.floor = num(o, "floor", 0);
    // The size is tested before the two elements are read, so a shorter list never gets indexed.
    if (!o.contains("points") || !o["points"].is_array() || o["points"].size() != 2 || !toVec2(o["points"][0], r.a) ||
        !toVec2(o["points"][1], r.b)) {
      bad(field + ".points", "is not two points");
      return;
    }
    n.ravines.push_back(r);
  });
  // The file's "hazards" list becomes the network's gauges.
  each("hazards", [&](const json& o, const std::string& field) {
    Gauge g;
    g.name = str(o, "name");
    g.yaw = num(o, "yaw", 0);
    if (!o.contains("position") || !toVec3(o["position"], g.position)) { bad(field + ".position", "is not a list of three numbers"); return; }
    if (!o.contains("size") || !toVec3(o["size"], g.size)) { bad(field + ".size", "is not a list of three numbers"); return; }
    n.gauges.push_back(g);
  });
  each("yards", [&](const json& o, const std::string& field) {
    Yard y;
    y.name = str(o, "name");
    y.kind = str(o, "kind");
    y.yaw = num(o, "yaw", 0);
    // Any number is reduced to a sign: -0.5 becomes -1, while 0 or a missing side becomes 1.
    y.side = num(o, "side", 1) < 0 ? -1.0f : 1.0f;
    if (!o.contains("position") || !toVec3(o["position"], y.position)) { bad(field + ".position", "is not a list of three numbers"); return; }
    n.yards.push_back(y);
  });
  if (doc.contains("nodes") && doc["nodes"].is_object())
    for (auto it = doc["nodes"].begin(); it != doc["nodes"].end(); ++it) {
      eng::Vec3 p;
      if (toVec3(it.value(), p)) n.junctions.push_back({it.key(), p});
    }
  return n;
}

// These two are never destroyed: the start scene has them made in the background
// (level_prewarm.h), which may outlast the process.
const RoadNetwork& roadNetwork() {
  static const auto* n = new RoadNetwork([] {
    std::filesystem::path file = levelsDirectory() / "road_network.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      RoadNetwork empty;
      empty.errors.push_back("road_network.json: cannot be read (" + file.string() + ")");
      return empty;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseRoadNetwork(ss.str(), "road_network.json");
  }());
  return *n;
}

// The first call builds both grids, whichever is asked for. With solidGround set, a point under a
// bridge gets the nearest road on the ground instead of the deck above it.
RoadProximity nearestRoad(float x, float z, bool solidGround) {
  static const auto* all = [] { auto* g = new SegmentGrid; g->build(roadNetwork(), false); return g; }();
  static const auto* solid = [] { auto* g = new SegmentGrid; g->build(roadNetwork(), true); return g; }();
  return (solidGround ? solid : all)->query(x, z);
}

}  // namespace content
