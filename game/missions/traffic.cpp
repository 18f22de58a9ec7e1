#include "game/missions/traffic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/same_bits.h"
#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/missions/TruckLoadScript.h"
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

eng::Collider* solidCollider(eng::Object& o) {
  for (auto& comp : o.components())
    if (auto* c = eng::asKind<eng::Collider>(comp.get()); c && !c->isTrigger) return c;
  return nullptr;
}

// How far from the object's origin its boxes reach over the ground.
float reachOf(eng::Object& o) {
  float reach = 0;
  eng::Vec3 origin = o.transform().position();
  for (eng::BoxCollider* b : o.getAllInChildren<eng::BoxCollider>()) {
    eng::Transform& t = b->transform();
    eng::Vec3 s = t.lossyScale();
    eng::Vec3 size{std::fabs(b->size.x * s.x), 0, std::fabs(b->size.z * s.z)};
    eng::Vec3 centre = t.position() + t.rotation().rotate(b->center * s) - origin;
    reach = std::max(reach, std::hypot(centre.x, centre.z) + size.length() / 2);
  }
  return reach;
}

float groundDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The wheels of a vehicle turn alike from the same rotation and update one after another:
// the turn the last one worked out serves the next that starts from the same bits.
struct LastTurn {
  eng::Quat from, step, to;
  bool known = false;
};
thread_local LastTurn lastTurn;

}  // namespace

// Walks the vehicle's active subtree in place: traffic stops and starts often, and a list
// of its wheels made each time would be an allocation.
void setWheelsSpinning(eng::Object& vehicle, bool spinning) {
  if (!vehicle.activeInHierarchy()) return;
  for (const auto& c : vehicle.components())
    if (auto* t = eng::asKind<TyreRotation>(c.get())) t->setEnabled(spinning);
  for (eng::Object* child : vehicle.children()) setWheelsSpinning(*child, spinning);
}

void Traffic::reflect(eng::TypeBuilder<Traffic>& t) {
  t.field("initRotation", &Traffic::initRotation);
  t.field("currentRotation", &Traffic::currentRotation);
}

void Traffic::start() {
  initRotation = currentRotation = transform().eulerAngles();
  auto* f = object().get<platform::PathFollower>();
  followerTurns_ = f && f->faceTravel;
}

void Traffic::update() {
  // Nothing has moved it since it was read and it was left as it was (waiting at a volume):
  // reading it again gives the same, and there is nothing to hold.
  const uint64_t version = transform().version();
  if (version == readVersion_ && !held_) {
    freeFromTruck();
    return;
  }
  currentRotation = eulerAngles();
  readVersion_ = version;
  initRotation.x = currentRotation.x;
  // A follower that turns the vehicle to face its way owns the yaw. Held at the start's
  // yaw, a vehicle stopped on a bend would swing round, its sensor out of what stopped it
  // and back in as it drives on: a stop that ends and begins every step.
  if (followerTurns_) initRotation.y = currentRotation.y;
  // Already so (a vehicle waiting at a volume): left untouched, it costs physics nothing.
  auto same = [](float a, float b) {
    float d = std::fabs(a - b);  // both within one turn of 0
    return d < 1e-3f || std::fabs(d - 360.0f) < 1e-3f;
  };
  held_ = !same(initRotation.y, currentRotation.y) || !same(initRotation.z, currentRotation.z);
  if (held_) transform().setEulerAngles(initRotation);
  freeFromTruck();
}

// The same angles as the transform's, made again only when the rotation differs in any bit
// (a zero's sign can change an angle by a whole turn).
eng::Vec3 Traffic::eulerAngles() {
  frame_.refresh(object());
  const eng::Quat local = transform().localRotation();
  if (readKnown_ && readStamp_ == frame_.stamp() && eng::sameBits(local, readLocal_)) return readEuler_;
  readLocal_ = local;
  readStamp_ = frame_.stamp();
  eng::Quat q = local;
  if (!frame_.toWorld(q)) q = transform().rotation();
  if (!readKnown_ || !eng::sameBits(q, readRotation_)) {
    readRotation_ = q;
    readEuler_ = q.eulerDegrees();
    readKnown_ = true;
  }
  return readEuler_;
}

// A vehicle put inside the truck (a respawn, a teleport) would wait there for ever: its
// sensor keeps stopping it. It waits a little, then jumps on along its path to a free spot.
void Traffic::freeFromTruck() {
  if (stoppers_.empty()) {  // the common case: nothing in the way
    stuck_ = 0;
    return;
  }
  stoppers_.erase(std::remove_if(stoppers_.begin(), stoppers_.end(), [](const eng::ObjectRef& r) { return !r.get(); }),
                  stoppers_.end());
  if (stoppers_.empty()) {
    stuck_ = 0;
    return;
  }
  auto* physics = world().system<eng::PhysicsWorld>();
  eng::Collider* body = solidCollider(object());
  eng::Object* inside = nullptr;
  if (physics && body)
    for (auto& r : stoppers_)
      if (auto* c = r.get()->get<eng::Collider>(); c && physics->touching(*body, *c)) {
        inside = r.get();
        break;
      }
  if (!inside) {
    stuck_ = 0;
    return;
  }
  stuck_ += world().time().deltaTime;
  if (stuck_ < kStuckWait) return;
  stuck_ = 0;
  moveOnFrom(*inside);
}

void Traffic::moveOnFrom(eng::Object& stopper) {
  auto* f = object().get<platform::PathFollower>();
  if (!f) return;
  auto* rb = stopper.get<eng::Collider>() ? stopper.get<eng::Collider>()->attachedRigidbody() : nullptr;
  eng::Object& truck = rb ? rb->object() : stopper;
  const float clear = reachOf(object()) + reachOf(truck) + 1;
  constexpr float kStep = 1, kFarthest = 200;
  for (float gone = 0; gone < kFarthest && !f->finished() &&
                       groundDistance(transform().position(), truck.transform().position()) < clear;
       gone += kStep)
    f->Advance(kStep);
  world().log().write("Traffic moved on out of the truck: " + object().name());
  f->Resume();
  setWheelsSpinning(object(), true);
}

void Traffic::onCollisionEnter(eng::Collision& c) {
  if (!c.rigidbody) return;
  eng::Object& truck = c.rigidbody->object();
  if (!truck.compareTag("Player")) return;
  // Judged by the closing speed going into the contact: the solver has already stopped the
  // truck by the time the contact's own speed is read.
  if (!(c.impactSpeed >= kHardHit)) return;
  // The load is what shows in the truck's cargo holder (its first child).
  eng::Object* holder = truck.child(0);
  if (!holder) return;
  for (eng::Object* load : holder->children()) {
    auto* script = load->activeInHierarchy() ? load->get<TruckLoadScript>() : nullptr;
    if (!script) continue;
    world().log().write("Hard hit on traffic: the load is lost");
    script->LoseLoad(texts::get("failed.load_in_crash"));
    return;
  }
}

void Traffic::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("collider")) return;
  stoppers_.push_back(&other.object());
  world().log().write("Yes Enter in trafic");
  // Moved since it was read (the follower turns it after this component's update, a
  // respawn or a jump puts it elsewhere): the rotation it has now is the one to hold, not
  // the one before, which would swing it back out of what stopped it.
  if (transform().version() != readVersion_) currentRotation = eulerAngles();
  transform().setEulerAngles(currentRotation);
  if (auto* f = object().get<platform::PathFollower>()) f->Pause(0);
  setWheelsSpinning(object(), false);
}

void Traffic::onTriggerExit(eng::Collider& other) {
  if (!other.object().compareTag("collider")) return;
  auto it = std::find_if(stoppers_.begin(), stoppers_.end(), [&](const eng::ObjectRef& r) { return r.get() == &other.object(); });
  if (it != stoppers_.end()) stoppers_.erase(it);
  world().log().write("exit");
  if (auto* f = object().get<platform::PathFollower>()) f->Resume();
  setWheelsSpinning(object(), true);
}

void ToDetect::reflect(eng::TypeBuilder<ToDetect>& t) { (void)t; }

void ToDetect::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("trafic")) return;
  // Formatted on the stack: vehicles cross these volumes all the time.
  char line[96];
  std::snprintf(line, sizeof line, "Tag of other is = %s", other.object().tag().c_str());
  world().log().write(line);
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
  // Through object(), whose accessors inline: every wheel comes here every frame.
  eng::Object& o = object();
  if (o.world().timeScale() == kPauseTimeScale) return;  // only the pause value stops it
  if (!stepKnown_ || !(speed == stepFor_)) {
    step_ = eng::Quat::fromEulerDegrees({speed * 500.0f, 0, 0});
    stepFor_ = speed;
    stepKnown_ = true;
  }
  // What rotate() does, with the step's quaternion kept, and its product too when the wheel
  // starts where the one before it did.
  eng::Transform& t = o.transform();
  const eng::Quat from = t.localRotation();
  LastTurn& last = lastTurn;
  if (!last.known || !eng::sameBits(from, last.from) || !eng::sameBits(step_, last.step))
    last = {from, step_, from * step_, true};
  t.setLocalRotation(last.to);
}

void JunctionGuard::reflect(eng::TypeBuilder<JunctionGuard>& t) {
  t.field("stopLines", &JunctionGuard::stopLines);
  t.field("liftHeight", &JunctionGuard::liftHeight);
  t.property("holding", [](const JunctionGuard& g) { return eng::Value(g.holding()); });
}

void JunctionGuard::start() { setHolding(false); }

void holdStopLines(std::vector<eng::ObjectRef>& lines, bool& holding, bool hold, float liftHeight) {
  if (hold == holding) return;
  holding = hold;
  for (auto& r : lines)
    if (eng::Object* o = r.get()) o->transform().setLocalPosition(o->transform().localPosition() + eng::Vec3{0, hold ? -liftHeight : liftHeight, 0});
}

void JunctionGuard::setHolding(bool hold) { holdStopLines(stopLines, holding_, hold, liftHeight); }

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
