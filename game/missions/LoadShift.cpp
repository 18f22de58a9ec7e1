#include "game/missions/LoadShift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/TruckHazardWatch.h"
#include "game/missions/cargo_slots.h"
#include "game/missions/TruckLoadScript.h"
#include "game/ui/texts.h"

namespace {
constexpr float kG = 9.81f;
// Accelerations are read over this much game time: a single physics step is too jerky
// to tell a pothole from a crash.
constexpr float kWindow = 0.1f;
constexpr float kTrafficJolt = 0.4f;  // seconds after touching traffic that its jolt lasts
}  // namespace

void LoadShift::reflect(eng::TypeBuilder<LoadShift>& t) {
  t.field("hold", &LoadShift::hold);
  t.field("joltHold", &LoadShift::joltHold);
  t.property("shift", [](const LoadShift& s) { return eng::Value(s.shift()); });
}

eng::Object* LoadShift::activeLoad() const { return cargo::loadOnBed(object()); }

void LoadShift::update() {
  auto* rb = object().get<eng::RigidBody>();
  if (shed_ || !rb || rb->isKinematic() || !activeLoad()) {
    measuring_ = false;  // held or empty: start afresh when it rolls loaded
    return;
  }
  const float dt = world().time().deltaTime;
  if (dt <= 0) return;
  eng::Vec3 v = rb->velocity();
  if (!measuring_) {
    measuring_ = true;
    lastVelocity_ = v;
    window_ = 0;
    return;
  }
  window_ += dt;
  calmFor_ = std::max(0.0f, calmFor_ - dt);
  if (window_ < kWindow) return;
  eng::Vec3 a = (v - lastVelocity_) * (1 / window_);
  const eng::Transform& t = transform();
  float across = eng::dot(a, t.right()) / kG, along = eng::dot(a, t.forward()) / kG, up = eng::dot(a, t.up()) / kG;
  // The load is pushed the other way from the truck's acceleration; braking in a bend adds
  // to the bend. Pulling away never beats the straps.
  float pushed = std::hypot(across, std::min(0.0f, along));
  float excess = std::max(0.0f, pushed - hold) + std::max(0.0f, up - joltHold);
  if (excess > 0 && calmFor_ <= 0) slide(excess * slidePerGSecond * window_, {-across, 0, -along});
  lastVelocity_ = v;
  window_ = 0;
}

void LoadShift::onCollisionEnter(eng::Collision& c) {
  // Traffic judges its own hits, the jolt of one included.
  if (c.rigidbody && c.rigidbody->isKinematic()) {
    calmFor_ = kTrafficJolt;
    return;
  }
  if (shed_ || !activeLoad() || c.impactSpeed <= knockFrom) return;
  eng::Vec3 n = c.normal;  // from the other towards the truck: the load keeps going the other way
  slide((c.impactSpeed - knockFrom) * knockShare, {-eng::dot(n, transform().right()), 0, -eng::dot(n, transform().forward())});
}

void LoadShift::slide(float amount, eng::Vec3 push) {
  shift_ = std::min(1.0f, shift_ + amount);
  float len = push.length();
  if (len > 0) sideways_ = (sideways_ * 0.8f + push * (0.2f / len));
  show();
  if (shift_ < 1) return;
  shed_ = true;
  // A hit hard enough to shake the load off has already run the failure.
  if (auto* watch = object().get<TruckHazardWatch>(); watch && watch->lost()) return;
  eng::Object* load = activeLoad();
  auto* script = load ? load->get<TruckLoadScript>() : nullptr;
  world().log().write("The load slid off the truck");
  if (script) script->LoseLoad(texts::get("failed.load_slid_off"));
}

// The load's model (the first child of the cargo piece) sits off-centre by as much as it
// has slid; its collider stays where the bed holds it.
void LoadShift::show() {
  eng::Object* load = activeLoad();
  eng::Object* model = load ? load->child(0) : nullptr;
  if (!model) return;
  float len = sideways_.length();
  eng::Vec3 dir = len > 0 ? sideways_ * (1 / len) : eng::Vec3{};
  model->transform().setLocalPosition(dir * (shift_ * furthest));
}
