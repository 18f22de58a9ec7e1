// The renderer's packed vertex: decoded the way GL ES 3 reads GL_INT_2_10_10_10_REV and
// normalised bytes, it gives back the mesh's normal and colour to within a step, and
// values a mesh should not hold (out of range, not a number) land on the nearest edge
// instead of wrapping into another direction or colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/window/packed_vertex.h"

namespace {

float decodeSnorm10(uint32_t bits, int component) {
  int32_t v = int32_t((bits >> (10 * component)) & 0x3ffu);
  if (v >= 512) v -= 1024;  // two's complement in 10 bits
  return std::max(float(v) / 511.0f, -1.0f);
}

TEST(PackedVertex, NormalsAndColoursSurviveThePacking) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { eng::Vec3 n, wantN; eng::Color c, wantC; };
  const Case cases[] = {
      {{1, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {{0, -1, 0}, {0, -1, 0}, {0.5f, 0.25f, 0.75f, 0.5f}, {0.5f, 0.25f, 0.75f, 0.5f}},
      {{0.6f, -0.48f, 0.64f}, {0.6f, -0.48f, 0.64f}, {0.1f, 0.9f, 0.3f, 0}, {0.1f, 0.9f, 0.3f, 0}},
      {{-0.577f, 0.577f, -0.577f}, {-0.577f, 0.577f, -0.577f}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {{2, -3, nan}, {1, -1, 0}, {1.4f, -0.2f, nan, 1}, {1, 0, 0, 1}},
  };
  for (const Case& k : cases) {
    app::PackedVertex v = app::packVertex({1, 2, 3}, k.n, {250.5f, -3}, k.c);
    EXPECT_EQ(v.position[0], 1);
    EXPECT_EQ(v.position[2], 3);
    EXPECT_EQ(v.uv[0], 250.5f);
    EXPECT_EQ(v.normal >> 30, 0u);
    const float got[3] = {decodeSnorm10(v.normal, 0), decodeSnorm10(v.normal, 1), decodeSnorm10(v.normal, 2)};
    const float want[3] = {k.wantN.x, k.wantN.y, k.wantN.z};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 0.51f / 511) << "normal component " << i;
    const float wantC[4] = {k.wantC.r, k.wantC.g, k.wantC.b, k.wantC.a};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(float(v.color[i]) / 255.0f, wantC[i], 0.51f / 255) << "colour channel " << i;
  }
}

}  // namespace
