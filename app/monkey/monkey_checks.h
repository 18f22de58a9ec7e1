// What must hold after every frame of random play, whatever the player did.
#pragma once

#include <optional>
#include <string>

namespace eng { class World; }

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
  eng::World& world_;
  long frame_ = 0;
  long truckOutside_ = 0;   // frames in a row the truck has been outside the world
  long noWayOut_ = 0;       // frames in a row no button could be tapped
};

// How many interactable buttons a finger can reach now (not covered by another element).
int reachableButtons(eng::World& world);

}  // namespace monkey
