// Opens the level on its own briefing (cargo, yards, the hazard to watch) on the level
// description panel, which freezes the countdown until its PLAY button starts the drive.
// On the levels that open with the rate-us prompt, the briefing follows the prompt.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class LevelBriefing : public eng::Component {
  HR_COMPONENT(LevelBriefing)
 public:
  eng::Ref<eng::Text> text;  // the panel's text
  std::string brief;
  // Set by the player's ways into a level (level selection, restart, next level) and
  // used up by the level's start; a level loaded any other way opens straight away.
  static bool opensNextLevel;

  void start() override;
  void update() override;

 private:
  void open();
  bool pending_ = false;  // waiting for the rate-us prompt to be answered
};
