// The start scene (build index 0): the ad facade with its status line and consent
// popup, and the title screen behind them.
#pragma once

namespace eng { class World; }

namespace content {

struct AdConfig;
constexpr int kStartScene = 0;
inline constexpr const char* kStartSceneName = "Start";

void buildStartScene(eng::World& world, const AdConfig& config);

}  // namespace content
