#include <gtest/gtest.h>

#include <limits>

#include "engine/core/same_bits.h"
#include "platform/waypoints/path_follower.h"
#include "tests/physics/physics_test_util.h"

using namespace physics_test;
using eng::Vec3;

namespace {

platform::PathFollower& follower(PhysicsFixture& f, std::vector<Vec3> pts, bool loop, bool body = false) {
  auto& o = f.world.create("Car");
  o.transform().setPosition(pts.front());
  if (body) {
    o.add<eng::RigidBody>().mass = 1000;
    o.add<eng::BoxCollider>().size = {2, 1, 4};
    o.transform().setPosition(pts.front() + Vec3{0, 0.5f, 0});
  }
  auto& p = o.add<platform::PathFollower>();
  p.points = std::move(pts);
  p.speed = 10;
  p.loop = loop;
  return p;
}

}  // namespace

TEST(PathFollower, FollowsOnceOrLoopsFacingTheWay) {
  for (bool loop : {false, true}) {
    PhysicsFixture f;
    auto& p = follower(f, {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, loop);
    eng::Transform& t = p.transform();
    f.run(1);
    EXPECT_NEAR(t.position().z, 10, 0.2f);
    EXPECT_NEAR(t.forward().z, 1, 1e-3f);  // facing +Z
    f.run(2);
    EXPECT_NEAR(t.position().x, 10, 0.2f);
    EXPECT_NEAR(t.forward().x, 1, 1e-3f);
    f.run(3);
    if (loop) {
      EXPECT_FALSE(p.finished());
      EXPECT_LT(t.position().x, 19);  // on its way back to the first point
    } else {
      EXPECT_TRUE(p.finished());
      EXPECT_EQ(t.position(), (Vec3{20, 0, 20}));
    }
  }
}

TEST(PathFollower, PausesAndResumesWhereItStopped) {
  PhysicsFixture f;
  auto& p = follower(f, {{0, 0, 0}, {0, 0, 100}}, false);
  f.run(1);
  p.Pause(0);
  Vec3 at = p.transform().position();
  f.run(5);
  EXPECT_EQ(p.transform().position(), at);
  EXPECT_TRUE(p.paused());
  p.Resume();
  f.run(1);
  EXPECT_NEAR(p.transform().position().z, at.z + 10, 0.2f);
  // A timed pause ends by itself.
  p.Pause(2);
  Vec3 at2 = p.transform().position();
  f.run(1);
  EXPECT_EQ(p.transform().position(), at2);
  f.run(2);
  EXPECT_NEAR(p.transform().position().z, at2.z + 10, 0.3f);
}

// The follower's body turns kinematic, and a static trigger on its path sees it.
TEST(PathFollower, MovesItsBodyKinematicallyThroughTriggers) {
  PhysicsFixture f;
  auto& gate = f.box("Gate", {0, 1, 15}, {6, 2, 1}, false, true);
  auto& log = gate.add<ContactLog>();
  auto& p = follower(f, {{0, 0, 0}, {0, 0, 40}}, false, true);
  f.run(5);
  EXPECT_TRUE(p.object().get<eng::RigidBody>()->isKinematic());
  EXPECT_TRUE(p.finished());
  EXPECT_NEAR(p.transform().position().z, 40, 0.01f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter Car", "leave Car"}));
}

// A one-way lane: at its end the vehicle jumps back to the first point and comes again,
// and the jump pushes nothing it lands beside (a dynamic box at the lane's start).
TEST(PathFollower, RestartJumpsBackWithoutSweepingABodyAside) {
  PhysicsFixture f;
  auto& p = follower(f, {{0, 0, 0}, {0, 0, 30}}, false, true);
  p.restart = true;
  p.firstPoint = 1;
  p.transform().setPosition({0, 0.5f, 15});
  auto& box = f.box("Box", {2.6f, 0.5f, 0}, {1, 1, 1}, true);
  f.run(1);  // 10 m on: at 25
  EXPECT_NEAR(p.transform().position().z, 25, 0.3f);
  f.run(1);  // past the end at 30: back to 0, then 5 m on
  EXPECT_NEAR(p.transform().position().z, 5, 0.5f);
  EXPECT_FALSE(p.finished());
  EXPECT_LT(box.get<eng::RigidBody>()->velocity().length(), 0.5f);
  EXPECT_NEAR(box.transform().position().x, 2.6f, 0.05f);
}

// The parent's frame is kept between frames: what it places is what setPosition() would,
// in every bit, and a parent (or one above it) that moves is read again.
TEST(PathFollower, ParentFrameMatchesTheTransformAndNoticesMoves) {
  PhysicsFixture f;
  auto& top = f.world.create("Top");
  top.transform().setLocalPosition({3, -2, 7});
  top.transform().setLocalRotation(eng::Quat::fromEulerDegrees({10, 35, -5}));
  auto& mid = f.world.create("Mid", &top);
  mid.transform().setLocalPosition({-1.5f, 0.25f, 4});
  mid.transform().setLocalScale({1, 2, 0.5f});
  auto& child = f.world.create("Child", &mid);
  platform::ParentFrame frame;
  const Vec3 p{12.3f, 0.7f, -41.9f};
  ASSERT_TRUE(frame.refresh(child));
  EXPECT_TRUE(eng::sameBits(frame.toLocal(p), mid.transform().inverseTransformPoint(p)));
  const uint64_t stamp = frame.stamp();
  frame.refresh(child);
  EXPECT_EQ(frame.stamp(), stamp);  // nothing moved: not read again
  top.transform().setLocalRotation(eng::Quat::fromEulerDegrees({0, 80, 0}));
  frame.refresh(child);
  EXPECT_NE(frame.stamp(), stamp);
  EXPECT_TRUE(eng::sameBits(frame.toLocal(p), mid.transform().inverseTransformPoint(p)));
  auto& other = f.world.create("Other");
  child.setParent(&other, false);
  frame.refresh(child);
  EXPECT_TRUE(eng::sameBits(frame.toLocal(p), other.transform().inverseTransformPoint(p)));
  child.setParent(nullptr);
  EXPECT_FALSE(frame.refresh(child));
}

// Under parents that all sit at the origin unturned (a level's traffic) the frame works the
// walks up the parents out itself: the same bits as the transform's own for every sign and
// zero a part can have, and the walk again once a parent moves off the origin.
TEST(PathFollower, PlainParentFrameGivesTheTransformsBits) {
  PhysicsFixture f;
  auto& top = f.world.create("Top");
  auto& mid = f.world.create("Mid", &top);
  auto& child = f.world.create("Child", &mid);
  platform::ParentFrame frame;
  ASSERT_TRUE(frame.refresh(child));
  ASSERT_TRUE(frame.plain());
  const float parts[] = {0.0f, -0.0f, 1.5f, -2.25f};
  for (float x : parts)
    for (float y : parts)
      for (float z : parts) {
        const Vec3 p{x, y, z};
        EXPECT_TRUE(eng::sameBits(frame.toLocal(p), mid.transform().inverseTransformPoint(p))) << x << " " << y << " " << z;
        child.transform().setLocalPosition(p);
        Vec3 w = p;
        ASSERT_TRUE(frame.toWorld(w));
        EXPECT_TRUE(eng::sameBits(w, child.transform().position())) << x << " " << y << " " << z;
        for (float qw : parts)
          for (float qx : {0.0f, -0.0f, 0.5f}) {
            child.transform().setLocalRotation({qx, x, y, qw == 0 && qx == 0 && x == 0 && y == 0 ? 1 : qw});
            eng::Quat q = child.transform().localRotation();
            ASSERT_TRUE(frame.toWorld(q));
            EXPECT_TRUE(eng::sameBits(q, child.transform().rotation())) << qx << " " << x << " " << y << " " << qw;
          }
      }
  const Vec3 inf{std::numeric_limits<float>::infinity(), 1, 1};
  Vec3 w = inf;
  EXPECT_FALSE(frame.toWorld(w));  // a multiplied zero would make the others NaN
  top.transform().setLocalPosition({0, 1, 0});
  frame.refresh(child);
  EXPECT_FALSE(frame.plain());
  const Vec3 p{12.3f, 0, -41.9f};
  EXPECT_TRUE(eng::sameBits(frame.toLocal(p), mid.transform().inverseTransformPoint(p)));
  w = p;
  EXPECT_FALSE(frame.toWorld(w));
}

// A follower under a level object drives to its points in world space and faces them,
// also after the level object is turned and moved (and the vehicle with it).
TEST(PathFollower, KeepsToItsPointsWhenItsParentMoves) {
  PhysicsFixture f;
  auto& level = f.world.create("Level");
  level.transform().setPosition({5, 0, 5});
  auto& p = follower(f, {{0, 0, 0}, {0, 0, 100}}, false);
  p.object().setParent(&level);
  f.run(1);
  EXPECT_NEAR(p.transform().position().z, 10, 0.2f);
  EXPECT_NEAR(p.transform().position().x, 0, 1e-4f);
  level.transform().setLocalRotation(eng::Quat::fromEulerDegrees({0, 90, 0}));
  level.transform().setLocalPosition({-20, 0, 3});
  f.run(1);
  const Vec3 to = Vec3{0, 0, 100} - p.transform().position();
  EXPECT_NEAR(dot(p.transform().forward(), to.normalized()), 1, 1e-4f);
  f.run(12);
  EXPECT_TRUE(p.finished());
  EXPECT_LT((p.transform().position() - Vec3{0, 0, 100}).length(), 1e-3f);
}
