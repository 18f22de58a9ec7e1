// The loading crane of the cut-scenes: a tower with a jib that turns and a hook that
// rises and lowers on its cable. The builder returns the moving parts for a timeline.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; }

namespace content::art {

struct CraneParts {
  eng::Object* root = nullptr;
  eng::Object* jib = nullptr;   // turns about Y at the tower's top; reaches along +Z
  eng::Object* hook = nullptr;  // child of the jib: its height below the jib is its local y
};
constexpr float kCraneHeight = 7.5f;  // the jib's pivot above the ground
constexpr float kCraneReach = 5.5f;   // the hook's distance from the tower

CraneParts buildCrane(eng::World& w, eng::Object* parent, eng::Vec3 at, bool winter);

}  // namespace content::art
