// A body's frame read past its plain parents is the walk's frame to the bit: only the
// signs of zeros could tell them apart, so every mix of zeros and signs is tried.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

using eng::Object;
using eng::Quat;
using eng::Vec3;
using eng::physics_detail::bodyFrame;
using eng::physics_detail::PlainParents;

namespace {

// The parts of a frame that reach Bullet, compared bit by bit.
std::string bitsOf(const btTransform& t) {
  float f[12];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) f[r * 3 + c] = float(t.getBasis()[r][c]);
  for (int i = 0; i < 3; ++i) f[9 + i] = float(t.getOrigin()[i]);
  return std::string(reinterpret_cast<const char*>(f), sizeof f);
}

const float kParts[4] = {0.0f, -0.0f, 0.6f, -0.8f};

}  // namespace

TEST(BodyFrame, PastPlainParentsEveryZeroAndSignAsTheWalk) {
  struct Case {
    const char* what;
    int plain;          // plain parents above the body
    bool turnedTop;     // one more above them, turned and moved
    Vec3 centerOfMass;
  };
  const Case cases[] = {
      {"no parent", 0, false, {}},
      {"one plain parent", 1, false, {}},
      {"three plain parents", 3, false, {}},
      {"three plain parents, mass off centre", 3, false, {0, 0.5f, -0.25f}},
      {"plain parents under a turned one", 2, true, {}},
  };
  for (const Case& c : cases) {
    eng::World w;
    Object* parent = nullptr;
    if (c.turnedTop) {
      parent = &w.create("Top");
      parent->transform().setLocalPosition({3, 0, -2});
      parent->transform().setLocalEulerAngles({0, 30, 0});
    }
    for (int i = 0; i < c.plain; ++i) parent = &w.create("Plain" + std::to_string(i), parent);
    Object& car = w.create("Car", parent);
    auto& rb = car.add<eng::RigidBody>();
    rb.centerOfMass = c.centerOfMass;
    PlainParents known;  // kept across all the moves, as a body's record keeps it
    for (int i = 0; i < 4 * 4 * 4 * 4; ++i) {
      const float a = kParts[i & 3], b = kParts[i >> 2 & 3], d = kParts[i >> 4 & 3], e = kParts[i >> 6 & 3];
      car.transform().setLocalPosition({a, b, d});
      if (a == 0 && b == 0 && d == 0 && e == 0) continue;  // no rotation
      car.transform().setLocalRotation(Quat{a, b, d, e});
      EXPECT_EQ(bitsOf(bodyFrame(rb, known)), bitsOf(bodyFrame(rb))) << c.what << ", case " << i;
      car.transform().setLocalPosition({e, a, -b});  // slid, same heading
      EXPECT_EQ(bitsOf(bodyFrame(rb, known)), bitsOf(bodyFrame(rb))) << c.what << ", case " << i << " slid";
    }
  }
}

TEST(BodyFrame, ParentsThatMoveAreReadAgain) {
  eng::World w;
  Object& level = w.create("Level");
  Object& root = w.create("Traffic", &level);
  Object& car = w.create("Car", &root);
  auto& rb = car.add<eng::RigidBody>();
  car.transform().setLocalPosition({5, -0.0f, 2});
  car.transform().setLocalRotation(Quat::fromEulerDegrees({0, 40, 0}));
  PlainParents known;
  auto same = [&](const char* what) { EXPECT_EQ(bitsOf(bodyFrame(rb, known)), bitsOf(bodyFrame(rb))) << what; };
  same("plain");
  level.transform().setLocalPosition({0, 1, 0});
  same("a parent moved");
  level.transform().setLocalEulerAngles({0, 90, 0});
  same("a parent turned");
  level.transform().setLocalPosition({});
  level.transform().setLocalRotation({});
  same("plain again");
  Object& other = w.create("Other");
  other.transform().setLocalScale({2, 2, 2});
  car.setParent(&other, false);
  same("under a scaled parent");
}
