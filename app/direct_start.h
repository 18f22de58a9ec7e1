// Starting a level from the command line, skipping the menu, under the game's own rules:
// a level the level selection would not open, or a truck the store would not hand over,
// is refused.
#pragma once

#include <string>

#include "app/cli.h"

namespace eng { class PrefStore; }

namespace app {

// Picks the level and truck of a direct start from `o` and the player's store (read
// only): the level given, else the next one to play in the mode given or last played.
// False, with a one-line `error`, when the player has not unlocked the level or does not
// own the truck. On success `o.level` holds the level.
bool chooseDirectStart(Options& o, std::string* error);
bool chooseDirectStart(Options& o, const eng::PrefStore& prefs, std::string* error);

// What the menu would have stored on the way to that level: the store's first-run keys,
// the mode the level is in and the truck chosen.
void prepareDirectStart(eng::PrefStore& prefs, const Options& o);

}  // namespace app
