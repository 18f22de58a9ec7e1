// Each area of the game installs its own systems, scenes and types here. One file per
// area (content/install_<area>.cpp), so the areas grow without touching each other.
#pragma once

namespace eng { class World; }

namespace content {
struct Settings;
void installPhysics(eng::World& world, const Settings& settings);   // physics, vehicles, paths
void installGameplay(eng::World& world, const Settings& settings);  // scene 2, levels, missions
void installMenu(eng::World& world, const Settings& settings);      // scene 1, store, popups
void installAds(eng::World& world, const Settings& settings);       // scene 0, ad networks
void installPresentation(eng::World& world, const Settings& settings);  // audio, art, quality
}  // namespace content
