// The seven loads, each one merged, vertex-coloured mesh (one draw call).
#include <cmath>

#include "content/art/art.h"
#include "content/art/art_kit.h"

namespace content::art {
namespace {

using eng::Color;
using eng::Quat;
using eng::Vec3;
using kit::Piece;
using kit::tinted;

// Varies brightness without random state: 7919 leaves 4 when divided by 5, so i = 0, 1, 2, 3, 4
// gives the factors 0.88, 1.0, 0.97, 0.94 and 0.91, and then they repeat.
Color vary(Color c, int i) {
  float k = 0.88f + 0.12f * float((i * 7919) % 5) / 4.0f;
  return {c.r * k, c.g * k, c.b * k, 1};
}

std::vector<Piece> wood() {
  std::vector<Piece> p;
  const Quat alongZ = Quat::axisAngle({0, 1, 0}, 90);
  int i = 0;
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3 - row; ++k) {
      // Rows of 3, 2 and 1 logs, each centred on x = 0: the lowest at -0.7, 0 and 0.7, the next at
      // -0.35 and 0.35, over the hollows. Steps of 0.7 and 0.6 keep logs of radius 0.34 just clear
      // of each other.
      float x = (float(k) - float(2 - row) * 0.5f) * 0.7f, y = 0.34f + float(row) * 0.6f;
      auto log = tinted(eng::meshes::cylinder(0.34f, 4.8f, 10), vary(Color::rgba(0x7a5230ff), i++));
      p.push_back({log, {{x, y, 0}, alongZ}});
      // Thinner but 0.04 longer than the log, so pale wood shows 0.02 past each end.
      auto end = tinted(eng::meshes::cylinder(0.28f, 4.84f, 10), Color::rgba(0xd0a870ff));
      p.push_back({end, {{x, y, 0}, alongZ}});
    }
  return p;
}

std::vector<Piece> crates() {
  std::vector<Piece> p;
  int i = 0;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 2; ++x) {
      // Heights of 1.2 and 1.0 alternate like a chequerboard; using h / 2 as the centre stands
      // each crate on y = 0.
      float h = (x + z) % 2 ? 1.0f : 1.2f;
      Vec3 at{(float(x) - 0.5f) * 1.05f, h / 2, (float(z) - 1) * 1.5f};
      p.push_back({tinted(eng::meshes::box({1.0f, h, 1.4f}), vary(Color::rgba(0xb08850ff), i++)), {at, {}}});
      // Dark battens round the middle.
      p.push_back({tinted(eng::meshes::box({1.04f, 0.12f, 1.44f}), Color::rgba(0x6a4a28ff)), {at, {}}});
    }
  return p;
}

std::vector<Piece> cement() {
  std::vector<Piece> p;
  for (int z = 0; z < 2; ++z) {
    Vec3 pallet{0, 0.08f, (float(z) - 0.5f) * 2.3f};
    p.push_back({tinted(eng::meshes::box({2.0f, 0.16f, 2.0f}), Color::rgba(0x9a7a50ff)), {pallet, {}}});
    int i = 0;
    for (int layer = 0; layer < 3; ++layer)
      for (int x = 0; x < 2; ++x)
        for (int k = 0; k < 3; ++k) {
          // The lowest bags span 0.18 to 0.42, just above the pallet's top at 0.16; layers step by
          // 0.26 for bags 0.24 thick.
          Vec3 at{(float(x) - 0.5f) * 0.95f, 0.3f + float(layer) * 0.26f, pallet.z + (float(k) - 1) * 0.62f};
          p.push_back({tinted(eng::meshes::box({0.9f, 0.24f, 0.58f}), vary(Color::rgba(0xb8b8b0ff), i++)), {at, {}}});
        }
  }
  return p;
}

std::vector<Piece> drums() {
  std::vector<Piece> p;
  const Quat upright = Quat::axisAngle({0, 0, 1}, 90);
  int i = 0;
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 2; ++x) {
      Vec3 at{(float(x) - 0.5f) * 1.0f, 0.6f, (float(z) - 1.5f) * 1.0f};
      p.push_back({tinted(eng::meshes::cylinder(0.45f, 1.2f, 14), vary(Color::rgba(0x2f5fa0ff), i++)), {at, upright}});
      // The rings have 0.02 more radius than the drum, or they would be hidden inside it.
      for (float ring : {0.3f, 0.9f})
        p.push_back({tinted(eng::meshes::cylinder(0.47f, 0.06f, 14), Color::rgba(0x1c3a68ff)),
                     {{at.x, ring, at.z}, upright}});
    }
  return p;
}

std::vector<Piece> tyres() {
  std::vector<Piece> p;
  const Quat flat = Quat::axisAngle({0, 0, 1}, 90);
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 3; ++k) {
      // s % 2 picks the side and s / 2, an integer division, the row: s = 3 stands at x = 0.525, z
      // = 0.65.
      Vec3 at{(float(s % 2) - 0.5f) * 1.05f, 0.2f + float(k) * 0.4f, (float(s / 2) - 0.5f) * 1.3f};
      p.push_back({tinted(eng::meshes::cylinder(0.5f, 0.38f, 16), Color::rgba(0x1e1e20ff)), {at, flat}});
      // The hub is 0.4 long against the tyre's 0.38, so it shows 0.01 past both faces.
      p.push_back({tinted(eng::meshes::cylinder(0.26f, 0.4f, 10), Color::rgba(0x8a8e92ff)), {at, flat}});
    }
  return p;
}

std::vector<Piece> blocks() {
  std::vector<Piece> p;
  int i = 0;
  for (int z = 0; z < 3; ++z)
    for (int layer = 0; layer < 2; ++layer) {
      Vec3 at{0, 0.3f + float(layer) * 0.62f, (float(z) - 1) * 1.5f};
      p.push_back({tinted(eng::meshes::box({2.0f, 0.6f, 1.4f}), vary(Color::rgba(0xc0b8a8ff), i++)), {at, {}}});
    }
  return p;
}

std::vector<Piece> barrels() {
  std::vector<Piece> p;
  const Quat upright = Quat::axisAngle({0, 0, 1}, 90);
  int i = 0;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 2; ++x) {
      Vec3 at{(float(x) - 0.5f) * 1.0f, 0.55f, (float(z) - 1) * 1.1f};
      p.push_back({tinted(eng::meshes::cylinder(0.42f, 1.1f, 12), vary(Color::rgba(0xa03a2aff), i++)), {at, upright}});
      // A wide hoop at half height and narrower ones near the ends suggest a bulge on a straight
      // cylinder.
      p.push_back({tinted(eng::meshes::cylinder(0.47f, 0.12f, 12), Color::rgba(0x505054ff)), {{at.x, 0.55f, at.z}, upright}});
      for (float ring : {0.12f, 0.98f})
        p.push_back({tinted(eng::meshes::cylinder(0.44f, 0.06f, 12), Color::rgba(0x505054ff)),
                     {{at.x, ring, at.z}, upright}});
    }
  return p;
}

}  // namespace

eng::Object& buildCargoVisual(eng::World& w, eng::Object& parent, int slot) {
  static const char* names[kCargoKinds] = {"wood", "crate", "cement", "drum", "wheel", "block", "barrel"};
  // Clamped before the name is read, so -1 builds the wood load. The names must stay in the order
  // of the switch below, or a load would be cached under another one's name.
  slot = std::clamp(slot, 0, kCargoKinds - 1);
  auto mesh = kit::mesh(std::string("cargo ") + names[slot], [slot] {
    switch (slot) {
      case 0: return eng::meshes::merge(wood());
      case 1: return eng::meshes::merge(crates());
      case 2: return eng::meshes::merge(cement());
      case 3: return eng::meshes::merge(drums());
      case 4: return eng::meshes::merge(tyres());
      case 5: return eng::meshes::merge(blocks());
      default: return eng::meshes::merge(barrels());
    }
  });
  // The colours are in the vertices, so one white material serves every load.
  auto mat = kit::material("cargo", Color::rgba(0xffffffff));
  return kit::part(w, &parent, std::string("Load ") + names[slot], mesh, mat, {});
}

}  // namespace content::art
