// The vertex layout the renderer uploads: what the GPU keeps of an eng::Mesh vertex.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/render_components.h"

namespace app {

// What the GPU keeps of a vertex: 28 bytes instead of 48. Normals in 10 bits a component
// and colours in 8 round below what lighting and an 8-bit framebuffer show.
struct PackedVertex {
  float position[3];
  uint32_t normal;  // GL_INT_2_10_10_10_REV, x in the low bits
  float uv[2];      // full floats: terrain UVs run to the hundreds
  uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 28);

inline uint32_t snorm10(float v) {
  v = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
  return uint32_t(int32_t(std::lround(v * 511.0f))) & 0x3ffu;
}

inline uint8_t unorm8(float v) { return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

inline PackedVertex packVertex(eng::Vec3 p, eng::Vec3 n, eng::Vec2 uv, eng::Color c) {
  PackedVertex o{};
  o.position[0] = p.x;
  o.position[1] = p.y;
  o.position[2] = p.z;
  o.normal = snorm10(n.x) | snorm10(n.y) << 10 | snorm10(n.z) << 20;
  o.uv[0] = uv.x;
  o.uv[1] = uv.y;
  o.color[0] = unorm8(c.r);
  o.color[1] = unorm8(c.g);
  o.color[2] = unorm8(c.b);
  o.color[3] = unorm8(c.a);
  return o;
}

}  // namespace app
