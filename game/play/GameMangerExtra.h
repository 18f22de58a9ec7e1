// A second way to the gameplay controller, through the object tagged "GameController".
#pragma once

#include "engine/core/object.h"

class Manager;

class GameMangerExtra : public eng::Component {
  HR_COMPONENT(GameMangerExtra)
 public:
  static inline eng::Ref<GameMangerExtra> instance;
  eng::Ref<Manager> GM;

  void awake() override;
};
