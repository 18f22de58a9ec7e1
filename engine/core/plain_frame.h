// Plain frames: a transform at the origin, unturned and unscaled, to the bit. Walking up
// such parents changes a child's pose only in the signs of its zeros, which lets per-step
// readers of many objects under them (a level's traffic) skip the walk.
#pragma once

#include "engine/core/object.h"
#include "engine/core/same_bits.h"

namespace eng {

inline bool plainFrame(const Transform& t) {
  return sameBits(t.localPosition(), Vec3{}) && sameBits(t.localRotation(), Quat{}) &&
         sameBits(t.localScale(), Vec3{1, 1, 1});
}

// How many objects there are from `o` up to the root when every one of them is plain;
// -1 when one is not.
inline int plainDepth(const Object* o) {
  int depth = 0;
  for (; o; o = o->parent(), ++depth)
    if (!plainFrame(o->transform())) return -1;
  return depth;
}

}  // namespace eng
