// Constants: typed accessors over the coin, sound, lock, star and experience keys.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/Constants.h"

namespace {

// Each test gets a new world and with it an empty store, so nothing stored by one test reaches the
// next.
class ConstantsTest : public ::testing::Test {
 protected:
  eng::World world;  // the newest World's in-memory store is the one Constants uses
  eng::PrefStore& prefs() { return world.prefs(); }
};

// The defaults agree with each other: 10 points is the lowest experience that gives level 1.
TEST_F(ConstantsTest, FreshStoreDefaults) {
  EXPECT_EQ(Constants::Coins(), 100);
  EXPECT_TRUE(Constants::IsSound());
  EXPECT_FALSE(Constants::isUnLockAll());
  EXPECT_EQ(Constants::playerXP(), 10);
  EXPECT_EQ(Constants::playerLevel(), 1);
  EXPECT_EQ(Constants::UnlockedLevels(), 1);
  EXPECT_EQ(Constants().GetLevelStars(4), 0);
  EXPECT_EQ(prefs().size(), 0u) << "reading writes nothing";
}

TEST_F(ConstantsTest, EdgeCases) {
  // Each case prepares the store with given, then check calls the accessors and looks at the raw
  // keys.
  struct Case {
    const char* what;
    std::function<void(eng::PrefStore&)> given;
    std::function<void(eng::PrefStore&)> check;
  };
  const Case cases[] = {
      {"level 0 is never locked", [](auto&) {}, [](auto&) { EXPECT_FALSE(Constants::isLevelLocked(0)); }},
      {"level 5 is locked on a fresh store", [](auto&) {}, [](auto&) { EXPECT_TRUE(Constants::isLevelLocked(5)); }},
      {"level 5 opens when its key is nonzero", [](auto& p) { p.setInt("Level5", 2); },
       [](auto&) { EXPECT_FALSE(Constants::isLevelLocked(5)); }},
      {"an unlock-all opens every level", [](auto& p) { p.setInt("UnllockAll", 1); },
       [](auto&) {
         EXPECT_FALSE(Constants::isLevelLocked(5));
         EXPECT_TRUE(Constants::isUnLockAll());
       }},
      {"unlocking the level after 4 stores Level5 once",
       [](auto&) {},
       [](auto& p) {
         EXPECT_TRUE(Constants::UnlockNextLevel(4));
         EXPECT_EQ(p.getInt("Level5", -1), 1);
         // The key is nonzero by now, so the second call reports that nothing was unlocked.
         EXPECT_FALSE(Constants::UnlockNextLevel(4));
         EXPECT_FALSE(Constants::isLevelLocked(5));
       }},
      {"unlocking an already nonzero level writes nothing", [](auto& p) { p.setInt("Level3", 7); },
       [](auto& p) {
         // The call returns false and the 7 survives. Any nonzero value already means open, so it
         // is not overwritten with 1.
         EXPECT_FALSE(Constants::UnlockNextLevel(2));
         EXPECT_EQ(p.getInt("Level3"), 7);
       }},
      {"no level after the largest int", [](auto&) {},
       [](auto& p) {
         // Adding one to the largest int would overflow, so the call must refuse and leave the
         // store empty.
         EXPECT_FALSE(Constants::UnlockNextLevel(INT_MAX));
         EXPECT_EQ(p.size(), 0u);
       }},
      {"negative coins store 0", [](auto&) {},
       [](auto& p) {
         Constants::Coins(-20);
         // The default of -1 tells a stored 0 apart from a missing key.
         EXPECT_EQ(p.getInt("Coins", -1), 0);
         EXPECT_EQ(Constants::Coins(), 0);
       }},
      {"coins stored as is", [](auto&) {},
       [](auto& p) {
         Constants::Coins(250);
         EXPECT_EQ(p.getInt("Coins"), 250);
       }},
      {"a string under Coins reads as the default", [](auto& p) { p.setString("Coins", "lots"); },
       [](auto&) { EXPECT_EQ(Constants::Coins(), 100); }},
      {"sound off stores 0, on stores 1", [](auto&) {},
       [](auto& p) {
         Constants::IsSound(false);
         EXPECT_EQ(p.getInt("Sound", -1), 0);
         EXPECT_FALSE(Constants::IsSound());
         Constants::IsSound(true);
         EXPECT_EQ(p.getInt("Sound", -1), 1);
       }},
      {"any nonzero Sound is on", [](auto& p) { p.setInt("Sound", 5); },
       [](auto&) { EXPECT_TRUE(Constants::IsSound()); }},
      {"assigning experience adds to the stored value, absent counting 0", [](auto&) {},
       [](auto& p) {
         // Reading an absent key gives 10, but adding starts from 0, so the result is 50 and not
         // 60. The second call makes 100, still below the 110 needed for level 2.
         Constants::playerXP(50);
         EXPECT_EQ(Constants::playerXP(), 50);
         Constants::playerXP(50);
         EXPECT_EQ(p.getInt("playerXP"), 100);
         EXPECT_EQ(Constants::playerLevel(), 1);
       }},
      {"experience saturates instead of wrapping", [](auto& p) { p.setInt("playerXP", INT_MAX - 5); },
       [](auto&) {
         // The sum would pass the largest int by 95 and wrap to a negative number. It must stop at
         // the maximum, which still gives the top level.
         Constants::playerXP(100);
         EXPECT_EQ(Constants::playerXP(), INT_MAX);
         EXPECT_EQ(Constants::playerLevel(), 11);
       }},
      {"xp reached by level or unlock-all", [](auto&) {},
       [](auto& p) {
         // Nothing is stored, so the default of 10 points counts as level 1 and level 2 is out of
         // reach until the unlock-all flag is set.
         EXPECT_TRUE(Constants::isXpReached(1));
         EXPECT_FALSE(Constants::isXpReached(2));
         p.setInt("UnllockAll", 1);
         EXPECT_TRUE(Constants::isXpReached(11));
       }},
      {"stars are capped and never stored", [](auto&) {},
       [](auto& p) {
         EXPECT_EQ(Constants().setLevelStars(2, 5), 3);
         EXPECT_EQ(Constants().setLevelStars(2, 1), 1);
         EXPECT_EQ(p.size(), 0u);
       }},
      {"stored stars win over the given count", [](auto& p) { p.setInt("star2", 2); },
       [](auto&) {
         // The stored 2 is returned even though the given count of 3 is higher and within the cap.
         EXPECT_EQ(Constants().setLevelStars(2, 3), 2);
         EXPECT_EQ(Constants().GetLevelStars(2), 2);
       }},
      {"unlocked levels", [](auto&) {},
       [](auto& p) {
         Constants::UnlockedLevels(0);
         // A stored 0 is a real value and must not turn back into the default of 1.
         EXPECT_EQ(Constants::UnlockedLevels(), 0);
         EXPECT_EQ(p.getInt("unlocked", -1), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the store is emptied first. Otherwise an unlock-all flag from
    // one case would open the levels of the next.
    prefs().deleteAll();
    c.given(prefs());
    c.check(prefs());
  }
}

TEST_F(ConstantsTest, PlayerLevelFromExperience) {
  // The points come in pairs around the thresholds, such as 109 and 110 or 4999 and 5000, so a
  // comparison that is off by one fails. Negative experience gives level -1, not 0.
  const std::pair<int, int> cases[] = {{INT_MIN, -1}, {-1, -1},       {0, 0},          {9, 0},   {10, 1},
                                       {109, 1},      {110, 2},       {309, 2},        {310, 3}, {4999, 6},
                                       {5000, 7},     {4999999, 10},  {5000000, 11},   {INT_MAX, 11}};
  for (auto [xp, level] : cases) {
    EXPECT_EQ(Constants::playerLevelFor(xp), level) << xp << " points";
    // The key is written directly because assigning through playerXP would add to the points left
    // by the previous pair.
    prefs().setInt("playerXP", xp);
    EXPECT_EQ(Constants::playerLevel(), level) << xp << " points from the store";
  }
}

}  // namespace
