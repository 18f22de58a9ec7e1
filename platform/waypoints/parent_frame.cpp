#include "platform/waypoints/parent_frame.h"

#include "engine/core/plain_frame.h"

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
  depth_ = eng::plainDepth(parent);
  plain_ = depth_ >= 0;
  ++stamp_;
  return true;
}

// The walk's own products by the parents' rotations, which are all the identity: the
// pointers need not be followed for them.
bool ParentFrame::toWorld(eng::Quat& q) const {
  if (!plain_) return false;
  for (int i = 0; i < depth_; ++i) q = eng::Quat{} * q;
  return true;
}

eng::Vec3 ParentFrame::toLocalByWalk(eng::Vec3 p) const {
  const eng::Vec3 s = scale_;
  const eng::Vec3 l = rotation_.conjugate().rotate(p - position_);
  return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

}  // namespace platform
