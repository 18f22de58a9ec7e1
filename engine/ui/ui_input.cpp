/*
 * Turns touches into button clicks. Each pass that has touches lays the UI out again first, so
 * hits are tested against the current layout. The touch id ties a finger's start to its end:
 * pressed_ keeps the button it went down on, blocked_ marks one that landed elsewhere on the UI.
 */
#include "engine/ui/ui_input.h"

namespace eng {

void UiInputSystem::beforeUpdate(World& w) { process(w, w.input().touches()); }

void UiInputSystem::process(World& w, const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  layoutUi(w, screen_, frame_);
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: {
        Button* b = hitTest(frame_, t.position);
        if (b) pressed_[t.id] = Ref<Button>(b);
        else {
          // A finger that lands on a panel stays the UI's until it lifts.
          for (auto it = frame_.nodes.rbegin(); it != frame_.nodes.rend(); ++it)
            if (it->raycast && it->rect.contains(t.position)) { blocked_[t.id] = true; break; }
        }
        break;
      }
      case TouchPhase::Ended: {
        auto it = pressed_.find(t.id);
        if (it != pressed_.end()) {
          Button* down = it->second.get();
          // Erased before the click: a listener may unload the scene, which clears pressed_ and
          // would leave `it` dangling.
          pressed_.erase(it);
          if (down && hitTest(frame_, t.position) == down && down->click() && onClick) onClick(*down);
        }
        blocked_.erase(t.id);
        break;
      }
      case TouchPhase::Canceled:
        pressed_.erase(t.id);
        blocked_.erase(t.id);
        break;
      default:
        break;
    }
  }
}

bool UiInputSystem::isPressed(const Button* b) const {
  for (auto& [id, r] : pressed_)
    if (r.get() == b) return true;
  return false;
}

}  // namespace eng
