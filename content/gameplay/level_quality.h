// The graphics quality chosen in the menu, applied to a level: the sun's shadows and the
// driving camera's draw distance (low 250 m without shadows, medium 400 m with hard
// shadows, high the full 600 m with soft ones).
#pragma once

#include "engine/core/object.h"
#include "engine/render/render_components.h"

namespace content {

class LevelQuality : public eng::Component {
  HR_COMPONENT(LevelQuality)
 public:
  eng::Ref<eng::Camera> cam;
  eng::Ref<eng::Light> sun;
  void start() override;
  // The far clip and shadows for a stored quality level (0 to 4; others read as high).
  static float farClipFor(int quality);
  static eng::LightShadows shadowsFor(int quality);
};

}  // namespace content
