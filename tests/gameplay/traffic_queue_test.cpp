// The shipped traffic, left to drive by itself for two minutes: a vehicle stops now and
// then (a stop line, one in front that stops), but none stops and goes again and again, as
// one does that catches up a slower vehicle on its lane and then waits at its tail every
// other frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/gameplay/gameplay_traffic.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/traffic_data.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/waypoints/path_follower.h"

TEST(TrafficQueue, NoShippedVehicleStopsAndGoesEveryFewFrames) {
  constexpr float kFrame = 1.0f / 60;
  constexpr int kFrames = 2 * 60 * 60;
  constexpr int kMostStops = 20;  // per vehicle in the two minutes
  const auto& files = content::shippedTraffic();
  for (int level = 1; level <= int(files.size()); ++level) {
    if (files[size_t(level - 1)].traffic.vehicles.empty()) continue;
    eng::World w;
    w.addSystem(std::make_unique<eng::PhysicsWorld>());
    w.beginBuild();
    eng::Object& root = w.create("Level");
    content::gameplay::buildLevelTraffic(w, root, level);
    w.endBuild();
    std::vector<platform::PathFollower*> vehicles;
    for (platform::PathFollower* f : root.getAllInChildren<platform::PathFollower>())
      if (f->object().compareTag("trafic")) vehicles.push_back(f);
    ASSERT_FALSE(vehicles.empty()) << content::levelFileName(level);
    std::vector<int> stops(vehicles.size(), 0);
    std::vector<bool> was(vehicles.size(), false);
    for (int frame = 0; frame < kFrames; ++frame) {
      w.step(kFrame);
      for (size_t i = 0; i < vehicles.size(); ++i) {
        const bool now = vehicles[i]->paused();
        stops[i] += now && !was[i];
        was[i] = now;
      }
    }
    for (size_t i = 0; i < vehicles.size(); ++i)
      EXPECT_LE(stops[i], kMostStops) << content::levelFileName(level) << " " << vehicles[i]->object().name();
  }
}
