// Which levels the menu lets a player start: the lock rules of the level buttons and of
// the winter mode, read from the store. The level selector shows them; a direct start
// from the command line is held to them.
#pragma once

#include "engine/prefs/pref_store.h"

namespace level_locks {

// 1 summer (levels 1 to 15), 2 winter (16 to 30); 0 for a number outside 1..30.
int modeOf(int level);
int firstLevelOf(int mode);

// The buttons of a mode open from the first up to and including this index, one past
// its highest completed level in the mode's own count; below 0 none opens.
int lastOpenButton(const eng::PrefStore& prefs, int mode);

// The winter mode is bought, or the summer levels are done.
bool winterModeOpen(const eng::PrefStore& prefs);

// What the level selection lets a player press: the level's button is open and so is
// its mode.
bool levelUnlocked(const eng::PrefStore& prefs, int level);

// The mode's first open level not yet completed, or its last level when all are done;
// 0 when the mode is locked.
int nextLevelOf(const eng::PrefStore& prefs, int mode);

}  // namespace level_locks
