#include "game/play/level_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace level_rules {
namespace {

constexpr std::array<int, kLevelCount> kLimits = {200, 230, 250, 280, 300, 270, 330, 340, 350, 480,
                                                 380, 390, 340, 350, 500, 300, 310, 320, 350, 460,
                                                 470, 490, 500, 510, 520, 330, 340, 400, 500, 400};

template <size_t N>
bool among(int level, const std::array<int, N>& set) {
  return std::find(set.begin(), set.end(), level) != set.end();
}

}  // namespace

bool isValidLevel(int level) { return level >= 1 && level <= kLevelCount; }
bool isWinter(int level) { return level > kLastSummerLevel; }

float timeLimit(int level) { return isValidLevel(level) ? float(kLimits[size_t(level - 1)]) : 0.0f; }

int skyIndex(int level) {
  // The rules are applied in order and the later one wins (level 15 is in both sets).
  if (!isWinter(level)) {
    int sky = 0;
    if (among(level, std::array{3, 6, 9, 12, 15})) sky = 2;
    if (among(level, std::array{2, 5, 8, 13, 15})) sky = 1;
    return sky;
  }
  int sky = 3;
  if (among(level, std::array{16, 19, 22, 26})) sky = 4;
  if (among(level, std::array{18, 21, 25, 28})) sky = 5;
  return sky;
}

bool showsRateUs(int level) { return among(level, std::array{3, 8, 13, 18, 23, 28}); }

Countdown countdown(float remaining) {
  Countdown c{int(remaining) / 60, std::lround(std::fmod(remaining, 60.0f))};
  // A remainder that rounds up to a whole minute is that minute: 59.6 s reads 1:0, not
  // 0:60 (which would show right after 1:0, as if the clock ran back).
  if (c.seconds == 60) {
    ++c.minutes;
    c.seconds = 0;
  }
  return c;
}

std::string countdownText(Countdown c) { return std::to_string(c.minutes) + ":" + std::to_string(c.seconds); }

}  // namespace level_rules
