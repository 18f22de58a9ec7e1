/*
 * Watches the truck's position and tilt every frame and listens to its contacts, and sends what it
 * finds to lose(). That latches the failure and stores the text key, which FailedLevel() looks up
 * two seconds later for the Manager. Contacts matter just for a loaded truck, while leaving the
 * area or lying over loses an empty one too.
 */
#include "game/missions/TruckHazardWatch.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/cargo_slots.h"
#include "game/play/Manager.h"
#include "game/ui/texts.h"

namespace {
constexpr const char* kOnTheRocks = "failed.load_on_rocks";
}  // namespace

void TruckHazardWatch::reflect(eng::TypeBuilder<TruckHazardWatch>& t) {
  t.method("FailedLevel", &TruckHazardWatch::FailedLevel);
  t.field("upsetSeconds", &TruckHazardWatch::upsetSeconds);
  t.property("loaded", [](const TruckHazardWatch& w) { return eng::Value(w.loaded()); });
  t.property("lost", [](const TruckHazardWatch& w) { return eng::Value(w.lost()); });
}

bool TruckHazardWatch::loaded() const { return cargo::loadOnBed(object()) != nullptr; }

void TruckHazardWatch::update() {
  if (lost_) return;
  auto* rb = body_.on(&object());
  // The upset timer is neither advanced nor cleared while the body is kinematic, so it resumes
  // from its old value.
  if (rb && rb->isKinematic()) return;  // held at a yard or frozen behind a panel
  eng::Vec3 p = object().transform().position();
  if (std::fabs(p.x) > playRadius || std::fabs(p.z) > playRadius || p.y < lowestHeight) {
    lose("out of the world", "failed.truck_left_road");
    return;
  }
  // An up.y below 0.35 means a tilt of more than about 70 degrees; a single frame above that
  // restarts the count.
  upsetFor_ = object().transform().up().y < 0.35f ? upsetFor_ + world().time().deltaTime : 0;
  if (upsetFor_ >= upsetSeconds) lose("upset", "failed.truck_turned_over");
}

void TruckHazardWatch::onCollisionEnter(eng::Collision& c) {
  if (!c.other || !loaded()) return;
  if (c.other->compareTag("failed")) lose("failed", kOnTheRocks);
  // Traffic judges its own hits (a moving car is not an obstacle the driver ran into).
  else if (c.impactSpeed > roughImpact && !(c.rigidbody && c.rigidbody->isKinematic())) lose("load shaken off", "failed.load_in_crash");
}

void TruckHazardWatch::onTriggerEnter(eng::Collider& other) {
  if (other.object().compareTag("failed") && loaded()) lose("failed", kOnTheRocks);
}

// The cargo-loss failure of the load itself, once per truck.
void TruckHazardWatch::lose(const std::string& why, const char* shown) {
  // The first reason stands: later contacts during the two-second wait change neither the text nor
  // the timing.
  if (lost_) return;
  lost_ = true;
  shown_ = shown;
  world().log().write("Truck lost: " + why);
  invoke("FailedLevel", 2);
  world().destroy(&object(), 2);
}

void TruckHazardWatch::FailedLevel() {
  if (Manager::instance) Manager::instance->failWith(texts::get(shown_));
}
