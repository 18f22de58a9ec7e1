// The world every level shares: terrain, road grid, river and lake with two bridges,
// hills, and the summer and winter looks (ground, trees, houses).
#include <cmath>

#include "content/art/art.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/level_quality.h"
#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"
#include "game/menu/SelectLevel.h"
#include "game/play/level_rules.h"

namespace content::gameplay {
namespace {

constexpr int kTerrainCells = 128;
constexpr float kCell = 4;
constexpr float kHalf = kTerrainCells * kCell / 2;  // the terrain spans -256..256
constexpr float kGrid = 150;                         // junction spacing of the road grid
constexpr float kRiverZ = 75, kRiverHalf = 7, kRiverStartX = -70;
constexpr float kLakeX = -90, kLakeR = 22;
constexpr float kWaterDepth = 3;

float smoothstep(float e0, float e1, float x) {
  float t = eng::clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct TerrainData {
  std::shared_ptr<std::vector<float>> heights;
  eng::MeshPtr mesh;
};

const TerrainData& terrain() {
  static const TerrainData t = [] {
    TerrainData d;
    const int n = kTerrainCells + 1;
    d.heights = std::make_shared<std::vector<float>>(size_t(n * n));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        (*d.heights)[size_t(r * n + c)] = terrainHeight(-kHalf + float(c) * kCell, -kHalf + float(r) * kCell);
    d.mesh = eng::meshes::heightfield(n, n, kCell, *d.heights, 8);
    return d;
  }();
  return t;
}

std::vector<std::pair<eng::Vec3, eng::Vec3>> roadEdges() {
  std::vector<std::pair<eng::Vec3, eng::Vec3>> e;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j < 1; ++j) {
      e.push_back({{i * kGrid, 0, j * kGrid}, {i * kGrid, 0, (j + 1) * kGrid}});
      e.push_back({{j * kGrid, 0, i * kGrid}, {(j + 1) * kGrid, 0, i * kGrid}});
    }
  return e;
}

const eng::MeshPtr& roadMesh() {
  static const eng::MeshPtr m = [] {
    std::vector<std::pair<eng::MeshPtr, std::pair<eng::Vec3, eng::Quat>>> parts;
    for (auto& [a, b] : roadEdges()) parts.push_back({eng::meshes::ribbon({a, b}, kRoadWidth, 0.03f), {{}, {}}});
    return eng::meshes::merge(parts);
  }();
  return m;
}

bool nearRoad(float x, float z, float margin) {
  for (float line : {-kGrid, 0.0f, kGrid}) {
    if (std::fabs(x - line) < margin && std::fabs(z) <= kGrid + margin) return true;
    if (std::fabs(z - line) < margin && std::fabs(x) <= kGrid + margin) return true;
  }
  return false;
}

}  // namespace

bool inWater(float x, float z, float margin) {
  if (x > kRiverStartX - margin && std::fabs(z - kRiverZ) < kRiverHalf + margin) return true;
  return std::hypot(x - kLakeX, z - kRiverZ) < kLakeR + margin;
}

namespace {

// Where dressing may stand: off the roads and the water, clear of every level's yards.
bool clearOfPoints(float x, float z, float radius) {
  for (const LevelFile& f : shippedLevels())
    for (const LevelPose* p : {&f.data.loading, &f.data.delivery, &f.data.parking, &f.data.start})
      if (std::hypot(x - p->position.x, z - p->position.z) < radius) return false;
  return true;
}

// Tree and house spots, the same for both looks.
struct Dressing {
  std::vector<eng::Vec3> trees;
  std::vector<std::pair<eng::Vec3, float>> houses;  // position, yaw facing the road
};

const Dressing& dressing() {
  static const Dressing d = [] {
    Dressing out;
    uint32_t seed = 131u;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 600 && out.trees.size() < 170; ++i) {
      float x = -230 + rnd() * 460, z = -230 + rnd() * 460;
      if (nearRoad(x, z, 14) || inWater(x, z, 6) || !clearOfPoints(x, z, 30)) continue;
      out.trees.push_back({x, terrainHeight(x, z), z});
    }
    // Houses face the road from 20 m off its centre line, along the grid's lines.
    for (int i = 0; i < 200 && out.houses.size() < 12; ++i) {
      float line = kGrid * float(int(rnd() * 3) - 1), along = -kGrid + 20 + rnd() * (2 * kGrid - 40);
      float side = rnd() < 0.5f ? -1.0f : 1.0f;
      bool alongZ = rnd() < 0.5f;
      float x = alongZ ? line + side * 20 : along, z = alongZ ? along : line + side * 20;
      if (nearRoad(x, z, 12) || inWater(x, z, 12) || !clearOfPoints(x, z, 40)) continue;
      bool crowded = false;
      for (auto& [p, yaw] : out.houses) crowded = crowded || std::hypot(p.x - x, p.z - z) < 25;
      if (crowded) continue;
      float yaw = alongZ ? (side > 0 ? -90.0f : 90.0f) : (side > 0 ? 180.0f : 0.0f);
      out.houses.push_back({{x, terrainHeight(x, z), z}, yaw});
    }
    return out;
  }();
  return d;
}

void dress(eng::World& w, eng::Object& env, bool winter) {
  const Dressing& d = dressing();
  int n = 0;
  for (const eng::Vec3& at : d.trees) art::buildTree(w, &env, at, winter, n++);
  n = 0;
  for (auto& [at, yaw] : d.houses) art::buildBuilding(w, &env, at, yaw, n++, winter);
}

// Splat weights (grass, snow, dirt, rock) at a point: worn verges by the roads, mud by
// the water, rock on the hillsides; winter turns the grass to snow.
eng::Color groundWeights(float x, float z, bool winter) {
  float dirt = 0;
  for (float line : {-kGrid, 0.0f, kGrid}) {
    if (std::fabs(z) <= kGrid + 8) dirt = std::max(dirt, 1 - smoothstep(kRoadWidth / 2, kRoadWidth / 2 + 5, std::fabs(x - line)));
    if (std::fabs(x) <= kGrid + 8) dirt = std::max(dirt, 1 - smoothstep(kRoadWidth / 2, kRoadWidth / 2 + 5, std::fabs(z - line)));
  }
  if (inWater(x, z, 4)) dirt = std::max(dirt, 0.8f);
  float rock = smoothstep(3, 7, terrainHeight(x, z));
  dirt = std::min(dirt, 1 - rock) * 0.8f;
  float rest = std::max(0.0f, 1 - dirt - rock);
  if (winter) return {0, rest + dirt * 0.5f, dirt * 0.5f, rock * 0.6f};
  return {rest, 0, dirt, rock};
}

eng::MaterialPtr groundMaterial(bool winter) {
  // Made once: the splat maps never change, and a restart stays cheap.
  static eng::MaterialPtr looks[2];
  auto& m = looks[winter ? 1 : 0];
  if (!m)
    m = art::terrainMaterial(kTerrainCells, [winter](float u, float v) {
      return groundWeights(-kHalf + u * 2 * kHalf, -kHalf + v * 2 * kHalf, winter);
    });
  return m;
}

void meshObject(eng::World& w, const char* name, eng::Object* parent, const eng::MeshPtr& mesh,
                const eng::MaterialPtr& mat) {
  auto& r = w.create(name, parent).add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.material = mat;
}

void waterVolume(eng::World& w, const char* name, eng::Object* parent, eng::Vec3 centre, eng::Vec3 size) {
  eng::Object& o = w.create(name, parent);
  o.setTag("water");
  o.transform().setPosition(centre);
  auto& c = o.add<eng::BoxCollider>();
  c.isTrigger = true;
  c.size = size;
}

}  // namespace

float terrainHeight(float x, float z) {
  float h = 0;
  float edge = std::max(std::fabs(x), std::fabs(z));
  h += std::max(0.0f, edge - 190) * 0.4f;
  const struct { float x, z, r, height; } hills[] = {{-75, -75, 38, 9}, {75, -75, 32, 6}, {-225, 0, 30, 8}};
  for (auto& hl : hills) {
    float d = std::hypot(x - hl.x, z - hl.z);
    if (d < hl.r) h += hl.height * 0.5f * (1 + std::cos(d / hl.r * eng::kPi));
  }
  float water = 0;
  if (x > kRiverStartX - 4) {
    float along = smoothstep(kRiverStartX - 4, kRiverStartX, x);
    water = std::max(water, along * (1 - smoothstep(kRiverHalf, kRiverHalf + 3, std::fabs(z - kRiverZ))));
  }
  water = std::max(water, 1 - smoothstep(kLakeR, kLakeR + 4, std::hypot(x - kLakeX, z - kRiverZ)));
  return h * (1 - water) - kWaterDepth * water;
}

WorldLook buildWorld(eng::World& w) {
  WorldLook look;
  const int level = SelectLevel::CurrentLevel;
  const bool winter = level_rules::isValidLevel(level) && level_rules::isWinter(level);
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

  look.roadTextures = {art::roadTexture(false), art::roadTexture(true)};
  look.roadMaterials = {art::roadMaterial(), colourMaterial("junction", 0xffffffff),
                        colourMaterial("parking", 0xf0f0f0ff)};
  for (auto& m : look.roadMaterials) m->mainTexture = look.roadTextures[0];
  eng::Object& roads = w.create("Roads", &root);
  meshObject(w, "RoadGrid", &roads, roadMesh(), look.roadMaterials[0]);
  const float pad = kRoadWidth + 4;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      auto& r = w.create("Junction", &roads).add<eng::MeshRenderer>();
      r.mesh = asphaltMesh({pad, pad});
      r.material = look.roadMaterials[1];
      r.castShadows = false;
      r.transform().setPosition({i * kGrid, 0.06f, j * kGrid});
    }

  // River and lake: trigger volumes a truck falls into, and two bridges carrying roads.
  eng::Object& river = w.create("River", &root);
  float riverLen = kHalf - kRiverStartX;
  art::buildWater(w, &river, {kRiverStartX + riverLen / 2, -0.9f, kRiverZ}, {riverLen, kRiverHalf * 2 + 6})
      .setName("RiverSurface");
  art::buildWater(w, &river, {kLakeX, -0.9f, kRiverZ}, {kLakeR * 2 + 8, kLakeR * 2 + 8}).setName("LakeSurface");
  waterVolume(w, "RiverWater", &river, {kRiverStartX + riverLen / 2, -1.9f, kRiverZ}, {riverLen, 2.2f, kRiverHalf * 2});
  waterVolume(w, "LakeWater", &river, {kLakeX, -1.9f, kRiverZ}, {kLakeR * 2, 2.2f, kLakeR * 2});
  for (float x : {0.0f, kGrid}) {
    eng::Object& bridge = w.create(x == 0 ? "Bridge0" : "Bridge1", &river);
    bridge.transform().setPosition({x, -0.3f, kRiverZ});
    bridge.add<eng::BoxCollider>().size = {kRoadWidth + 2, 0.6f, 26};
    art::buildBridge(w, &bridge, {0, 0.3f, -13}, {0, 0.3f, 13}, kRoadWidth + 1);
    for (float side : {-1.0f, 1.0f}) {
      eng::Object& rail = w.create("Rail", &bridge);
      rail.transform().setLocalPosition({side * (kRoadWidth / 2 + 0.9f), 0.8f, 0});
      rail.add<eng::BoxCollider>().size = {0.3f, 1.0f, 26};
    }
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
