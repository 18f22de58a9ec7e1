// Scenes by build index and name. A scene is built by code: its builder creates the
// objects; their wake and enable hooks run once the whole scene exists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;

struct SceneDef {
  int index;
  std::string name;
  std::function<void(World&)> build;
};

// The handle of an asynchronous load. The load happens at the end of the frame in which
// it was asked for, like any other, and the handle then reads done.
struct AsyncLoad {
  bool isDone = false;
  float progress = 0;
};

class SceneList {
 public:
  // Registering an index again replaces the earlier scene of that index.
  void add(int index, std::string name, std::function<void(World&)> build) {
    for (auto& s : scenes_)
      if (s.index == index) { s = {index, std::move(name), std::move(build)}; return; }
    scenes_.push_back({index, std::move(name), std::move(build)});
  }
  const SceneDef* find(int index) const {
    for (auto& s : scenes_) if (s.index == index) return &s;
    return nullptr;
  }
  const SceneDef* find(const std::string& name) const {
    for (auto& s : scenes_) if (s.name == name) return &s;
    return nullptr;
  }
  const std::vector<SceneDef>& all() const { return scenes_; }

 private:
  std::vector<SceneDef> scenes_;
};

}  // namespace eng
