/*
 * Reads the stored quality once, in start, and maps it to the camera's far clip and the sun's
 * shadow mode.
 */
#include "content/gameplay/level_quality.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace content {

void LevelQuality::reflect(eng::TypeBuilder<LevelQuality>& t) {
  t.field("cam", &LevelQuality::cam);
  t.field("sun", &LevelQuality::sun);
}

// Up to 1 gives 250, 2 and 3 give 400, 4 and above 600. shadowsFor uses the same steps, so change
// both together.
float LevelQuality::farClipFor(int q) { return q <= 1 ? 250.0f : q <= 3 ? 400.0f : 600.0f; }

eng::LightShadows LevelQuality::shadowsFor(int q) {
  return q <= 1 ? eng::LightShadows::None : q <= 3 ? eng::LightShadows::Hard : eng::LightShadows::Soft;
}

void LevelQuality::start() {
  const int q = world().prefs().getInt(keys::QualityLevel.name, keys::QualityLevel.absent);
  if (auto* c = cam.get()) c->farClip = farClipFor(q);
  if (auto* l = sun.get()) l->shadows = shadowsFor(q);
}

}  // namespace content
