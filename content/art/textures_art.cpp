// Ground, road and sky looks. Textures tile (their noise wraps at the edge), so a road
// or a field repeats them without seams.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/art.h"
#include "content/art/art_kit.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"

namespace content::art {
namespace {

using eng::Color;

float hashP(int x, int y, int p, int seed) {
  x = ((x % p) + p) % p;
  y = ((y % p) + p) % p;
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Tiling value noise: u, v in 0..1 over the texture, `cells` noise cells across.
float tnoise(float u, float v, int cells, int seed) {
  float x = u * float(cells), y = v * float(cells);
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hashP(xi, yi, cells, seed), b = hashP(xi + 1, yi, cells, seed), c = hashP(xi, yi + 1, cells, seed),
        d = hashP(xi + 1, yi + 1, cells, seed);
  return eng::lerp(eng::lerp(a, b, fx), eng::lerp(c, d, fx), fy);
}

float tfbm(float u, float v, int cells, int seed) {
  float s = 0, amp = 0.5f, tot = 0;
  for (int i = 0; i < 5; ++i) {
    s += tnoise(u, v, cells << i, seed + i) * amp;
    tot += amp;
    amp *= 0.5f;
  }
  return s / tot;
}

Color mix(Color a, Color b, float t) {
  return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t), eng::lerp(a.a, b.a, t)};
}
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

eng::TexturePtr makeGroundTexture(int layer) {
  const int n = 256;
  eng::TexturePtr t;
  switch (layer) {
    case 0:  // grass: two greens, darker clumps, a few dry blades
      t = kit::texture("grass", n, n, [&](int x, int y) {
        float u = float(x) / n, v = float(y) / n;
        float k = tfbm(u, v, 4, 11), fine = tnoise(u, v, 64, 12);
        Color c = mix(Color::rgba(0x4f7a2eff), Color::rgba(0x6e9a3aff), k);
        if (fine > 0.82f) c = mix(c, Color::rgba(0xa8a860ff), 0.5f);
        return shade(c, 0.85f + 0.3f * fine);
      });
      break;
    case 1:  // snow: blue-white with soft drifts and sparkles
      t = kit::texture("snow", n, n, [&](int x, int y) {
        float u = float(x) / n, v = float(y) / n;
        float k = tfbm(u, v, 4, 21), fine = tnoise(u, v, 128, 22);
        Color c = mix(Color::rgba(0xc8d4e4ff), Color::rgba(0xf4f8ffff), k);
        if (fine > 0.95f) c = Color::rgba(0xffffffff);
        return c;
      });
      break;
    case 2:  // dirt and gravel
      t = kit::texture("dirt", n, n, [&](int x, int y) {
        float u = float(x) / n, v = float(y) / n;
        float k = tfbm(u, v, 8, 31), pebble = tnoise(u, v, 48, 32);
        Color c = mix(Color::rgba(0x6a5238ff), Color::rgba(0x9a7e58ff), k);
        if (pebble > 0.75f) c = mix(c, Color::rgba(0xb0a898ff), (pebble - 0.75f) * 3);
        return c;
      });
      break;
    default:  // rock
      t = kit::texture("rock", n, n, [&](int x, int y) {
        float u = float(x) / n, v = float(y) / n;
        float k = tfbm(u, v, 6, 41), crack = std::fabs(tnoise(u, v, 16, 42) - 0.5f);
        Color c = mix(Color::rgba(0x5e5e60ff), Color::rgba(0x8e8c88ff), k);
        return crack < 0.03f ? shade(c, 0.6f) : c;
      });
  }
  return t;
}

eng::TexturePtr makeRoadTexture(bool winter) {
  // u runs across the road, v along it (one repeat per road width).
  return kit::texture(winter ? "road winter" : "road summer", 128, 128, [winter](int x, int y) {
    float u = float(x) / 128, v = float(y) / 128;
    float grain = tnoise(u, v, 64, winter ? 52 : 51), patch = tfbm(u, v, 4, 53);
    Color c = winter ? mix(Color::rgba(0x6a7078ff), Color::rgba(0x8a929cff), patch)
                     : mix(Color::rgba(0x34363aff), Color::rgba(0x4a4c50ff), patch);
    c = shade(c, 0.9f + 0.2f * grain);
    bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
    bool centre = u > 0.485f && u < 0.515f && v < 0.5f;
    if (edge) c = winter ? mix(c, Color::rgba(0xd8dce0ff), 0.5f) : Color::rgba(0xe8e8e0ff);
    if (centre) c = winter ? mix(c, Color::rgba(0xd8c070ff), 0.45f) : Color::rgba(0xf0c830ff);
    if (winter) {
      // Packed snow along the edges and between the wheel tracks.
      float drift = tfbm(u * 0.5f, v, 8, 54);
      float side = std::min(u, 1 - u);
      float amount = eng::clamp01((0.16f - side) * 9 + (drift - 0.5f) * 1.5f);
      float between = eng::clamp01(1 - std::fabs(u - 0.5f) * 14) * 0.6f * drift;
      c = mix(c, Color::rgba(0xeef2f8ff), std::max(amount, between));
    }
    return c;
  });
}

}  // namespace

// Made once, on whichever thread asks first (the start scene has them made in the
// background, see art_prewarm.h); a second caller waits for the first. Never destroyed:
// the background thread may still be making them when the process ends.
eng::TexturePtr groundTexture(int layer) {
  static const auto* layers = new std::array<eng::TexturePtr, 4>{makeGroundTexture(0), makeGroundTexture(1),
                                                                  makeGroundTexture(2), makeGroundTexture(3)};
  return (*layers)[size_t(std::clamp(layer, 0, 3))];
}

eng::TexturePtr roadTexture(bool winter) {
  static const auto* both = new std::array<eng::TexturePtr, 2>{makeRoadTexture(false), makeRoadTexture(true)};
  return (*both)[winter ? 1 : 0];
}

eng::MaterialPtr roadMaterial() {
  static eng::MaterialPtr m;
  if (!m) {
    m = std::make_shared<eng::Material>();
    m->name = "road";
    m->mainTexture = roadTexture(false);
  }
  return m;
}

eng::MaterialPtr terrainMaterial(int cells, const std::function<Color(float u, float v)>& weights) {
  auto m = std::make_shared<eng::Material>();
  m->name = "terrain";
  m->shader = eng::Shader::Terrain;
  m->splatMap = kit::texture("splat", cells, cells, [&](int x, int y) {
    return weights((float(x) + 0.5f) / float(cells), (float(y) + 0.5f) / float(cells));
  });
  m->splatMap->repeat = false;
  for (int i = 0; i < 4; ++i) m->layers.push_back(groundTexture(i));
  return m;
}

std::vector<eng::MaterialPtr> skyMaterials() {
  struct Sky { const char* name; uint32_t top, horizon, bottom; };
  // Summer: clear noon, warm evening, hazy overcast. Winter: crisp blue, grey snow sky, dusk.
  static const Sky skies[6] = {{"sky summer clear", 0x2f6fc8ff, 0xb8d8f0ff, 0x8a9a80ff},
                               {"sky summer evening", 0x3a4a90ff, 0xf0a868ff, 0x705848ff},
                               {"sky summer haze", 0x7a98b8ff, 0xd8e0e0ff, 0x9aa090ff},
                               {"sky winter clear", 0x4a7ab8ff, 0xdce8f4ff, 0xc0c8d0ff},
                               {"sky winter snow", 0x8a929cff, 0xc8ccd0ff, 0xb0b4b8ff},
                               {"sky winter dusk", 0x2a3058ff, 0xd8a0a8ff, 0x8088a0ff}};
  static std::vector<eng::MaterialPtr> list;
  if (list.empty())
    for (auto& s : skies) {
      auto m = std::make_shared<eng::Material>();
      m->name = s.name;
      m->shader = eng::Shader::Sky;
      m->skyTop = Color::rgba(s.top);
      m->skyHorizon = Color::rgba(s.horizon);
      m->skyBottom = Color::rgba(s.bottom);
      list.push_back(m);
    }
  return list;
}

void applyLook(eng::World& w, bool winter, eng::Object* sun) {
  eng::RenderSettings& rs = eng::renderSettings(w);
  rs.fog = true;
  rs.fogColor = winter ? Color::rgba(0xc4ccd8ff) : Color::rgba(0xb8cce0ff);
  rs.fogStart = winter ? 60 : 120;
  rs.fogEnd = winter ? 320 : 480;
  rs.ambient = winter ? Color::rgba(0x7a8498ff) : Color::rgba(0x6a7480ff);
  if (sun) {
    if (auto* l = sun->get<eng::Light>()) {
      l->color = winter ? Color::rgba(0xe8ecffff) : Color::rgba(0xfff0d8ff);
      l->intensity = winter ? 0.85f : 1.0f;
    }
    // From behind and to the side of a road running north: lit faces towards the driver.
    sun->transform().setEulerAngles(winter ? eng::Vec3{30, 25, 0} : eng::Vec3{50, 35, 0});
  }
}

}  // namespace content::art
