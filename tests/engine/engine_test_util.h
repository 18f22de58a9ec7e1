// Small components for the engine tests: they write every hook into a journal shared by
// the test, and can run an action inside any hook.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine_test {

using Journal = std::vector<std::string>;

// Records "id.hook" for every hook except the per-frame ones.
class Probe : public eng::Component {
  HR_COMPONENT(Probe)
 public:
  Probe() = default;
  // Named at construction: on an active object awake runs inside add().
  Probe(std::string name, Journal* j) : id(std::move(name)), journal(j) {}
  std::string id;
  Journal* journal = nullptr;
  // Runs after the hook of that name has been recorded ("awake", "start", ...).
  std::map<std::string, std::function<void(Probe&)>> act;
  int calls = 0;

  void awake() override { hook("awake"); }
  void onEnable() override { hook("enable"); }
  void onDisable() override { hook("disable"); }
  void start() override { hook("start"); }
  void onDestroy() override { hook("destroy"); }

  // Registered operations for timed calls.
  void Ping() { ++calls; hook("Ping"); }
  void Tag(std::string s) { ++calls; hook("Tag " + s); }

 protected:
  void hook(const std::string& name) {
    if (journal) journal->push_back(id + "." + name);
    auto it = act.find(name);
    if (it != act.end()) it->second(*this);
  }
};

// A probe that also records update and lateUpdate.
class FrameProbe : public Probe {
  HR_COMPONENT(FrameProbe)
 public:
  using Probe::Probe;
  void update() override { hook("update"); }
  void lateUpdate() override { hook("late"); }
};

inline void Probe::reflect(eng::TypeBuilder<Probe>& t) {
  t.method("Ping", &Probe::Ping);
  t.method("Tag", &Probe::Tag);
  t.field("calls", &Probe::calls);
}
inline void FrameProbe::reflect(eng::TypeBuilder<FrameProbe>& t) {
  t.method("Ping", &FrameProbe::Ping);
  t.method("Tag", &FrameProbe::Tag);
}

template <class T = Probe>
T& addProbe(eng::Object& o, std::string id, Journal& j) {
  return o.add<T>(std::move(id), &j);
}

constexpr float kFrame = 1.0f / 60.0f;

inline void frames(eng::World& w, int n, float dt = kFrame) {
  for (int i = 0; i < n; ++i) w.step(dt);
}

}  // namespace engine_test
