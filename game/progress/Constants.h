// Typed accessors over the coin, sound, level-lock, star and experience keys.
#pragma once

#include <array>
#include <string>

namespace eng { class PrefStore; }

class Constants {
 public:
  static constexpr int defaultCoins = 100;
  static constexpr int isSound = 1;
  static constexpr const char* levelPref = "Level";
  static constexpr int totalStars = 3;
  static constexpr const char* levelStarPrefs = "star";
  // Experience needed for player levels 0 to 11.
  static constexpr std::array<int, 12> playerLevelExperience = {0,    10,    110,   310,   500,   1000,
                                                                2000, 5000, 10000, 15000, 20000, 5000000};

  static int Coins();
  static void Coins(int value);  // negative values store 0
  static bool IsSound();
  static void IsSound(bool on);
  static bool isUnLockAll();
  static bool isLevelLocked(int levelNum);
  static bool UnlockNextLevel(int levelNum);
  int GetLevelStars(int levelNumber) const;
  int setLevelStars(int levelNumber, int stars) const;  // returns, stores nothing
  static int playerXP();
  static void playerXP(int add);  // assigning adds to the stored value
  static int playerLevel();
  static int playerLevelFor(int experience);
  static bool isXpReached(int xplevel);
  static int UnlockedLevels();
  static void UnlockedLevels(int value);
  // Grants a watched rewarded video by its reward type; the amount is not read here.
  static void RewardedAd(std::string _rewardType, int _reward);

 private:
  static eng::PrefStore& prefs();
};
