// The level-card selector: one card at a time, each with its own unlock key.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class LevelSelection : public eng::Component {
  HR_COMPONENT(LevelSelection)
 public:
  static constexpr int kCards = 10;

  eng::Ref<eng::Button> LoadLevelBtn;
  std::vector<eng::SpritePtr> LevelImages;  // one per level, level 1 first
  eng::ObjectRef LockImage;
  eng::Ref<eng::Text> LevelName;

  void awake() override;
  void start() override;
  void onClickLevel(int Level_No);
  void onClickBack();
  void OnClickNext();
};
