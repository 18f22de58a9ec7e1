/*
 * Checks how a level's traffic JSON becomes vehicles, junctions, straighteners and crossings, with
 * a list of errors beside them. The first tests feed small documents to parseTraffic and look at
 * both the data and the messages. The last two take the shipped files instead: one counts the
 * levels with traffic, the other walks each vehicle's path through the road network and past the
 * mission points of the same level.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/gameplay/level_crossing.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/road_network.h"
#include "content/gameplay/traffic_data.h"

using content::CrossingTimes;
using content::parseTraffic;
using content::TrafficCrossing;

TEST(TrafficData, ReadsVehiclesJunctionsAndStraighteners) {
  // The bus sets every optional key to a value that can be told apart, while the car gives only
  // its kind and path, so the defaults have to fill in the rest.
  auto f = parseTraffic(R"({
    "vehicles": [{"kind": "bus", "path": [[0,0,0],[0,0,50]], "start": [0,0,10], "towards": 1,
                  "speed": 7, "loop": false, "restart": true},
                 {"kind": "car", "path": [[1,0,0],[1,0,5]]}],
    "junctions": [{"zone": {"position": [0,0,0], "size": [20,4,20]},
                   "stops": [{"position": [3,0,9], "size": [2.6,3,2], "yaw": 180}]}],
    "straighteners": [{"position": [0,0,30], "size": [2.4,3,2], "yaw": 90}]})", "level_04.json");
  // The message after << is evaluated only on failure, so errors[0] is not read from an empty list
  // when parsing succeeds.
  ASSERT_TRUE(f.ok()) << f.errors[0];
  ASSERT_EQ(f.traffic.vehicles.size(), 2u);
  const auto& bus = f.traffic.vehicles[0];
  EXPECT_EQ(bus.kind, "bus");
  EXPECT_FLOAT_EQ(bus.start.z, 10);
  // An index into the path, counted from 0: 1 is the end at z 50, and the bus starts between the
  // two points at z 10.
  EXPECT_EQ(bus.towards, 1u);
  EXPECT_FLOAT_EQ(bus.speed, 7);
  EXPECT_FALSE(bus.loop);
  EXPECT_TRUE(bus.restart);
  const auto& car = f.traffic.vehicles[1];  // defaults: starts on its first point, loops
  EXPECT_FLOAT_EQ(car.start.x, 1);
  EXPECT_TRUE(car.loop);
  ASSERT_EQ(f.traffic.junctions.size(), 1u);
  EXPECT_FLOAT_EQ(f.traffic.junctions[0].stops[0].yaw, 180);
  EXPECT_EQ(f.traffic.straighteners.size(), 1u);
}

// A bad entry is named by file and key and skipped; the good ones around it still load.
TEST(TrafficData, BadEntriesNameTheirKeyAndAreSkipped) {
  struct Case { const char* vehicle; const char* error; };
  // Each entry breaks a single key. An index of 2 is refused for "towards" because a path of two
  // points has only 0 and 1.
  const Case cases[] = {
      {R"({"kind": "tank", "path": [[0,0,0],[0,0,5]]})", "level_09.json: \"vehicles[1].kind\" is not one of"},
      {R"({"kind": "car", "path": [[0,0,0]]})", "\"vehicles[1].path\" is not a list of two or more points"},
      {R"({"kind": "car", "path": [[0,0,0],[0,"x",5]]})", "\"vehicles[1].path[1]\" is not a list of three numbers"},
      {R"({"kind": "car", "path": [[0,0,0],[0,0,5]], "speed": -3})", "\"vehicles[1].speed\" is not a positive number"},
      {R"({"kind": "car", "path": [[0,0,0],[0,0,5]], "towards": 2})", "\"vehicles[1].towards\" is not the index"},
      {R"({"kind": "car", "path": [[0,0,0],[0,0,5]], "loop": "yes"})", "\"vehicles[1].loop\" is not true or false"},
      {R"({"path": [[0,0,0],[0,0,5]]})", "\"vehicles[1].kind\" is missing"},
  };
  for (const Case& c : cases) {
    // A good van goes first, so the bad vehicle is entry 1 in the messages and the one vehicle
    // left afterwards is the van.
    std::string doc = std::string(R"({"vehicles": [{"kind": "van", "path": [[0,0,0],[0,0,5]]}, )") + c.vehicle + "]}";
    auto f = parseTraffic(doc, "level_09.json");
    // Exactly one error: a bad point inside a path, for example, must not also be reported as a
    // path that is too short.
    ASSERT_EQ(f.errors.size(), 1u) << c.vehicle;
    EXPECT_NE(f.errors[0].find(c.error), std::string::npos) << f.errors[0];
    EXPECT_EQ(f.traffic.vehicles.size(), 1u) << c.vehicle;
  }
  // Here the document itself, a whole section or a zone size is wrong: broken JSON, a list at the
  // top, a number in place of a list, a height of 0. Only the file name at the front of the
  // message is checked.
  for (const char* doc : {"not json", "[1, 2]", R"({"junctions": 3})",
                          R"({"straighteners": [{"position": [0,0,0], "size": [2,0,2]}]})"}) {
    auto f = parseTraffic(doc, "level_09.json");
    EXPECT_FALSE(f.ok()) << doc;
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file name.
    EXPECT_EQ(f.errors[0].rfind("level_09.json: ", 0), 0u) << f.errors[0];
  }
}

// A crossing whose barriers would still be down when the next train is due is refused.
TEST(TrafficData, CrossingsAreReadAndCheckedAgainstTheirTimetable) {
  // A null error marks the crossing that must load. The one with period 10 leaves out wagons and
  // speed, so their defaults decide how long its barriers stay down.
  const struct { const char* crossing; const char* error; } cases[] = {
      {R"({"position": [5,0,7], "yaw": 90, "period": 60, "wagons": 3, "speed": 20})", nullptr},
      {R"({"position": [5,0,7], "period": 10})", "\"crossings[0].period\" is shorter than the barriers stay down"},
      {R"({"position": [5,0,7], "wagons": 2.5})", "\"crossings[0].wagons\" is not a whole number"},
      {R"({"position": [5,0,7], "speed": 0})", "\"crossings[0].speed\" is not a positive number"},
      {R"({"yaw": 90})", "\"crossings[0].position\" is missing"},
  };
  for (auto& c : cases) {
    auto f = parseTraffic(std::string(R"({"crossings": [)") + c.crossing + "]}", "level_13.json");
    if (!c.error) {
      ASSERT_TRUE(f.ok()) << f.errors[0];
      ASSERT_EQ(f.traffic.crossings.size(), 1u);
      const TrafficCrossing& x = f.traffic.crossings[0];
      EXPECT_EQ(x.position, (eng::Vec3{5, 0, 7}));
      EXPECT_FLOAT_EQ(x.yaw, 90);
      EXPECT_EQ(x.wagons, 3);
      // Strictly less: the barriers have to be up again before the next train's 60 seconds are
      // over.
      EXPECT_LT(CrossingTimes::closedFor(x), x.period);
      continue;
    }
    ASSERT_EQ(f.errors.size(), 1u) << c.crossing;
    EXPECT_NE(f.errors[0].find(c.error), std::string::npos) << f.errors[0];
    EXPECT_TRUE(f.traffic.crossings.empty());
  }
}

TEST(TrafficData, AMissingFileIsNoTraffic) {
  // A file that is not there means a level without traffic, not an error, unlike a file whose text
  // cannot be parsed.
  auto f = content::loadTrafficFile("/nonexistent/level_99.json");
  EXPECT_TRUE(f.ok());
  EXPECT_TRUE(f.traffic.vehicles.empty());
}

// The shipped traffic loads cleanly and puts traffic on at least 20 of the 30 levels.
TEST(TrafficData, ShippedTrafficCoversMostLevels) {
  int levels = 0;
  for (const auto& f : content::shippedTraffic()) {
    EXPECT_TRUE(f.ok()) << f.errors[0];
    levels += !f.traffic.vehicles.empty();
  }
  EXPECT_GE(levels, 20);
}

// Every vehicle of the shipped levels drives on a two-lane road of the network (no bridge,
// ford or dirt track) and its whole path keeps clear of the level's mission volumes, so
// traffic can neither leave the roads nor set off a loading, delivery, checkpoint or finish.
TEST(TrafficData, ShippedTrafficKeepsToTheRoadsAndClearOfMissionVolumes) {
  const auto& levels = content::shippedLevels();
  const auto& traffic = content::shippedTraffic();
  // Both lists are in level order, so index l is level l + 1 in each of them.
  for (size_t l = 0; l < traffic.size(); ++l) {
    const content::LevelData& d = levels[l].data;
    std::vector<eng::Vec3> missions{d.start.position, d.loading.position, d.delivery.position, d.parking.position,
                                    d.finish.position};
    for (const auto& c : d.checkpoints) missions.push_back(c.position);
    for (const auto& r : d.respawnPoints) missions.push_back(r.position);
    int vehicle = 0;
    for (const auto& v : traffic[l].traffic.vehicles) {
      const std::string where = content::levelFileName(int(l + 1)) + " vehicle " + std::to_string(vehicle++);
      // Written as i + 1 < size because size() - 1 would wrap to a huge number on an empty path.
      for (size_t i = 0; i + 1 < v.path.size(); ++i) {
        const eng::Vec3 a = v.path[i], b = v.path[i + 1];
        // About one sample per metre: a piece of 7.9 m gets 7 steps of 1.13 m. At least one step
        // keeps the division below from being by zero when two points coincide.
        const int steps = std::max(1, int((b - a).length()));
        for (int k = 0; k <= steps; ++k) {
          const eng::Vec3 p = a + (b - a) * (float(k) / float(steps));
          const content::RoadProximity near = content::nearestRoad(p.x, p.z);
          // Must come before the checks that read the road through this pointer; a failed ASSERT
          // leaves the test at once.
          ASSERT_NE(near.road, nullptr) << where;
          ASSERT_LT(near.distance, near.halfWidth) << where << " is off the road at " << p.x << " " << p.z;
          ASSERT_TRUE(near.road->kind == "asphalt" || near.road->kind == "street")
              << where << " drives the " << near.road->kind << " " << near.road->name;
          for (const eng::Vec3& m : missions) {
            // Measured on the ground plane, so height does not count, and compared squared: every
            // sample stays more than 10 m from each mission point.
            const float dx = p.x - m.x, dz = p.z - m.z;
            ASSERT_GT(dx * dx + dz * dz, 10.0f * 10.0f) << where << " passes a mission volume at " << m.x << " " << m.z;
          }
        }
      }
    }
  }
}
