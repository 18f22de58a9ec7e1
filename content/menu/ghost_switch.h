// The settings row that switches the ghost truck on and off: its button flips the stored
// choice and reads "GHOST ON" or "GHOST OFF".
#pragma once

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class GhostSwitch : public eng::Component {
  HR_COMPONENT(GhostSwitch)
 public:
  eng::Ref<eng::Text> label;
  void Toggle();
  void lateUpdate() override;
};

}  // namespace content
