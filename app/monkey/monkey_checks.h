// What must hold after every frame of random play, whatever the player did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng { class World; class Object; }

namespace monkey {

class Checks {
 public:
  explicit Checks(eng::World& world) : world_(world) {}
  // Checks the world as the last frame left it; the first broken rule, if any.
  std::optional<std::string> afterFrame();

 private:
  std::optional<std::string> resultPanels();
  std::optional<std::string> timeScale();
  std::optional<std::string> storedKeys();
  std::optional<std::string> truck();
  std::optional<std::string> wayOut();
  std::optional<std::string> brokenCalls();
  eng::World& world_;
  long frame_ = 0;
  long truckOutside_ = 0;   // frames in a row the truck has been outside the world
  long noWayOut_ = 0;       // frames in a row no button could be tapped
  uint64_t logScannedTo_ = 0;  // the frame up to which the log has been read
};

// The objects of the interactable buttons a finger can reach now: a tap on the middle
// of each lands on it, not on an element above it.
std::vector<eng::Object*> reachableButtons(eng::World& world);

}  // namespace monkey
