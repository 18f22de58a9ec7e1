// Icons for the HUD and menus, drawn by code and registered by name for eng::Sprite:
// "icon_pause", "icon_engine", "icon_left", "icon_right", "icon_gas", "icon_brake",
// "icon_coin", "icon_lock", "icon_camera", "icon_star", "icon_home", "icon_restart",
// "icon_sound", "icon_settings", and the route guide's "guide_arrow" with its
// "guide_arrow_edge" and the minimap's "map_disc". White on transparent, so an Image's colour
// tints them.
#pragma once

namespace content::art {

void registerUiSprites();

}  // namespace content::art
