// The start scene (build index 0): the ad facade with its status line and consent
// popup, and the title screen behind them.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; }

namespace content {

// Shows its target only while the start scene is loaded.
class StartSceneOnly : public eng::Component {
  HR_COMPONENT(StartSceneOnly)
 public:
  eng::ObjectRef target;
  void lateUpdate() override;
};

// The title screen's progress bar: fills over the wait before the menu loads, counted
// from the scene start or from the moment the consent popup closes.
class StartProgress : public eng::Component {
  HR_COMPONENT(StartProgress)
 public:
  eng::ObjectRef fill;   // grows from the left edge of its parent
  eng::ObjectRef popup;  // while it is up, the wait has not begun
  float seconds = 7;
  void update() override;

 private:
  double since_ = 0;
};

struct AdConfig;
constexpr int kStartScene = 0;
inline constexpr const char* kStartSceneName = "Start";

void buildStartScene(eng::World& world, const AdConfig& config);

}  // namespace content
