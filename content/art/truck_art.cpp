// The five trucks. Each is a few merged meshes (paint, dark metal, glass, lights, bed)
// plus six shared wheel meshes, so a truck costs about six draw calls.
#include <array>
#include <cmath>

#include "content/art/art.h"
#include "content/art/art_kit.h"
#include "content/art/truck_wheels.h"

namespace content::art {
namespace {

using eng::Vec3;
using Parts = std::vector<std::pair<Vec3, Vec3>>;  // size, centre

// Merges a list of upright boxes, each a size and a centre, into one mesh. The builder borrows
// `parts`, so it may run only during this call, and one key must stand for one set of boxes.
eng::MeshPtr boxes(const std::string& key, const Parts& parts) {
  return kit::mesh(key, [&] {
    std::vector<std::pair<eng::MeshPtr, std::pair<Vec3, eng::Quat>>> list;
    for (auto& [size, at] : parts) list.push_back({eng::meshes::box(size), {at, {}}});
    return eng::meshes::merge(list);
  });
}

struct Model {
  const char* name;
  uint32_t paint, trim;
  float length;  // overall
  int kind;      // 0 flatbed, 1 tipper, 2 dump, 3 logger, 4 semi with trailer
};
// The row number is the model number. If kTruckModels outgrows the rows, the rest are zero-filled,
// with length 0 and no name.
constexpr std::array<Model, kTruckModels> kModels = {{{"Hauler", 0xc8402aff, 0xe8e4dcff, 8.0f, 0},
                                                      {"Ridgeback", 0x2a6fc8ff, 0xd0d4d8ff, 8.5f, 1},
                                                      {"Longnose", 0xe0b020ff, 0x303030ff, 9.0f, 2},
                                                      {"Ironhorse", 0x3a8a48ff, 0x8a6a40ff, 9.5f, 3},
                                                      {"Titan", 0x505860ff, 0xc0c4c8ff, 10.0f, 4}}};

// Tyre and hub get vertex colours, so a single white material does for both. The hub is 0.54 wide
// against the tyre's 0.5, so it shows on both sides.
eng::MeshPtr wheelMesh() {
  return kit::mesh("truck wheel", [] {
    auto tyre = eng::meshes::cylinder(0.55f, 0.5f, 18);
    tyre->colors.assign(tyre->positions.size(), eng::Color::rgba(0x1a1a1cff));
    auto hub = eng::meshes::cylinder(0.3f, 0.54f, 10);
    hub->colors.assign(hub->positions.size(), eng::Color::rgba(0xa8acb0ff));
    return eng::meshes::merge({{tyre, {{}, {}}}, {hub, {{}, {}}}});
  });
}

}  // namespace

// Clamped, so an index outside the table gives the nearest end: -1 returns the Hauler's 8.
float truckLength(int model) { return kModels[size_t(std::clamp(model, 0, kTruckModels - 1))].length; }

eng::Object& buildTruckVisual(eng::World& w, eng::Object& root, int model) {
  model = std::clamp(model, 0, kTruckModels - 1);
  return buildTruckVisual(w, root, model, eng::Color::rgba(kModels[size_t(model)].paint));
}

// Builds the truck under a new Visual child of `root` and returns that child. Positions derive
// from the length L, with the origin at the centre, +Z forward and the ground at y = 0. Mesh keys
// carry the model number, since L and the kind change the shapes.
eng::Object& buildTruckVisual(eng::World& w, eng::Object& root, int model, eng::Color paintColor) {
  model = std::clamp(model, 0, kTruckModels - 1);
  const Model& m = kModels[size_t(model)];
  const float L = m.length, half = L / 2;
  const std::string id = "truck" + std::to_string(model);
  eng::Object& vis = w.create("Visual", &root);

  // The colour is part of the name, to two decimals, so trucks of one model in different paints
  // get materials of their own.
  char paintName[48];
  std::snprintf(paintName, sizeof paintName, "truck paint %d %.2f %.2f %.2f", model, double(paintColor.r),
                double(paintColor.g), double(paintColor.b));
  auto paint = kit::material(paintName, paintColor);
  auto trim = kit::material("truck trim " + std::to_string(model), eng::Color::rgba(m.trim));
  auto dark = kit::material("truck dark", eng::Color::rgba(0x2a2c30ff));
  auto glass = kit::material("truck glass", eng::Color::rgba(0x1c2c3cff));
  auto lights = kit::material("truck lights", eng::Color::rgba(0xfff2c0ff), nullptr, eng::Shader::Unlit);

  // Cab at the front; a cab-over for the semi, a bonneted cab otherwise.
  const bool semi = m.kind == 4;
  // The semi's cab sits further forward as it has no bonnet: its length of 10 gives 3.7, while the
  // Hauler's 8 gives 2.1.
  const float cabZ = half - (semi ? 1.3f : 1.9f);
  Parts cab = semi ? Parts{{{2.5f, 2.3f, 2.4f}, {0, 2.25f, cabZ}}, {{2.3f, 0.5f, 2.0f}, {0, 3.6f, cabZ - 0.1f}}}
                   : Parts{{{2.4f, 1.9f, 2.0f}, {0, 2.35f, cabZ - 0.3f}},
                           {{2.2f, 1.0f, 1.5f}, {0, 1.75f, half - 0.8f}},
                           {{2.3f, 0.25f, 1.9f}, {0, 3.37f, cabZ - 0.3f}}};
  kit::part(w, &vis, "Cab", boxes(id + " cab", cab), paint, {});
  // Both cases put the windscreen just in front of the cab's face, which is at half - 0.1 on the
  // semi and cabZ + 0.7 on the others.
  float windowZ = semi ? half - 0.08f : cabZ + 0.72f;
  Parts win = {{{2.1f, 0.8f, 0.06f}, {0, semi ? 2.75f : 2.8f, windowZ}},
               {{0.06f, 0.7f, 1.2f}, {1.22f, 2.8f, cabZ - 0.3f}},
               {{0.06f, 0.7f, 1.2f}, {-1.22f, 2.8f, cabZ - 0.3f}}};
  kit::part(w, &vis, "Windows", boxes(id + " glass", win), glass, {}, {}, false);
  Parts lamp = {{{0.4f, 0.22f, 0.05f}, {0.85f, 1.55f, half + 0.02f}},
                {{0.4f, 0.22f, 0.05f}, {-0.85f, 1.55f, half + 0.02f}},
                {{0.9f, 0.12f, 0.12f}, {0, semi ? 3.9f : 3.55f, cabZ - 0.3f}}};
  kit::part(w, &vis, "Lights", boxes(id + " lights", lamp), lights, {}, {}, false);

  // Chassis: frame rails, bumper, tanks, exhaust stack.
  Parts chassis = {{{1.6f, 0.45f, L - 0.4f}, {0, 1.0f, 0}},
                   {{2.5f, 0.35f, 0.3f}, {0, 1.05f, half - 0.1f}},
                   {{0.6f, 0.6f, 1.2f}, {1.05f, 1.05f, cabZ - 1.8f}},
                   {{0.6f, 0.6f, 1.2f}, {-1.05f, 1.05f, cabZ - 1.8f}},
                   {{0.18f, 2.2f, 0.18f}, {1.15f, 3.0f, cabZ - 1.25f}},
                   {{2.0f, 0.3f, 0.25f}, {0, 1.05f, -half + 0.15f}}};
  kit::part(w, &vis, "Chassis", boxes(id + " chassis", chassis), dark, {});

  // Load area: its floor at y = 1.85..2.0 (where the cargo holder sits).
  const float bedLen = L * 0.6f, bedZ = -L * 0.18f;
  Parts bed = {{{2.5f, 0.3f, bedLen}, {0, 1.85f, bedZ}}};
  switch (m.kind) {
    case 0:  // flatbed with low rails
      bed.push_back({{0.1f, 0.35f, bedLen}, {1.2f, 2.15f, bedZ}});
      bed.push_back({{0.1f, 0.35f, bedLen}, {-1.2f, 2.15f, bedZ}});
      bed.push_back({{2.5f, 1.2f, 0.15f}, {0, 2.6f, bedZ + bedLen / 2}});
      break;
    case 1:  // tipper: waist-high walls
      bed.push_back({{0.12f, 0.9f, bedLen}, {1.2f, 2.45f, bedZ}});
      bed.push_back({{0.12f, 0.9f, bedLen}, {-1.2f, 2.45f, bedZ}});
      bed.push_back({{2.5f, 0.9f, 0.12f}, {0, 2.45f, bedZ - bedLen / 2}});
      bed.push_back({{2.5f, 1.5f, 0.15f}, {0, 2.75f, bedZ + bedLen / 2}});
      break;
    case 2:  // dump body: tall walls, a canopy over the cab
      bed.push_back({{0.15f, 1.3f, bedLen}, {1.2f, 2.65f, bedZ}});
      bed.push_back({{0.15f, 1.3f, bedLen}, {-1.2f, 2.65f, bedZ}});
      bed.push_back({{2.5f, 1.3f, 0.15f}, {0, 2.65f, bedZ - bedLen / 2}});
      bed.push_back({{2.5f, 0.15f, 1.0f}, {0, 3.4f, bedZ + bedLen / 2 + 0.3f}});
      break;
    case 3:  // logger: stakes and a headboard
      for (int i = 0; i < 4; ++i) {
        // Four pairs, the outer ones 0.3 in from the bed's ends. For the Ironhorse bedLen is 5.7,
        // so they stand 1.7 apart, from -4.26 to 0.84.
        float z = bedZ - bedLen / 2 + 0.3f + float(i) * (bedLen - 0.6f) / 3;
        bed.push_back({{0.14f, 1.8f, 0.14f}, {1.18f, 2.9f, z}});
        bed.push_back({{0.14f, 1.8f, 0.14f}, {-1.18f, 2.9f, z}});
      }
      bed.push_back({{2.5f, 1.9f, 0.2f}, {0, 2.95f, bedZ + bedLen / 2}});
      break;
    default:  // semi: a trailer behind a fifth wheel
      // Assigns the list instead of adding to it: the trailer has its own deck, so the common
      // floor must go.
      bed = {{{2.5f, 0.35f, L * 0.62f}, {0, 1.95f, -L * 0.2f}},
             {{0.1f, 0.4f, L * 0.62f}, {1.2f, 2.3f, -L * 0.2f}},
             {{0.1f, 0.4f, L * 0.62f}, {-1.2f, 2.3f, -L * 0.2f}},
             {{1.2f, 0.2f, 1.2f}, {0, 1.35f, cabZ - 1.9f}},
             {{0.2f, 0.9f, 0.2f}, {0.8f, 1.1f, -L * 0.05f}},
             {{0.2f, 0.9f, 0.2f}, {-0.8f, 1.1f, -L * 0.05f}}};
  }
  // On the semi the two colours trade places: the trailer takes the trim and the stripe the paint.
  // wearBodyMaterial repaints whatever shares the cab's material, so this choice also decides
  // which parts follow a new paint.
  kit::part(w, &vis, semi ? "Trailer" : "Bed", boxes(id + " bed", bed), semi ? trim : paint, {});
  // Trim stripe and mudguards in the second colour.
  Parts stripe = {{{2.52f, 0.18f, 1.4f}, {0, 2.05f, cabZ - 0.3f}},
                  {{0.6f, 0.12f, 1.3f}, {1.0f, 1.25f, half - 1.3f}},
                  {{0.6f, 0.12f, 1.3f}, {-1.0f, 1.25f, half - 1.3f}}};
  kit::part(w, &vis, "Trim", boxes(id + " trim", stripe), semi ? paint : trim, {}, {}, false);

  // Wheels: two steering at the front, four driven behind.
  auto tyre = kit::material("truck tyre", eng::Color::rgba(0xffffffff));
  const float zs[3] = {half - 1.3f, -L * 0.22f, -L * 0.22f - 1.25f};
  int n = 0;
  // The order matters: the front axle comes first, so Wheel0 and Wheel1 are the pair that
  // TruckWheels steers. The height 0.55 is the tyre's radius, which rests it on the ground.
  for (float z : zs)
    for (float x : {-1.1f, 1.1f}) kit::part(w, &vis, "Wheel" + std::to_string(n++), wheelMesh(), tyre, {x, 0.55f, z});
  // Reuses a component already on `root`, so building again doesn't add a second. The radius has
  // to match the wheel mesh, or the wheels would seem to slip on the ground.
  auto* wheels = root.get<TruckWheels>();
  if (!wheels) wheels = &root.add<TruckWheels>();
  wheels->radius = 0.55f;
  return vis;
}

}  // namespace content::art
