/*
 * Writes the store's first-run values into the preference store and answers which trucks are owned
 * from the same lock keys.
 */
#include "game/store/store_keys.h"

#include "game/progress/keys.h"

namespace store_keys {

void createFirstRunKeys(eng::PrefStore& prefs, int truckCount) {
  if (!prefs.hasKey(keys::TotalCash.name)) prefs.setInt(keys::TotalCash.name, keys::TotalCash.absent);
  // Lock 0 stands for the whole set: once it exists no lock is rewritten, so bought trucks stay
  // owned.
  if (!prefs.hasKey(keys::PlayerLock(0))) {
    for (int i = 0; i + 1 < truckCount; ++i) prefs.setInt(keys::PlayerLock(i), 0);
    prefs.setInt(keys::PlayerLock(0), 1);
  }
  if (!prefs.hasKey(keys::SelectedPlayer.name)) prefs.setInt(keys::SelectedPlayer.name, 0);
}

bool truckOwned(const eng::PrefStore& prefs, int truck) {
  if (truck == 0 && !prefs.hasKey(keys::PlayerLock(0))) return true;
  return prefs.getInt(keys::PlayerLock(truck)) == 1;
}

}  // namespace store_keys
