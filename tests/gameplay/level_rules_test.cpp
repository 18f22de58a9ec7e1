/*
 * Pins the per-level lookup rules to tables written out here, so a changed sky, time limit or
 * cargo slot shows up with its level. Levels count from 1 to 30, and the time limit and respawn
 * slot are also asked for 0 and 31, where they must give a neutral answer instead of a
 * neighbour's.
 */
#include <gtest/gtest.h>

#include "game/missions/cargo_slots.h"
#include "game/play/level_rules.h"

namespace {

TEST(LevelRules, SkyOfEveryLevel) {
  const std::vector<std::pair<int, std::vector<int>>> table = {
      {0, {1, 4, 7, 10, 11, 14}},           {1, {2, 5, 8, 13, 15}},      {2, {3, 6, 9, 12}},
      {3, {17, 20, 23, 24, 27, 29, 30}},    {4, {16, 19, 22, 26}},       {5, {18, 21, 25, 28}}};
  // The six rows hold 6 + 5 + 4 + 7 + 4 + 4 levels, so a level dropped from the table leaves the
  // count short of 30.
  int covered = 0;
  for (auto& [sky, levels] : table)
    for (int level : levels) {
      EXPECT_EQ(level_rules::skyIndex(level), sky) << "level " << level;
      ++covered;
    }
  EXPECT_EQ(covered, 30);
}

// Unpadded; a remainder that rounds to 60 carries into the minutes, so the clock never
// reads 0:60 right after 1:0.
TEST(LevelRules, CountdownTextIsUnpadded) {
  // 299.7 is 4 minutes and 59.7 seconds, which rounds to 60 and gives 5:0; 59.4 rounds down and
  // stays 0:59.
  const std::vector<std::pair<float, const char*>> cases = {
      {200, "3:20"}, {65, "1:5"}, {0, "0:0"}, {59.6f, "1:0"}, {60, "1:0"}, {299.7f, "5:0"}, {59.4f, "0:59"},
      {400, "6:40"}, {9.4f, "0:9"}};
  for (auto& [t, text] : cases) EXPECT_EQ(level_rules::countdownText(t), text) << t;
}

TEST(LevelRules, TimeLimitsAndRateUsLevels) {
  EXPECT_EQ(level_rules::timeLimit(1), 200);
  EXPECT_EQ(level_rules::timeLimit(15), 500);
  EXPECT_EQ(level_rules::timeLimit(25), 520);
  EXPECT_EQ(level_rules::timeLimit(30), 400);
  EXPECT_EQ(level_rules::timeLimit(0), 0);
  EXPECT_EQ(level_rules::timeLimit(31), 0);
  for (int l = 1; l <= 30; ++l)
    EXPECT_EQ(level_rules::showsRateUs(l), l == 3 || l == 8 || l == 13 || l == 18 || l == 23 || l == 28) << l;
}

TEST(CargoSlots, LoadingTagsAndRespawnTable) {
  const char* tags[] = {"wood", "crate", "cement", "drum", "wheel", "block", "barrel"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cargo::slotForTag(tags[i]), i);
  EXPECT_EQ(cargo::slotForTag("Player"), -1);
  EXPECT_EQ(cargo::slotForTag("Wood"), -1);  // tags compare exactly
  const int respawn[30] = {0, 1, 2, 3, 4, 5, 1, 6, 0, 4, 6, 5, 0, 3, 1, 3, 6, 5, 2, 4, 1, 5, 6, 0, 6, 6, 5, 0, 1, 3};
  // Levels start at 1 and the array at 0: level 3 reads respawn[2], slot 2.
  for (int l = 1; l <= 30; ++l) EXPECT_EQ(cargo::respawnSlot(l), respawn[l - 1]) << "level " << l;
  EXPECT_EQ(cargo::respawnSlot(0), -1);
  EXPECT_EQ(cargo::respawnSlot(31), -1);
}

}  // namespace
