/*
 * Builds what the art is put together from: materials and meshes kept in caches by a string key,
 * placed parts, and textures filled pixel by pixel. The shape builders turn their sizes into a key
 * and go through mesh(), so equal sizes share one mesh, which part() hangs on a new object with a
 * material. The caches have no lock, so calls that use them must not overlap, while texture()
 * spreads large images over threads itself.
 */
#include "content/art/art_kit.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace content::art::kit {

// The name alone is the key: for a known name the colour, texture and shader passed in are
// ignored, and a change to the returned material shows on everything that shares it.
eng::MaterialPtr material(const std::string& name, eng::Color c, eng::TexturePtr tex, eng::Shader shader) {
  static std::unordered_map<std::string, eng::MaterialPtr> cache;
  auto& m = cache[name];
  if (!m) {
    m = std::make_shared<eng::Material>();
    m->name = name;
    m->color = c;
    m->mainTexture = std::move(tex);
    m->shader = shader;
    m->transparent = c.a < 0.999f;
  }
  return m;
}

eng::MeshPtr mesh(const std::string& key, const std::function<eng::MeshPtr()>& make) {
  static std::unordered_map<std::string, eng::MeshPtr> cache;
  auto& m = cache[key];
  // A null from make is not kept as a result: the next call with that key tries again.
  if (!m) m = make();
  return m;
}

eng::MeshPtr box(eng::Vec3 s) {
  char key[64];
  // Three decimals decide what counts as equal: 1.0001 and 1.0004 both become 1.000 and share the
  // mesh made first.
  std::snprintf(key, sizeof key, "box %.3f %.3f %.3f", double(s.x), double(s.y), double(s.z));
  return mesh(key, [s] { return eng::meshes::box(s); });
}

eng::MeshPtr cylinderY(float r, float h, int seg) {
  char key[64];
  std::snprintf(key, sizeof key, "cylY %.3f %.3f %d", double(r), double(h), seg);
  return mesh(key, [=] {
    auto c = eng::meshes::cylinder(r, h, seg);  // along X: turn it upright
    eng::Quat q = eng::Quat::axisAngle({0, 0, 1}, 90);
    return eng::meshes::merge({{c, {{0, 0, 0}, q}}});
  });
}

eng::MeshPtr cone(float r, float h, int seg) {
  char key[64];
  std::snprintf(key, sizeof key, "cone %.3f %.3f %d", double(r), double(h), seg);
  return mesh(key, [=] {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "cone";
    for (int i = 0; i < seg; ++i) {
      float a0 = 2 * eng::kPi * float(i) / float(seg), a1 = 2 * eng::kPi * float(i + 1) / float(seg);
      eng::Vec3 p0{std::cos(a0) * r, 0, std::sin(a0) * r}, p1{std::cos(a1) * r, 0, std::sin(a1) * r};
      uint32_t b = uint32_t(m->positions.size());
      m->positions.insert(m->positions.end(), {p0, {0, h, 0}, p1, p0, p1, {0, 0, 0}});
      // The normal (x, r*r/h, z) is at right angles to the slope (-x, h, -z): with r = 1 and h =
      // 2, (1, 0.5, 0) and (-1, 2, 0) give -1 + 1 = 0. h must not be zero.
      eng::Vec3 n0 = eng::Vec3{p0.x, r * r / h, p0.z}.normalized(), n1 = eng::Vec3{p1.x, r * r / h, p1.z}.normalized();
      eng::Vec3 nt = (n0 + n1).normalized();
      m->normals.insert(m->normals.end(), {n0, nt, n1, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
      m->uvs.insert(m->uvs.end(), {{0, 0}, {0.5f, 1}, {1, 0}, {0, 0}, {1, 0}, {0.5f, 0.5f}});
      m->indices.insert(m->indices.end(), {b, b + 1, b + 2, b + 3, b + 4, b + 5});
    }
    m->computeBounds();
    return m;
  });
}

eng::Object& part(eng::World& w, eng::Object* parent, const std::string& name, eng::MeshPtr m, eng::MaterialPtr mat,
                  eng::Vec3 pos, eng::Vec3 euler, bool shadows) {
  eng::Object& o = w.create(name, parent);
  o.transform().setLocalPosition(pos);
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) o.transform().setLocalEulerAngles(euler);
  auto& r = o.add<eng::MeshRenderer>();
  r.mesh = std::move(m);
  r.material = std::move(mat);
  r.castShadows = shadows;
  return o;
}

namespace {
float hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
}  // namespace

float noise(float x, float y, int seed) {
  // floor rather than a plain cast, so that -0.25 falls in cell -1 at 0.75 and cells keep their
  // width across zero.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed), c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
  return eng::lerp(eng::lerp(a, b, fx), eng::lerp(c, d, fx), fy);
}

float fbm(float x, float y, int seed, int octaves) {
  float sum = 0, amp = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += noise(x, y, seed + i * 17) * amp;
    total += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  // Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, and dividing by that brings the sum
  // back to 0..1. octaves must be at least 1, or this is 0 / 0.
  return sum / total;
}

eng::TexturePtr texture(const std::string& name, int w, int h, const std::function<eng::Color(int, int)>& px) {
  auto t = std::make_shared<eng::Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  t->pixels.resize(size_t(w) * size_t(h) * 4);
  auto rows = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 0; x < w; ++x) {
        eng::Color c = px(x, y);
        uint8_t* p = &t->pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(eng::clamp01(c.r) * 255);
        p[1] = uint8_t(eng::clamp01(c.g) * 255);
        p[2] = uint8_t(eng::clamp01(c.b) * 255);
        p[3] = uint8_t(eng::clamp01(c.a) * 255);
      }
  };
  // The big textures are made when the first level loads: their rows are shared out
  // over a few threads (every pixel is a pure function of x and y, so the bytes are the
  // same however the rows are split).
  int parts = size_t(w) * size_t(h) >= 16384 ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
  std::vector<std::thread> helpers;
  // Multiplying before dividing leaves no row out when h does not divide evenly: 130 rows in 4
  // parts split at 32, 65 and 97.
  for (int i = 1; i < parts; ++i) helpers.emplace_back(rows, h * i / parts, h * (i + 1) / parts);
  rows(0, h / parts);
  // The helpers hold px and t by reference, so they must end before this function returns.
  for (auto& th : helpers) th.join();
  return t;
}

}  // namespace content::art::kit
