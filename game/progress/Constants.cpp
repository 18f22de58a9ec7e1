/*
 * Reads and writes the player's stored progress: coins, sound, level locks, stars and experience.
 * Nothing is cached here, so each getter reflects the store as it is at the time of the call. The
 * player's level is not stored but worked out from the experience, and the unlock-all key
 * overrides both the level locks and the experience check. RewardedAd() pays out by reward type
 * and then sets the game running at normal speed.
 */
#include "game/progress/Constants.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/store/BuyCoins.h"
#include "game/store/StoreManager.h"
#include "game/store/coin_balance.h"
#include "game/ui/GenericPopup.h"

// Asked for on each call, so reads and writes go to whichever store the current world has at that
// moment.
eng::PrefStore& Constants::prefs() { return eng::World::current().prefs(); }

int Constants::Coins() { return prefs().getInt(keys::Coins.name, defaultCoins); }
// A negative balance is stored as 0.
void Constants::Coins(int value) { prefs().setInt(keys::Coins.name, value < 0 ? 0 : value); }

bool Constants::IsSound() { return prefs().getInt(keys::Sound.name, isSound) != 0; }
void Constants::IsSound(bool on) { prefs().setInt(keys::Sound.name, on ? 1 : 0); }

bool Constants::isUnLockAll() { return prefs().getInt(keys::UnllockAll.name, 0) != 0; }

// Level 0 is never locked; any other level is locked until its key holds something other than 0.
bool Constants::isLevelLocked(int levelNum) {
  if (isUnLockAll()) return false;
  return levelNum != 0 && prefs().getInt(keys::Level(levelNum), 0) == 0;
}

// Returns true only when this call did the unlocking: finishing level 4 writes level 5's key the
// first time and returns false after that.
bool Constants::UnlockNextLevel(int levelNum) {
  // The next level's key; a level number at the top of int has no next level.
  if (levelNum == std::numeric_limits<int>::max()) return false;
  std::string key = keys::Level(levelNum + 1);
  if (prefs().getInt(key, 0) != 0) return false;
  prefs().setInt(key, 1);
  return true;
}

int Constants::GetLevelStars(int levelNumber) const { return prefs().getInt(keys::Star(levelNumber), 0); }

int Constants::setLevelStars(int levelNumber, int stars) const {
  stars = std::min(stars, totalStars);
  std::string key = keys::Star(levelNumber);
  return prefs().hasInt(key) ? prefs().getInt(key) : stars;
}

int Constants::playerXP() { return prefs().getInt(keys::PlayerXP.name, keys::PlayerXP.absent); }

// Adds to the stored experience, unlike Coins(int), which replaces the value.
void Constants::playerXP(int add) {
  // Saturates instead of wrapping: experience never turns negative by overflow.
  long long sum = (long long)prefs().getInt(keys::PlayerXP.name, 0) + add;
  // The sum is made in long long so it can pass the int range before being limited: 2147483647
  // plus 10 is stored as 2147483647.
  sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  prefs().setInt(keys::PlayerXP.name, int(sum));
}

int Constants::playerLevelFor(int experience) {
  // The index of the largest threshold not above the experience; -1 below them all.
  int level = -1;
  // Stops at the first threshold above the experience, so the table must be in ascending order.
  // With thresholds 0, 100 and 300, an experience of 150 gives index 1.
  for (size_t j = 0; j < playerLevelExperience.size(); ++j)
    if (playerLevelExperience[j] <= experience) level = int(j);
    else break;
  return level;
}

int Constants::playerLevel() { return playerLevelFor(playerXP()); }

bool Constants::isXpReached(int xplevel) { return isUnLockAll() || playerLevel() >= xplevel; }

int Constants::UnlockedLevels() { return prefs().getInt(keys::Unlocked.name, keys::Unlocked.absent); }
void Constants::UnlockedLevels(int value) { prefs().setInt(keys::Unlocked.name, value); }

// The amount passed in is ignored, and an unknown type pays nothing but still resets the time
// scale.
void Constants::RewardedAd(std::string _rewardType, int _reward) {
  (void)_reward;
  eng::World& world = eng::World::current();
  if (_rewardType == "inApp") {
    if (BuyCoins* coins = BuyCoins::instance.get()) coins->RewardVideo();
  } else if (_rewardType == "freecash") {
    constexpr int kFreeCash = 200;
    // The cash is added before the store screen and popup are looked up, so the reward does not
    // depend on either being present.
    coins::add(prefs(), kFreeCash, keys::TotalCash.absent);
    if (StoreManager* store = StoreManager::instance.get()) store->UpdateCash();
    if (GenericPopup* popup = GenericPopup::instance.get())
      popup->ShowPopup("complete", texts::get("popup.congratulations"), texts::get("popup.free_cash"), false);
  } else if (_rewardType == "Continue" || _rewardType == "Cash") {
    world.log().write("Video Complete" + _rewardType);
  }
  // A caller may have paused the game while the ad played.
  world.setTimeScale(1);
}
