// A level's traffic, kept apart from the level file so that roads and traffic can be
// re-authored separately: content/traffic/level_NN.json (a level without one has none).
//   vehicles:      kind, path (world points), start (a position, default the first
//                  point) and towards (the point it heads for first), speed, loop or restart
//   junctions:     a zone that senses the player's truck and the stop lines (ToDetect
//                  volumes) that hold traffic while the truck is inside it
//   straighteners: StopZAxisRotation volumes (their yaw is the way traffic passes them)
//   crossings:     level crossings: where the road meets the railway (position, the road's
//                  yaw), how far the line runs either side, the train's period, wagons, speed
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace content {

struct TrafficBox {
  eng::Vec3 position;
  eng::Vec3 size{4, 3, 4};
  float yaw = 0;
};

struct TrafficVehicle {
  std::string kind;  // car, van, bus, tractor, snowplough, lorry
  std::vector<eng::Vec3> path;
  eng::Vec3 start;        // where it begins (default the first point)
  size_t towards = 0;     // the point it heads for first
  float speed = 8;
  bool loop = true;      // drive back to the first point after the last
  bool restart = false;  // jump back to it instead (one-way lanes)
};

struct TrafficJunction {
  TrafficBox zone;
  std::vector<TrafficBox> stops;
};

struct TrafficCrossing {
  eng::Vec3 position;     // on the road's centre line
  float yaw = 0;          // the way the road runs; the railway crosses it square
  float railHalf = 100;   // metres of line either side of the road
  float period = 75;      // seconds from one train to the next
  float offset = 0;       // seconds into the timetable when the level starts
  int wagons = 4;
  float speed = 16;       // m/s
};

struct LevelTraffic {
  std::vector<TrafficVehicle> vehicles;
  std::vector<TrafficJunction> junctions;
  std::vector<TrafficBox> straighteners;
  std::vector<TrafficCrossing> crossings;
};

struct TrafficFile {
  LevelTraffic traffic;
  std::vector<std::string> errors;  // "level_04.json: \"vehicles[2].speed\" ...": the entry is skipped
  bool ok() const { return errors.empty(); }
};

// The kinds a vehicle may be.
const std::vector<std::string>& trafficKinds();
TrafficFile parseTraffic(std::string_view json, const std::string& fileName);
// A missing file is no traffic and no error.
TrafficFile loadTrafficFile(const std::filesystem::path& file);
// $HAULROAD_CONTENT_DIR/traffic, else the source tree's content/traffic.
std::filesystem::path trafficDirectory();
// The traffic of the 30 levels, read once per process.
const std::vector<TrafficFile>& shippedTraffic();

}  // namespace content
