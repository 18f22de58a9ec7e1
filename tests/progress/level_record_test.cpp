// Stars by time left and the best record per level.
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/progress/level_record.h"

namespace {

TEST(LevelRecord, StarsByShareOfTimeLeft) {
  struct Case {
    float remaining, limit;
    int stars;
  };
  const Case cases[] = {{100, 200, 3}, {99.9f, 200, 2}, {50, 200, 2}, {49.9f, 200, 1}, {0, 200, 1},
                        {200, 200, 3}, {5, 0, 1},       {-1, 200, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(level_record::starsFor(c.remaining, c.limit), c.stars) << c.remaining << " of " << c.limit;
}

TEST(LevelRecord, KeepsTheBestStarsAndTheFastestTime) {
  eng::PrefStore prefs;
  auto r = level_record::record(prefs, 4, 20.5f, 200);  // 179.5 s taken: 180, 1 star
  EXPECT_EQ(r.stars, 1);
  EXPECT_EQ(r.seconds, 180);
  EXPECT_TRUE(r.newBest);
  r = level_record::record(prefs, 4, 150, 200);  // 50 s, 3 stars
  EXPECT_EQ(r.bestStars, 3);
  EXPECT_EQ(r.bestSeconds, 50);
  EXPECT_TRUE(r.newBest);
  r = level_record::record(prefs, 4, 60, 200);  // slower, fewer stars: the bests stay
  EXPECT_EQ(r.stars, 2);
  EXPECT_EQ(r.bestStars, 3);
  EXPECT_EQ(r.bestSeconds, 50);
  EXPECT_FALSE(r.newBest);
  EXPECT_EQ(prefs.getInt(keys::BestStars(4)), 3);
  EXPECT_EQ(prefs.getInt(keys::BestTime(4)), 50);
  EXPECT_EQ(level_record::bestStars(prefs, 5), 0) << "other levels untouched";
  // A record edited out of range counts as none and is replaced.
  prefs.setInt(keys::BestStars(6), 9);
  prefs.setInt(keys::BestTime(6), -4);
  EXPECT_EQ(level_record::bestStars(prefs, 6), 0);
  r = level_record::record(prefs, 6, 10, 200);
  EXPECT_EQ(r.bestStars, 1);
  EXPECT_EQ(r.bestSeconds, 190);
}

}  // namespace
