/*
 * Checks the shipped level files against the road network, the cargo slots and the time limits,
 * then the parser's error reporting on deliberately bad input. Loading never stops at the first
 * problem: a LevelFile carries both the data that could be read and a list of error strings, and
 * the tests look at both. Checks that later lines index or dereference on are ASSERTs, which end
 * the test; the others are EXPECTs, so one run reports as many faults as it can.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/gameplay/level_data.h"
#include "content/gameplay/road_network.h"
#include "game/missions/cargo_slots.h"
#include "game/play/level_rules.h"

namespace {

using content::LevelFile;

// Starting at 1 keeps i - 1 from wrapping, and a route of no points or one point gives 0.
float routeLength(const std::vector<eng::Vec3>& r) {
  float s = 0;
  for (size_t i = 1; i < r.size(); ++i) s += eng::distance(r[i], r[i - 1]);
  return s;
}

// Every shipped level loads cleanly and lies on the road network: its route keeps to the
// roads, passes its yards in order, and never takes a loaded truck under a height gauge.
// Its cargo is the one the respawn table rebuilds the truck with.
TEST(LevelFiles, EveryShippedLevelLoadsAndKeepsToTheRoads) {
  const auto& levels = content::shippedLevels();
  const content::RoadNetwork& net = content::roadNetwork();
  for (auto& e : net.errors) ADD_FAILURE() << e;
  EXPECT_GE(net.totalLength(), 5000.0f);
  // Fatal, because the loops below index levels[0] to levels[29] by level number.
  ASSERT_EQ(levels.size(), 30u);
  for (int l = 1; l <= 30; ++l) {
    const LevelFile& f = levels[size_t(l - 1)];
    SCOPED_TRACE(content::levelFileName(l));
    for (auto& e : f.errors) ADD_FAILURE() << e;
    EXPECT_EQ(f.data.level, l);
    EXPECT_EQ(cargo::slotForTag(f.data.cargo), cargo::respawnSlot(l)) << f.data.cargo;
    ASSERT_FALSE(f.data.checkpoints.empty());
    EXPECT_LT(eng::distance(f.data.checkpoints[0].position, f.data.start.position), 1.0f) << "a checkpoint at the start";
    ASSERT_GE(f.data.route.size(), 2u);
    EXPECT_LT(eng::distance(f.data.route.front(), f.data.start.position), 1.0f);
    // A 1300 m route takes 100 s at 13 m/s, so its limit must be above 121 s.
    EXPECT_LT(routeLength(f.data.route) / 13 + 21, level_rules::timeLimit(l)) << "not even at cruising speed";
    for (const eng::Vec3& p : f.data.route) {
      content::RoadProximity rp = content::nearestRoad(p.x, p.z);
      ASSERT_LT(rp.distance, rp.halfWidth + 2) << "route point " << p.x << " " << p.z << " is off the road";
    }
    // Both yard look-ups return pointers that are dereferenced just below, so an unknown name has
    // to end the test here.
    ASSERT_NE(net.yard(f.data.loadingYard), nullptr) << f.data.loadingYard;
    ASSERT_NE(net.yard(f.data.deliveryYard), nullptr) << f.data.deliveryYard;
    EXPECT_LT(eng::distance(net.yard(f.data.loadingYard)->position, f.data.loading.position), 3.0f);
    EXPECT_LT(eng::distance(net.yard(f.data.deliveryYard)->position, f.data.delivery.position), 3.0f);
    EXPECT_FALSE(f.data.brief.empty());
    // After loading, the route stays clear of every gauge.
    size_t loaded = 0;
    // Each match overwrites the one before, so this keeps the last point within 4 m of the loading
    // place: if points 5 to 7 are that near, the gauge check starts at 7.
    for (size_t i = 0; i < f.data.route.size(); ++i)
      if (eng::distance(f.data.route[i], f.data.loading.position) < 4) loaded = i;
    // Zero means that no point after the first came near the loading place.
    ASSERT_GT(loaded, 0u);
    // Distances are taken on the ground plane, so the height of a gauge or of the road plays no
    // part.
    for (size_t i = loaded; i < f.data.route.size(); ++i)
      for (const content::Gauge& g : net.gauges)
        EXPECT_GT(std::hypot(f.data.route[i].x - g.position.x, f.data.route[i].z - g.position.z), 6.0f) << g.name;
  }
  // No two levels start alike.
  for (int a = 1; a <= 30; ++a)
    for (int b = a + 1; b <= 30; ++b)
      EXPECT_GT(eng::distance(levels[size_t(a - 1)].data.start.position, levels[size_t(b - 1)].data.start.position), 5.0f)
          << "levels " << a << " and " << b;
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
  // An error counts only if it begins with the file name passed to parseLevel and also contains
  // the piece.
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
  // The exact count catches surplus complaints too: the empty respawnPoints, for one, must not add
  // a seventh.
  EXPECT_EQ(f.errors.size(), 6u);
  // What was good is still read.
  EXPECT_EQ(f.data.level, 4);
  EXPECT_FLOAT_EQ(f.data.start.yaw, 90);
  EXPECT_EQ(f.data.route.size(), 2u);
  EXPECT_EQ(f.data.finish.position.x, 0);
}

TEST(LevelFiles, BrokenOrAbsentFilesAreErrorsNotCrashes) {
  EXPECT_EQ(content::parseLevel("{ \"level\": ", "level_09.json").errors.at(0), "level_09.json: not valid JSON");
  // Valid JSON whose top level is a list gives a single error, not one for each absent field.
  EXPECT_EQ(content::parseLevel("[1, 2]", "level_09.json").errors.size(), 1u);
  LevelFile absent = content::loadLevelFile("/nonexistent/level_99.json");
  // Must hold before errors[0] is read.
  ASSERT_EQ(absent.errors.size(), 1u);
  EXPECT_NE(absent.errors[0].find("level_99.json"), std::string::npos);
}

}  // namespace
