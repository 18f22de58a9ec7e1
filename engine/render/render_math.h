// 4x4 matrices and frustum tests for the renderer's CPU side (column-major, GL layout).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace eng {

// A transform for column vectors: in a * b, b applies first. The default is the identity, and
// translation sits in the last column, so at(0, 3) is m[12].
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[size_t(col * 4 + row)]; }
  float at(int row, int col) const { return m[size_t(col * 4 + row)]; }

  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * b.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  // Leaves out the bottom row and any divide by w, so it suits affine matrices, not projections.
  Vec3 transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // Skips translation but keeps scale, so a unit direction may change length.
  Vec3 transformDir(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z, at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z,
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z};
  }

  static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    // The columns are the rotated axes times their scale, which scales a point first, then rotates
    // it, then moves it.
    Vec3 x = q.rotate({1, 0, 0}) * s.x, y = q.rotate({0, 1, 0}) * s.y, z = q.rotate({0, 0, 1}) * s.z;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
  }
  static Mat4 perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    // The view looks along -Z: a point at z = -n lands at depth -1 and one at z = -f at +1, after
    // the divide by w. A 90 degree field of view gives t = 1.
    r.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    return r;
  }
  static Mat4 ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.m = {2 / (r_ - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
           -(r_ + l) / (r_ - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    return r;
  }
  // A view matrix looking from `eye` along `forward` (the camera's +Z in the world).
  static Mat4 lookAlong(Vec3 eye, Vec3 forward, Vec3 up = {0, 1, 0}) {
    Vec3 f = forward.normalized();
    // Within about 2.6 degrees of up, the cross product below would nearly vanish, so another up
    // axis takes over.
    if (std::fabs(dot(f, up.normalized())) > 0.999f) up = {0, 0, 1};
    Vec3 s = cross(f, up).normalized();
    // Already unit length, as s and f are perpendicular unit vectors.
    Vec3 u = cross(s, f);
    Mat4 r;
    // The last column moves the eye to the origin, and the negated f row sends forward to -Z.
    r.m = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -dot(s, eye), -dot(u, eye), dot(f, eye), 1};
    return r;
  }
};

// Six planes (a, b, c, d) with inward normals, from a view-projection matrix.
struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};
  static Frustum fromViewProj(const Mat4& vp) {
    Frustum f;
    for (int i = 0; i < 3; ++i)
      for (int s = -1; s <= 1; s += 2) {
        auto& p = f.planes[size_t(i * 2 + (s > 0 ? 1 : 0))];
        // A visible point satisfies -w <= x <= w, and likewise for y and z. Row 3 plus row i gives
        // the lower bound, row 3 minus row i the upper.
        for (int c = 0; c < 4; ++c) p[size_t(c)] = vp.at(3, c) - float(s) * vp.at(i, c);
        // Dividing by the normal's length makes plane values true distances.
        float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (auto& v : p) v /= l;
      }
    return f;
  }
  // An axis-aligned box is outside when all its corners are behind one plane.
  bool intersectsBox(Vec3 mn, Vec3 mx) const {
    for (auto& p : planes) {
      // Tests only the corner farthest along the normal: if it is behind, so are the rest. For
      // plane (1, 0, 0, 5), a box from x = -8 to -6 gives -1 and is outside. A box outside near a
      // frustum corner may still pass.
      Vec3 v{p[0] >= 0 ? mx.x : mn.x, p[1] >= 0 ? mx.y : mn.y, p[2] >= 0 ? mx.z : mn.z};
      if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
    }
    return true;
  }
};

// World bounds of a local box under a matrix.
inline void transformBounds(const Mat4& m, Vec3 mn, Vec3 mx, Vec3& outMin, Vec3& outMax) {
  Vec3 c = m.transformPoint((mn + mx) * 0.5f);
  Vec3 e = (mx - mn) * 0.5f;
  // Absolute values give the half-extents of the enclosing box, even under negative scale. A unit
  // cube turned 45 degrees about Y grows from 0.5 to about 0.707 in x and z.
  Vec3 w{std::fabs(m.at(0, 0)) * e.x + std::fabs(m.at(0, 1)) * e.y + std::fabs(m.at(0, 2)) * e.z,
         std::fabs(m.at(1, 0)) * e.x + std::fabs(m.at(1, 1)) * e.y + std::fabs(m.at(1, 2)) * e.z,
         std::fabs(m.at(2, 0)) * e.x + std::fabs(m.at(2, 1)) * e.y + std::fabs(m.at(2, 2)) * e.z};
  outMin = c - w;
  outMax = c + w;
}

}  // namespace eng
