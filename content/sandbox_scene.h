// A small developer scene (build index 99): a probe component with operations and
// fields of every kind, a button, texts, tagged objects. Engine and scenario-runner
// checks run against it.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace eng { class World; }

namespace content {

class SandboxProbe : public eng::Component {
  HR_COMPONENT(SandboxProbe)
 public:
  int presses = 0;
  std::string label = "idle";
  float speed = 1.5f;
  bool flag = false;
  eng::ObjectRef target;
  std::vector<eng::ObjectRef> crates;

  void Press();
  void Add(int n) { presses += n; }
  void SetLabel(std::string s) { label = std::move(s); }
  void SetSpeed(float s) { speed = s; }
  void SetFlag(bool f) { flag = f; }
  void PressLater() { invoke("Press", 1.0f); }
  void OpenLink();
  void Quit();
  void PauseAudio(bool p);
  void Freeze();
  void SetTimeScale(float s);
  void update() override;
};

void buildSandboxScene(eng::World& world);

}  // namespace content
