// The player's control settings, read from the preference store with their bounds: steering
// sensitivity, the left-handed layout, the HUD scale and the keyboard bindings. A stored
// value out of range reads as the default and is reported in the log once per run.
#pragma once

#include <array>
#include <string>

#include "game/progress/keys.h"

namespace eng { class PrefStore; class Log; }

namespace controls {

inline constexpr int kSensitivityMin = 50, kSensitivityMax = 150, kSensitivityStep = 10;
inline constexpr int kHudScaleMin = 80, kHudScaleMax = 130, kHudScaleStep = 10;

enum class Action { Drive, Brake, Left, Right, Handbrake, Engine, Camera };
inline constexpr int kActionCount = 7;

struct ActionInfo {
  Action action;
  const char* label;       // the English word, also in the button's object name
  const char* textKey;     // the word as the settings card shows it
  keys::StrKey key;        // where the binding is stored
  const char* defaultKey;  // also the name the game reads the action under
};
inline constexpr std::array<ActionInfo, kActionCount> kActions{{
    {Action::Drive, "DRIVE", "controls.action_drive", keys::KeyDrive, "w"},
    {Action::Brake, "BRAKE", "controls.action_brake", keys::KeyBrake, "s"},
    {Action::Left, "LEFT", "controls.action_left", keys::KeyLeft, "a"},
    {Action::Right, "RIGHT", "controls.action_right", keys::KeyRight, "d"},
    {Action::Handbrake, "HANDBRAKE", "controls.action_handbrake", keys::KeyHandbrake, "space"},
    {Action::Engine, "ENGINE", "controls.action_engine", keys::KeyEngine, "e"},
    {Action::Camera, "CAMERA", "controls.action_camera", keys::KeyCamera, "c"},
}};

using Bindings = std::array<std::string, kActionCount>;  // key name per action, in kActions order

// Keys that keep their meaning whatever is bound: the back key and the arrows.
bool reservedKey(const std::string& name);
// A key name as the settings card shows it ("SPACE", "W").
std::string displayName(std::string key);

struct Settings {
  int sensitivity = keys::SteerSensitivity.absent;  // percent
  bool leftHanded = false;
  int hudScale = keys::HudScale.absent;  // percent
  Bindings bindings;
  float steerFactor() const { return float(sensitivity) / 100.0f; }
  float hudFactor() const { return float(hudScale) / 100.0f; }
};

// `log` may be null (nothing reported).
Settings read(const eng::PrefStore& prefs, eng::Log* log);
// Only the left-handed layout and the HUD scale (the rest left empty): what
// the driving controls' layout follows every frame, without reading the seven keys.
Settings readLayout(const eng::PrefStore& prefs, eng::Log* log);
// Only the steering sensitivity, as the share the steering is scaled by: what the driving
// controls read every frame.
float readSteerFactor(const eng::PrefStore& prefs, eng::Log* log);
Bindings readBindings(const eng::PrefStore& prefs, eng::Log* log);
Bindings defaultBindings();

// Steps a percent setting by `steps` within its bounds and stores it; returns the new value.
int stepSensitivity(eng::PrefStore& prefs, int steps);
int stepHudScale(eng::PrefStore& prefs, int steps);

// Binds `key` to `action`. A key bound to another action is swapped with it; a reserved or
// empty key is refused. Returns the message the settings card shows.
std::string bind(eng::PrefStore& prefs, Action action, const std::string& key);
void restoreDefaultKeys(eng::PrefStore& prefs);

}  // namespace controls
