#include "game/missions/traffic.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/waypoints/path_follower.h"

namespace {

constexpr float kPauseTimeScale = 0.000001f;

// The vehicle a collider belongs to: the object that holds its rigid body, else its own.
eng::Object& vehicleOf(eng::Collider& c) {
  eng::RigidBody* rb = c.attachedRigidbody();
  return rb ? rb->object() : c.object();
}

platform::PathFollower* followerOf(eng::Collider& c) {
  if (auto* f = c.object().get<platform::PathFollower>()) return f;
  return vehicleOf(c).get<platform::PathFollower>();
}

}  // namespace

void setWheelsSpinning(eng::Object& vehicle, bool spinning) {
  for (TyreRotation* t : vehicle.getAllInChildren<TyreRotation>()) t->setEnabled(spinning);
}

void Traffic::reflect(eng::TypeBuilder<Traffic>& t) {
  t.field("initRotation", &Traffic::initRotation);
  t.field("currentRotation", &Traffic::currentRotation);
}

void Traffic::start() { initRotation = currentRotation = transform().eulerAngles(); }

void Traffic::update() {
  currentRotation = transform().eulerAngles();
  initRotation.x = currentRotation.x;
  transform().setEulerAngles(initRotation);
}

void Traffic::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("collider")) return;
  world().log().write("Yes Enter in trafic");
  transform().setEulerAngles(currentRotation);
  if (auto* f = object().get<platform::PathFollower>()) f->Pause(0);
  setWheelsSpinning(object(), false);
}

void Traffic::onTriggerExit(eng::Collider& other) {
  if (!other.object().compareTag("collider")) return;
  world().log().write("exit");
  if (auto* f = object().get<platform::PathFollower>()) f->Resume();
  setWheelsSpinning(object(), true);
}

void ToDetect::reflect(eng::TypeBuilder<ToDetect>& t) { (void)t; }

void ToDetect::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("trafic")) return;
  world().log().write("Tag of other is = " + other.object().tag());
  if (auto* f = followerOf(other)) {
    f->Pause(0);
    setWheelsSpinning(f->object(), false);
  }
}

void ToDetect::onTriggerExit(eng::Collider& other) {
  if (other.object().compareTag("trafic")) {
    world().log().write("exit");
    if (auto* f = followerOf(other)) {
      f->Resume();
      setWheelsSpinning(f->object(), true);
    }
  }
  if (other.object().compareTag("stopz")) {
    if (eng::Object* parent = object().parent()) {
      eng::Vec3 e = parent->transform().localEulerAngles();
      parent->transform().setLocalEulerAngles({e.x, e.y, 0});
    }
  }
}

void StopZAxisRotation::reflect(eng::TypeBuilder<StopZAxisRotation>& t) { (void)t; }

void StopZAxisRotation::straighten(eng::Collider& other) {
  eng::Object* parent = object().parent();
  float pitch = parent ? parent->transform().localEulerAngles().x : 0;
  float yaw = transform().localEulerAngles().y;
  vehicleOf(other).transform().setLocalEulerAngles({pitch, yaw, 0});
}

void StopZAxisRotation::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("trafic")) return;
  world().log().write("enter in cubbbbbbbbbbbbbbbbbbbbbbbbbbb");
  straighten(other);
}

void StopZAxisRotation::onTriggerExit(eng::Collider& other) {
  if (!other.object().compareTag("trafic")) return;
  world().log().write("exit from cube");
  straighten(other);
}

void TyreRotation::reflect(eng::TypeBuilder<TyreRotation>& t) {
  t.field("speed", &TyreRotation::speed);
  t.method("wheelrotate", &TyreRotation::wheelrotate);
}

void TyreRotation::start() { speed = world().time().deltaTime; }

void TyreRotation::wheelrotate() {
  if (world().timeScale() == kPauseTimeScale) return;  // only the pause value stops it
  transform().rotate({speed * 500.0f, 0, 0});
}

void JunctionGuard::reflect(eng::TypeBuilder<JunctionGuard>& t) {
  t.field("stopLines", &JunctionGuard::stopLines);
  t.field("liftHeight", &JunctionGuard::liftHeight);
  t.property("holding", [](const JunctionGuard& g) { return eng::Value(g.holding()); });
}

void JunctionGuard::start() { setHolding(false); }

void JunctionGuard::setHolding(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  for (auto& r : stopLines)
    if (eng::Object* o = r.get()) o->transform().setLocalPosition(o->transform().localPosition() + eng::Vec3{0, hold ? -liftHeight : liftHeight, 0});
}

// A truck that is destroyed or rebuilt elsewhere while inside never reports leaving.
void JunctionGuard::update() {
  if (!holding_) return;
  eng::Object* t = truck_.get();
  if (!t || !t->activeInHierarchy()) {
    contacts_ = 0;
    setHolding(false);
  }
}

void JunctionGuard::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  truck_ = &other.object();
  ++contacts_;
  setHolding(true);
}

void JunctionGuard::onTriggerExit(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (--contacts_ <= 0) {
    contacts_ = 0;
    setHolding(false);
  }
}
