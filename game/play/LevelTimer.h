// The level's countdown on game time; at zero the level fails once.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/play/level_rules.h"

class LevelTimer : public eng::Component {
  HR_COMPONENT(LevelTimer)
 public:
  eng::Ref<eng::Text> TimeText;
  float t = 0;
  float coverdTime = 0;
  float remainingtime = 0;
  float gametime = 0;

  void start() override;
  void update() override;

 private:
  // The clock text is built again only when the shown second changes, or when something
  // else wrote over it.
  level_rules::Countdown shown_{};
  std::string written_;
};
