// Physics sees every move that code makes, however the collider came to move: physics
// looks only at the objects the World lists as moved, so a move it fails to map to a
// collider would leave the collider where it was.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/physics/physics_test_util.h"

using namespace physics_test;
using eng::Object;
using eng::Vec3;

namespace {

// Calls `hit` from inside the physics step (contact delivery).
class OnHit : public eng::Component {
  HR_COMPONENT(OnHit)
 public:
  std::function<void()> hit;
  void onCollisionEnter(eng::Collision&) override {
    if (hit) std::exchange(hit, nullptr)();
  }
};
void OnHit::reflect(eng::TypeBuilder<OnHit>&) {}

Object& block(eng::World& w, const std::string& name, Object* parent, Vec3 localPos) {
  Object& o = w.create(name, parent);
  o.transform().setLocalPosition(localPos);
  o.add<eng::BoxCollider>().size = {2, 2, 2};
  return o;
}

// The name of the solid a ray straight down through (x, z) meets first, "" if none.
std::string solidBelow(PhysicsFixture& f, Vec3 at) {
  eng::RaycastHit hit;
  if (!f.physics->raycast({at.x, 50, at.z}, {0, -1, 0}, 100, &hit) || !hit.collider) return "";
  return hit.collider->object().name();
}

}  // namespace

TEST(MovedByCode, EveryMovedColliderIsFoundWhereCodePutIt) {
  struct Case {
    const char* what;
    // Builds the scene; returns the object whose collider code will move.
    std::function<Object&(PhysicsFixture&)> build;
    std::function<void(PhysicsFixture&)> move;
  };
  const Case cases[] = {
      {"child of a moved parent",
       [](PhysicsFixture& f) -> Object& { return block(f.world, "Block", &f.world.create("Arm"), {0, 1, 0}); },
       [](PhysicsFixture& f) { f.world.findPath("Arm")->transform().setPosition({30, 0, 0}); }},
      {"grandchild of a turned root",
       [](PhysicsFixture& f) -> Object& {
         Object& mid = f.world.create("Mid", &f.world.create("Pivot"));
         return block(f.world, "Block", &mid, {20, 1, 0});
       },
       [](PhysicsFixture& f) { f.world.findPath("Pivot")->transform().setEulerAngles({0, 90, 0}); }},
      {"re-parented under another object",
       [](PhysicsFixture& f) -> Object& {
         f.world.create("Dock").transform().setPosition({40, 0, 10});
         return block(f.world, "Block", nullptr, {0, 1, 0});
       },
       [](PhysicsFixture& f) { f.world.findPath("Block")->setParent(f.world.findPath("Dock"), false); }},
      {"re-parented to parents moved fewer times than the old ones",
       [](PhysicsFixture& f) -> Object& {
         Object& from = f.world.create("From");
         from.transform().setPosition({0, 0, 0});
         from.transform().setRotation({});
         f.world.create("To").transform().setPosition({-40, 0, 0});
         return block(f.world, "Block", &from, {0, 1, 0});
       },
       [](PhysicsFixture& f) { f.world.findPath("From/Block")->setParent(f.world.findPath("To"), false); }},
      {"moved while switched off, then switched on",
       [](PhysicsFixture& f) -> Object& { return block(f.world, "Block", nullptr, {0, 1, 0}); },
       [](PhysicsFixture& f) {
         Object& b = *f.world.findPath("Block");
         b.setActive(false);
         f.world.step(1 / 60.0f);
         b.transform().setPosition({0, 1, 35});
         f.world.step(1 / 60.0f);
         b.setActive(true);
       }},
      {"moved inside the step, beside a collider added there",
       [](PhysicsFixture& f) -> Object& {
         Object& dropper = f.box("Dropper", {-30, 1.5f, -30}, {1, 1, 1}, true);
         dropper.add<OnHit>().hit = [&f] {
           Object& late = block(f.world, "Late", nullptr, {0, 1, 0});
           late.transform().setPosition({-20, 1, 20});
           f.world.findPath("Block")->transform().setPosition({25, 1, -25});
         };
         return block(f.world, "Block", nullptr, {0, 1, 0});
       },
       [](PhysicsFixture& f) { f.run(1); }},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    Object& target = c.build(f);
    f.run(0.1f);
    Vec3 before = target.transform().position();
    ASSERT_EQ(solidBelow(f, before), "Block") << c.what;
    c.move(f);
    f.run(0.1f);
    Vec3 after = target.transform().position();
    ASSERT_GT((after - before).length(), 5) << c.what << ": the case moves nothing";
    EXPECT_EQ(solidBelow(f, after), "Block") << c.what;
    EXPECT_EQ(solidBelow(f, before), "Ground") << c.what << ": still found where it was";
    if (Object* late = f.world.findPath("Late")) {
      EXPECT_EQ(solidBelow(f, late->transform().position()), "Late") << c.what;
    }
  }
}

// A scene load frees every record of the old scene; what survives the load keeps being
// followed, and the new scene's colliders stand where it built them.
TEST(MovedByCode, MovesAfterASceneLoadAreFound) {
  PhysicsFixture f;
  f.world.scenes().add(0, "First", [](eng::World& w) {
    Object& keeper = block(w, "Keeper", nullptr, {0, 1, 0});
    keeper.keepAcrossLoads();
    block(w, "Old", &w.create("Level"), {10, 1, 0});
  });
  f.world.scenes().add(1, "Second", [](eng::World& w) { block(w, "New", &w.create("Level"), {-10, 1, 0}); });
  f.world.loadSceneNow(0);
  f.run(0.1f);
  f.world.findPath("Level")->transform().setPosition({0, 0, 15});  // listed, then unloaded
  f.world.loadScene(1);
  f.run(0.1f);
  f.world.findPath("Keeper")->transform().setPosition({0, 1, -30});
  f.world.findPath("Level")->transform().setPosition({0, 0, 30});
  f.run(0.1f);
  EXPECT_EQ(solidBelow(f, {0, 1, -30}), "Keeper");
  EXPECT_EQ(solidBelow(f, {-10, 1, 30}), "New");
  EXPECT_EQ(solidBelow(f, {-10, 1, 0}), "");
  EXPECT_EQ(solidBelow(f, {10, 1, 15}), "");
}
