// Pointers into buttons: a touch (the mouse is one finger) that goes down on a button
// and comes up on the same button clicks it. Several fingers work at once; each one
// presses at most one button. Runs at the start of every frame, before updates.
#pragma once

#include <functional>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class UiInputSystem : public System {
 public:
  void setScreen(Vec2 size) { screen_ = size; }
  Vec2 screen() const { return screen_; }
  void beforeUpdate(World& w) override;
  void onSceneUnloaded(World&) override { pressed_.clear(); }
  // Feeds touches directly (tests, and the frame's pass above).
  void process(World& w, const std::vector<Touch>& touches);
  bool isPressed(const Button* b) const;
  // Whether a finger that went down on the UI is still down (cameras ignore it).
  bool pointerOnUi(int touchId) const { return pressed_.count(touchId) > 0 || blocked_.count(touchId) > 0; }
  const UiFrame& frame() const { return frame_; }
  // Called after each click a pointer makes (the app plays the click sound).
  std::function<void(Button&)> onClick;

 private:
  Vec2 screen_{1280, 720};
  UiFrame frame_;
  std::unordered_map<int, Ref<Button>> pressed_;
  std::unordered_map<int, bool> blocked_;
};

}  // namespace eng
