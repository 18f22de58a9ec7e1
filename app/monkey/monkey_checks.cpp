#include "app/monkey/monkey_checks.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/autopilot.h"
#include "app/frame_pacer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_layout.h"
#include "game/missions/TruckHazardWatch.h"
#include "game/progress/control_settings.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"
#include "game/play/Manager.h"

namespace monkey {
namespace {

// Longer than any wait the game makes a player sit through (loading, cut-scenes, the
// outcome panels), in frames of 1/60 s.
constexpr long kNoWayOutFrames = 30 * 60;
// The truck may leave the terrain for a moment (a jump, a respawn in progress).
constexpr long kOutsideFrames = 5 * 60;
constexpr float kWorldHalf = 400;   // when the truck has no watch of its own
constexpr float kWorldFloor = -30;
constexpr long kWayOutEvery = 30;   // laying out the UI each frame would cost more than the game

bool shown(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  return o && o->activeInHierarchy();
}

struct IntRange {
  std::string_view key;  // a whole key, or a family prefix ending in '#'
  int lo, hi;
};

// Every int key the game writes, with the values it may hold.
constexpr IntRange kIntKeys[] = {
    {"TotalCash", 0, INT32_MAX},  {"Coins", 0, INT32_MAX},       {"SelectedPlayer", 0, 4},
    {"levels", 0, 15},            {"levels2", 0, 30},            {"mode", 0, 2},
    {"CurrentLevel", 1, 30},      {"unlocked", 0, 1},            {"counter", 0, INT32_MAX},
    {"isLevelSelection", 0, 1},   {"isConsentYes", 0, 1},        {"music", 0, 1},
    {"Index", 0, 63},             {"qualityLevel", 0, 5},        {"FirstQuality", 1, 1},
    {"earning", 0, INT32_MAX},    {"PlayerLock#", 0, 1},         {"UnlockLevel#", 0, 1},
    {"AdCount#", 0, 1000},        {"Level#", 0, 1},              {"star#", 0, 3},
    {"playerXP", 0, INT32_MAX},   {"UnllockAll", 0, 1},          {"Sound", 0, 1},
    {"IsMusicAuio", 0, 1},        {"IsSoundAuio", 0, 1},         {keys::GhostTruck.name, 0, 1},
    {keys::FpsCap.name, app::kFpsCapOff, 120},
    {keys::SteerSensitivity.name, controls::kSensitivityMin, controls::kSensitivityMax},
    {keys::LeftHanded.name, 0, 1},
    {keys::HudScale.name, controls::kHudScaleMin, controls::kHudScaleMax},
    {"BestStars#", 1, 3},         {"BestTime#", 0, INT32_MAX},
};
constexpr std::string_view kStringKeys[] = {"lockwinter", "AllLevels", "AllLevelsButton", "AllLevelsButton2",
                                            "alltrucks", "AllTruckButton", "DailyReward",
                                            keys::KeyDrive.name, keys::KeyBrake.name, keys::KeyLeft.name,
                                            keys::KeyRight.name, keys::KeyHandbrake.name, keys::KeyEngine.name,
                                            keys::KeyCamera.name, keys::Language.name};

bool familyMatch(std::string_view pattern, std::string_view key) {
  if (!pattern.ends_with('#')) return pattern == key;
  pattern.remove_suffix(1);
  if (!key.starts_with(pattern) || key.size() == pattern.size()) return false;
  std::string_view n = key.substr(pattern.size());
  if (n.size() > 1 && n[0] == '0') return false;
  for (char c : n)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<eng::Object*> reachableButtons(eng::World& world) {
  eng::UiFrame frame;
  eng::layoutUi(world, {1280, 720}, frame);
  std::vector<eng::Object*> out;
  for (const eng::UiNode& node : frame.nodes)
    if (node.button && node.button->interactable && eng::hitTest(frame, node.rect.center()) == node.button)
      out.push_back(node.object);
  return out;
}

std::optional<std::string> Checks::afterFrame() {
  ++frame_;
  if (auto f = resultPanels()) return f;
  if (auto f = timeScale()) return f;
  if (auto f = storedKeys()) return f;
  if (auto f = truck()) return f;
  if (auto f = brokenCalls()) return f;
  return wayOut();
}

// A tap whose binding names a gone object or a missing operation, or a timed call of an
// unknown operation, does nothing: the engine says so in the log.
std::optional<std::string> Checks::brokenCalls() {
  const auto& lines = world_.log().lines();
  std::optional<std::string> found;
  for (size_t i = lines.size(); i-- > 0 && lines[i].frame >= logScannedTo_;) {
    std::string_view t = lines[i].text;
    if (t.starts_with("invoke: ") || (t.starts_with("button ") && t.find(": ") != std::string::npos))
      found = "the log says: " + std::string(t);  // the earliest one counts
  }
  logScannedTo_ = world_.time().frameCount;
  return found;
}

std::optional<std::string> Checks::resultPanels() {
  Manager* m = Manager::instance.get();
  if (!m) return std::nullopt;
  const int n = shown(m->levelCompletePanel) + shown(m->levelFailedPanel) + shown(m->levelFailedPanelForTimeEnd);
  if (n > 1) return std::to_string(n) + " result panels show at once";
  return std::nullopt;
}

std::optional<std::string> Checks::timeScale() {
  // The only values the game sets: play, the pause and offer panels, the steering
  // choice, and the quit dialog or a cut-scene.
  const float s = world_.timeScale();
  if (s == 1.0f || s == 0.000001f || s == 0.001f || s == 0.0f) return std::nullopt;
  char buf[64];
  std::snprintf(buf, sizeof buf, "the time scale is %.9g", double(s));
  return std::string(buf);
}

std::optional<std::string> Checks::storedKeys() {
  for (const auto& [key, entry] : world_.prefs().entries()) {
    if (const auto* v = std::get_if<int32_t>(&entry)) {
      const IntRange* range = nullptr;
      for (const IntRange& r : kIntKeys)
        if (familyMatch(r.key, key)) range = &r;
      if (!range) return "an unknown int key \"" + key + "\" was stored (" + std::to_string(*v) + ")";
      if (*v < range->lo || *v > range->hi || (key == "levels2" && *v > 0 && *v < 16))
        return "\"" + key + "\" holds " + std::to_string(*v) + ", outside " + std::to_string(range->lo) + ".." +
               std::to_string(range->hi);
    } else {
      const std::string& s = std::get<std::string>(entry);
      bool known = false;
      for (std::string_view k : kStringKeys) known = known || k == key;
      if (!known) return "an unknown string key \"" + key + "\" was stored";
      if (key == keys::Language.name) {
        bool shipped = false;
        for (const texts::Language& l : texts::kLanguages) shipped = shipped || s == l.code;
        if (!shipped) return "\"" + key + "\" holds \"" + s + "\", not a shipped language";
        continue;
      }
      if (!s.empty() && s != "true" && s != "false" && s != "FalsButton")
        return "\"" + key + "\" holds the string \"" + s + "\"";
    }
  }
  return std::nullopt;
}

std::optional<std::string> Checks::truck() {
  eng::Object* t = app::playerTruck(world_);
  Manager* m = Manager::instance.get();
  if (!t || !m) {
    truckOutside_ = 0;
    return std::nullopt;
  }
  const eng::Vec3 p = t->transform().position();
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::string("the truck's position is not finite");
  // The game's own bounds where the truck carries them, a little wider so its watch acts first.
  float half = kWorldHalf, floor = kWorldFloor;
  if (auto* watch = t->get<TruckHazardWatch>()) {
    half = watch->playRadius + 8;
    floor = watch->lowestHeight - 5;
  }
  const bool outside = std::fabs(p.x) > half || std::fabs(p.z) > half || p.y < floor;
  // Being dealt with: a waiting or result panel is up, or play is frozen behind one.
  const bool handled = shown(m->levelCompletePanel) || shown(m->levelFailedPanel) ||
                       shown(m->levelFailedPanelForTimeEnd) || shown(m->loadingPanel) || world_.timeScale() < 1;
  truckOutside_ = outside && !handled ? truckOutside_ + 1 : 0;
  if (truckOutside_ > kOutsideFrames) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "the truck is outside the world at (%.0f, %.0f, %.0f) and nothing brings it back",
                  double(p.x), double(p.y), double(p.z));
    return std::string(buf);
  }
  return std::nullopt;
}

std::optional<std::string> Checks::wayOut() {
  if (frame_ % kWayOutEvery != 0) return std::nullopt;
  if (world_.sceneLoadPending() || !reachableButtons(world_).empty()) {
    noWayOut_ = 0;
    return std::nullopt;
  }
  noWayOut_ += kWayOutEvery;
  if (noWayOut_ >= kNoWayOutFrames)
    return "no button could be tapped for " + std::to_string(noWayOut_ / 60) + " s in scene " + world_.sceneName();
  return std::nullopt;
}

}  // namespace monkey
