// Per-level rules of the gameplay scene that do not depend on scene objects: the
// countdown limits, the sky chosen for a level, the rate-us levels and the clock text.
#pragma once

#include <string>

namespace level_rules {

constexpr int kLevelCount = 30;
constexpr int kLastSummerLevel = 15;

bool isValidLevel(int level);
bool isWinter(int level);
// Seconds allowed for the level; 0 for a number outside 1..30.
float timeLimit(int level);
// Index into the six sky materials (0-2 summer, 3-5 winter).
int skyIndex(int level);
bool showsRateUs(int level);
// The clock's minutes and whole seconds: 200 -> 3:20, 65 -> 1:5, 59.6 -> 1:0.
struct Countdown {
  int minutes = 0;
  long seconds = 0;
  bool operator==(const Countdown&) const = default;
};
Countdown countdown(float remaining);
// "m:ss"-like text without padding: "3:20", "1:5".
std::string countdownText(Countdown c);
inline std::string countdownText(float remaining) { return countdownText(countdown(remaining)); }

}  // namespace level_rules
