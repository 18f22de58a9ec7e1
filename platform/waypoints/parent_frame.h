// The world frame of an object's parent, read again only when the parent (or one above
// it) has moved: traffic sits under level objects that never move, and placing a vehicle
// in world space every frame would walk up them each time.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/object.h"

namespace platform {

class ParentFrame {
 public:
  // Reads the frame of `o`'s parent when it is not the one read last; false when `o` has
  // no parent (world space is its own).
  bool refresh(const eng::Object& o);
  // The local position Transform::setPosition() stores for the world point `p`: the same
  // steps as the parent's inverseTransformPoint(), so the same bits.
  eng::Vec3 toLocal(eng::Vec3 p) const {
    // The inverse of a plain frame leaves a finite part as it is and makes a zero +0 (the
    // tests go through every sign).
    return plain_ && finite(p) ? p + eng::Vec3{} : toLocalByWalk(p);
  }
  // The parent's world rotation as read.
  eng::Quat rotation() const { return rotation_; }
  // The parent and every object above it sit at the origin, unturned and unscaled (a
  // level's traffic): the walks up the parents are then worked out here, to the same bits.
  bool plain() const { return plain_; }
  // Under a plain frame, turns a local position into what Transform::position() gives for
  // it; false (and left as it was) when the walk is needed.
  // Each step up a plain parent rotates by the identity and adds a zero: a finite part
  // comes out as it went in, but for a zero, which the last addition makes +0.
  bool toWorld(eng::Vec3& p) const {
    if (!plain_ || !finite(p)) return false;
    p = p + eng::Vec3{};
    return true;
  }
  // Under a plain frame, turns a local rotation into what Transform::rotation() gives.
  bool toWorld(eng::Quat& q) const;
  // Changes whenever the frame read does.
  uint64_t stamp() const { return stamp_; }

 private:
  static bool finite(eng::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  eng::Vec3 toLocalByWalk(eng::Vec3 p) const;
  uint64_t parentSequence_ = 0, parentVersion_ = 0, stamp_ = 0;
  int depth_ = 0;  // objects above, when plain
  bool known_ = false, plain_ = false;
  eng::Vec3 position_{}, scale_{1, 1, 1};
  eng::Quat rotation_{};
};

}  // namespace platform
