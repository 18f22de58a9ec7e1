// Small components that adjust how the world looks: a scrolling texture, per-layer
// draw distances, a camera's layer mask, the truck body paint, lock overlays, and a
// canvas and an animator that follow their component's enabled state.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_components.h"
#include "engine/ui/widgets.h"

class AdjustOffset : public eng::Component {
  HR_COMPONENT(AdjustOffset)
 public:
  float scrollingSpeed = 0.5f;
  void start() override;
  void update() override;

 private:
  eng::Ref<eng::MeshRenderer> rend;
};

class DistanceDrawByLayer : public eng::Component {
  HR_COMPONENT(DistanceDrawByLayer)
 public:
  static constexpr int kPropsLayer = 10;
  static constexpr int kWallsLayer = 11;
  float roomPropsDis = 50;
  float roomWallDis = 150;
  void update() override;
};

class SetLayer : public eng::Component {
  HR_COMPONENT(SetLayer)
 public:
  uint32_t mask = 0xffffffff;
  void onEnable() override;
};

class SetMaterial : public eng::Component {
  HR_COMPONENT(SetMaterial)
 public:
  eng::MaterialPtr bodymaterial;
  std::vector<eng::TexturePtr> bodytextures;
  void start() override;
};

class OffLock : public eng::Component {
  HR_COMPONENT(OffLock)
 public:
  eng::ObjectRef locked, unlock;
  void start() override;
};

class DisableCanvas : public eng::Component {
  HR_COMPONENT(DisableCanvas)
 public:
  eng::ObjectRef canvas;
  void onEnable() override;
  void onDisable() override;
};

class EnableAnimator : public eng::Component {
  HR_COMPONENT(EnableAnimator)
 public:
  eng::Ref<eng::Animator> anim;
  void onDisable() override;
};
