/*
 * Replays a recorded run as a see-through truck. The spawner builds the visual, makes its
 * materials translucent and hands over the poses; from then on each late update turns the world
 * clock into seconds since the start and places the object at the pose interpolated for that time.
 */
#include "content/gameplay/ghost_truck.h"

#include <algorithm>

#include "content/art/art.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"

namespace content::gameplay {
namespace {

constexpr float kGhostAlpha = 0.35f;

}  // namespace

void GhostTruck::reflect(eng::TypeBuilder<GhostTruck>&) {}

GhostPose ghostPoseAt(const std::vector<GhostPose>& poses, float t) {
  if (poses.empty()) return {};
  // Needs the poses sorted by time. This finds the first pose later than t, so one exactly at t
  // becomes the earlier neighbour: between poses at 1 and 3 s, t = 1.5 gives k = 0.25.
  auto after = std::upper_bound(poses.begin(), poses.end(), t, [](float v, const GhostPose& p) { return v < p.t; });
  if (after == poses.begin()) return poses.front();
  if (after == poses.end()) return poses.back();
  const GhostPose& a = *(after - 1);
  const GhostPose& b = *after;
  float k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
  return {t, eng::lerp(a.position, b.position, k), eng::slerp(a.rotation, b.rotation, k)};
}

void GhostTruck::lateUpdate() {
  GhostPose p = ghostPoseAt(poses, float(world().time().time - startTime));
  transform().setPosition(p.position);
  transform().setRotation(p.rotation);
}

eng::Object& spawnGhostTruck(eng::World& w, int model, std::vector<GhostPose> poses) {
  eng::Object& ghost = w.create("GhostTruck");
  ghost.setTag("Ghost");  // never "Player": nothing that looks for the truck finds it
  art::buildTruckVisual(w, ghost, model);
  for (eng::MeshRenderer* r : ghost.getAllInChildren<eng::MeshRenderer>(true)) {
    eng::Material& m = r->ownMaterial();
    m.transparent = true;
    m.color.a = kGhostAlpha;
    r->castShadows = false;
  }
  auto& g = ghost.add<GhostTruck>();
  g.poses = std::move(poses);
  g.startTime = w.time().time - w.time().deltaTime;  // this frame's clock already moved
  // Puts the ghost on its path at once, not at its first regular update.
  g.lateUpdate();
  return ghost;
}

}  // namespace content::gameplay
