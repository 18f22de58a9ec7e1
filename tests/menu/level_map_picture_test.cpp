// The level card's map picture: what it marks, where, and that it stays in its frame.
#include <gtest/gtest.h>

#include <cmath>

#include "content/gameplay/level_data.h"
#include "content/gameplay/road_network.h"
#include "content/menu/level_map_picture.h"

namespace {

using namespace content;

int count(const MapPicture& p, uint32_t colour) {
  int n = 0;
  for (const MapDot& d : p.dots) n += d.colour == colour;
  return n;
}

const MapDot* first(const MapPicture& p, uint32_t colour) {
  for (const MapDot& d : p.dots)
    if (d.colour == colour) return &d;
  return nullptr;
}

// Every shipped level: its four points once each, a hazard dot per hazard, its route
// drawn, and nothing past the picture's edge.
TEST(LevelMapPicture, EveryLevelMarksItsPointsAndHazardsInsideTheFrame) {
  constexpr float kPixels = 380;
  const auto& levels = shippedLevels();
  ASSERT_EQ(levels.size(), 30u);
  for (const LevelFile& file : levels) {
    const LevelData& d = file.data;
    const MapPicture p = levelMapPicture(d, roadNetwork(), kPixels);
    SCOPED_TRACE(d.level);
    for (uint32_t c : {map_key::kStart, map_key::kLoading, map_key::kDelivery, map_key::kFinish}) EXPECT_EQ(count(p, c), 1);
    EXPECT_EQ(count(p, map_key::kHazard), int(d.hazards.size()));
    EXPECT_GT(count(p, map_key::kRoute), 20);
    EXPECT_GT(count(p, map_key::kRoad), 200);
    for (const MapDot& dot : p.dots) {
      ASSERT_LE(std::fabs(dot.at.x) + dot.size / 2, kPixels / 2 + 1e-3f);
      ASSERT_LE(std::fabs(dot.at.y) + dot.size / 2, kPixels / 2 + 1e-3f);
    }
  }
}

// Seen from above: +Z is up the picture and, with Y up, +X lies to the left; the whole
// network fills the frame, whatever part of it the level uses; a marker at its very
// edge is pulled in whole.
TEST(LevelMapPicture, SeenFromAboveWithTheNetworkFillingTheFrame) {
  RoadNetwork roads;
  Road r;
  r.points = {{-100, 0, -100}, {200, 0, 200}};  // 300 m across
  roads.roads.push_back(r);
  LevelData d;
  d.start.position = {0, 0, 0};
  d.loading.position = {100, 0, 0};
  d.delivery.position = {100, 0, 100};
  d.finish.position = {100, 0, 100};
  d.route = {{0, 0, 0}, {100, 0, 0}};
  const MapPicture p = levelMapPicture(d, roads, 200);
  const MapDot *start = first(p, map_key::kStart), *loading = first(p, map_key::kLoading),
               *delivery = first(p, map_key::kDelivery);
  ASSERT_TRUE(start && loading && delivery);
  const MapPicture bare = levelMapPicture(d, RoadNetwork{}, 200);
  const MapDot* finish = first(bare, map_key::kFinish);
  ASSERT_TRUE(finish) << "with no roads the level's own points make the frame";
  EXPECT_NEAR(std::fabs(finish->at.x) + finish->size / 2, 100, 1e-3f);
  EXPECT_GT(start->at.x, loading->at.x) << "+X is to the left";
  EXPECT_NEAR(start->at.y, loading->at.y, 1e-3f);
  EXPECT_GT(delivery->at.y, loading->at.y) << "+Z is up";
  EXPECT_NEAR(start->at.x - loading->at.x, 100 * 200 / (300 * 1.08f), 0.01f) << "the network spans the frame less its margins";
}

}  // namespace
