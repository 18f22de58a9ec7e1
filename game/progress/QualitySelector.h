// Applies the graphics quality level: the engine preset, and at levels 0, 2 and 4 the
// sun light, its shadows, the camera's far clip and the props/walls draw distances.
// Offers the quality dialog once, on the first run.
#pragma once

#include "engine/core/object.h"
#include "engine/render/render_components.h"

class QualitySelector : public eng::Component {
  HR_COMPONENT(QualitySelector)
 public:
  eng::Ref<eng::Camera> cam;  // carries the per-layer draw distances
  eng::Ref<eng::Light> directionalLight;
  eng::ObjectRef QuaitySettingDB;  // may be empty
  float propDis = 50;
  float wallDis = 150;
  static constexpr int defualtQualityLevel = 4;

  void awake() override;
  void SetQualityLevel(int qualityLevel);

 private:
  int QualityLevel() const;
  void QualityLevel(int level);
};
