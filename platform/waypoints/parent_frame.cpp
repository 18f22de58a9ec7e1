#include "platform/waypoints/parent_frame.h"

#include <cmath>

namespace platform {

bool ParentFrame::refresh(const eng::Object& o) {
  const eng::Object* parent = o.parent();
  if (!parent) {
    if (known_) ++stamp_;
    known_ = false;
    plain_ = false;
    return false;
  }
  const eng::Transform& t = parent->transform();
  const uint64_t version = t.version();  // a sum up the parents: cheaper than any walk that reads them
  if (known_ && parent->sequence() == parentSequence_ && version == parentVersion_) return true;
  known_ = true;
  parentSequence_ = parent->sequence();
  parentVersion_ = version;
  position_ = t.position();
  rotation_ = t.rotation();
  scale_ = t.lossyScale();
  plain_ = true;
  depth_ = 0;
  for (const eng::Object* a = parent; a && plain_; a = a->parent(), ++depth_) {
    const eng::Transform& at = a->transform();
    plain_ = sameBits(at.localPosition(), eng::Vec3{}) && sameBits(at.localRotation(), eng::Quat{}) &&
             sameBits(at.localScale(), eng::Vec3{1, 1, 1});
  }
  ++stamp_;
  return true;
}

namespace {
bool finite(eng::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

// Each step up a plain parent rotates by the identity and adds a zero: a finite part comes
// out as it went in, but for a zero, which the last addition makes +0.
bool ParentFrame::toWorld(eng::Vec3& p) const {
  if (!plain_ || !finite(p)) return false;
  p = p + eng::Vec3{};
  return true;
}

// The walk's own products by the parents' rotations, which are all the identity: the
// pointers need not be followed for them.
bool ParentFrame::toWorld(eng::Quat& q) const {
  if (!plain_) return false;
  for (int i = 0; i < depth_; ++i) q = eng::Quat{} * q;
  return true;
}

eng::Vec3 ParentFrame::toLocal(eng::Vec3 p) const {
  // The inverse of a plain frame leaves a finite part as it is and makes a zero +0 (the
  // tests go through every sign).
  if (plain_ && finite(p)) return p + eng::Vec3{};
  const eng::Vec3 s = scale_;
  const eng::Vec3 l = rotation_.conjugate().rotate(p - position_);
  return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

}  // namespace platform
