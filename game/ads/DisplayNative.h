// On a UI panel: resumes play and shows the second banner while the panel is enabled.
#pragma once

#include "engine/core/object.h"

class DisplayNative : public eng::Component {
  HR_COMPONENT(DisplayNative)
 public:
  void onEnable() override;
  void onDisable() override;
};
