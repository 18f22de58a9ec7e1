// The driving camera: follows the player's truck (the first active object tagged
// "Player", or `target`) smoothly from behind, never dipping below the ground, and cuts
// to a new truck when the player's truck is replaced; the C key and the HUD's camera
// button cycle the chase, near and high views.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"

namespace eng {
class RigidBody;
class TerrainCollider;
}

namespace content {

class TruckCamera : public eng::Component {
  HR_COMPONENT(TruckCamera)
 public:
  enum Mode { Chase = 0, Cab = 1, High = 2 };
  eng::ObjectRef target;  // empty: the "Player" tag
  int mode = Chase;
  float distance = 13, height = 5.5f, lookHeight = 2.2f;
  float smoothing = 5;  // per second; higher follows more tightly
  float groundClearance = 1.2f;
  static constexpr float kMaxYawLag = 0.45f;  // radians the chase view may trail the heading

  void NextView();
  void lateUpdate() override;
  // Ground height under a point from the scene's terrain colliders (0 without one).
  static float groundHeight(eng::World& w, eng::Vec3 at);

 private:
  eng::Vec3 pos_{}, look_{};
  float yaw_ = 0;
  bool placed_ = false;
  int lastMode_ = -1;
  eng::ObjectRef followed_;
  eng::TagWatch player_{"Player"};
  eng::KeptComponent<eng::RigidBody> body_;
  void gatherTerrains();
  float groundUnder(eng::Vec3 p) const;  // groundHeight over the gathered terrains
  struct Terrain {
    const eng::TerrainCollider* terrain = nullptr;
    eng::Vec3 origin{};
  };
  static constexpr size_t kUngathered = ~size_t(0);
  std::array<Terrain, 4> terrains_{};
  size_t terrainCount_ = kUngathered;
};

}  // namespace content
