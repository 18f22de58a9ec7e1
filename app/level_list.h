// --list-levels: the 30 levels with their countdowns and the player's progress, read
// from the store without changing anything on disk.
#pragma once

#include <iosfwd>

#include "app/cli.h"

namespace eng { class PrefStore; }

namespace app {

// Prints the table for the run's data directory; what a start would report about a
// damaged store goes to `err`. Exit status 0.
int listLevels(const Options& o, std::ostream& out, std::ostream& err);
void printLevels(const eng::PrefStore& prefs, std::ostream& out);

}  // namespace app
