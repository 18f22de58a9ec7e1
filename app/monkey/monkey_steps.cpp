/*
 * Draws one scenario line at random, weighted towards taps, for the world as it stands. nextStep
 * rolls a number from 0 to 99 and picks the kind of step by bands; for a tap, tappable lays out
 * the UI and returns a designator for each button that can be hit. All randomness comes from the
 * caller's generator, so adding or removing a draw changes the steps that follow for a given seed.
 */
#include "app/monkey/monkey_steps.h"

#include <cstdio>
#include <vector>

#include "app/autopilot.h"
#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/vehicle/truck_controller.h"

namespace monkey {
namespace {

// Puts a backslash before quotes and backslashes so that a name holding them stays one argument:
// a"b becomes "a\"b".
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A path of names reads best; child indices serve where names repeat.
std::string namePathOf(eng::Object* o) {
  std::string d = o->name();
  for (o = o->parent(); o; o = o->parent()) d = o->name() + "/" + d;
  return d;
}

// Starts with the root's name and then gives child positions from 0, such as Canvas/#2/#0 for the
// first child of Canvas's third child. The climb collects positions from the bottom up, so they
// are written out in reverse.
std::string indexPathOf(eng::Object* o) {
  std::vector<size_t> path;
  for (; o->parent(); o = o->parent()) {
    const auto& siblings = o->parent()->children();
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == o) path.push_back(i);
  }
  std::string d = o->name();
  for (auto it = path.rbegin(); it != path.rend(); ++it) d += "/#" + std::to_string(*it);
  return d;
}

// The buttons a finger could tap now: active, interactable and on top where it lands.
std::vector<std::string> tappable(eng::World& world, const Resolver& resolve) {
  eng::UiFrame frame;
  // The hit test below works on this same layout, so both use one screen size.
  eng::layoutUi(world, {1280, 720}, frame);
  std::vector<std::string> out;
  for (const eng::UiNode& node : frame.nodes) {
    if (!node.button || !node.button->interactable) continue;
    // Only the centre is tried, so a button covered there is left out even if its edge is free.
    if (eng::hitTest(frame, node.rect.center()) != node.button) continue;
    // Names may repeat, and another root of the same name may be the one a name finds.
    for (std::string d : {namePathOf(node.object), indexPathOf(node.object)})
      if (resolve(d) == node.object) {
        // The first designator that leads back to this very object is kept. A button that neither
        // form finds is left out, since a click on it would land elsewhere.
        out.push_back(std::move(d));
        break;
      }
  }
  return out;
}

template <class T>
const T& pick(std::mt19937_64& rng, const std::vector<T>& v) {
  // The list must not be empty, as the remainder would divide by zero. A plain remainder picks the
  // same item for the same draw with any standard library, which the standard distributions do not
  // promise.
  return v[size_t(rng() % v.size())];
}

// -1, -0.75 ... 1: values that read back exactly.
double quarter(std::mt19937_64& rng) { return double(int(rng() % 9) - 4) / 4; }

std::string adStep(std::mt19937_64& rng) {
  static const std::vector<std::string> steps = {
      "ad primary fill on",  "ad primary fill off",  "ad video fill on",     "ad video fill off",
      "ad primary ready on", "ad primary ready off", "ad video ready on",    "ad video ready off",
      "ad primary init off", "ad primary init on",   "ad reward finish",     "ad reward skip",
      "ad reward fail",      "ad primary latency 0", "ad primary latency 2", "ad video latency 0.5",
  };
  return pick(rng, steps);
}

}  // namespace

std::string nextStep(eng::World& world, const Resolver& resolve, std::mt19937_64& rng) {
  const int roll = int(rng() % 100);
  if (roll < 45) {
    auto buttons = tappable(world, resolve);
    // With nothing to tap, the roll is still below 60 and the step becomes a wait.
    if (!buttons.empty()) return "click " + quoted(pick(rng, buttons));
  }
  if (roll < 60) return "frames " + std::to_string(1 + rng() % 180);
  if (roll < 68) {
    // Repeated entries are weights: back comes up half the time.
    static const std::vector<std::string> keys = {"back", "back", "back", "space", "c", "e"};
    return "key " + pick(rng, keys);
  }
  if (roll < 82) {
    eng::Object* truck = app::playerTruck(world);
    if (truck && truck->activeInHierarchy() && truck->get<platform::TruckController>()) {
      char line[64];
      // The last value runs from 0.5 to 6 in halves. Quarters and halves print exactly with %g, so
      // the line replays the same numbers.
      std::snprintf(line, sizeof line, "drive %g %g %g", quarter(rng), quarter(rng), double(1 + rng() % 12) / 2);
      return line;
    }
    // Without an active truck that has a controller, a short wait takes the place of the drive.
    return "frames " + std::to_string(1 + rng() % 60);
  }
  if (roll < 90) return adStep(rng);
  if (roll < 95) return "level " + std::to_string(1 + rng() % 30);
  // Scene 0 is only ever the first: the game never goes back to it.
  static const std::vector<std::string> scenes = {"1", "2", "MainMenu"};
  return "load " + pick(rng, scenes);
}

}  // namespace monkey
