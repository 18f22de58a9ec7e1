// A small scene for checking physics and the truck (build index 98): flat ground, the
// player's truck and a trigger gate ahead of it that logs what passes.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; class Collider; }

namespace content {

constexpr int kPhysicsSandboxScene = 98;

// Writes "trigger enter NAME" / "trigger leave NAME" for every collider that passes.
class TriggerLogger : public eng::Component {
  HR_COMPONENT(TriggerLogger)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

void buildPhysicsSandbox(eng::World& world);

}  // namespace content
