// Small vector and rotation maths shared by every layer.
//
// Conventions (used everywhere, engine and game):
//   - Right-handed world, Y up, X right, -Z forward for cameras; a truck's nose points along +Z.
//   - Euler angles are in degrees: x = pitch (about X), y = yaw (about Y), z = roll (about Z).
//   - Composition order: q = yaw(Y) * pitch(X) * roll(Z), i.e. a point is rolled first,
//     then pitched, then yawed. eulerDegrees() returns x in [-90, 90], y and z in [0, 360).
#pragma once

#include <cmath>
#include <algorithm>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSq() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // pitch about X, yaw about Y, roll about Z, composed yaw * pitch * roll.
  static Quat fromEulerDegrees(Vec3 e) {
    return axisAngle({0, 1, 0}, e.y) * axisAngle({1, 0, 0}, e.x) * axisAngle({0, 0, 1}, e.z);
  }
  static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  constexpr Vec3 rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  Vec3 eulerDegrees() const;
  constexpr bool operator==(const Quat&) const = default;
};

inline Vec3 Quat::eulerDegrees() const {
  // Inverse of yaw(Y) * pitch(X) * roll(Z). Rotation matrix entries of q.
  float m12 = 2 * (y * z - w * x);  // row 1, col 2
  float sp = std::clamp(-m12, -1.0f, 1.0f);
  // Level objects are often unpitched and unrolled: asin and atan2 of a signed zero (over
  // a positive x) are that zero, so those calls are passed over with the same bits.
  float pitch = sp == 0 ? sp : std::asin(sp);
  auto angle = [](float a, float b) { return a == 0 && b > 0 ? a : std::atan2(a, b); };
  float yaw, roll;
  if (std::fabs(sp) < 0.99999f) {
    yaw = angle(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    roll = angle(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {  // gimbal lock: fold roll into yaw
    yaw = angle(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    roll = 0;
  }
  auto wrap = [](float d) {
    if (d == 0) return d;  // fmod keeps a signed zero
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {pitch * kRadToDeg, wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.lengthSq() < 1e-12f) return {};
  float yaw = std::atan2(f.x, f.z) * kRadToDeg;
  float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
  (void)up;
  return fromEulerDegrees({pitch, yaw, 0});
}

inline Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  if (d > 0.9995f) {
    return Quat{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)}.normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace eng
