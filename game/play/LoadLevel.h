// A leftover loader of the splash screen: its timed call does nothing.
#pragma once

#include "engine/core/object.h"

class LoadLevel : public eng::Component {
  HR_COMPONENT(LoadLevel)
 public:
  eng::ObjectRef loadingPanelForSpalash;

  void start() override { invoke("LoadNextScene", 5.0f); }
  void LoadNextScene() {}
};
