// Puts the game into a world: its engine systems, its scenes (0 start, 1 "MainMenu",
// 2 gameplay, and the developer sandbox) and its settings.
#pragma once

#include <string>

namespace eng { class World; }

namespace content {

struct Settings {
  bool headless = true;
  // Link addresses and identifiers are settings, never literals in game code.
  std::string applicationId = "com.haulroad.truckcargo";
  std::string ads;  // how the simulated ad networks behave: "fill" (default), "nofill", "slow"
};

constexpr int kSandboxScene = 99;  // a small scene for engine and runner checks

void installGame(eng::World& world, const Settings& settings);

}  // namespace content
