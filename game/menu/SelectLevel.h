// The level selector of the menu. Its level number is process-wide: the gameplay scene
// reads it after the menu scene is gone.
#pragma once

#include "engine/core/object.h"

class SelectLevel : public eng::Component {
  HR_COMPONENT(SelectLevel)
 public:
  static inline eng::Ref<SelectLevel> instance;
  static inline int CurrentLevel = 0;

  void awake() override;
};
