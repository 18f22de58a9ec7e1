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
  // A card also opens where the level selection opens its level's button, so the cards
  // and the grid never disagree (the cards' own keys stop at level 10).
  bool followsLevelButtons = false;

  void awake() override;
  void start() override;
  void onClickLevel(int Level_No);
  void onClickBack();
  // Plays the card on show, through the level selector when there is one; a locked card
  // or none shown plays nothing.
  void OnClickNext();

  int shownLevel() const { return shown_; }
  bool shownOpen() const { return open_; }

 private:
  int shown_ = 0;
  bool open_ = false;
};
