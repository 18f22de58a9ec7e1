#include "content/art/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/art/art_kit.h"
#include "engine/render/texture_library.h"

namespace content::art {
namespace {

constexpr int kSize = 128;

// Signed distances in icon units (-1..1, y up); negative inside.
float circle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }
float box(float x, float y, float hx, float hy) {
  float dx = std::fabs(x) - hx, dy = std::fabs(y) - hy;
  return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f)) +
         std::min(std::max(dx, dy), 0.0f);
}
// A triangle pointing along +x (or -x with dir = -1).
float arrow(float x, float y, float dir) {
  x *= dir;
  return std::max({-x - 0.45f, x * 0.9f + std::fabs(y) * 1.2f - 0.5f});
}

// The route guide's arrow, pointing up: a wide head on a shaft, and the same shape grown
// for the dark edge drawn under it so it reads on snow and sky alike.
float guideArrow(float x, float y) {
  const float k = 0.80f / 0.62f, norm = std::sqrt(1 + k * k);
  float head = std::max((k * std::fabs(x) + y - 0.84f) / norm, 0.04f - y);
  float shaft = box(x, y + 0.38f, 0.2f, 0.44f);
  return std::min(head, shaft);
}

void icon(const std::string& name, const std::function<float(float, float)>& sdf) {
  auto tex = kit::texture(name, kSize, kSize, [&](int px, int py) {
    // Row 0 is the bottom of the picture on screen: y grows with the row.
    float x = (float(px) + 0.5f) / kSize * 2 - 1, y = (float(py) + 0.5f) / kSize * 2 - 1;
    float d = sdf(x, y);
    float a = eng::clamp01(0.5f - d * kSize / 2);
    return eng::Color{1, 1, 1, a};
  });
  tex->repeat = false;
  eng::textures::put(name, tex);
}

}  // namespace

void registerUiSprites() {
  if (eng::textures::find("icon_pause")) return;
  icon("icon_pause", [](float x, float y) { return std::min(box(x - 0.28f, y, 0.14f, 0.55f), box(x + 0.28f, y, 0.14f, 0.55f)); });
  icon("guide_arrow", guideArrow);
  icon("guide_arrow_edge", [](float x, float y) { return guideArrow(x, y) - 0.11f; });
  icon("map_disc", [](float x, float y) { return circle(x, y, 0.96f); });
  icon("icon_left", [](float x, float y) { return arrow(x, y, -1); });
  icon("icon_right", [](float x, float y) { return arrow(x, y, 1); });
  icon("icon_gas", [](float x, float y) {  // a tall pedal with grip lines
    float pedal = box(x, y, 0.36f, 0.7f) - 0.08f;
    float lines = std::fabs(std::fmod(y + 2.0f, 0.3f) - 0.15f) - 0.05f;
    return std::max(pedal, -std::max(lines, std::fabs(x) - 0.22f));
  });
  icon("icon_brake", [](float x, float y) {
    float pedal = box(x, y, 0.6f, 0.42f) - 0.08f;
    float slot = box(x, y, 0.38f, 0.06f);
    return std::max(pedal, -slot);
  });
  icon("icon_engine", [](float x, float y) {  // a power symbol
    float ring = std::fabs(circle(x, y, 0.55f)) - 0.1f;
    float gap = box(x, y - 0.5f, 0.22f, 0.35f);
    float bar = box(x, y - 0.35f, 0.09f, 0.38f);
    return std::min(std::max(ring, -gap), bar);
  });
  icon("icon_coin", [](float x, float y) {
    float rim = std::fabs(circle(x, y, 0.72f)) - 0.08f;
    float mark = box(x, y, 0.1f, 0.38f);
    return std::min(std::min(rim, mark), circle(x, y, 0.9f) > 0 ? 1.0f : 1.0f);
  });
  icon("icon_lock", [](float x, float y) {  // a padlock: body below, shackle arch above
    float body = box(x, y + 0.3f, 0.58f, 0.42f) - 0.06f;
    float arch = std::fabs(circle(x, y - 0.15f, 0.36f)) - 0.1f;
    float shackle = std::max(arch, -(y - 0.15f));  // upper half of the ring
    float legs = std::min(box(x - 0.36f, y - 0.05f, 0.1f, 0.12f), box(x + 0.36f, y - 0.05f, 0.1f, 0.12f));
    float hole = std::min(circle(x, y + 0.22f, 0.12f), box(x, y + 0.4f, 0.05f, 0.16f));
    return std::max(std::min({body, shackle, legs}), -hole);
  });
  icon("icon_star", [](float x, float y) {  // five points, outer radius 0.9, inner 0.4
    const float k1x = 0.809017f, k1y = -0.587785f, r = 0.9f, rf = 0.45f;
    x = std::fabs(x);
    float d1 = std::max(k1x * x + k1y * y, 0.0f);
    x -= 2 * d1 * k1x, y -= 2 * d1 * k1y;
    float d2 = std::max(-k1x * x + k1y * y, 0.0f);
    x -= 2 * d2 * -k1x, y -= 2 * d2 * k1y;
    x = std::fabs(x);
    y -= r;
    float bax = rf * -k1y, bay = rf * k1x - 1;
    float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    float dx = x - bax * h, dy = y - bay * h;
    return std::sqrt(dx * dx + dy * dy) * (y * bax - x * bay > 0 ? 1.0f : -1.0f);
  });
  icon("icon_home", [](float x, float y) {  // a house: roof and body with a door
    float roof = std::max(std::fabs(x) * 0.9f + (y - 0.75f), -(y - 0.05f));
    float body = box(x, y + 0.3f, 0.5f, 0.38f);
    float door = box(x, y + 0.45f, 0.13f, 0.24f);
    return std::max(std::min(roof, body), -door);
  });
  icon("icon_restart", [](float x, float y) {  // an open ring with an arrow head
    float ring = std::fabs(circle(x, y, 0.55f)) - 0.11f;
    float gap = box(x - 0.25f, y - 0.45f, 0.25f, 0.3f);
    float head = std::max({-(x + 0.0f), x - 0.42f + std::fabs(y - 0.55f) * 1.1f - 0.0f, std::fabs(y - 0.55f) - 0.3f});
    return std::min(std::max(ring, -gap), head);
  });
  icon("icon_sound", [](float x, float y) {  // a speaker with one wave
    float body = box(x + 0.5f, y, 0.16f, 0.2f);
    float cone = std::max({x - 0.05f, -0.36f - x, std::fabs(y) - (0.2f + (x + 0.36f) * 0.8f)});
    float wave = std::max(std::fabs(circle(x + 0.05f, y, 0.55f)) - 0.08f, 0.25f - x);
    return std::min({body, cone, wave});
  });
  icon("icon_settings", [](float x, float y) {  // a gear
    float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
    float teeth = 0.62f + 0.14f * (std::cos(a * 8) > 0.3f ? 1.0f : 0.0f);
    return std::max(r - teeth, -(r - 0.25f));
  });
  icon("icon_camera", [](float x, float y) {
    float body = box(x, y + 0.05f, 0.7f, 0.45f) - 0.06f;
    float top = box(x + 0.3f, y - 0.5f, 0.22f, 0.12f);
    float lens = std::fabs(circle(x, y + 0.05f, 0.28f)) - 0.07f;
    return std::max(std::min(body, top), -lens);
  });
}

}  // namespace content::art
