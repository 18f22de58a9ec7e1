// Euler angles (pitch X, yaw Y, roll Z, composed yaw * pitch * roll) and transforms.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "engine/core/angle_wrap.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace {

using eng::Quat;
using eng::Vec3;

// Compares each component with an absolute tolerance. Angle checks pass a wider one, as degrees
// carry larger float errors than unit vectors.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation: q and -q are one rotation.
void expectSameRotation(Quat a, Quat b) {
  // For unit quaternions the dot product is 1 or -1 when the rotations match, and the absolute
  // value accepts both signs.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  EXPECT_NEAR(d, 1, 1e-4);
}

TEST(Euler, AxesAndComposition) {
  const Vec3 forward{0, 0, 1}, right{1, 0, 0};
  expectNear(Quat::fromEulerDegrees({0, 90, 0}).rotate(forward), {1, 0, 0});   // yaw turns the nose right
  expectNear(Quat::fromEulerDegrees({90, 0, 0}).rotate(forward), {0, -1, 0});  // pitch tips it down
  expectNear(Quat::fromEulerDegrees({0, 0, 90}).rotate(right), {0, 1, 0});     // roll lifts the right side
  // Roll first, then pitch, then yaw: with pitch 90 and yaw 90 the right axis is only yawed.
  expectNear(Quat::fromEulerDegrees({90, 90, 0}).rotate(right), {0, 0, -1});
  // Pitch takes forward to (0, -1, 0), which lies on the yaw axis, so the yaw that follows leaves
  // it there.
  expectNear(Quat::fromEulerDegrees({90, 90, 0}).rotate(forward), {0, -1, 0});
}

TEST(Euler, RoundTrips) {
  // Angles as eulerDegrees() returns them: pitch in (-90, 90), yaw and roll in [0, 360).
  const Vec3 cases[] = {{0, 0, 0},     {30, 0, 0},     {-30, 0, 0},   {0, 45, 0},     {0, 0, 45},
                        {10, 200, 300}, {-80, 359, 1}, {89, 10, 20},  {-89.5f, 180, 90}, {45, 315, 135}};
  for (Vec3 e : cases) {
    SCOPED_TRACE(std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.z));
    Vec3 back = Quat::fromEulerDegrees(e).eulerDegrees();
    // The tolerance is wide because asin is steep near its ends: at a pitch of -89.5 a tiny error
    // in the sine becomes a visible error in degrees.
    expectNear(back, e, 2e-2f);
  }
  // Any angles, including ones outside those ranges, come back as the same rotation.
  const Vec3 wild[] = {{120, 0, 0}, {-200, 30, -45}, {90, 30, 60}, {-90, 10, 0}, {720, -90, 370}};
  for (Vec3 e : wild) {
    SCOPED_TRACE(std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.z));
    Quat q = Quat::fromEulerDegrees(e);
    Vec3 back = q.eulerDegrees();
    // The pitch limits are inclusive because straight up and straight down are valid results,
    // while a yaw or roll of 360 must come back as 0.
    EXPECT_GE(back.x, -90.0f);
    EXPECT_LE(back.x, 90.0f);
    EXPECT_GE(back.y, 0.0f);
    EXPECT_LT(back.y, 360.0f);
    EXPECT_GE(back.z, 0.0f);
    EXPECT_LT(back.z, 360.0f);
    // The angles themselves may differ, so rotations are compared. A pitch of 120 alone comes back
    // as pitch 60 with yaw 180 and roll 180.
    expectSameRotation(Quat::fromEulerDegrees(back), q);
  }
}

// eulerDegrees() as the plain formulas give it, every call made: its shortcuts for signed
// zeros must give the same bits, the sign of a zero included.
Vec3 plainEuler(Quat q) {
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  // Rounding, or a quaternion that is not of unit length, can push the sine past 1, where asin
  // would give NaN.
  const float sp = std::clamp(-m12, -1.0f, 1.0f);
  const float pitch = std::asin(sp);
  float yaw, roll;
  // Near a pitch of 90 or -90, from about 89.74 degrees on, yaw and roll turn about the same axis
  // and cannot be told apart. The other branch puts the whole turn into yaw: pitch 90, yaw 30,
  // roll 60 becomes yaw 330, roll 0.
  if (std::fabs(sp) < 0.99999f) {
    yaw = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
  } else {
    yaw = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    roll = 0;
  }
  auto wrap = [](float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here. A negative zero is not below zero
    // and passes through with its sign.
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative angle such as -1e-6 rounds to exactly 360, which is outside
    // the range and has to become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {pitch * eng::kRadToDeg, wrap(yaw * eng::kRadToDeg), wrap(roll * eng::kRadToDeg)};
}

TEST(Euler, SignedZeroShortcutsGiveThePlainFormulasBits) {
  // Eight values in four places give 4096 quaternions. The square of 1e-30 underflows to zero in a
  // float, so a product can vanish although its factors are not zero.
  const float parts[] = {0.0f, -0.0f, 0.3f, -0.3f, 1.0f, -1.0f, 0.70710677f, 1e-30f};
  for (float x : parts)
    for (float y : parts)
      for (float z : parts)
        for (float w : parts) {
          const Quat q{x, y, z, w};  // not normalised on purpose: any four floats
          const Vec3 a = q.eulerDegrees(), b = plainEuler(q);
          SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
                       std::to_string(w));
          for (int i = 0; i < 3; ++i) {
            const float u = i == 0 ? a.x : i == 1 ? a.y : a.z, v = i == 0 ? b.x : i == 1 ? b.y : b.z;
            // NaN is not equal even to itself, so it needs a check of its own.
            if (std::isnan(v)) {
              EXPECT_TRUE(std::isnan(u));
            } else {
              EXPECT_EQ(u, v);
              // EXPECT_EQ treats 0 and -0 as equal; only the sign bit tells them apart.
              EXPECT_EQ(std::signbit(u), std::signbit(v));
            }
          }
        }
}

TEST(AngleWrap, RemainderOfGivesTheLibraryBits) {
  const float turn = 2 * eng::kPi;
  const float half = 0.5f * turn;
  // Half a period is the tie where the nearest multiple changes. Exactly half stays as it is,
  // while the next float above it wraps to the negative side. 1e-40 is a subnormal float.
  const float xs[] = {0.0f, -0.0f, 1e-40f, 0.5f, -2.9f, half, -half, std::nextafter(half, 10.0f),
                      std::nextafter(-half, -10.0f), 4.0f, -7.5f, 180.0f, -180.0f, 180.00002f, 359.9f,
                      -721.0f, 1e9f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()};
  for (float period : {turn, 360.0f})
    for (float x : xs) {
      SCOPED_TRACE(std::to_string(x) + " over " + std::to_string(period));
      // std::remainder subtracts the nearest multiple of the period, so over 360 an input of 359.9
      // gives about -0.1 and -721 gives -1.
      const float want = std::remainder(x, period), got = eng::remainderOf(x, period);
      // Infinity and NaN both give NaN. Only the fact of being NaN is compared then, not its bits.
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got));
      else
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want));
    }
}

TEST(Euler, LookRotationPointsForwardAlongTheDirection) {
  for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{-2, -1, 0.5f}}) {
    // The directions need not have unit length, but a rotated unit vector does, hence the
    // comparison with the normalized direction.
    expectNear(Quat::lookRotation(d).rotate({0, 0, 1}), d.normalized());
  }
  // A zero direction points nowhere, and the result must then be the default rotation.
  expectSameRotation(Quat::lookRotation({0, 0, 0}), Quat{});
}

TEST(TransformTest, WorldAndLocalUnderARotatedScaledParent) {
  eng::World w;
  eng::Object& parent = w.create("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  eng::Object& kid = w.create("Kid", &parent);
  kid.transform().setLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and moved by
  // the parent's 10 to x = 12.
  expectNear(kid.transform().position(), {12, 0, 0});
  expectNear(kid.transform().forward(), {1, 0, 0});

  kid.transform().setPosition({10, 4, 0});
  // The kid is 4 above the parent in the world. Yaw leaves Y alone and the scale of 2 halves the
  // distance, which gives a local height of 2.
  expectNear(kid.transform().localPosition(), {0, 2, 0});
  expectNear(kid.transform().inverseTransformPoint(kid.transform().transformPoint({1, 2, 3})), {1, 2, 3});

  kid.transform().setEulerAngles({0, 0, 0});
  // To face world yaw 0 under a parent at 90, the kid needs a local yaw of -90, reported as 270 in
  // the range from 0 to 360.
  expectNear(kid.transform().localEulerAngles(), {0, 270, 0}, 1e-3f);

  // Reparenting keeps the world pose by default, the local one on request.
  Vec3 before = kid.transform().position();
  kid.setParent(nullptr);
  expectNear(kid.transform().position(), before);
  // As a root, the kid had a local position equal to its world position. With false those numbers
  // are kept as local ones, so the kid moves in the world.
  kid.setParent(&parent, false);
  expectNear(kid.transform().localPosition(), before);
}

TEST(TransformTest, VersionChangesWhenAnAncestorMoves) {
  eng::World w;
  eng::Object& parent = w.create("Parent");
  eng::Object& kid = w.create("Kid", &parent);
  uint64_t v = kid.transform().version();
  parent.transform().setLocalPosition({1, 0, 0});
  // The kid's own local values did not change, yet its version must, so that a result kept by
  // version is not reused after an ancestor moves.
  EXPECT_NE(kid.transform().version(), v);
}

TEST(TransformTest, ParentCyclesAreRefused) {
  eng::World w;
  eng::Object& a = w.create("A");
  eng::Object& b = w.create("B", &a);
  // B is already a child of A, so this would close a loop. The call must leave both parent links
  // as they were.
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  a.setParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
}

}  // namespace
