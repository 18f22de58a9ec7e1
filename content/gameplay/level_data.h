// The designer's data of one level: where its start, loading point, checkpoints,
// delivery point, finish line, hazards and autopilot route lie on the shared network.
// One JSON file per level (content/levels/level_NN.json).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace content {

struct LevelPose {
  eng::Vec3 position;
  float yaw = 0;  // degrees about Y; 0 faces +Z
};

struct LevelHazard {
  std::string kind;  // "failed" (ground that fails the load), "water", "destroyer"
  eng::Vec3 position;
  eng::Vec3 size{4, 2, 4};
  float yaw = 0;
};

struct LevelData {
  int level = 0;
  std::string name;   // optional: "Sawmill to the Lumber Yard"
  std::string brief;  // optional: the briefing panel's text
  std::string loadingYard, deliveryYard;  // optional: the named yards of the road network
  float loadingSide = 1, deliverySide = 1;  // which side of the road the yard is: 1 right, -1 left
  LevelPose start;
  LevelPose loading;
  std::string cargo;  // the loading point's tag
  std::vector<LevelPose> checkpoints;
  LevelPose delivery;
  LevelPose parking;
  LevelPose finish;
  std::vector<LevelPose> respawnPoints;
  std::vector<LevelHazard> hazards;
  bool cutscene = false;
  std::vector<eng::Vec3> route;
};

struct LevelFile {
  LevelData data;
  std::vector<std::string> errors;  // "level_03.json: ...", one per missing or bad field
  bool ok() const { return errors.empty(); }
};

// Parses what it can; every missing or malformed field adds an error naming the file and
// the field, and the rest of the level is still read.
LevelFile parseLevel(std::string_view json, const std::string& fileName);
LevelFile loadLevelFile(const std::filesystem::path& file);
// The whole of a content file; false with "NAME: cannot be read (PATH)" in `error`.
bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error);

std::string levelFileName(int level);  // "level_07.json"
// $HAULROAD_CONTENT_DIR/levels, else the source tree's content/levels.
std::filesystem::path levelsDirectory();
// The 30 shipped levels, read once per process.
const std::vector<LevelFile>& shippedLevels();

}  // namespace content
