/*
 * Touches the type info of each listed engine component once, so that it is registered by name up
 * front.
 */
#include "engine/engine_types.h"

#include "engine/anim/pose_animator.h"
#include "engine/anim/timeline.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace eng {

// The returned type info is discarded; only the call matters. A new engine component needs its own
// line here if it must be nameable before its first object exists.
void registerEngineTypes() {
  (void)typeOf<Text>();
  (void)typeOf<Image>();
  (void)typeOf<Button>();
  (void)typeOf<Animator>();
  (void)typeOf<PoseAnimator>();
  (void)typeOf<RectTransform>();
  (void)typeOf<AudioSource>();
  (void)typeOf<BoxCollider>();
  (void)typeOf<SphereCollider>();
  (void)typeOf<CapsuleCollider>();
  (void)typeOf<MeshCollider>();
  (void)typeOf<TerrainCollider>();
  (void)typeOf<RigidBody>();
  (void)typeOf<MeshRenderer>();
  (void)typeOf<Camera>();
  (void)typeOf<Light>();
  (void)typeOf<ParticleSystem>();
  (void)typeOf<TimelinePlayer>();
}

}  // namespace eng
