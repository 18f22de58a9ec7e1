// Roadside dressing: trees, houses, yards, bridges, water, signs, traffic, roads and
// snowfall. Pieces of one kind share a mesh and a material, so a forest is one draw.
#include <cmath>

#include "content/art/art.h"
#include "content/art/art_kit.h"
#include "content/art/beacon.h"
#include "content/art/truck_wheels.h"

namespace content::art {
namespace {

using eng::Color;
using eng::Quat;
using eng::Vec3;
using kit::Piece;
using kit::tinted;


// A gable roof over a w x d footprint, ridge along Z.
eng::MeshPtr roof(float w, float d, float h) {
  auto m = std::make_shared<eng::Mesh>();
  // The eaves reach 0.3 past the walls on each side, so a 6 wide house gets a roof from x -3.3 to
  // 3.3. The base stays at y 0; the caller lifts it onto the walls.
  float x = w / 2 + 0.3f, z = d / 2 + 0.3f;
  // Each triangle gets three vertices of its own, because a shared corner holds just one normal
  // and the edges would shade as if rounded. Corners must run counter-clockwise seen from outside;
  // swapping two turns the normal inward.
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
    uint32_t i = uint32_t(m->positions.size());
    Vec3 n = cross(b - a, c - a).normalized();
    m->positions.insert(m->positions.end(), {a, b, c});
    m->normals.insert(m->normals.end(), {n, n, n});
    m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {0, 1}});
    m->indices.insert(m->indices.end(), {i, i + 1, i + 2});
  };
  Vec3 r0{0, h, -z}, r1{0, h, z};
  tri({x, 0, z}, {x, 0, -z}, r0);
  tri({x, 0, z}, r0, r1);
  tri({-x, 0, -z}, {-x, 0, z}, r1);
  tri({-x, 0, -z}, r1, r0);
  tri({-x, 0, z}, {x, 0, z}, r1);
  tri({x, 0, -z}, {-x, 0, -z}, r0);
  m->computeBounds();
  return m;
}

}  // namespace

eng::Object& buildTree(eng::World& w, eng::Object* parent, Vec3 at, bool winter, int variant) {
  // abs comes first because the remainder of a negative int is negative in C++: -4 becomes 4 and
  // then 1, where -4 % 3 alone gives -1.
  variant = std::abs(variant) % 3;
  // The key must name everything the lambda reads, here season and variant, because trees with one
  // key share one mesh. A new input to the shape has to go into the key too.
  std::string key = std::string("tree ") + (winter ? "winter " : "summer ") + std::to_string(variant);
  auto mesh = kit::mesh(key, [=] {
    std::vector<Piece> p;
    const Quat up = Quat::axisAngle({0, 0, 1}, 90);
    float height = 6.0f + float(variant) * 1.5f;
    p.push_back({tinted(eng::meshes::cylinder(0.25f, 2.0f, 8), Color::rgba(0x5a3a22ff)), {{0, 1.0f, 0}, up}});
    Color leaf = Color::rgba(variant == 2 ? 0x3c6a30ff : 0x2a5a30ff);
    for (int k = 0; k < 3; ++k) {
      float r = (2.0f - float(k) * 0.5f) * (0.9f + 0.1f * float(variant));
      // Tiers climb by 0.22 of the height while each cone is 0.42 of it tall, so they overlap
      // without a gap. For variant 0, height 6, they sit at 1.6, 2.92 and 4.24 and are 2.52 tall.
      float y = 1.6f + float(k) * height * 0.22f;
      p.push_back({tinted(kit::cone(r, height * 0.42f, 10), leaf), {{0, y, 0}, {}}});
      if (winter)  // a snow cap on each tier
        p.push_back({tinted(kit::cone(r * 0.7f, height * 0.3f, 10), Color::rgba(0xf0f4faff)),
                     {{0, y + height * 0.14f, 0}, {}}});
    }
    return eng::meshes::merge(p);
  });
  eng::Object& o = kit::part(w, parent, "Tree", mesh, kit::material("tree", Color::rgba(0xffffffff)), at,
                             {0, float((variant * 97) % 360), 0});
  o.setLayer(10);  // props: drawn up to the props distance
  return o;
}

eng::Object& buildBuilding(eng::World& w, eng::Object* parent, Vec3 at, float yaw, int variant, bool winter) {
  variant = std::abs(variant) % 4;
  // Both tables need as many entries as the modulus above, since variant indexes them directly.
  static const uint32_t walls[4] = {0xd8c8a8ff, 0xb86a4aff, 0xa8b8c0ff, 0xe0d8d0ff};
  static const uint32_t roofs[4] = {0x8a3a2aff, 0x4a4a50ff, 0x6a4a30ff, 0x3a5a6aff};
  std::string key = "house " + std::to_string(variant) + (winter ? " w" : " s");
  auto mesh = kit::mesh(key, [=] {
    float wdt = 6 + float(variant), dep = 8 + float(variant % 2) * 2, h = 3.2f + float(variant % 3) * 1.4f;
    std::vector<Piece> p;
    p.push_back({tinted(eng::meshes::box({wdt, h, dep}), Color::rgba(walls[variant])), {{0, h / 2, 0}, {}}});
    p.push_back({tinted(roof(wdt, dep, 2.2f), winter ? Color::rgba(0xf0f4f8ff) : Color::rgba(roofs[variant])),
                 {{0, h, 0}, {}}});
    // The door is centred 0.03 outside the +Z wall, so it stands out 0.08 and its back is sunk
    // 0.02; faces in one plane would flicker.
    p.push_back({tinted(eng::meshes::box({1.2f, 2.1f, 0.1f}), Color::rgba(0x4a3020ff)), {{0, 1.05f, dep / 2 + 0.03f}, {}}});
    for (float x : {-wdt * 0.3f, wdt * 0.3f})
      p.push_back({tinted(eng::meshes::box({1.1f, 1.0f, 0.1f}), Color::rgba(0x30485aff)), {{x, h * 0.6f, dep / 2 + 0.03f}, {}}});
    // The chimney runs from h + 0.8 to h + 2.4: its foot is hidden under the slope and its top
    // clears the ridge by 0.2.
    p.push_back({tinted(eng::meshes::box({0.7f, 1.6f, 0.7f}), Color::rgba(0x6a5a50ff)), {{wdt * 0.25f, h + 1.6f, -dep * 0.2f}, {}}});
    return eng::meshes::merge(p);
  });
  eng::Object& o = kit::part(w, parent, "Building", mesh, kit::material("building", Color::rgba(0xffffffff)), at, {0, yaw, 0});
  o.setLayer(11);  // walls: drawn up to the walls distance
  return o;
}

eng::Object& buildYard(eng::World& w, eng::Object* parent, Vec3 at, float yaw, bool winter) {
  eng::Object& yard = w.create("Yard", parent);
  yard.transform().setLocalPosition(at);
  yard.transform().setLocalEulerAngles({0, yaw, 0});
  auto pad = kit::mesh("yard pad", [] {
    auto m = eng::meshes::plane(24, 24, 1);
    for (auto& uv : m->uvs) uv = uv * 6;
    return m;
  });
  // The pad mesh is the same in both seasons; only the material's name and texture change. The
  // 0.04 lift keeps it from flickering against ground at the yard's own height.
  kit::part(w, &yard, "Pad", pad, kit::material(winter ? "yard winter" : "yard", Color::rgba(0xffffffff), groundTexture(winter ? 1 : 2)),
            {0, 0.04f, 0}, {}, false);
  auto fence = kit::mesh("yard fence", [] {
    std::vector<Piece> p;
    // Side 0 is the back at -Z, 1 is -X and 2 is +X; the +Z side stays open. Posts stand 3 units
    // apart, from t -12 to 12.
    for (int side = 0; side < 3; ++side)
      for (int i = 0; i <= 8; ++i) {
        float t = -12 + float(i) * 3;
        Vec3 at = side == 0 ? Vec3{t, 0.6f, -12} : side == 1 ? Vec3{-12, 0.6f, t} : Vec3{12, 0.6f, t};
        p.push_back({tinted(eng::meshes::box({0.15f, 1.2f, 0.15f}), Color::rgba(0x6a5034ff)), {at, {}}});
      }
    for (int side = 0; side < 3; ++side)
      for (float y : {0.5f, 1.0f}) {
        Vec3 at = side == 0 ? Vec3{0, y, -12} : side == 1 ? Vec3{-12, y, 0} : Vec3{12, y, 0};
        Vec3 size = side == 0 ? Vec3{24, 0.1f, 0.08f} : Vec3{0.08f, 0.1f, 24};
        p.push_back({tinted(eng::meshes::box(size), Color::rgba(0x8a6a44ff)), {at, {}}});
      }
    p.push_back({tinted(eng::meshes::box({6, 3.5f, 4}), Color::rgba(0x8a8e80ff)), {{-7, 1.75f, -8}, {}}});
    p.push_back({tinted(eng::meshes::box({6.6f, 0.3f, 4.6f}), Color::rgba(0x5a3a2aff)), {{-7, 3.6f, -8}, {}}});
    return eng::meshes::merge(p);
  });
  kit::part(w, &yard, "Fence", fence, kit::material("yard fence", Color::rgba(0xffffffff)), {});
  return yard;
}

eng::Object& buildBridge(eng::World& w, eng::Object* parent, Vec3 a, Vec3 b, float width) {
  Vec3 d = b - a;
  float len = d.length();
  float yaw = std::atan2(d.x, d.z) * eng::kRadToDeg;
  // A positive turn about X tips +Z downward, so the sign is flipped to make the deck climb when b
  // is higher: a rise of 5 over a length of 10 gives -30 degrees. The 0.001 floor avoids dividing
  // by zero when a equals b, and the clamp keeps rounding from pushing asin out of its range.
  float pitch = -std::asin(std::clamp(d.y / std::max(len, 0.001f), -1.0f, 1.0f)) * eng::kRadToDeg;
  eng::Object& bridge = w.create("Bridge", parent);
  bridge.transform().setLocalPosition((a + b) * 0.5f);
  bridge.transform().setLocalEulerAngles({pitch, yaw, 0});
  char key[64];
  std::snprintf(key, sizeof key, "bridge %.1f %.1f", double(len), double(width));
  auto mesh = kit::mesh(key, [=] {
    std::vector<Piece> p;
    // The deck is 0.6 thick and centred at -0.3, so its top lies on the line from a to b.
    p.push_back({tinted(eng::meshes::box({width + 1, 0.6f, len}), Color::rgba(0x8a8880ff)), {{0, -0.3f, 0}, {}}});
    for (float x : {-(width / 2 + 0.4f), width / 2 + 0.4f}) {
      p.push_back({tinted(eng::meshes::box({0.2f, 0.15f, len}), Color::rgba(0xc8c8c0ff)), {{x, 1.0f, 0}, {}}});
      // This counts gaps, so one more post than that is placed: a length of 24 gives 8 gaps and 9
      // posts. The minimum of 2 keeps a short bridge from dividing by zero.
      int posts = std::max(2, int(len / 3));
      for (int i = 0; i <= posts; ++i)
        p.push_back({tinted(eng::meshes::box({0.15f, 1.0f, 0.15f}), Color::rgba(0xa0a098ff)),
                     {{x, 0.5f, -len / 2 + len * float(i) / float(posts)}, {}}});
    }
    for (float z : {-len * 0.25f, len * 0.25f})
      p.push_back({tinted(eng::meshes::box({width * 0.6f, 8, 1.5f}), Color::rgba(0x7a7870ff)), {{0, -4.5f, z}, {}}});
    return eng::meshes::merge(p);
  });
  kit::part(w, &bridge, "Deck", mesh, kit::material("bridge", Color::rgba(0xffffffff)), {});
  return bridge;
}

eng::Object& buildWater(eng::World& w, eng::Object* parent, Vec3 at, eng::Vec2 size) {
  char key[48];
  std::snprintf(key, sizeof key, "water %.0f %.0f", double(size.x), double(size.y));
  auto mesh = kit::mesh(key, [=] { return eng::meshes::plane(size.x, size.y, 8); });
  auto mat = kit::material("water", Color{0.12f, 0.3f, 0.38f, 0.72f}, nullptr, eng::Shader::Water);
  // The colour's alpha of 0.72 lets the bed show through only if the material is drawn as
  // transparent.
  mat->transparent = true;
  eng::Object& o = kit::part(w, parent, "WaterSurface", mesh, mat, at, {}, false);
  o.get<eng::MeshRenderer>()->receiveShadows = false;
  return o;
}

eng::Object& buildPointSign(eng::World& w, eng::Object* parent, Vec3 at, float yaw, bool delivery) {
  eng::Object& sign = w.create(delivery ? "DeliverySign" : "LoadingSign", parent);
  sign.transform().setLocalPosition(at);
  sign.transform().setLocalEulerAngles({0, yaw, 0});
  Color board = delivery ? Color::rgba(0x2a8a3aff) : Color::rgba(0xe08a1aff);
  auto frame = kit::mesh(delivery ? "sign delivery" : "sign loading", [=] {
    std::vector<Piece> p;
    for (float x : {-1.6f, 1.6f})
      p.push_back({tinted(eng::meshes::box({0.2f, 4.0f, 0.2f}), Color::rgba(0x606468ff)), {{x, 2.0f, 0}, {}}});
    p.push_back({tinted(eng::meshes::box({3.6f, 1.4f, 0.12f}), board), {{0, 3.4f, 0}, {}}});
    // A white arrow (down for loading, a tick-like chevron for delivery).
    p.push_back({tinted(eng::meshes::box({0.3f, 0.8f, 0.14f}), Color::rgba(0xffffffff)), {{0, 3.45f, 0.01f}, {}}});
    p.push_back({tinted(eng::meshes::box({1.0f, 0.22f, 0.14f}), Color::rgba(0xffffffff)),
                 {{0, delivery ? 3.15f : 3.6f, 0.01f}, delivery ? Quat::axisAngle({0, 0, 1}, 30) : Quat{}}});
    return eng::meshes::merge(p);
  });
  kit::part(w, &sign, "Board", frame, kit::material("sign", Color::rgba(0xffffffff)), {});
  Color lamp = delivery ? Color::rgba(0x40ff60ff) : Color::rgba(0xffa020ff);
  // Beacons and ring use this same unlit material, so scene lighting does not dim them and a new
  // lamp colour changes both.
  auto beaconMat = kit::material(delivery ? "beacon green" : "beacon amber", lamp, nullptr, eng::Shader::Unlit);
  for (float x : {-1.6f, 1.6f}) {
    eng::Object& b = kit::part(w, &sign, "Beacon", kit::cylinderY(0.22f, 0.4f, 10), beaconMat, {x, 4.2f, 0}, {}, false);
    b.add<Beacon>().phase = x > 0 ? 0.5f : 0.0f;
  }
  // A glowing ring on the ground marks the spot.
  auto ring = kit::mesh("point ring", [] {
    // These pieces carry no tint, so one mesh serves both kinds of sign and the colour comes from
    // beaconMat. The 16 bars stand 22.5 degrees apart, and the extra 90 points each bar's long
    // side at the centre.
    std::vector<Piece> p;
    for (int i = 0; i < 16; ++i) {
      float a = float(i) / 16 * 2 * eng::kPi;
      p.push_back({eng::meshes::box({1.6f, 0.04f, 0.4f}), {{std::sin(a) * 6, 0.05f, std::cos(a) * 6},
                                                            Quat::axisAngle({0, 1, 0}, a * eng::kRadToDeg + 90)}});
    }
    return eng::meshes::merge(p);
  });
  kit::part(w, &sign, "Ring", ring, beaconMat, {0, 0, 6}, {}, false);
  return sign;
}

eng::Object& buildTrafficVehicle(eng::World& w, eng::Object& root, int variant) {
  variant = std::abs(variant) % 6;
  static const uint32_t paints[6] = {0xd03030ff, 0x3050c0ff, 0xe8e8e8ff, 0x30a050ff, 0xf0c020ff, 0x404048ff};
  bool bus = variant == 4, van = variant == 2 || variant == 5;
  float len = bus ? 11 : van ? 5.2f : 4.4f, h = bus ? 2.9f : van ? 2.2f : 1.4f;
  eng::Object& vis = w.create("Visual", &root);
  std::string key = "traffic " + std::to_string(variant);
  auto body = kit::mesh(key, [=] {
    std::vector<Piece> p;
    Color paint = Color::rgba(paints[variant]);
    // Body and cabin split h at 55 and 45 percent, above a ground clearance of 0.45. For a car, h
    // 1.4, the body spans 0.45 to 1.22 and the cabin goes on to 1.85.
    p.push_back({tinted(eng::meshes::box({1.9f, h * 0.55f, len}), paint), {{0, 0.45f + h * 0.275f, 0}, {}}});
    float cabin = bus || van ? len * 0.92f : len * 0.5f;
    p.push_back({tinted(eng::meshes::box({1.8f, h * 0.45f, cabin}), paint), {{0, 0.45f + h * 0.775f, bus || van ? 0 : -0.2f}, {}}});
    p.push_back({tinted(eng::meshes::box({1.84f, h * 0.3f, cabin * 0.9f}), Color::rgba(0x1c2c3cff)),
                 {{0, 0.45f + h * 0.78f, bus || van ? 0 : -0.2f}, {}}});
    for (float x : {-0.6f, 0.6f})
      p.push_back({tinted(eng::meshes::box({0.35f, 0.18f, 0.05f}), Color::rgba(0xfff0c0ff)), {{x, 0.75f, len / 2 + 0.01f}, {}}});
    return eng::meshes::merge(p);
  });
  kit::part(w, &vis, "Body", body, kit::material("traffic", Color::rgba(0xffffffff)), {});
  auto wheel = kit::mesh("traffic wheel", [] { return tinted(eng::meshes::cylinder(0.38f, 0.3f, 12), Color::rgba(0x1a1a1cff)); });
  int n = 0;
  for (float z : {len * 0.32f, -len * 0.32f})
    for (float x : {-0.9f, 0.9f})
      kit::part(w, &vis, "Wheel" + std::to_string(n++), wheel, kit::material("traffic", Color::rgba(0xffffffff)), {x, 0.38f, z});
  // A root that already has TruckWheels keeps it, with its own radius. The 0.38 repeats the wheel
  // mesh's radius and the centre height that sets the tyres on the ground, so change the three
  // together.
  if (!root.get<TruckWheels>()) root.add<TruckWheels>().radius = 0.38f;
  return vis;
}

eng::Object& buildRoad(eng::World& w, eng::Object* parent, const std::vector<Vec3>& points, float width, bool winter) {
  // A road follows its own points, so its mesh is built for each call and has no shared key. The
  // object gets no offset, so the points must be in the parent's frame.
  auto mesh = eng::meshes::ribbon(points, width, 0.06f);
  auto mat = roadMaterial();
  if (winter) mat->mainTexture = roadTexture(true);
  eng::Object& road = kit::part(w, parent, "Road", mesh, mat, {}, {}, false);
  return road;
}

eng::Object& buildSnowfall(eng::World& w, eng::Object* parent) {
  eng::Object& o = w.create("SnowFall", parent);
  auto& ps = o.add<eng::ParticleSystem>();
  // This limit and the area go together: a larger area with the same 3000 flakes gives thinner
  // snow.
  ps.maxParticles = 3000;
  ps.area = {70, 30, 70};
  ps.fallSpeed = 2.2f;
  ps.size = 0.09f;
  ps.color = Color{1, 1, 1, 0.9f};
  return o;
}

}  // namespace content::art
