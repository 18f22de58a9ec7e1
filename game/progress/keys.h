// Every preference key of the game: its name, and what a reader gets when it is absent.
// Game code names keys through this table, never through string literals.
#pragma once

#include <string>

namespace keys {

struct IntKey {
  const char* name;
  int absent;  // what the usual reader gets when the key is missing
};
struct StrKey {
  const char* name;
};

// Progress, economy and flow.
inline constexpr IntKey TotalCash{"TotalCash", 100};  // completion bonus and bulk unlocks read 0
inline constexpr IntKey SelectedPlayer{"SelectedPlayer", 0};
inline constexpr IntKey Levels{"levels", 0};   // highest completed summer level
inline constexpr IntKey Levels2{"levels2", 0}; // highest completed winter level (0 or 16..30)
inline constexpr IntKey Mode{"mode", 0};       // 1 summer, 2 winter; 0 = no progress at completion
inline constexpr IntKey CurrentLevel{"CurrentLevel", 1};
inline constexpr IntKey Unlocked{"unlocked", 1};  // the lock markers read 0
inline constexpr IntKey Counter{"counter", 0};
inline constexpr IntKey IsLevelSelection{"isLevelSelection", 0};
inline constexpr IntKey IsConsentYes{"isConsentYes", 0};  // presence = answered
inline constexpr IntKey Music{"music", 0};                 // 0 sound on, 1 all sound paused
inline constexpr IntKey Index{"Index", 0};                 // music rotation
inline constexpr IntKey QualityLevel{"qualityLevel", 4};
inline constexpr IntKey FirstQuality{"FirstQuality", 0};   // presence = dialog shown
inline constexpr IntKey IsMusicAuio{"IsMusicAuio", 0};  // 1 = the scene's music audible
inline constexpr IntKey IsSoundAuio{"IsSoundAuio", 0};  // 1 = every other source audible
inline constexpr IntKey Earning{"earning", 0};
// Desktop window only: the frame-rate cap, 0 auto (the display's rate where vsync is not
// in effect), -1 off, or 30, 60, 120. Written by --fps-cap, read by the window loop.
inline constexpr IntKey FpsCap{"FpsCap", 0};
// 1: the level's best run drives along as a translucent ghost truck; 0 or absent: off.
inline constexpr IntKey GhostTruck{"ghostTruck", 0};
// The language of the game's words: a code of texts::kLanguages ("en", "de"); absent or
// unknown reads as English.
inline constexpr StrKey Language{"Language"};

// Controls that fit the player (settings card). A stored value out of range reads as the
// default (game/progress/control_settings.h).
inline constexpr IntKey SteerSensitivity{"SteerSensitivity", 100};  // percent, 50..150
inline constexpr IntKey LeftHanded{"LeftHanded", 0};                // 1 = pedals left, steering right
inline constexpr IntKey HudScale{"HudScale", 100};                  // percent of the driving controls, 80..130
// Keyboard bindings: a key name (lower case, as the window reports it) per action; absent =
// the default key. Arrows and Esc stay fixed.
inline constexpr StrKey KeyDrive{"KeyDrive"};          // default "w"
inline constexpr StrKey KeyBrake{"KeyBrake"};          // default "s"
inline constexpr StrKey KeyLeft{"KeyLeft"};            // default "a"
inline constexpr StrKey KeyRight{"KeyRight"};          // default "d"
inline constexpr StrKey KeyHandbrake{"KeyHandbrake"};  // default "space"
inline constexpr StrKey KeyEngine{"KeyEngine"};        // default "e"
inline constexpr StrKey KeyCamera{"KeyCamera"};        // default "c"

inline constexpr StrKey LockWinter{"lockwinter"};  // "FalsButton" = winter open
inline constexpr StrKey AllLevels{"AllLevels"};
inline constexpr StrKey AllLevelsButton{"AllLevelsButton"};
inline constexpr StrKey AllLevelsButton2{"AllLevelsButton2"};
inline constexpr StrKey AllTrucks{"alltrucks"};
inline constexpr StrKey AllTruckButton{"AllTruckButton"};
inline constexpr StrKey DailyReward{"DailyReward"};

// The accessors of Constants.
inline constexpr IntKey Coins{"Coins", 100};
inline constexpr IntKey Sound{"Sound", 1};
inline constexpr IntKey PlayerXP{"playerXP", 10};
inline constexpr IntKey UnllockAll{"UnllockAll", 0};

// Families: a fixed prefix and a decimal number without leading zeros.
inline std::string PlayerLock(int truck) { return "PlayerLock" + std::to_string(truck); }
inline std::string UnlockLevel(int level) { return "UnlockLevel" + std::to_string(level); }
inline std::string AdCount(int pack) { return "AdCount" + std::to_string(pack); }
inline std::string Level(int level) { return "Level" + std::to_string(level); }
inline std::string Star(int level) { return "star" + std::to_string(level); }
// The player's records per level (1..30), beyond the design's keys: the most stars won
// (1..3, absent = never completed) and the fewest whole seconds a completion took.
inline std::string BestStars(int level) { return "BestStars" + std::to_string(level); }
inline std::string BestTime(int level) { return "BestTime" + std::to_string(level); }

// String flag values, compared exactly.
inline constexpr const char* kTrue = "true";
inline constexpr const char* kFalse = "false";
inline constexpr const char* kFalsButton = "FalsButton";

}  // namespace keys
