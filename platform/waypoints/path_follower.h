// Moves its object along a list of points at a steady speed, facing the way it goes,
// as a kinematic body (traffic). Pause(0) holds it until Resume().
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "platform/waypoints/parent_frame.h"

namespace platform {

class PathFollower : public eng::Component {
  HR_COMPONENT(PathFollower)
 public:
  std::vector<eng::Vec3> points;          // world positions, in order
  std::vector<eng::ObjectRef> waypoints;  // or objects whose positions are the points
  float speed = 8;                        // metres per game second
  bool loop = true;                       // back to the first point after the last
  bool restart = false;                   // or jump there (one-way traffic that comes again)
  bool faceTravel = true;
  size_t firstPoint = 0;                  // the point it heads for first

  // Holds the follower for `duration` game seconds; 0 (or less) holds it until Resume().
  void Pause(float duration);
  void Resume();
  // Moves it on along its route by `metres` at once, paused or not (traffic stuck in the truck).
  void Advance(float metres);
  bool paused() const { return paused_; }
  bool finished() const { return finished_; }
  size_t nextPoint() const { return next_; }

  PathFollower() = default;
  PathFollower(const PathFollower& o);  // the route, not the progress along it
  void start() override;
  void update() override;

 private:
  // The points as given, or those of the waypoint objects (which may move) read again.
  const std::vector<eng::Vec3>& route() { return !points.empty() || waypoints.empty() ? points : routeFromObjects(); }
  const std::vector<eng::Vec3>& routeFromObjects();
  void move(float metres);
  std::vector<eng::Vec3> fromObjects_;
  eng::Vec3 facedHeading_{};  // the heading `facing_` was worked out for
  eng::Quat facing_{};
  ParentFrame frame_;
  // The local rotation setRotation(facing_) left, for `placedFacing_` in the frame stamped
  // `placedStamp_`: while all three hold, setting it again would store the same bits.
  eng::Quat placedLocal_{}, placedFacing_{};
  uint64_t placedStamp_ = 0;
  bool placedKnown_ = false;
  size_t next_ = 0;
  float pauseLeft_ = 0;
  bool paused_ = false, untilResume_ = false, finished_ = false;
};

}  // namespace platform
