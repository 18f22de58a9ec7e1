// The switch UI events use to let the orbit camera be dragged, or to stop it.
#pragma once

#include "engine/core/object.h"

class CamMovement;

class CameraDragger : public eng::Component {
  HR_COMPONENT(CameraDragger)
 public:
  eng::Ref<CamMovement> cm;

  void EnableDrag(bool state);
  void EnableDrag();
  void DisableDrag();
  void start() override;

 private:
  eng::Routine findCamera();
};
