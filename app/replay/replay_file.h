// A replay file: what one attempt at a level was made with (format version, level, truck,
// build) and the inputs of every frame: the truck's control struct and the UI presses
// and operations made before it. A hash of the truck's state every few frames and at the end lets a
// playback name the first frame that went another way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "platform/vehicle/truck_controller.h"

namespace app::replay {

// Format 2 adds the truck's pose every few frames (the ghost); format 1 still plays.
inline constexpr int kFormatVersion = 2;
inline constexpr int kOldestVersion = 1;
inline constexpr int kHashEvery = 1;  // frames between two state hashes: every frame names the first bad one
inline constexpr int kPoseEvery = 4;  // frames between two poses; a ghost interpolates between them

// The build this binary is, as written into the files it records.
const char* buildId();

struct Frame {
  platform::VehicleControls controls;  // steer as the truck followed it, whatever the steering mode
  float dt = 1.0f / 60.0f;             // the frame's real time: a window's frames vary
  // Before this frame's step, in order: "click PATH" (a UI button), "call Type.Method",
  // then "key NAME" for each key that went down in this frame.
  std::vector<std::string> events;
};

// Where the truck was, `t` seconds of game time into the attempt.
struct Pose {
  float t = 0;
  eng::Vec3 position;
  eng::Quat rotation;
};

struct Replay {
  int version = kFormatVersion;
  std::string build;
  int level = 1;
  int truck = 0;
  std::vector<Frame> frames;
  std::vector<uint64_t> hashes;  // after frames kHashEvery-1, 2*kHashEvery-1, ...
  uint64_t finalHash = 0;        // after the last frame
  std::vector<Pose> poses;       // after frames 0, kPoseEvery, 2*kPoseEvery, ...; none before format 2
};

// Writes atomically; false with a reason on failure.
bool writeReplay(const std::string& path, const Replay& r, std::string* error);
// Reads and checks a file; nothing and "FILE:LINE: what is wrong" for an old, damaged or
// foreign file.
std::optional<Replay> readReplay(const std::string& path, std::string* error);

}  // namespace app::replay
