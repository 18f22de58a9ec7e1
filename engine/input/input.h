// Input state for one frame: keys (by lower-case name, "back" is the device back key),
// touches and named axes. Fed by SDL in a window and by the scenario runner headless.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 deltaPosition;  // since last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Keys: "back" (device back; Esc on a desktop), "space", "e", "c", "w", "up", ...
  bool keyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
  bool keyHeld(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  bool backKeyDown() const { return keyDown("back"); }
  const std::unordered_set<std::string>& keysDown() const { return down_; }

  float axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
  }
  const std::vector<Touch>& touches() const { return touches_; }
  size_t touchCount() const { return touches_.size(); }
  bool mouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
  Vec2 mousePosition() const { return mousePos_; }

  // ---- feeding ----
  // Called once at the start of every frame: this frame's edges are forgotten.
  void beginFrame() {
    down_.clear();
    for (auto& [k, v] : axes_) v = 0;
  }
  void pressKey(std::string key) { down_.insert(key); held_.insert(std::move(key)); }
  void releaseKey(const std::string& key) { held_.erase(key); }
  void setAxis(std::string name, float v) { axes_[std::move(name)] = v; }
  void addAxis(const std::string& name, float v) { axes_[name] += v; }
  void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
  void setMouse(Vec2 pos, int button, bool down) {
    mousePos_ = pos;
    if (button >= 0 && button < 3) mouse_[button] = down;
  }
  void setMousePosition(Vec2 pos) { mousePos_ = pos; }

 private:
  std::unordered_set<std::string> down_, held_;
  std::unordered_map<std::string, float> axes_{{"Mouse X", 0}, {"Mouse Y", 0}, {"Mouse ScrollWheel", 0}};
  std::vector<Touch> touches_;
  bool mouse_[3] = {false, false, false};
  Vec2 mousePos_;
};

}  // namespace eng
