// One page of a mode's level list. The level buttons stay children of the list, in level
// order (the level selector counts them there); the page that is showing lays its own
// buttons out in a row and moves the others off the screen.
#pragma once

#include "engine/core/object.h"

namespace content {

class LevelPage : public eng::Component {
  HR_COMPONENT(LevelPage)
 public:
  static constexpr int kPerPage = 5;
  eng::ObjectRef list;  // the mode's level buttons
  int first = 0;        // index of the page's first button in `list`

  void onEnable() override;
  // Puts the page's buttons in their row and the others off the screen.
  void layOut();
};

// Turns the pages of a level list, or the level card, with a horizontal swipe across the
// screen.
class PageSwipe : public eng::Component {
  HR_COMPONENT(PageSwipe)
 public:
  static constexpr float kMinSwipe = 120;  // pixels along x
  eng::ObjectRef unlessShowing;            // a card over the list that takes the swipe itself
  void update() override;

 private:
  float travel_ = 0;
  bool tracking_ = false;
};

}  // namespace content
