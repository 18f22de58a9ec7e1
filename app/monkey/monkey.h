// Seeded random play: taps on whatever a finger can reach, keys, the back key, drives,
// scene loads, level choices and ad network settings, with the rules of monkey_checks.h
// checked after every frame. Every step is a line of a scenario script and runs through
// the scenario runner, so the steps printed on a fault replay exactly.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng { class World; }

namespace monkey {

struct Play {
  long frames = 0;
  std::string fault;  // empty: none
  long faultFrame = 0;
  std::vector<std::string> steps;  // scenario lines from "boot" on
  long sceneFrames[3] = {};        // frames spent in scenes 0, 1 and 2
  long drivingFrames = 0;          // gameplay frames at time scale 1
};

// Plays about `frames` frames (the last step finishes) and stops at the first fault.
Play play(eng::World& world, uint64_t seed, long frames);

// Plays `frames` frames (about; the last step finishes) from a boot of the game.
// Prints "monkey: N frames, F faults" and, on a fault, the seed, the frame and the
// script that leads there. Returns 0 without faults, 1 with one.
int run(eng::World& world, uint64_t seed, long frames, std::ostream& out);

}  // namespace monkey
