// --safe-mode: a run that should start whatever the stored settings are. Its settings
// are held for the run only, so nothing it plays with reaches the store.
#pragma once

namespace eng { class PrefStore; }

namespace app {

// Low graphics quality without the first-run dialog, all sound off, and every other
// setting at its default. The player's stored settings stay as they are.
void holdSafeSettings(eng::PrefStore& prefs);

}  // namespace app
