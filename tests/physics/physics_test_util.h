// A small world for physics tests: a PhysicsWorld, a flat ground box, game-time stepping
// and a component that records the contact hooks it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace physics_test {

class ContactLog : public eng::Component {
  HR_COMPONENT(ContactLog)
 public:
  std::vector<std::string> events;  // "enter X", "leave X", "hit X"
  std::vector<float> impactSpeeds;   // one per hit
  void onTriggerEnter(eng::Collider& c) override { events.push_back("enter " + c.object().name()); }
  void onTriggerExit(eng::Collider& c) override { events.push_back("leave " + c.object().name()); }
  void onCollisionEnter(eng::Collision& c) override {
    events.push_back("hit " + c.other->name());
    impactSpeeds.push_back(c.impactSpeed);
  }
  int count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
};
inline void ContactLog::reflect(eng::TypeBuilder<ContactLog>&) {}

struct PhysicsFixture {
  eng::World world;
  eng::PhysicsWorld* physics;
  eng::Object* ground;

  explicit PhysicsFixture(float groundSize = 2000) {
    physics = &world.addSystem(std::make_unique<eng::PhysicsWorld>());
    ground = &world.create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->add<eng::BoxCollider>().size = {groundSize, 1, groundSize};
  }
  // Runs frames of 1/60 s until `seconds` of game time have passed.
  void run(float seconds, float dt = 1.0f / 60.0f) {
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) world.step(dt);
  }
  eng::Object& box(const std::string& name, eng::Vec3 pos, eng::Vec3 size, bool body, bool trigger = false) {
    eng::Object& o = world.create(name);
    o.transform().setPosition(pos);
    if (body) o.add<eng::RigidBody>().mass = 100;
    auto& c = o.add<eng::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  // A trigger box on a child of `parent` (a car's sensor).
  eng::BoxCollider& childTrigger(eng::Object& parent, const std::string& name, eng::Vec3 localPos, eng::Vec3 size) {
    eng::Object& o = world.create(name, &parent);
    o.transform().setLocalPosition(localPos);
    auto& c = o.add<eng::BoxCollider>();
    c.size = size;
    c.isTrigger = true;
    return c;
  }
};

}  // namespace physics_test
