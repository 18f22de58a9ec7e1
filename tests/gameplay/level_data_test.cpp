#include <gtest/gtest.h>

#include <cmath>

#include "content/gameplay/level_data.h"
#include "game/missions/cargo_slots.h"
#include "game/play/level_rules.h"

namespace {

using content::LevelFile;

float routeLength(const std::vector<eng::Vec3>& r) {
  float s = 0;
  for (size_t i = 1; i < r.size(); ++i) s += eng::distance(r[i], r[i - 1]);
  return s;
}

// Every shipped level loads cleanly, puts its pieces on its own route in order, and the
// route fits the countdown at a modest speed, with the two ten-second holds.
TEST(LevelFiles, EveryShippedLevelLoadsAndFitsItsCountdown) {
  const auto& levels = content::shippedLevels();
  ASSERT_EQ(levels.size(), 30u);
  for (int l = 1; l <= 30; ++l) {
    const LevelFile& f = levels[size_t(l - 1)];
    SCOPED_TRACE(content::levelFileName(l));
    for (auto& e : f.errors) ADD_FAILURE() << e;
    EXPECT_EQ(f.data.level, l);
    EXPECT_GE(cargo::slotForTag(f.data.cargo), 0) << f.data.cargo;
    ASSERT_FALSE(f.data.checkpoints.empty());
    EXPECT_LT(eng::distance(f.data.checkpoints[0].position, f.data.start.position), 1.0f) << "a checkpoint at the start";
    ASSERT_GE(f.data.route.size(), 2u);
    EXPECT_LT(eng::distance(f.data.route.front(), f.data.start.position), 1.0f);
    const float averageSpeed = 5;  // m/s, corners and starts included
    EXPECT_LT(routeLength(f.data.route) / averageSpeed + 40, level_rules::timeLimit(l));
  }
}

TEST(LevelFiles, MissingAndMalformedFieldsAreNamed) {
  const char* text = R"({
    "level": 4,
    "start": {"position": [1, 0, 2], "yaw": 90},
    "loading": {"position": [1, 0], "yaw": 0},
    "checkpoints": [{"position": [0, 0, 0], "yaw": "north"}],
    "parking": {"position": [0, 0, 0], "yaw": 0},
    "finish": {"position": [0, 0, 0], "yaw": 0},
    "respawnPoints": [],
    "hazards": [{"kind": "lava", "position": [0, 0, 0], "size": [1, 1, 1]}],
    "route": [[0, 0, 0], [10, 0, 0]]
  })";
  LevelFile f = content::parseLevel(text, "level_04.json");
  auto has = [&](const std::string& piece) {
    for (auto& e : f.errors)
      if (e.find("level_04.json") == 0 && e.find(piece) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("\"loading.position\" is not a list of three numbers"));
  EXPECT_TRUE(has("\"loading.cargo\" is missing"));
  EXPECT_TRUE(has("\"checkpoints[0].yaw\" is not a number"));
  EXPECT_TRUE(has("\"delivery\" is missing"));
  EXPECT_TRUE(has("\"hazards[0].kind\""));
  EXPECT_TRUE(has("\"checkpoints\" is empty"));  // its only checkpoint was bad
  EXPECT_EQ(f.errors.size(), 6u);
  // What was good is still read.
  EXPECT_EQ(f.data.level, 4);
  EXPECT_FLOAT_EQ(f.data.start.yaw, 90);
  EXPECT_EQ(f.data.route.size(), 2u);
  EXPECT_EQ(f.data.finish.position.x, 0);
}

TEST(LevelFiles, BrokenOrAbsentFilesAreErrorsNotCrashes) {
  EXPECT_EQ(content::parseLevel("{ \"level\": ", "level_09.json").errors.at(0), "level_09.json: not valid JSON");
  EXPECT_EQ(content::parseLevel("[1, 2]", "level_09.json").errors.size(), 1u);
  LevelFile absent = content::loadLevelFile("/nonexistent/level_99.json");
  ASSERT_EQ(absent.errors.size(), 1u);
  EXPECT_NE(absent.errors[0].find("level_99.json"), std::string::npos);
}

}  // namespace
