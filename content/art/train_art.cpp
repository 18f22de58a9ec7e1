/*
 * Turns lists of coloured boxes into merged meshes and hangs them as parts under the caller's
 * object. The boxes come from `piece` with their colours in the mesh, so one white material serves
 * all but the crossing's lit lamps. The track is merged afresh from its height profile, while the
 * other shapes go through `kit::mesh` under a key that has to name whatever changes them. Track
 * profile and cars both measure height from the top of the rails, so they fit together without an
 * offset.
 */
#include "content/art/train_art.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/art/art_kit.h"
#include "engine/render/mesh_factory.h"

namespace content::art {
namespace {

using eng::Color;
using eng::Quat;
using eng::Vec3;
using kit::Piece;
using kit::tinted;

eng::MaterialPtr vertexColours() { return kit::material("railway", Color::rgba(0xffffffff)); }

Piece piece(Vec3 size, uint32_t rgba, Vec3 at, Quat q = {}) {
  return {tinted(eng::meshes::box(size), Color::rgba(rgba)), {at, q}};
}

}  // namespace

void buildTrack(eng::World& w, eng::Object& parent, float from, float step, const std::vector<float>& heights) {
  // One segment needs two heights; with fewer there is nothing to draw and no part is made.
  if (heights.size() < 2) return;
  std::vector<Piece> p;
  constexpr float kBank = 4;  // deep enough to stand on the lower ground beside the line
  for (size_t i = 0; i + 1 < heights.size(); ++i) {
    const float x0 = from + float(i) * step, dy = heights[i + 1] - heights[i];
    // Length along the slope, plus 2 cm so that neighbouring segments overlap at the joints. With
    // step 4 and a rise of 3, len is 5.02 and the tilt about 36.9 degrees.
    const float len = std::hypot(step, dy) + 0.02f;
    const Quat q = Quat::fromEulerDegrees({0, 0, std::atan2(dy, step) * eng::kRadToDeg});
    const Vec3 mid{x0 + step / 2, (heights[i] + heights[i + 1]) / 2, 0};
    auto at = [&](Vec3 local) { return mid + q.rotate(local); };
    // Offsets count down from the rail top: the ballast's top is at -0.23, the sleepers' at -0.13
    // and the rails' at 0, and each layer sinks slightly into the one below.
    p.push_back(piece({len, kBank, 3.4f}, 0x6e6a64ff, at({0, -kRailTop + 0.12f - kBank / 2, 0}), q));
    // A step of 6 gives five sleepers, from -2.6 to 2.2, and the next segment's first follows 1.2
    // further on; a step that is no multiple of 1.2 changes the gap at the joint.
    for (float s = -step / 2 + 0.4f; s < step / 2; s += 1.2f) p.push_back(piece({0.3f, 0.12f, 2.5f}, 0x4a3828ff, at({s, -kRailTop + 0.16f, 0}), q));
    for (float z : {-0.72f, 0.72f}) p.push_back(piece({len, 0.14f, 0.09f}, 0xa8acb0ff, at({0, -0.07f, z}), q));
  }
  kit::part(w, &parent, "Track", eng::meshes::merge(p), vertexColours(), {}, {}, false);
}

void buildTunnelMouth(eng::World& w, eng::Object& parent, float at, float height, float dir) {
  auto m = kit::mesh("tunnel mouth", [] {
    std::vector<Piece> p;
    p.push_back(piece({3.0f, 7.5f, 1.6f}, 0x7a746cff, {0, 3.0f, -2.9f}));  // the two sides
    p.push_back(piece({3.0f, 7.5f, 1.6f}, 0x7a746cff, {0, 3.0f, 2.9f}));
    p.push_back(piece({3.0f, 2.2f, 7.4f}, 0x7a746cff, {0, 5.9f, 0}));      // the lintel
    p.push_back(piece({0.2f, 4.8f, 4.2f}, 0x0c0c0eff, {1.45f, 2.4f, 0}));  // the dark inside
    return eng::meshes::merge(p);
  });
  // The blocks are 3 deep, so the shift of 1.5 puts the outer face at `at`. Turning by 180 degrees
  // for a negative `dir` keeps the dark panel at the far end.
  kit::part(w, &parent, "TunnelMouth", m, vertexColours(), {at + dir * 1.5f, height - kRailTop - 0.5f, 0}, {0, dir > 0 ? 0.0f : 180.0f, 0});
}

Vec3 buildTrainCar(eng::World& w, eng::Object& parent, bool locomotive, int variant) {
  static const uint32_t wagonPaints[] = {0x6a3a2aff, 0x3a5a3aff, 0x4a4a58ff, 0x7a6a3aff};
  const Vec3 size = locomotive ? Vec3{16, 4.2f, 3.0f} : Vec3{13, 3.6f, 2.9f};
  const uint32_t paint = locomotive ? 0xc02820ffu : wagonPaints[size_t(variant) % 4];
  // Only the paint tells the cars apart here, so the locomotive's red must not also be a wagon
  // paint, or two shapes would share one key.
  auto m = kit::mesh("train car " + std::to_string(paint), [size, paint, locomotive] {
    std::vector<Piece> p;
    const float len = size.x, h = size.y, wide = size.z, floor = 1.1f;
    for (float x : {-len * 0.32f, len * 0.32f})  // bogies
      p.push_back(piece({3.0f, 0.8f, 2.2f}, 0x202022ff, {x, 0.45f, 0}));
    p.push_back(piece({len, 0.3f, wide}, 0x2a2a2cff, {0, floor, 0}));  // frame
    if (locomotive) {
      p.push_back(piece({len * 0.7f, h - floor - 0.9f, wide * 0.85f}, paint, {-len * 0.1f, floor + (h - floor - 0.9f) / 2, 0}));
      p.push_back(piece({len * 0.22f, h - floor, wide}, paint, {len * 0.36f, floor + (h - floor) / 2, 0}));  // cab
      p.push_back(piece({0.06f, 0.8f, wide * 0.8f}, 0x1c2c3cff, {len / 2 + 0.01f, h - 0.9f, 0}));  // windscreen
      p.push_back(piece({len * 0.6f, 0.35f, wide * 0.87f}, 0xf0c020ff, {-len * 0.1f, floor + 0.5f, 0}));  // stripe
      p.push_back(piece({0.06f, 0.3f, 0.4f}, 0xfff0c0ff, {len / 2 + 0.02f, floor + 0.6f, 0}));  // headlamp
    } else {
      p.push_back(piece({len - 0.6f, h - floor, wide}, paint, {0, floor + (h - floor) / 2, 0}));
      p.push_back(piece({len - 0.4f, 0.2f, wide + 0.1f}, 0x303034ff, {0, h, 0}));  // roof edge
    }
    return eng::meshes::merge(p);
  });
  kit::part(w, &parent, "Body", m, vertexColours(), {});
  return size;
}

CrossingSign buildCrossingSign(eng::World& w, eng::Object& parent) {
  auto post = kit::mesh("crossing post", [] {
    std::vector<Piece> p;
    p.push_back(piece({0.18f, 3.6f, 0.18f}, 0xe8e8e8ff, {0, 1.8f, 0}));
    // The crossed boards, white with a red edge.
    for (float a : {40.0f, -40.0f}) {
      Quat q = Quat::fromEulerDegrees({0, 0, a});
      p.push_back(piece({2.0f, 0.38f, 0.05f}, 0xc01818ff, {0, 3.1f, -0.12f}, q));
      p.push_back(piece({1.9f, 0.28f, 0.05f}, 0xf4f4f4ff, {0, 3.1f, -0.15f}, q));
    }
    p.push_back(piece({1.3f, 0.5f, 0.12f}, 0x1a1a1cff, {0, 2.2f, -0.14f}));  // the lamps' black plate
    // Unlit lamps, part of the post. The lit ones are slightly larger and sit in front, so hiding
    // a lit lamp uncovers the dark one.
    for (float x : {-0.42f, 0.42f}) p.push_back(piece({0.32f, 0.32f, 0.1f}, 0x401010ff, {x, 2.2f, -0.22f}));
    return eng::meshes::merge(p);
  });
  kit::part(w, &parent, "Post", post, vertexColours(), {});
  // Bright when lit, whatever the sun: unlit red.
  auto lit = kit::material("crossing lamp", Color::rgba(0xff2a1aff), nullptr, eng::Shader::Unlit);
  auto lamp = kit::mesh("crossing lamp", [] { return eng::meshes::box({0.34f, 0.34f, 0.08f}); });
  CrossingSign s;
  s.lampA = &kit::part(w, &parent, "LampA", lamp, lit, {-0.42f, 2.2f, -0.28f}, {}, false);
  s.lampB = &kit::part(w, &parent, "LampB", lamp, lit, {0.42f, 2.2f, -0.28f}, {}, false);
  return s;
}

void buildBarrierArm(eng::World& w, eng::Object& pivot, float length) {
  auto m = kit::mesh("barrier arm " + std::to_string(length), [length] {
    std::vector<Piece> p;
    const float stripe = 0.8f;
    int n = 0;
    // The last stripe is cut to fit: a 3 m arm gets three of 0.8 and one of 0.6. A length of zero
    // or less leaves just the counterweight.
    for (float x = 0; x < length; x += stripe, ++n) {
      const float l = std::fmin(stripe, length - x);
      p.push_back(piece({l, 0.16f, 0.1f}, n % 2 ? 0xf4f4f4ff : 0xd01818ff, {x + l / 2, 0, 0}));
    }
    p.push_back(piece({0.5f, 0.5f, 0.3f}, 0x303034ff, {-0.15f, 0, 0}));  // the counterweight at the pivot
    return eng::meshes::merge(p);
  });
  kit::part(w, &pivot, "Arm", m, vertexColours(), {});
}

}  // namespace content::art
