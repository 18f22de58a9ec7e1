// The level-complete panel's record: when the panel shows, the run is recorded (stars by
// time left, best time) and shown as three stars and the run's and best times.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class CompleteReadout : public eng::Component {
  HR_COMPONENT(CompleteReadout)
 public:
  std::vector<eng::Ref<eng::Image>> stars;  // three, lit gold when won
  eng::Ref<eng::Text> timeText;             // "TIME 2:31   BEST 2:10"
  void onEnable() override;

  static constexpr uint32_t kWon = 0xffc83cff, kMissed = 0x4a5568ff;
};

}  // namespace content
