// The showroom's orbit camera: turns around its target under one-finger drags, two-finger
// drags, a pinch and the mouse wheel, but only while canDrag is set.
#pragma once

#include "engine/core/object.h"

class CamMovement : public eng::Component {
  HR_COMPONENT(CamMovement)
 public:
  eng::ObjectRef target;
  float distance = 1.5f;
  int cameraSpeed = 5;
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 0;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  bool canDrag = false;
  float newXValue = -15;
  float yOffset = 0;

  static float ClampAngle(float angle, float min, float max);

  void start() override;
  void update() override;

  float yaw() const { return x; }
  float pitch() const { return y; }

 private:
  eng::Routine settle();
  float lastDist = 0;
  float curDist = 0;
  float x = 0;
  float y = 0;
};
