// The store's own keys outside the showroom: its first-run values, and which trucks are
// owned. A level started without the menu uses them as the store would.
#pragma once

#include "engine/prefs/pref_store.h"

namespace store_keys {

// The coins, truck locks and selection the store writes when they are absent: truck 0
// owned, the others locked, 100 coins.
void createFirstRunKeys(eng::PrefStore& prefs, int truckCount);

// Owned, as the store shows it once it has started (truck 0 is owned on a first run).
bool truckOwned(const eng::PrefStore& prefs, int truck);

}  // namespace store_keys
