// What the engine's own overlap pass for light bodies (kinematic_overlaps.cpp) keeps
// between steps and its scratch. Not part of the engine API.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/physics_internal.h"

namespace eng::physics_detail {

struct LightPass {
  // One box per collider; other shapes stand as their bounds.
  struct Probe {
    btTransform frame;
    btVector3 half, lo, hi;
    ColliderRec* r;
    int group, mask;
    bool trigger, upright;
  };
  // The colliders of one body (its parts and triggers) or one static trigger.
  struct Group {
    btVector3 lo, hi;
    int first, end;  // its probes
    int groups, masks;
    bool light, triggers;
    const void* owner;  // the body or the static trigger: the same group from step to step
    const BodyRec* body;  // none for a static trigger
    // first < 0: the body's probes are not made yet; its bounds and flags stand for them
  };
  struct Bounds { btVector3 lo, hi; const BodyRec* b; };
  // A group on the sweep: its reach on x and z (with the keep distance on the far sides).
  struct SweepEntry {
    float lox, hix, loz, hiz;
    int group;
    bool light;
  };

  std::vector<Probe> probes;
  std::vector<Group> groups;
  // Group indices sorted by the low x of their bounds. Things move little in a step, so
  // last step's order is nearly sorted and an insertion sort puts it right.
  std::vector<int> order;
  std::vector<const void*> orderOwners;  // the groups `order` was made for
  std::vector<SweepEntry> sweep;
  std::vector<Bounds> dynamics;
  std::vector<Bounds> outside;  // light bodies out of Bullet's world (for rays)
  // Static triggers change rarely: their boxes are kept until one does.
  std::vector<Probe> statics;
};

}  // namespace eng::physics_detail
