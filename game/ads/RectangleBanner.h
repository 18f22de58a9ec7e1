// On a UI panel: the second banner shows while the panel is enabled.
#pragma once

#include "engine/core/object.h"

class RectangleBanner : public eng::Component {
  HR_COMPONENT(RectangleBanner)
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};
