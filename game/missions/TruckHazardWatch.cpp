#include "game/missions/TruckHazardWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/play/Manager.h"

void TruckHazardWatch::reflect(eng::TypeBuilder<TruckHazardWatch>& t) {
  t.method("FailedLevel", &TruckHazardWatch::FailedLevel);
  t.field("upsetSeconds", &TruckHazardWatch::upsetSeconds);
  t.property("loaded", [](const TruckHazardWatch& w) { return eng::Value(w.loaded()); });
  t.property("lost", [](const TruckHazardWatch& w) { return eng::Value(w.lost()); });
}

bool TruckHazardWatch::loaded() const {
  eng::Object* holder = object().child(0);
  if (!holder) return false;
  for (eng::Object* slot : holder->children())
    if (slot->activeSelf()) return true;
  return false;
}

void TruckHazardWatch::update() {
  auto* rb = object().get<eng::RigidBody>();
  velocity_ = rb ? rb->velocity() : eng::Vec3{};
  if (lost_) return;
  if (rb && rb->isKinematic()) return;  // held at a yard or frozen behind a panel
  eng::Vec3 p = object().transform().position();
  if (std::fabs(p.x) > playRadius || std::fabs(p.z) > playRadius || p.y < lowestHeight) {
    lose("out of the world");
    return;
  }
  upsetFor_ = object().transform().up().y < 0.35f ? upsetFor_ + world().time().deltaTime : 0;
  if (upsetFor_ >= upsetSeconds) lose("upset");
}

float TruckHazardWatch::impactSpeed(const eng::Collision& c, eng::Vec3 otherVelocity) const {
  const eng::Vec3 n = c.normal.lengthSq() > 1e-8f ? c.normal.normalized() : eng::Vec3{};
  return std::max(c.relativeSpeed, std::fabs(dot(velocity_ - otherVelocity, n)));
}

void TruckHazardWatch::onCollisionEnter(eng::Collision& c) {
  if (!c.other || !loaded()) return;
  if (c.other->compareTag("failed")) lose("failed");
  else if (impactSpeed(c, c.rigidbody ? c.rigidbody->velocity() : eng::Vec3{}) > roughImpact) lose("load shaken off");
}

void TruckHazardWatch::onTriggerEnter(eng::Collider& other) {
  if (other.object().compareTag("failed") && loaded()) lose("failed");
}

// The cargo-loss failure of the load itself, once per truck.
void TruckHazardWatch::lose(const std::string& why) {
  if (lost_) return;
  lost_ = true;
  world().log().write("Truck lost: " + why);
  invoke("FailedLevel", 2);
  world().destroy(&object(), 2);
}

void TruckHazardWatch::FailedLevel() {
  if (Manager::instance) Manager::instance->showLevelFailed();
}
