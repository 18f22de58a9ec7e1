// The three scenes of the build list until their own set-ups exist: 0 start, 1
// "MainMenu", 2 gameplay. The start scene moves on to the menu after 7 s.
#pragma once

namespace eng { class World; }

namespace content {
void registerPlaceholderScenes(eng::World& world);
}
