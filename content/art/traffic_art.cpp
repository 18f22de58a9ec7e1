/*
 * Builds a road vehicle of a named kind from boxes and cylinders. The kind picks a row of
 * proportions and paints, from which one merged body mesh is made; the wheels are added as
 * separate objects, each with its own hub, so that they can turn. Colours go into the meshes
 * through `tinted`, so the parts share one white material. The caller gets the body size and the
 * wheels, front pair first.
 */
#include "content/art/traffic_art.h"

#include "content/art/art_kit.h"
#include "engine/render/mesh_factory.h"

namespace content::art {
namespace {

using eng::Color;
using eng::Vec3;
using kit::Piece;
using kit::tinted;

struct KindLook {
  Vec3 size;                 // width, height, length
  float cabinLength;         // share of the length under the cabin (1 = a box van, a bus)
  float cabinAt;             // cabin centre along the length, -0.5 .. 0.5
  std::vector<uint32_t> paints;
  float wheelRadius, rearWheelRadius;
  bool blade = false;        // a snowplough's blade in front
};

const KindLook& lookOf(const std::string& kind) {
  static const KindLook car{{1.9f, 1.5f, 4.4f}, 0.5f, -0.05f, {0xd03030ff, 0x3050c0ff, 0xe8e8e8ff, 0x30a050ff}, 0.36f, 0.36f};
  static const KindLook van{{2.0f, 2.3f, 5.2f}, 0.95f, 0.0f, {0xe8e8e8ff, 0x404048ff, 0xf0c020ff}, 0.38f, 0.38f};
  static const KindLook bus{{2.5f, 3.0f, 11.0f}, 0.97f, 0.0f, {0xf0c020ff, 0x2f6fb0ff}, 0.5f, 0.5f};
  static const KindLook tractor{{2.1f, 2.6f, 4.0f}, 0.35f, -0.2f, {0x2f8f3aff, 0xc02a20ff}, 0.5f, 0.85f};
  static const KindLook plough{{2.5f, 3.1f, 8.0f}, 0.3f, 0.32f, {0xf07a10ff}, 0.55f, 0.55f, true};
  static const KindLook lorry{{2.5f, 3.4f, 9.0f}, 0.25f, 0.36f, {0x8a2a2aff, 0x2a4a8aff, 0x5a5a60ff}, 0.55f, 0.55f};
  if (kind == "van") return van;
  if (kind == "bus") return bus;
  if (kind == "tractor") return tractor;
  if (kind == "snowplough") return plough;
  if (kind == "lorry") return lorry;
  return car;
}

eng::MeshPtr bodyMesh(const std::string& kind, const KindLook& k, int variant) {
  // The cast keeps a negative variant in range too, and larger ones wrap round: variant 5 of the
  // car's four paints gives index 1. The list must not be empty.
  uint32_t rgba = k.paints[size_t(variant) % k.paints.size()];
  // The key holds kind and colour, the two things that change the shape or its tint. Capturing `k`
  // by reference works because lookOf returns function statics.
  return kit::mesh("traffic " + kind + " " + std::to_string(rgba), [&k, rgba] {
    std::vector<Piece> p;
    const Color paint = Color::rgba(rgba), glass = Color::rgba(0x1c2c3cff), grey = Color::rgba(0x3a3a3eff);
    // For a car, base is 0.324 and lowH 0.588: the lower box fills 0.324 to 0.912 and the cabin
    // the rest, up to 1.5.
    const float w = k.size.x, h = k.size.y, len = k.size.z, base = k.wheelRadius * 0.9f;
    const float lowH = (h - base) * 0.5f, cabinLen = len * k.cabinLength, cabinZ = len * k.cabinAt;
    p.push_back({tinted(eng::meshes::box({w, lowH, len}), paint), {{0, base + lowH / 2, 0}, {}}});
    p.push_back({tinted(eng::meshes::box({w * 0.95f, h - base - lowH, cabinLen}), paint),
                 {{0, base + lowH + (h - base - lowH) / 2, cabinZ}, {}}});
    p.push_back({tinted(eng::meshes::box({w * 0.97f, (h - base - lowH) * 0.55f, cabinLen * 0.9f}), glass),
                 {{0, base + lowH + (h - base - lowH) * 0.55f, cabinZ}, {}}});
    // The test on cabinAt keeps out the tractor, whose short cabin sits towards the rear; the
    // lorry and the snowplough pass.
    if (k.cabinLength < 0.4f && k.cabinAt > 0)  // a lorry's load box behind the cab
      p.push_back({tinted(eng::meshes::box({w, h - base - lowH, len * 0.6f}), grey), {{0, base + lowH + (h - base - lowH) / 2, -len * 0.18f}, {}}});
    // The blade reaches past the size that is reported: its front is at 4.65 on a plough whose
    // half length is 4.
    if (k.blade)
      p.push_back({tinted(eng::meshes::box({w * 1.5f, 1.0f, 0.3f}), Color::rgba(0xf0c020ff)), {{0, 0.6f, len / 2 + 0.5f}, {}}});
    for (float x : {-w * 0.32f, w * 0.32f}) {
      p.push_back({tinted(eng::meshes::box({0.35f, 0.18f, 0.05f}), Color::rgba(0xfff0c0ff)), {{x, base + lowH * 0.6f, len / 2 + 0.01f}, {}}});
      p.push_back({tinted(eng::meshes::box({0.3f, 0.15f, 0.05f}), Color::rgba(0xc01818ff)), {{x, base + lowH * 0.6f, -len / 2 - 0.01f}, {}}});
    }
    return eng::meshes::merge(p);
  });
}

}  // namespace

TrafficShape buildTrafficKind(eng::World& w, eng::Object& root, const std::string& kind, int variant) {
  const KindLook& k = lookOf(kind);
  TrafficShape shape{k.size, {}};
  eng::Object& vis = w.create("Visual", &root);
  auto mat = kit::material("traffic", Color::rgba(0xffffffff));
  kit::part(w, &vis, "Body", bodyMesh(kind, k, variant), mat, {});
  const float len = k.size.z;
  int n = 0;
  for (float z : {len * 0.34f, -len * 0.34f}) {
    // The radius is also the height of the wheel's centre, so front and rear wheels of different
    // radii both touch the ground at y = 0.
    float r = z > 0 ? k.wheelRadius : k.rearWheelRadius;
    auto wheel = kit::mesh("traffic wheel " + std::to_string(r), [r] {
      return tinted(eng::meshes::cylinder(r, 0.35f, 12), Color::rgba(0x1a1a1cff));
    });
    // A light hub shows the wheel turning.
    auto hub = kit::mesh("traffic hub " + std::to_string(r), [r] {
      return tinted(eng::meshes::box({0.37f, r * 1.2f, r * 0.3f}), Color::rgba(0xb0b0b4ff));
    });
    for (float x : {-k.size.x / 2 + 0.1f, k.size.x / 2 - 0.1f}) {
      eng::Object& wh = kit::part(w, &vis, "Wheel" + std::to_string(n++), wheel, mat, {x, r, z});
      kit::part(w, &wh, "Hub", hub, mat, {});
      shape.wheels.push_back(&wh);
    }
  }
  return shape;
}

}  // namespace content::art
