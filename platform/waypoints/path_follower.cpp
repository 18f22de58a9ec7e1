#include "platform/waypoints/path_follower.h"

#include <cmath>

#include "engine/core/same_bits.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace platform {

void PathFollower::reflect(eng::TypeBuilder<PathFollower>& t) {
  t.method("Pause", &PathFollower::Pause);
  t.method("Resume", &PathFollower::Resume);
  t.field("speed", &PathFollower::speed);
  t.field("loop", &PathFollower::loop);
  t.field("restart", &PathFollower::restart);
  t.field("waypoints", &PathFollower::waypoints);
  t.property("paused", [](const PathFollower& f) { return eng::Value(f.paused()); });
  t.property("finished", [](const PathFollower& f) { return eng::Value(f.finished()); });
}

PathFollower::PathFollower(const PathFollower& o)
    : eng::Component(o), points(o.points), waypoints(o.waypoints), speed(o.speed), loop(o.loop),
      restart(o.restart), faceTravel(o.faceTravel), firstPoint(o.firstPoint) {}

void PathFollower::Pause(float duration) {
  paused_ = true;
  untilResume_ = !(duration > 0);  // NaN holds too
  pauseLeft_ = untilResume_ ? 0 : duration;
}

void PathFollower::Resume() {
  paused_ = false;
  untilResume_ = false;
  pauseLeft_ = 0;
}

const std::vector<eng::Vec3>& PathFollower::routeFromObjects() {
  fromObjects_.clear();
  for (auto& w : waypoints)
    if (eng::Object* o = w.get()) fromObjects_.push_back(o->transform().position());
  return fromObjects_;
}

void PathFollower::start() {
  next_ = firstPoint;
  // Code moves it: physics must not.
  if (auto* rb = object().get<eng::RigidBody>()) rb->setKinematic(true);
}

void PathFollower::update() {
  float dt = object().world().time().deltaTime;  // object()'s accessor inlines
  if (paused_) {
    if (untilResume_) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    Resume();
  }
  if (!(speed > 0) || !(dt > 0)) return;
  move(speed * dt);
}

void PathFollower::Advance(float metres) {
  if (!(metres > 0)) return;
  move(metres);
  if (auto* rb = object().get<eng::RigidBody>()) rb->teleport();  // a jump, not a drive
}

void PathFollower::move(float metres) {
  const std::vector<eng::Vec3>& pts = route();
  if (finished_ || pts.empty()) return;
  if (next_ >= pts.size()) next_ = 0;
  eng::Transform& tr = object().transform();
  // The parent's frame, kept from frame to frame: under a plain one, no walk up the parents.
  const bool parented = frame_.refresh(object());
  eng::Vec3 pos = tr.localPosition();
  if (parented && !frame_.toWorld(pos)) pos = tr.position();
  eng::Vec3 heading{};
  float left = metres;
  // Corners are cut at no point: leftover distance carries on along the next leg.
  for (size_t guard = 0; left > 0 && guard <= pts.size(); ++guard) {
    eng::Vec3 d = pts[next_] - pos;
    float len = d.length();
    if (len > 1e-6f) heading = d / len;
    if (len > left) {
      pos += d * (left / len);
      left = 0;
      break;
    }
    pos = pts[next_];
    left -= len;
    if (next_ + 1 < pts.size()) {
      ++next_;
    } else if (restart) {
      pos = pts[0];
      next_ = pts.size() > 1 ? 1 : 0;
      if (auto* rb = object().get<eng::RigidBody>()) rb->teleport();
      break;
    } else if (loop) {
      next_ = 0;
    } else {
      finished_ = true;
      break;
    }
  }
  // What setPosition() does, in the parent's frame read above.
  if (parented) tr.setLocalPosition(frame_.toLocal(pos));
  else tr.setPosition(pos);
  if (!faceTravel || !(heading.lengthSq() > 0)) return;
  // Along a straight leg the heading stays the same: its rotation is worked out once.
  eng::Vec3 turn = heading - facedHeading_;
  if (!(turn.lengthSq() < 1e-12f)) {
    facedHeading_ = heading;
    facing_ = eng::Quat::lookRotation(heading);
  }
  // Already facing so (nothing else turned it since): the position set above marks the move.
  if (placedKnown_ && placedStamp_ == frame_.stamp() && eng::sameBits(facing_, placedFacing_) &&
      eng::sameBits(tr.localRotation(), placedLocal_))
    return;
  // What setRotation() does, with the parent's rotation as read.
  if (parented) tr.setLocalRotation(frame_.rotation().conjugate() * facing_);
  else tr.setRotation(facing_);
  placedLocal_ = tr.localRotation();
  placedFacing_ = facing_;
  placedStamp_ = frame_.stamp();
  placedKnown_ = true;
}

}  // namespace platform
