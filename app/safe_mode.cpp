/*
 * Pins the graphics and sound preferences through the store's holdForSession, with constants for
 * quality, the first-run choice and music, and each remaining key's own `absent` value.
 */
#include "app/safe_mode.h"

#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace app {
namespace {

constexpr int kLowQuality = 0;
constexpr int kSoundPaused = 1;

}  // namespace

void holdSafeSettings(eng::PrefStore& prefs) {
  prefs.holdForSession(keys::QualityLevel.name, kLowQuality);
  prefs.holdForSession(keys::FirstQuality.name, 1);  // no quality dialog: the choice would not last
  prefs.holdForSession(keys::Music.name, kSoundPaused);
  prefs.holdForSession(keys::Sound.name, keys::Sound.absent);
  prefs.holdForSession(keys::IsMusicAuio.name, keys::IsMusicAuio.absent);
  prefs.holdForSession(keys::IsSoundAuio.name, keys::IsSoundAuio.absent);
}

}  // namespace app
