/*
 * Builds a square test world from two formulas, the road's x at a given z and the ground height at
 * a point. Terrain, road, scenery and vehicles are placed with them, so they line up without any
 * query of the finished mesh. The current level picks season, sky, cargo and truck model. The HUD
 * comes last because its buttons need the player truck as their target, and SandboxCruise then
 * moves that truck along the same road formula and counts the presses.
 */
#include "content/presentation/render_sandbox.h"

#include <cmath>

#include "content/art/art.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"
#include "game/menu/SelectLevel.h"

namespace content {
namespace {

// Samples per side, one more than the 128 gaps between them. The weight functions and the road
// loop write the resulting 512 out by hand, so they must change together with these constants.
constexpr int kCells = 129;
constexpr float kCell = 4;  // 512 m square
constexpr float kRiverZ = 300;

// A V-shaped channel across the map: 7 deep at z = 300, 3.5 deep 11 m away, and 0 from 22 m
// outwards.
float riverDepth(float z) { return std::max(0.0f, 1 - std::fabs(z - kRiverZ) / 22) * 7; }

eng::Color summerWeights(float u, float v) {
  float x = u * 512, z = v * 512;
  float road = std::fabs(x - sandboxRoadX(z));
  // This follows height, not steepness: 0 up to a height of 2, 1 from 12 upwards.
  float slope = std::clamp((sandboxGround(x, z) - 2) / 10, 0.0f, 1.0f);
  float dirt = road < 9 ? 1 - road / 9 : 0;
  // The river bank adds dirt of up to 0.8, fading out 30 m from the river's middle. Taking the
  // larger value rather than the sum keeps dirt within 1 where the road crosses.
  dirt = std::max(dirt, std::max(0.0f, 1 - std::fabs(z - kRiverZ) / 30) * 0.8f);
  return {std::max(0.0f, 1 - dirt - slope), 0, dirt, slope};
}

// Moves the summer red weight into green and shares the height weight between green and alpha: a
// summer (0, 0, 0, 1) becomes (0, 0.5, 0, 0.5).
eng::Color winterWeights(float u, float v) {
  eng::Color s = summerWeights(u, v);
  return {0, s.r + s.a * 0.5f, s.b * 0.7f, s.a * 0.5f};
}


// A driving HUD laid out like the game's: timer top left, pause top right, steering
// bottom left, pedals bottom right, the engine button above the pedals.
eng::Object& uiBox(eng::World& w, eng::Object* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                   eng::Vec2 size) {
  eng::Object& o = w.create(name, parent);
  o.add<eng::RectTransform>().place(anchor, pos, size);
  return o;
}

void label(eng::World& w, eng::Object& on, const std::string& text, float size) {
  eng::Object& t = w.create("Text", &on);
  t.add<eng::RectTransform>().stretch(6, 4, 6, 4);
  auto& tx = t.add<eng::Text>();
  tx.text = text;
  tx.fontSize = size;
}

void button(eng::World& w, eng::Object* parent, eng::Object& target, const std::string& name, const std::string& text,
            eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, uint32_t colour) {
  eng::Object& b = uiBox(w, parent, name, anchor, pos, size);
  b.add<eng::Image>().color = colour;
  // The strings must match the SandboxCruise component and the "Press" method registered in its
  // reflect().
  b.add<eng::Button>().addListener(&target, "SandboxCruise", "Press");
  label(w, b, text, 30);
}

void buildHud(eng::World& w, eng::Object& player) {
  eng::Object& canvas = w.create("HudCanvas");
  canvas.add<eng::RectTransform>().stretch();
  eng::Object& timer = uiBox(w, &canvas, "Timer", {0, 1}, {24, -24}, {250, 72});
  // With the pivot in the same corner as the anchor, (24, -24) is the margin between the box's
  // corner and the screen's.
  timer.get<eng::RectTransform>()->pivot = {0, 1};
  timer.add<eng::Image>().color = 0x10182ab0;
  label(w, timer, "TIME 03:20", 34);
  eng::Object& coins = uiBox(w, &canvas, "Level", {0.5f, 1}, {0, -24}, {300, 60});
  coins.get<eng::RectTransform>()->pivot = {0.5f, 1};
  label(w, coins, "LEVEL " + std::to_string(SelectLevel::CurrentLevel > 0 ? SelectLevel::CurrentLevel : 1), 36);
  button(w, &canvas, player, "PauseButton", "", {1, 1}, {-70, -70}, {96, 96}, 0xe0a020ff);
  // button() returns nothing, so the new button is looked up by path to hang the icon under it.
  eng::Object& pauseIcon = w.create("Icon", w.findPath("HudCanvas/PauseButton"));
  pauseIcon.add<eng::RectTransform>().stretch(22, 22, 22, 22);
  pauseIcon.add<eng::Image>().sprite = std::make_shared<eng::Sprite>(eng::Sprite{"icon_pause", 0xffffffff});
  // The icon covers the middle of the button and must not take the presses meant for it.
  pauseIcon.get<eng::RectTransform>()->raycastTarget = false;
  button(w, &canvas, player, "LeftButton", "<", {0, 0}, {110, 110}, {150, 150}, 0x2a4a7ad8);
  button(w, &canvas, player, "RightButton", ">", {0, 0}, {290, 110}, {150, 150}, 0x2a4a7ad8);
  button(w, &canvas, player, "BrakeButton", "BRAKE", {1, 0}, {-320, 100}, {150, 130}, 0xb83a2ad8);
  button(w, &canvas, player, "GasButton", "GAS", {1, 0}, {-130, 120}, {150, 170}, 0x2a9a4ad8);
  button(w, &canvas, player, "EngineButton", "ENGINE", {1, 0}, {-130, 300}, {150, 80}, 0x303a48d8);
  eng::Object& locked = uiBox(w, &canvas, "CameraButton", {1, 1}, {-190, -70}, {96, 96});
  locked.add<eng::Image>().color = 0x5a6a7aff;
  locked.add<eng::Button>().interactable = false;
  label(w, locked, "CAM", 26);
}

}  // namespace

// Sways 18 m to either side of x = 256, so the road stays between 238 and 274.
float sandboxRoadX(float z) { return 256 + std::sin(z / 90) * 18; }

// Hills are flattened to 0 within 14 m of the road's centre line and reach full height 54 m from
// it.
float sandboxGround(float x, float z) {
  float road = std::fabs(x - sandboxRoadX(z));
  float hills = (std::sin(x / 37) * std::cos(z / 53) + 1) * 6 + std::sin(x / 13 + z / 17) * 1.2f;
  float flat = std::clamp((road - 14) / 40, 0.0f, 1.0f);
  // The river is not carved within 10 m of the centre line. At z = 300 the ground is 0 on the road
  // but -7 at 12 m to its side.
  return hills * flat - riverDepth(z) * (road > 10 ? 1.0f : 0.0f);
}

void SandboxCruise::reflect(eng::TypeBuilder<SandboxCruise>& t) {
  t.field("speed", &SandboxCruise::speed);
  t.field("presses", &SandboxCruise::presses);
  t.method("Press", &SandboxCruise::Press);
}

void SandboxCruise::update() {
  eng::Vec3 p = transform().position();
  float z = p.z + speed * world().time().deltaTime;
  // The overshoot is dropped and the drive starts over; the 430 m lap takes about 48 s at 9 m/s.
  if (z > endZ) z = startZ;
  float x = sandboxRoadX(z), ahead = sandboxRoadX(z + 2);
  transform().setPosition({x, z > kRiverZ - 25 && z < kRiverZ + 25 ? 0.0f : sandboxGround(x, z), z});
  // Faces the road point 2 m further along z; with no y in the direction, the truck stays level on
  // slopes.
  transform().setRotation(eng::Quat::lookRotation({ahead - x, 0, 2}));
}

void buildRenderSandbox(eng::World& w) {
  const int level = SelectLevel::CurrentLevel > 0 ? SelectLevel::CurrentLevel : 1;
  const bool winter = level > 15;

  eng::Object& sun = w.create("Sun");
  sun.add<eng::Light>().shadows = eng::LightShadows::Soft;
  art::applyLook(w, winter, &sun);
  auto skies = art::skyMaterials();
  int sky = winter ? 3 : 0;
  // Later rules override earlier ones: level 15 first gets sky 2 as a multiple of 3, then sky 1
  // from the list below.
  if (!winter && level % 3 == 0) sky = 2;
  if (!winter && (level == 2 || level == 5 || level == 8 || level == 13 || level == 15)) sky = 1;
  if (winter && (level == 16 || level == 19 || level == 22 || level == 26)) sky = 4;
  if (winter && (level == 18 || level == 21 || level == 25 || level == 28)) sky = 5;
  eng::renderSettings(w).skybox = skies[size_t(sky)];

  // Ground.
  std::vector<float> heights(size_t(kCells * kCells));
  // Row by row, with z along the rows and x along the columns; the mesh and the collider both rely
  // on this order.
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c) heights[size_t(r * kCells + c)] = sandboxGround(float(c) * kCell, float(r) * kCell);
  eng::Object& terrain = w.create("Terrain");
  auto& tr = terrain.add<eng::MeshRenderer>();
  tr.mesh = eng::meshes::heightfield(kCells, kCells, kCell, heights, 6);
  tr.material = art::terrainMaterial(128, winter ? winterWeights : summerWeights);
  tr.castShadows = false;
  auto& tc = terrain.add<eng::TerrainCollider>();
  tc.rows = tc.cols = kCells;
  tc.cell = kCell;
  // The collider gets the same samples as the mesh, so vehicles meet the ground that is drawn.
  tc.heights = std::make_shared<const std::vector<float>>(heights);

  // Road, river and bridge.
  std::vector<eng::Vec3> road;
  for (float z = 0; z <= 512; z += 4) {
    // The points from z = 276 to 324 lie over the bridge and ride at 0.35, just above its 0.3 end
    // points.
    float y = (z > kRiverZ - 25 && z < kRiverZ + 25) ? 0.35f : sandboxGround(sandboxRoadX(z), z);
    road.push_back({sandboxRoadX(z), y, z});
  }
  eng::Object& env = w.create(winter ? "EnvWinter" : "EnvSummer");
  art::buildRoad(w, &env, road, 8, winter);
  art::buildWater(w, &env, {256, -1.2f, kRiverZ}, {512, 40});
  art::buildBridge(w, &env, {sandboxRoadX(kRiverZ - 24), 0.3f, kRiverZ - 24}, {sandboxRoadX(kRiverZ + 24), 0.3f, kRiverZ + 24}, 8);

  // Yards with their signs.
  art::buildYard(w, &env, {sandboxRoadX(120) + 22, 0, 120}, 90, winter);
  art::buildPointSign(w, &env, {sandboxRoadX(110) + 7, 0, 110}, -90, false);
  art::buildYard(w, &env, {sandboxRoadX(420) - 22, 0, 420}, -90, winter);
  art::buildPointSign(w, &env, {sandboxRoadX(410) - 7, 0, 410}, 90, true);

  // Forest and houses, away from the road and the river.
  uint32_t seed = 12345;
  // The fixed seed gives the same forest on every build. The multiplication wraps at 32 bits, and
  // the upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, so int(rnd()
  // * 3) stays within 0 to 2.
  auto rnd = [&] { seed = seed * 1664525u + 1013904223u; return float(seed >> 8) / float(1 << 24); };
  for (int i = 0; i < 420; ++i) {
    float z = rnd() * 500 + 6, side = rnd() < 0.5f ? -1.0f : 1.0f;
    float x = sandboxRoadX(z) + side * (16 + rnd() * 150);
    // A rejected spot is dropped, not retried, and skips the draw for the tree's kind. Changing
    // this test therefore shifts the random values of the trees after it.
    if (std::fabs(z - kRiverZ) < 28 || x < 4 || x > 508) continue;
    art::buildTree(w, &env, {x, sandboxGround(x, z) - 0.2f, z}, winter, int(rnd() * 3));
  }
  for (int i = 0; i < 14; ++i) {
    // Houses alternate sides every 34 m. Only i = 8, at z = 302, falls too close to the river, so
    // 13 are built.
    float z = 30 + float(i) * 34, side = i % 2 ? -1.0f : 1.0f;
    if (std::fabs(z - kRiverZ) < 30) continue;
    float x = sandboxRoadX(z) + side * (18 + float(i % 3) * 5);
    art::buildBuilding(w, &env, {x, sandboxGround(x, z), z}, side > 0 ? -90.0f : 90.0f, i, winter);
  }

  // The player's truck with a load, the other trucks and every load in the first yard.
  eng::Object& player = w.create("PlayerTruck");
  player.setTag("Player");
  eng::Object& holder = w.create("CargoHolder", &player);
  holder.transform().setLocalPosition({0, 2.0f, -art::truckLength(0) * 0.18f});
  art::buildCargoVisual(w, holder, level % art::kCargoKinds);
  art::buildTruckVisual(w, player, level % art::kTruckModels);
  player.transform().setPosition({sandboxRoadX(60), sandboxGround(sandboxRoadX(60), 60), 60});
  player.add<SandboxCruise>();
  for (int m = 0; m < art::kTruckModels; ++m) {
    eng::Object& t = w.create("ParkedTruck" + std::to_string(m));
    art::buildTruckVisual(w, t, m);
    // Three trucks to a row: m = 3 starts the second row, 12 m further on at z = 124.
    t.transform().setPosition({sandboxRoadX(120) + 14 + float(m % 3) * 4.5f, 0.05f, 112 + float(m / 3) * 12});
  }
  for (int s = 0; s < art::kCargoKinds; ++s) {
    eng::Object& c = w.create("CargoSample" + std::to_string(s));
    art::buildCargoVisual(w, c, s);
    c.transform().setPosition({sandboxRoadX(120) + 30, 0.05f, 104 + float(s) * 3.2f});
    c.transform().setEulerAngles({0, 90, 0});
  }
  for (int v = 0; v < 6; ++v) {
    eng::Object& car = w.create("Traffic" + std::to_string(v));
    car.setTag("trafic");
    art::buildTrafficVehicle(w, car, v);
    float z = 90 + float(v) * 55;
    // Odd cars keep to the +x side and face +Z, even ones to the other side facing back. Car 4, at
    // z = 310, stands at bridge height.
    float x = sandboxRoadX(z) + (v % 2 ? 2.0f : -2.0f);
    car.transform().setPosition({x, z > kRiverZ - 25 && z < kRiverZ + 25 ? 0.35f : sandboxGround(x, z), z});
    car.transform().setEulerAngles({0, v % 2 ? 0.0f : 180.0f, 0});
  }
  if (winter) art::buildSnowfall(w, nullptr);

  eng::Object& camObj = w.create("Main Camera");
  auto& cam = camObj.add<eng::Camera>();
  cam.farClip = 250;
  // Both layer distances are shorter than the far clip, so objects on these layers disappear
  // before the rest.
  cam.layerCullDistances[10] = 160;
  cam.layerCullDistances[11] = 220;
  camObj.add<TruckCamera>();

  buildHud(w, player);
}

}  // namespace content
