#include "content/gameplay/chase_camera.h"

#include <cmath>

#include "engine/core/world.h"

namespace content {

void ChaseCamera::reflect(eng::TypeBuilder<ChaseCamera>& t) {
  t.field("distance", &ChaseCamera::distance);
  t.field("height", &ChaseCamera::height);
}

void ChaseCamera::lateUpdate() {
  eng::Object* truck = world().findWithTag("Player");
  if (!truck) return;
  eng::Transform& tt = truck->transform();
  eng::Vec3 fwd = tt.forward();
  fwd.y = 0;
  fwd = fwd.lengthSq() > 1e-6f ? fwd.normalized() : eng::Vec3{0, 0, 1};
  eng::Vec3 want = tt.position() - fwd * distance + eng::Vec3{0, height, 0};
  eng::Vec3 pos = transform().position();
  // Unscaled: the camera still settles behind a frozen game.
  float k = placed_ ? 1 - std::exp(-smoothing * world().time().unscaledDeltaTime) : 1;
  placed_ = true;
  pos = eng::lerp(pos, want, k);
  transform().setPosition(pos);
  // Cameras look along -Z: face away from the truck's direction.
  eng::Vec3 look = tt.position() + eng::Vec3{0, 1.5f, 0} - pos;
  transform().setRotation(eng::Quat::lookRotation(-look));
}

}  // namespace content
