// Turns a display object about its vertical axis: on its own, or under the finger.
#pragma once

#include "engine/core/object.h"

class RotateObject : public eng::Component {
  HR_COMPONENT(RotateObject)
 public:
  float speed = 0;  // degrees per second when nobody touches the screen
  float xMinLimit = -360;
  float xMaxLimit = 360;

  void update() override;
  void rotateRight() { speed = -speed; }
  void rotateLeft() {}
  static float ClampXAngle(float angle, float min, float max);
  float dragAngle() const { return x; }

 private:
  float x = 0;  // the drag angle (world yaw)
};
