// The world every level shares, built from the road network: terrain shaped by the
// roads, the river, creek and lake, gullies, bridges, height gauges, the named yards,
// signposts, the village, and the rim barrier; the summer and winter looks.
#include <array>
#include <cmath>

#include "content/art/art.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/level_quality.h"
#include "content/gameplay/road_network.h"
#include "content/gameplay/traffic_data.h"
#include "content/gameplay/winter_surfaces.h"
#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"
#include "game/presentation/look_adjusters.h"
#include "game/menu/SelectLevel.h"
#include "game/play/level_rules.h"

namespace content::gameplay {
namespace {

constexpr int kTerrainCells = 160;
constexpr float kCell = 5;
constexpr float kHalf = kTerrainCells * kCell / 2;  // the terrain spans -400..400
constexpr float kRim = 385;                          // the barrier round the playable area
constexpr float kWaterSurface = -0.9f, kWaterBed = -3.2f;

float smoothstep(float e0, float e1, float x) {
  float t = eng::clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
  eng::Vec2 ab = b - a;
  float l2 = ab.x * ab.x + ab.y * ab.y;
  float t = l2 > 0 ? eng::clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2) : 0;
  return std::hypot(a.x + ab.x * t - p.x, a.y + ab.y * t - p.y);
}

// How far inside a water body (x, z) lies: > 0 inside, metres from its bank.
float waterDepthInside(const WaterBody& w, float x, float z) {
  if (w.radius > 0) return w.radius - std::hypot(x - w.centre.x, z - w.centre.y);
  float best = -1e9f;
  for (size_t i = 1; i < w.points.size(); ++i)
    best = std::max(best, w.width / 2 - segmentDistance({x, z}, w.points[i - 1], w.points[i]));
  return best;
}

bool onFord(const WaterBody& w, float z) { return w.hasFord() && z > w.fordFrom && z < w.fordTo; }

// The lie of the land before the roads are cut in: the big hill in the north-east, rolling
// ground elsewhere, and the rim rising to a cliff.
float scenery(float x, float z) {
  float h = 0;
  float d = std::hypot(x - 120, z - 290);
  if (d < 190) h += 30 * 0.5f * (1 + std::cos(d / 190 * eng::kPi));
  h += 2.5f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 1.5f;
  float edge = std::max(std::fabs(x), std::fabs(z));
  h += std::max(0.0f, edge - 372) * 1.4f;
  return h;
}

struct TerrainData {
  std::shared_ptr<std::vector<float>> heights;
  eng::MeshPtr mesh;
};

// This and the other shared pieces below are made once and never destroyed: the start
// scene has them made in the background (level_prewarm.h), which may outlast the process.
const TerrainData& terrain() {
  static const auto* t = new TerrainData([] {
    TerrainData d;
    const int n = kTerrainCells + 1;
    d.heights = std::make_shared<std::vector<float>>(size_t(n * n));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        (*d.heights)[size_t(r * n + c)] = terrainHeight(-kHalf + float(c) * kCell, -kHalf + float(r) * kCell);
    d.mesh = eng::meshes::heightfield(n, n, kCell, *d.heights, 8);
    return d;
  }());
  return *t;
}

void meshObject(eng::World& w, const char* name, eng::Object* parent, const eng::MeshPtr& mesh,
                const eng::MaterialPtr& mat) {
  auto& r = w.create(name, parent).add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.material = mat;
  r.castShadows = false;
}

eng::BoxCollider& solidBox(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec3 at, eng::Vec3 size, float yaw = 0) {
  eng::Object& o = w.create(name, parent);
  o.transform().setPosition(at);
  o.transform().setRotation(eng::Quat::fromEulerDegrees({0, yaw, 0}));
  auto& c = o.add<eng::BoxCollider>();
  c.size = size;
  return c;
}

void waterVolume(eng::World& w, const std::string& name, eng::Object* parent, eng::Vec3 centre, eng::Vec3 size, float yaw = 0) {
  auto& c = solidBox(w, name, parent, centre, size, yaw);
  c.isTrigger = true;
  c.object().setTag("water");
}

float yawOf(eng::Vec2 a, eng::Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * eng::kRadToDeg; }

// Water surfaces and the trigger volumes a truck drowns in; a ford's stretch is left dry.
// In winter the lake freezes over.
void buildWaterBodies(eng::World& w, eng::Object& root, bool winter) {
  for (const WaterBody& b : roadNetwork().water) {
    eng::Object& g = w.create(b.name, &root);
    if (b.radius > 0) {
      art::buildWater(w, &g, {b.centre.x, kWaterSurface, b.centre.y}, {b.radius * 2 + 6, b.radius * 2 + 6});
      // Three boxes cover the round lake well enough to drown in.
      for (float f : {0.0f, 1.0f, 2.0f}) {
        float sx = b.radius * (f == 0 ? 1.8f : 1.2f), sz = b.radius * (f == 0 ? 1.2f : 1.8f);
        if (f == 2) sx = sz = b.radius * 1.5f;
        waterVolume(w, b.name + "Water", &g, {b.centre.x, kWaterBed + 1.0f, b.centre.y}, {sx, 2.2f, sz});
      }
      if (winter) buildFrozenLake(w, g, b, kWaterSurface + 0.05f);
      continue;
    }
    for (size_t i = 1; i < b.points.size(); ++i) {
      eng::Vec2 a = b.points[i - 1], c = b.points[i];
      float len = std::hypot(c.x - a.x, c.y - a.y), yaw = yawOf(a, c);
      eng::Vec2 mid = (a + c) * 0.5f;
      eng::Object& surface = art::buildWater(w, &g, {mid.x, kWaterSurface, mid.y}, {b.width + 6, len});
      surface.transform().setRotation(eng::Quat::fromEulerDegrees({0, yaw, 0}));
      surface.add<AdjustOffset>().scrollingSpeed = 0.05f;  // a river's surface flows
      // Split the volume round the ford (creeks run along z).
      std::vector<std::pair<float, float>> spans{{0, len}};
      if (b.hasFord()) {
        auto along = [&](float z) { return (z - a.y) / (c.y - a.y) * len; };
        float f0 = along(b.fordFrom), f1 = along(b.fordTo);
        if (f0 > f1) std::swap(f0, f1);
        spans = {{0, std::max(0.0f, f0)}, {std::min(len, f1), len}};
      }
      for (auto [s0, s1] : spans) {
        if (s1 - s0 < 1) continue;
        float sm = (s0 + s1) / 2 / len;
        waterVolume(w, b.name + "Water", &g, {a.x + (c.x - a.x) * sm, kWaterBed + 1.0f, a.y + (c.y - a.y) * sm},
                    {b.width, 2.2f, s1 - s0}, yaw);
      }
    }
  }
}

eng::Vec3 roadDir(const Road& r, bool atFrom) {
  eng::Vec3 d = atFrom ? r.points[1] - r.points[0] : r.points[r.points.size() - 2] - r.points.back();
  d.y = 0;
  return d.normalized();
}

// Bridges carry their own deck; the single-lane one has no railing. In winter the decks
// are icier than the roads.
void buildBridges(eng::World& w, eng::Object& root, const eng::MaterialPtr& deckLook, bool winter) {
  for (const Road& r : roadNetwork().roads) {
    if (!r.isBridge()) continue;
    eng::Vec3 a = r.points.front(), b = r.points.back();
    eng::Vec3 d = b - a;
    float len = d.length() + 4, yaw = std::atan2(d.x, d.z) * eng::kRadToDeg;
    eng::Object& bridge = w.create(r.name, &root);
    bridge.transform().setPosition((a + b) * 0.5f + eng::Vec3{0, -0.3f, 0});
    bridge.transform().setRotation(eng::Quat::fromEulerDegrees({0, yaw, 0}));
    auto& deck = bridge.add<eng::BoxCollider>();
    deck.size = {r.width + 0.4f, 0.6f, len};
    deck.friction = winter ? kIcyDeckGrip : 1.0f;
    if (winter) {
      // A glaze over the deck shows the driver it is icier than the road.
      static const eng::MaterialPtr glaze = [] {
        auto m = colourMaterial("deck ice", 0xdcecf8a0);
        m->transparent = true;
        return m;
      }();
      boxObject(w, "DeckIce", &bridge, {r.width, 0.02f, len - 1}, glaze).transform().setLocalPosition({0, 0.34f, 0});
    }
    if (r.railed) {
      art::buildBridge(w, &root, a - d.normalized() * 2, b + d.normalized() * 2, r.width);
      for (float side : {-1.0f, 1.0f}) {
        eng::Object& rail = w.create("Rail", &bridge);
        rail.transform().setLocalPosition({side * (r.width / 2 + 0.5f), 0.9f, 0});
        rail.add<eng::BoxCollider>().size = {0.3f, 1.0f, len};
      }
    } else {
      boxObject(w, "Deck", &bridge, {r.width + 0.4f, 0.6f, len}, deckLook);
      for (float z : {-len * 0.25f, len * 0.25f})
        boxObject(w, "Pier", &bridge, {r.width * 0.6f, 6, 1.2f}, deckLook).transform().setLocalPosition({0, -3.3f, z});
    }
  }
}

// A gantry over the road with a "failed" bar: it lets an empty truck pass and catches a load.
void buildGauges(eng::World& w, eng::Object& root, const eng::MaterialPtr& steel, const eng::MaterialPtr& stripes) {
  for (const Gauge& g : roadNetwork().gauges) {
    eng::Object& o = w.create(g.name, &root);
    o.transform().setPosition(g.position);
    o.transform().setRotation(eng::Quat::fromEulerDegrees({0, g.yaw, 0}));
    for (float side : {-1.0f, 1.0f}) {
      eng::Object& post = boxObject(w, "Post", &o, {0.5f, 4.6f, 0.5f}, steel);
      post.transform().setLocalPosition({side * (g.size.x / 2 + 0.4f), 2.3f, 0});
      post.add<eng::BoxCollider>().size = {0.5f, 4.6f, 0.5f};
    }
    boxObject(w, "Bar", &o, {g.size.x + 1.2f, 0.5f, 0.4f}, stripes).transform().setLocalPosition({0, 3.95f, 0});
    eng::Object& catcher = w.create("Clearance", &o);
    catcher.setTag("failed");
    catcher.transform().setLocalPosition({0, 3.8f, 0});
    auto& c = catcher.add<eng::BoxCollider>();
    c.isTrigger = true;
    c.size = {g.size.x, 1.0f, g.size.z};
  }
}

// Gully floors: a load, or a loaded truck, that lands down there is lost.
void buildRavines(eng::World& w, eng::Object& root, const eng::MaterialPtr& rock) {
  for (const Ravine& r : roadNetwork().ravines) {
    float len = std::hypot(r.b.x - r.a.x, r.b.y - r.a.y);
    eng::Vec2 mid = (r.a + r.b) * 0.5f;
    eng::Object& floor = w.create(r.name, &root);
    floor.setTag("failed");
    floor.transform().setPosition({mid.x, r.floor + 0.2f, mid.y});
    floor.transform().setRotation(eng::Quat::fromEulerDegrees({0, yawOf(r.a, r.b), 0}));
    floor.add<eng::BoxCollider>().size = {r.width, 0.6f, len};
    boxObject(w, "Scree", &floor, {r.width, 0.6f, len}, rock);
  }
}

// The named yards: a fenced pad beside the road, its open side to the road.
void buildYards(eng::World& w, eng::Object& env, bool winter) {
  for (const Yard& y : roadNetwork().yards) {
    eng::Object& o = w.create(y.name, &env);
    o.transform().setPosition(y.position);
    o.transform().setRotation(eng::Quat::fromEulerDegrees({0, y.yaw, 0}));
    float x = y.side * (kRoadWidth / 2 + 12.5f);
    art::buildYard(w, &o, {x, 0, 0}, y.side > 0 ? -90.0f : 90.0f, winter);
    // The fence and the shed stop a truck (yard space: open side towards the road).
    eng::Object& solid = w.create("YardSolid", &o);
    solid.transform().setLocalPosition({x, 0, 0});
    solid.transform().setLocalRotation(eng::Quat::fromEulerDegrees({0, y.side > 0 ? -90.0f : 90.0f, 0}));
    auto wall = [&](eng::Vec3 at, eng::Vec3 size) {
      eng::Object& p = w.create("Fence", &solid);
      p.transform().setLocalPosition(at);
      p.add<eng::BoxCollider>().size = size;
    };
    wall({0, 0.6f, -12}, {24, 1.2f, 0.3f});
    wall({-12, 0.6f, 0}, {0.3f, 1.2f, 24});
    wall({12, 0.6f, 0}, {0.3f, 1.2f, 24});
    wall({-7, 1.75f, -8}, {6, 3.5f, 4});
  }
}

// A post with one board per road at every junction, each board turned down its road.
void buildSignposts(eng::World& w, eng::Object& root, const eng::MaterialPtr& post, const eng::MaterialPtr& board) {
  const RoadNetwork& n = roadNetwork();
  for (auto& [name, at] : n.junctions) {
    auto roads = n.roadsAt(name);
    if (roads.size() < 3) continue;
    // The post stands in the widest gap between the roads, clear of every verge.
    eng::Vec3 spot = at + eng::Vec3{9, 0, 9};
    float bestClear = -1;
    for (int k = 0; k < 16; ++k) {
      float a = float(k) * eng::kPi / 8;
      eng::Vec3 p = at + eng::Vec3{std::sin(a), 0, std::cos(a)} * 10.0f;
      RoadProximity rp = nearestRoad(p.x, p.z);
      float clear = rp.distance - rp.halfWidth;
      if (clear > bestClear) { bestClear = clear; spot = p; }
    }
    eng::Object& sign = w.create("Signpost " + name, &root);
    sign.transform().setPosition({spot.x, terrainHeight(spot.x, spot.z), spot.z});
    boxObject(w, "Post", &sign, {0.15f, 3.2f, 0.15f}, post).transform().setLocalPosition({0, 1.6f, 0});
    sign.add<eng::BoxCollider>().size = {0.3f, 3.2f, 0.3f};
    float y = 2.9f;
    for (const Road* r : roads) {
      eng::Vec3 d = roadDir(*r, r->from == name);
      eng::Object& b = boxObject(w, "Board " + r->name, &sign, {0.08f, 0.35f, 1.4f}, board);
      b.transform().setLocalPosition(eng::Vec3{0, y, 0} + d * 0.7f);
      b.transform().setLocalRotation(eng::Quat::fromEulerDegrees({0, std::atan2(d.x, d.z) * eng::kRadToDeg, 0}));
      y -= 0.42f;
    }
  }
}

// Where dressing may stand: off the roads and the water, clear of every level's points.
bool clearOfPoints(float x, float z, float radius) {
  for (const LevelFile& f : shippedLevels())
    for (const LevelPose* p : {&f.data.loading, &f.data.delivery, &f.data.parking, &f.data.start})
      if (std::hypot(x - p->position.x, z - p->position.z) < radius) return false;
  for (const Yard& y : roadNetwork().yards)
    if (std::hypot(x - y.position.x, z - y.position.z) < radius) return false;
  return true;
}

struct Dressing {
  std::vector<eng::Vec3> trees;
  std::vector<std::pair<eng::Vec3, float>> houses;  // position, yaw facing the road
};

const Dressing& dressing() {
  static const auto* d = new Dressing([] {
    Dressing out;
    uint32_t seed = 131u;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 1500 && out.trees.size() < 260; ++i) {
      float x = -370 + rnd() * 740, z = -370 + rnd() * 740;
      if (nearestRoad(x, z).distance < 11 || inWater(x, z, 5) || !clearOfPoints(x, z, 26)) continue;
      out.trees.push_back({x, terrainHeight(x, z), z});
    }
    // Village houses face the streets from 13 m off their centre line.
    for (const Road& r : roadNetwork().roads) {
      if (r.kind != "street") continue;
      float along = 0;
      for (size_t i = 1; i < r.points.size(); ++i) {
        eng::Vec3 a = r.points[i - 1], b = r.points[i];
        along += eng::distance(a, b);
        if (std::fmod(along, 24.0f) >= eng::distance(a, b)) continue;
        eng::Vec3 dir = (b - a).normalized(), side{dir.z, 0, -dir.x};
        for (float s : {-1.0f, 1.0f}) {
          eng::Vec3 p = b + side * (13 * s);
          if (nearestRoad(p.x, p.z).distance < 10 || std::hypot(p.x, p.z) < 18 || std::hypot(p.x, p.z) > 125) continue;
          float yaw = std::atan2(-side.x * s, -side.z * s) * eng::kRadToDeg;
          out.houses.push_back({{p.x, terrainHeight(p.x, p.z), p.z}, yaw});
        }
      }
    }
    return out;
  }());
  return *d;
}

void dress(eng::World& w, eng::Object& env, bool winter) {
  const Dressing& d = dressing();
  int n = 0;
  for (const eng::Vec3& at : d.trees) {
    eng::Object& t = art::buildTree(w, &env, at, winter, n++);
    // Trees near a road stop a truck; the far ones are only looked at.
    if (nearestRoad(at.x, at.z).distance < 30) {
      auto& c = t.add<eng::BoxCollider>();
      c.size = {0.8f, 5, 0.8f};
      c.center = {0, 2.5f, 0};
    }
  }
  n = 0;
  for (auto& [at, yaw] : d.houses) {
    eng::Object& h = art::buildBuilding(w, &env, at, yaw, n, winter);
    auto& c = h.add<eng::BoxCollider>();
    c.size = {6.0f + float(n % 4), 5, 8.0f + float((n % 4) % 2) * 2};
    c.center = {0, 2.5f, 0};
    ++n;
  }
  buildYards(w, env, winter);
}

// Splat weights (grass, snow, dirt, rock): worn verges by the roads, mud by the water,
// rock on the slopes; winter turns the grass to snow.
eng::Color groundWeights(float x, float z, bool winter) {
  RoadProximity rp = nearestRoad(x, z);
  float dirt = 1 - smoothstep(rp.halfWidth, rp.halfWidth + 5, rp.distance);
  if (rp.road && rp.road->kind == "dirt") dirt = std::max(dirt, 1 - smoothstep(0, rp.halfWidth + 3, rp.distance));
  if (inWater(x, z, 4)) dirt = std::max(dirt, 0.8f);
  float h = terrainHeight(x, z), slope = std::fabs(terrainHeight(x + 3, z) - h) + std::fabs(terrainHeight(x, z + 3) - h);
  float rock = smoothstep(1.2f, 3.0f, slope);
  dirt = std::min(dirt, 1 - rock) * 0.8f;
  float rest = std::max(0.0f, 1 - dirt - rock);
  if (winter) return {0, rest + dirt * 0.5f, dirt * 0.5f, rock * 0.6f};
  return {rest, 0, dirt, rock};
}

eng::MaterialPtr groundMaterial(bool winter) {
  // Made once, both looks: the splat maps never change, and a restart stays cheap.
  static const auto* looks = [] {
    auto make = [](bool snowy) {
      return art::terrainMaterial(kTerrainCells, [snowy](float u, float v) {
        return groundWeights(-kHalf + u * 2 * kHalf, -kHalf + v * 2 * kHalf, snowy);
      });
    };
    return new std::array<eng::MaterialPtr, 2>{make(false), make(true)};
  }();
  return (*looks)[winter ? 1 : 0];
}

// Every road drawn as one merged mesh per surface, made once.
struct RoadMeshes {
  eng::MeshPtr paved, dirt, pads;
};

const RoadMeshes& roadMeshes() {
  static const auto* m = new RoadMeshes([] {
    RoadMeshes out;
    std::vector<std::pair<eng::MeshPtr, std::pair<eng::Vec3, eng::Quat>>> paved, dirt, pads;
    for (const Road& r : roadNetwork().roads) {
      auto ribbon = eng::meshes::ribbon(r.points, r.width, r.isBridge() ? 0.02f : 0.06f);
      (r.kind == "dirt" ? dirt : paved).push_back({ribbon, {{}, {}}});
    }
    for (auto& [name, at] : roadNetwork().junctions)
      if (roadNetwork().roadsAt(name).size() >= 3) pads.push_back({asphaltMesh({12, 12}), {at + eng::Vec3{0, 0.08f, 0}, {}}});
    out.paved = eng::meshes::merge(paved);
    out.dirt = dirt.empty() ? nullptr : eng::meshes::merge(dirt);
    out.pads = pads.empty() ? nullptr : eng::meshes::merge(pads);
    return out;
  }());
  return *m;
}

// Winter: ploughed snow heaped along both verges of every road on solid ground.
const eng::MeshPtr& snowbankMesh() {
  static const auto* m = new eng::MeshPtr([] {
    std::vector<std::pair<eng::MeshPtr, std::pair<eng::Vec3, eng::Quat>>> banks;
    for (const Road& r : roadNetwork().roads) {
      if (r.isBridge() || r.kind == "ford") continue;
      for (float side : {-1.0f, 1.0f}) {
        std::vector<eng::Vec3> edge;
        for (size_t i = 0; i < r.points.size(); ++i) {
          eng::Vec3 a = r.points[i > 0 ? i - 1 : i], b = r.points[i + 1 < r.points.size() ? i + 1 : i];
          eng::Vec3 d{b.x - a.x, 0, b.z - a.z};
          d = d.normalized();
          edge.push_back(r.points[i] + eng::Vec3{d.z, 0, -d.x} * (side * (r.width / 2 + 1.1f)));
        }
        banks.push_back({eng::meshes::ribbon(edge, 1.6f, 0.22f), {{}, {}}});
      }
    }
    return eng::meshes::merge(banks);
  }());
  return *m;
}

}  // namespace

bool inWater(float x, float z, float margin) {
  for (const WaterBody& b : roadNetwork().water)
    if (waterDepthInside(b, x, z) > -margin && !(onFord(b, z) && margin < 3)) return true;
  return false;
}

float terrainHeight(float x, float z) {
  const RoadNetwork& net = roadNetwork();
  float h = scenery(x, z);
  // Roads and yards cut their own level into the land.
  RoadProximity rp = nearestRoad(x, z, true);
  if (rp.road) {
    float keep = smoothstep(rp.halfWidth + 1.5f, rp.halfWidth + 16, rp.distance);
    h = rp.height + (h - rp.height) * keep;
  }
  for (const Yard& y : net.yards) {
    float d = std::hypot(x - y.position.x, z - y.position.z);
    if (d < 50) h = y.position.y + (h - y.position.y) * smoothstep(24, 40, d);
  }
  // Water and gullies dig below everything but the roads' own width: a road beside the
  // water keeps a level verge, so a parked truck does not creep in.
  const float verge = rp.road ? smoothstep(rp.halfWidth + 1, rp.halfWidth + 3, rp.distance) : 1.0f;
  for (const WaterBody& b : net.water) {
    float inside = waterDepthInside(b, x, z);
    if (inside > -4 && !onFord(b, z)) h = std::min(h, h + (kWaterBed - h) * smoothstep(-4, 2, inside) * verge);
  }
  for (const Ravine& r : net.ravines) {
    float inside = r.width / 2 - segmentDistance({x, z}, r.a, r.b);
    if (inside > -3) h = std::min(h, r.floor + (1 - smoothstep(-3, 1, inside) * verge) * std::max(0.0f, h - r.floor));
  }
  return h;
}

void makeSharedWorld() {
  (void)shippedLevels();
  (void)shippedTraffic();
  (void)nearestRoad(0, 0);  // the road network and its segment grids
  (void)nearestRoad(0, 0, true);
  (void)terrain();
  (void)dressing();
  (void)snowbankMesh();  // not roadMeshes: the junction pads come from asphaltMesh's main-thread cache
  (void)groundMaterial(false);  // both looks
}

WorldLook buildWorld(eng::World& w) {
  WorldLook look;
  const int level = SelectLevel::CurrentLevel;
  const bool winter = level_rules::isValidLevel(level) && level_rules::isWinter(level);
  for (const std::string& e : roadNetwork().errors) w.log().write("Road network: " + e);
  eng::Object& root = w.create("World");

  eng::Object& sun = w.create("Sun", &root);
  sun.add<eng::Light>();
  art::applyLook(w, winter, &sun);
  eng::Object& cam = w.create("MainCamera");
  cam.add<eng::Camera>().farClip = 600;
  cam.add<TruckCamera>();  // follows whichever truck is tagged "Player", respawns included
  auto& quality = cam.add<LevelQuality>();
  quality.cam = cam.get<eng::Camera>();
  quality.sun = sun.get<eng::Light>();

  // The terrain carries the collider; each look draws it with its own ground.
  const TerrainData& t = terrain();
  eng::Object& ground = w.create("Terrain", &root);
  ground.transform().setPosition({-kHalf, 0, -kHalf});
  auto& tc = ground.add<eng::TerrainCollider>();
  tc.rows = tc.cols = kTerrainCells + 1;
  tc.cell = kCell;
  tc.heights = t.heights;
  tc.friction = winter ? kSnowGrip : 1.0f;  // the roads are cut into the same ground

  look.roadTextures = {art::roadTexture(false), art::roadTexture(true)};
  look.roadMaterials = {art::roadMaterial(), colourMaterial("junction", 0xffffffff),
                        colourMaterial("parking", 0xf0f0f0ff)};
  for (auto& m : look.roadMaterials) m->mainTexture = look.roadTextures[0];
  eng::Object& roads = w.create("Roads", &root);
  const RoadMeshes& rm = roadMeshes();
  meshObject(w, "Paved", &roads, rm.paved, look.roadMaterials[0]);
  if (rm.dirt) {
    auto dirtLook = colourMaterial("dirt track", 0xc8b090ff);
    dirtLook->mainTexture = art::groundTexture(2);
    meshObject(w, "Dirt", &roads, rm.dirt, dirtLook);
  }
  if (rm.pads) meshObject(w, "Junctions", &roads, rm.pads, look.roadMaterials[1]);

  buildWaterBodies(w, root, winter);
  eng::Object& structures = w.create("Structures", &root);
  buildBridges(w, structures, colourMaterial("concrete", 0x9a9890ff), winter);
  buildGauges(w, structures, colourMaterial("gauge post", 0x606468ff), colourMaterial("gauge bar", 0xf0c020ff));
  auto rock = colourMaterial("scree", 0xb0a898ff);
  rock->mainTexture = art::groundTexture(3);
  buildRavines(w, structures, rock);
  buildSignposts(w, structures, colourMaterial("sign post", 0x8a8a8aff), colourMaterial("sign board", 0x2a7a3aff));
  // The rim: a barrier nobody drives through, in front of the cliff.
  auto barrier = colourMaterial("barrier", 0xb8b4acff);
  for (int side = 0; side < 4; ++side) {
    float s = side < 2 ? -1.0f : 1.0f;
    bool alongX = side % 2 == 0;
    eng::Vec3 at = alongX ? eng::Vec3{0, 0, s * kRim} : eng::Vec3{s * kRim, 0, 0};
    eng::Vec3 size = alongX ? eng::Vec3{2 * kRim, 1.2f, 0.8f} : eng::Vec3{0.8f, 1.2f, 2 * kRim};
    eng::Object& b = boxObject(w, "RimBarrier", &structures, size, barrier);
    b.transform().setPosition(at + eng::Vec3{0, terrainHeight(at.x, at.z) + 0.5f, 0});
    auto& c = b.add<eng::BoxCollider>();
    c.size = size + eng::Vec3{0, 30, 0};
  }

  // The two looks. Both start hidden; the controller shows the level's one.
  eng::Object& summer = w.create("EnvSummer");
  summer.setActive(false);
  eng::Object& winterEnv = w.create("EnvWinter");
  winterEnv.setActive(false);
  for (eng::Object* env : {&summer, &winterEnv}) {
    const bool snowy = env == &winterEnv;
    eng::Object& g = w.create("Ground", env);
    g.transform().setPosition({-kHalf, 0, -kHalf});
    auto& r = g.add<eng::MeshRenderer>();
    r.mesh = t.mesh;
    r.material = groundMaterial(snowy);
    r.castShadows = false;
    dress(w, *env, snowy);
    if (snowy) meshObject(w, "Snowbanks", env, snowbankMesh(), colourMaterial("snowbank", 0xf4f8ffff));
  }
  look.envSummer = &summer;
  look.envWinter = &winterEnv;
  look.skies = art::skyMaterials();

  // The snowfall starts off; winter levels switch it on.
  eng::Object& snow = w.create("SnowParticles");
  snow.setActive(false);
  art::buildSnowfall(w, &snow);
  look.snow = &snow;
  return look;
}

}  // namespace content::gameplay
