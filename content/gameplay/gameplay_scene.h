// The gameplay scene (build index 2): one world for all 30 levels.
#pragma once

namespace eng { class World; }

namespace content {

constexpr int kGameplayScene = 2;
void buildGameplayScene(eng::World& world);

}  // namespace content
