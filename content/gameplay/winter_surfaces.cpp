/*
 * Builds winter's lake as one "Ice" node at the water's surface with two zones beneath it. The
 * outer zone is a flat ring with a triangle collider that carries a truck; the inner one has no
 * solid collider, only a trigger box tagged "water". buildFrozenLake is the way in, and the
 * helpers above it make the ring shapes for the collider and the drawn meshes.
 */
#include "content/gameplay/winter_surfaces.h"

#include <cmath>

#include "content/gameplay/gameplay_parts.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"

namespace content::gameplay {
namespace {

constexpr int kRingSegments = 48;
constexpr float kShoreSpot = 40;  // metres from the centre

// The loop includes kRingSegments itself, so 48 segments give 49 points and the last meets the
// first. Without it the ribbon would have a gap.
std::vector<eng::Vec3> circle(float radius) {
  std::vector<eng::Vec3> c;
  for (int i = 0; i <= kRingSegments; ++i) {
    float a = float(i) / kRingSegments * 2 * eng::kPi;
    c.push_back({std::sin(a) * radius, 0, std::cos(a) * radius});
  }
  return c;
}

// A flat ring between two radii, in the object's space, as triangles for a collider.
void ringTriangles(float inner, float outer, std::vector<eng::Vec3>& v, std::vector<uint32_t>& idx) {
  for (int i = 0; i < kRingSegments; ++i) {
    float a = float(i) / kRingSegments * 2 * eng::kPi;
    v.push_back({std::sin(a) * inner, 0, std::cos(a) * inner});
    v.push_back({std::sin(a) * outer, 0, std::cos(a) * outer});
  }
  // Vertices lie in pairs, inner then outer, and the modulo joins the last pair to the first: with
  // 96 vertices, i = 94 gives j = 0. The indices count from 0, so both vectors must come in empty.
  const uint32_t n = uint32_t(v.size());
  for (uint32_t i = 0; i < n; i += 2) {
    uint32_t j = (i + 2) % n;
    idx.insert(idx.end(), {i, i + 1, j, j, i + 1, j + 1});
  }
}

void drawRing(eng::World& w, eng::Object& parent, const char* name, float inner, float outer, float lift,
              uint32_t rgba) {
  auto& r = w.create(name, &parent).add<eng::MeshRenderer>();
  // The ribbon follows the middle radius. With inner 0 and outer 28 it runs at 14 m and is 28 m
  // wide, which fills the whole disc.
  r.mesh = eng::meshes::ribbon(circle((inner + outer) / 2), outer - inner, lift);
  r.material = colourMaterial(name, rgba);
  r.castShadows = false;
}

}  // namespace

void buildFrozenLake(eng::World& w, eng::Object& lake, const WaterBody& b, float surfaceHeight) {
  eng::Object& ice = w.create("Ice", &lake);
  // The centre is a ground-plane pair, so its y is the world's z.
  ice.transform().setPosition({b.centre.x, surfaceHeight, b.centre.y});
  const float outer = b.radius + kShoreIceBeyondBank;

  eng::Object& shore = w.create("ShoreIce", &ice);
  auto verts = std::make_shared<std::vector<eng::Vec3>>();
  auto tris = std::make_shared<std::vector<uint32_t>>();
  ringTriangles(kThinIceRadius, outer, *verts, *tris);
  auto& c = shore.add<eng::MeshCollider>();
  c.vertices = verts;
  c.indices = tris;
  c.friction = kLakeIceGrip;
  drawRing(w, shore, "shore ice", kThinIceRadius, outer, 0.04f, 0xdce8f0ff);

  // Nothing holds a truck out here: it breaks through into the lake.
  eng::Object& thin = w.create("ThinIce", &ice);
  thin.setTag("water");
  auto& t = thin.add<eng::BoxCollider>();
  t.isTrigger = true;
  // The box must stay inside the round hole: 39.2 m wide, its corners are about 27.7 m from the
  // centre, short of 28. Its top is 0.1 m below the ice, so a truck has to sink before it touches.
  t.size = {kThinIceRadius * 1.4f, 1.2f, kThinIceRadius * 1.4f};
  t.center = {0, -0.7f, 0};
  drawRing(w, thin, "thin ice", 0, kThinIceRadius, 0.03f, 0x7890a4ff);

  // A spot on the shore ice below the lakeshore road, facing out over the lake.
  eng::Object& spot = w.create("ShoreIceSpot", &ice);
  // (-0.29, 0.96) is close to a unit direction, so the spot is about 40 m out, beyond the thin
  // ice. A yaw of 163 degrees points back along it, towards the centre.
  spot.transform().setLocalPosition({-0.29f * kShoreSpot, 0, 0.96f * kShoreSpot});
  spot.transform().setLocalEulerAngles({0, 163, 0});
}

}  // namespace content::gameplay
