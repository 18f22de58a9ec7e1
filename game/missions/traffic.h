// Traffic reactions: vehicles hold their heading and roll, stop for obstacles and for
// traffic in detection volumes (wheels stop with them), and straightening volumes take
// their roll away.
#pragma once

#include "engine/core/object.h"

namespace eng { class Collider; }

class Traffic : public eng::Component {
  HR_COMPONENT(Traffic)
 public:
  eng::Vec3 initRotation{};     // yaw and roll held; pitch refreshed every frame
  eng::Vec3 currentRotation{};  // as read at the last frame

  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

class ToDetect : public eng::Component {
  HR_COMPONENT(ToDetect)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

class StopZAxisRotation : public eng::Component {
  HR_COMPONENT(StopZAxisRotation)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  void straighten(eng::Collider& other);
};

class TyreRotation : public eng::Component {
  HR_COMPONENT(TyreRotation)
 public:
  float speed = 0;  // the first frame's duration: the spin step is fixed per frame
  void start() override;
  void update() override { wheelrotate(); }
  void wheelrotate();
};

// Stops or restarts the wheels of a vehicle: every TyreRotation on it and its active
// children.
void setWheelsSpinning(eng::Object& vehicle, bool spinning);
