// The driving HUD's read-outs: the truck's speed, the engine state on the engine button,
// so a stopped engine is never a silent one, and how far the load has slid on the bed.
#pragma once

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class LoadShift;
namespace platform {
class TruckController;
}

namespace content {

class HudReadout : public eng::Component {
  HR_COMPONENT(HudReadout)
 public:
  eng::Ref<eng::Text> speedText;   // "42 km/h"
  eng::Ref<eng::Text> engineText;  // "ENGINE ON", "STARTING", "ENGINE OFF"
  eng::ObjectRef loadMeter;        // shown while the truck carries a load
  eng::Ref<eng::RectTransform> loadFill;
  eng::Ref<eng::Image> loadFillImage;
  void lateUpdate() override;

 private:
  // What the texts show now: they are written again only when it changes (or the language
  // does), not every frame.
  int shownSpeed_ = -1;
  int shownEngine_ = -1;
  int shownWords_ = -1;
  eng::TagWatch player_{"Player"};
  eng::KeptComponent<platform::TruckController> truck_;
  eng::KeptComponent<LoadShift> load_;
};

}  // namespace content
