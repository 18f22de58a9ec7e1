// The world every level shares: terrain, road grid, river and lake with two bridges,
// hills, and the summer and winter dressing.
#include <cmath>

#include "content/gameplay/chase_camera.h"
#include "content/gameplay/gameplay_parts.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"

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

bool inWater(float x, float z, float margin) {
  if (x > kRiverStartX - margin && std::fabs(z - kRiverZ) < kRiverHalf + margin) return true;
  return std::hypot(x - kLakeX, z - kRiverZ) < kLakeR + margin;
}

// Trees: trunks and crowns merged into two meshes per look.
std::pair<eng::MeshPtr, eng::MeshPtr> forest(bool winter) {
  std::vector<std::pair<eng::MeshPtr, std::pair<eng::Vec3, eng::Quat>>> trunks, crowns;
  uint32_t seed = winter ? 977u : 131u;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 400 && trunks.size() < 180; ++i) {
    float x = -230 + rnd() * 460, z = -230 + rnd() * 460;
    if (nearRoad(x, z, 14) || inWater(x, z, 6)) continue;
    float y = terrainHeight(x, z), h = 4 + rnd() * 4;
    trunks.push_back({boxMesh({0.5f, h, 0.5f}), {{x, y + h / 2, z}, {}}});
    float w = winter ? 2.6f : 3.4f;
    crowns.push_back({boxMesh({w, h * 0.8f, w}), {{x, y + h, z}, eng::Quat::axisAngle({0, 1, 0}, rnd() * 90)}});
  }
  return {eng::meshes::merge(trunks), eng::meshes::merge(crowns)};
}

void meshObject(eng::World& w, const char* name, eng::Object* parent, const eng::MeshPtr& mesh,
                const eng::MaterialPtr& mat) {
  auto& r = w.create(name, parent).add<eng::MeshRenderer>();
  r.mesh = mesh;
  r.material = mat;
}

eng::TexturePtr roadTexture(bool winter) {
  auto t = std::make_shared<eng::Texture>();
  t->name = winter ? "road_winter" : "road_summer";
  t->width = t->height = 32;
  t->pixels.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool line = (x == 15 || x == 16) && (y % 16) < 8;
      uint8_t g = uint8_t(winter ? 125 + ((x * 7 + y * 13) % 40) : 55 + ((x * 5 + y * 11) % 20));
      uint8_t* p = &t->pixels[size_t((y * 32 + x) * 4)];
      p[0] = line ? 230 : g;
      p[1] = line ? 220 : g;
      p[2] = line ? 120 : uint8_t(g + (winter ? 10 : 0));
      p[3] = 255;
    }
  return t;
}

eng::MaterialPtr sky(const char* name, uint32_t top, uint32_t horizon, uint32_t bottom) {
  auto m = colourMaterial(name, horizon, eng::Shader::Sky);
  m->skyTop = eng::Color::rgba(top);
  m->skyHorizon = eng::Color::rgba(horizon);
  m->skyBottom = eng::Color::rgba(bottom);
  return m;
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
  eng::Object& root = w.create("World");

  eng::Object& sun = w.create("Sun", &root);
  sun.transform().setEulerAngles({50, 30, 0});
  sun.add<eng::Light>();
  eng::Object& cam = w.create("MainCamera");
  cam.add<eng::Camera>().farClip = 600;
  cam.add<ChaseCamera>();

  const TerrainData& t = terrain();
  eng::Object& ground = w.create("Terrain", &root);
  ground.transform().setPosition({-kHalf, 0, -kHalf});
  auto& tc = ground.add<eng::TerrainCollider>();
  tc.rows = tc.cols = kTerrainCells + 1;
  tc.cell = kCell;
  tc.heights = t.heights;
  auto& tr = ground.add<eng::MeshRenderer>();
  tr.mesh = t.mesh;
  tr.material = colourMaterial("terrain", 0x6f8f4aff, eng::Shader::Terrain);

  look.roadTextures = {roadTexture(false), roadTexture(true)};
  look.roadMaterials = {colourMaterial("road", 0xffffffff), colourMaterial("junction", 0xe8e8e8ff),
                        colourMaterial("bridge deck", 0xd0c8c0ff)};
  for (auto& m : look.roadMaterials) m->mainTexture = look.roadTextures[0];
  eng::Object& roads = w.create("Roads", &root);
  meshObject(w, "RoadGrid", &roads, roadMesh(), look.roadMaterials[0]);
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      eng::Object& pad = boxObject(w, "Junction", &roads, {kRoadWidth + 4, 0.1f, kRoadWidth + 4}, look.roadMaterials[1]);
      pad.transform().setPosition({i * kGrid, 0.0f, j * kGrid});
    }

  // River and lake: trigger volumes a truck falls into, and two bridges carrying roads.
  eng::Object& river = w.create("River", &root);
  auto waterMat = colourMaterial("water", 0x3a6d9acc, eng::Shader::Water);
  waterMat->transparent = true;
  float riverLen = kHalf - kRiverStartX;
  boxObject(w, "RiverSurface", &river, {riverLen, 0.05f, kRiverHalf * 2 + 2}, waterMat)
      .transform().setPosition({kRiverStartX + riverLen / 2, -0.9f, kRiverZ});
  boxObject(w, "LakeSurface", &river, {kLakeR * 2 + 4, 0.05f, kLakeR * 2 + 4}, waterMat)
      .transform().setPosition({kLakeX, -0.9f, kRiverZ});
  waterVolume(w, "RiverWater", &river, {kRiverStartX + riverLen / 2, -1.9f, kRiverZ}, {riverLen, 2.2f, kRiverHalf * 2});
  waterVolume(w, "LakeWater", &river, {kLakeX, -1.9f, kRiverZ}, {kLakeR * 2, 2.2f, kLakeR * 2});
  for (float x : {0.0f, kGrid}) {
    eng::Object& bridge = boxObject(w, x == 0 ? "Bridge0" : "Bridge1", &river, {kRoadWidth + 2, 0.6f, 26},
                                    look.roadMaterials[2]);
    bridge.transform().setPosition({x, -0.3f, kRiverZ});
    bridge.add<eng::BoxCollider>().size = {kRoadWidth + 2, 0.6f, 26};
    for (float side : {-1.0f, 1.0f}) {
      eng::Object& rail = boxObject(w, "Rail", &bridge, {0.3f, 1.0f, 26}, look.roadMaterials[2]);
      rail.transform().setLocalPosition({side * (kRoadWidth / 2 + 0.8f), 0.8f, 0});
      rail.add<eng::BoxCollider>().size = {0.3f, 1.0f, 26};
    }
  }

  // The two looks. Both start hidden; the controller shows the level's one.
  auto [summerTrunks, summerCrowns] = forest(false);
  auto [winterTrunks, winterCrowns] = forest(true);
  eng::Object& summer = w.create("EnvSummer");
  summer.setActive(false);
  meshObject(w, "Trunks", &summer, summerTrunks, colourMaterial("bark", 0x6b4a2bff));
  meshObject(w, "Crowns", &summer, summerCrowns, colourMaterial("leaves", 0x3f7a2eff));
  eng::Object& winter = w.create("EnvWinter");
  winter.setActive(false);
  meshObject(w, "Trunks", &winter, winterTrunks, colourMaterial("bark", 0x5a4030ff));
  meshObject(w, "Crowns", &winter, winterCrowns, colourMaterial("snowy pines", 0xe6eef2ff));
  // Snow lies a hand's breadth over the ground; the roads stay on top of it.
  meshObject(w, "SnowCover", &winter, t.mesh, colourMaterial("snow", 0xeef3f6ff, eng::Shader::Terrain));
  winter.children().back()->transform().setPosition({-kHalf, 0.02f, -kHalf});
  look.envSummer = &summer;
  look.envWinter = &winter;

  look.skies = {sky("sky summer clear", 0x3d7fd6ff, 0xa9d2f5ff, 0x8da37aff),
                sky("sky summer evening", 0x4a5aa8ff, 0xf2b07aff, 0x7a6a5aff),
                sky("sky summer hazy", 0x7f9fc0ff, 0xd8dde0ff, 0x9aa090ff),
                sky("sky winter grey", 0x8a96a3ff, 0xd7dde2ff, 0xc8ccd0ff),
                sky("sky winter bright", 0x5d8fc9ff, 0xe8f0f8ff, 0xf0f4f8ff),
                sky("sky winter dusk", 0x3b3f66ff, 0xc79aa8ff, 0xb8b8c8ff)};

  eng::Object& snow = w.create("SnowParticles");
  snow.setActive(false);
  snow.add<eng::ParticleSystem>();
  look.snow = &snow;
  return look;
}

}  // namespace content::gameplay
