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

struct AdConfig;
constexpr int kStartScene = 0;
inline constexpr const char* kStartSceneName = "Start";

void buildStartScene(eng::World& world, const AdConfig& config);

}  // namespace content
