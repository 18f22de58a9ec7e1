// The driving HUD's read-outs: the truck's speed, and the engine state on the engine
// button, so a stopped engine is never a silent one.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class HudReadout : public eng::Component {
  HR_COMPONENT(HudReadout)
 public:
  eng::Ref<eng::Text> speedText;   // "42 km/h"
  eng::Ref<eng::Text> engineText;  // "ENGINE ON", "STARTING", "ENGINE OFF"
  void lateUpdate() override;
};

}  // namespace content
