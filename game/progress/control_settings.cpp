/*
 * Turns stored preferences into usable control settings and writes changes back. Readers pass each
 * number through boundedInt and each key name through validKeyName, so damaged values become
 * defaults without being rewritten in the store. The step functions and bind start from those same
 * readers, so a change builds on what the player sees, not on the raw stored value.
 */
#include "game/progress/control_settings.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/ui/texts.h"

namespace controls {
namespace {

// Each bad stored value is named once per run, not on every frame that reads it.
void reportOnce(eng::Log* log, const std::string& line) {
  // Static, so the memory is shared by all readers for the whole run. The full line is the entry:
  // the same key with a different bad value is reported again.
  static std::mutex mu;
  static std::set<std::string> said;
  if (!log) return;
  {
    std::lock_guard<std::mutex> lock(mu);
    // The lock covers only the set and is released before the log is written.
    if (!said.insert(line).second) return;
  }
  log->write(line);
}

// Text stored under a number's key fails hasInt and reads as the default too. A HudScale of 200
// lies outside 80..130 and gives 100.
int boundedInt(const eng::PrefStore& prefs, keys::IntKey key, int lo, int hi, eng::Log* log) {
  if (!prefs.hasKey(key.name)) return key.absent;
  int v = prefs.getInt(key.name, key.absent);
  if (prefs.hasInt(key.name) && v >= lo && v <= hi) return v;
  std::string line = std::string("preference ") + key.name + " = ";
  if (prefs.hasInt(key.name)) line += std::to_string(v);
  else line.append("\"").append(prefs.getString(key.name)).append("\"");
  line.append(" is outside ").append(std::to_string(lo)).append("..").append(std::to_string(hi));
  line.append("; using ").append(std::to_string(key.absent));
  reportOnce(log, line);
  return key.absent;
}

// Reserved names fail here as well, so a stored "up" reads back as the action's default.
bool validKeyName(const std::string& k) {
  // Names as the window reports them: lower case, printable ("space", "left shift", "f").
  return !k.empty() && k.size() <= 32 && k.front() != ' ' && k.back() != ' ' && !reservedKey(k) &&
         std::all_of(k.begin(), k.end(), [](unsigned char c) { return c >= 32 && c < 127 && !(c >= 'A' && c <= 'Z'); });
}

int stepPercent(eng::PrefStore& prefs, keys::IntKey key, int lo, int hi, int step, int steps) {
  // Clamping comes after the step: 145 plus one step of 10 is 155 and is stored as 150. A damaged
  // value steps from the default, so a sensitivity of 900 goes to 110.
  int v = std::clamp(boundedInt(prefs, key, lo, hi, nullptr) + steps * step, lo, hi);
  prefs.setInt(key.name, v);
  return v;
}

}  // namespace

std::string displayName(std::string key) {
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return key;
}

bool reservedKey(const std::string& name) {
  return name == "back" || name == "up" || name == "down" || name == "left" || name == "right";
}

Bindings defaultBindings() {
  Bindings b;
  for (size_t i = 0; i < kActions.size(); ++i) b[i] = kActions[i].defaultKey;
  return b;
}

Bindings readBindings(const eng::PrefStore& prefs, eng::Log* log) {
  Bindings b = defaultBindings();
  for (size_t i = 0; i < kActions.size(); ++i) {
    const ActionInfo& a = kActions[i];
    if (!prefs.hasKey(a.key.name)) continue;
    std::string k = prefs.getString(a.key.name);
    if (prefs.hasString(a.key.name) && validKeyName(k)) b[i] = k;
    else reportOnce(log, std::string("preference ") + a.key.name + " = \"" + k + "\" is not a key to bind; using " + a.defaultKey);
  }
  // Two actions on one key (a hand-edited file): the later one falls back to its default
  // key, or the earlier one's if that is taken too.
  for (size_t i = 0; i < b.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (b[i] == b[j]) {
        reportOnce(log, std::string("preference ") + kActions[i].key.name + " = \"" + b[i] + "\" is also " + kActions[j].label + "; using defaults for both");
        b[i] = kActions[i].defaultKey;
        b[j] = kActions[j].defaultKey;
      }
  return b;
}

Settings readLayout(const eng::PrefStore& prefs, eng::Log* log) {
  Settings s;
  s.leftHanded = boundedInt(prefs, keys::LeftHanded, 0, 1, log) == 1;
  s.hudScale = boundedInt(prefs, keys::HudScale, kHudScaleMin, kHudScaleMax, log);
  return s;
}

float readSteerFactor(const eng::PrefStore& prefs, eng::Log* log) {
  Settings s;
  // The bounds 50..150 make the returned factor 0.5 to 1.5.
  s.sensitivity = boundedInt(prefs, keys::SteerSensitivity, kSensitivityMin, kSensitivityMax, log);
  return s.steerFactor();
}

Settings read(const eng::PrefStore& prefs, eng::Log* log) {
  Settings s;
  s.sensitivity = boundedInt(prefs, keys::SteerSensitivity, kSensitivityMin, kSensitivityMax, log);
  const Settings layout = readLayout(prefs, log);
  s.leftHanded = layout.leftHanded;
  s.hudScale = layout.hudScale;
  s.bindings = readBindings(prefs, log);
  return s;
}

int stepSensitivity(eng::PrefStore& prefs, int steps) {
  return stepPercent(prefs, keys::SteerSensitivity, kSensitivityMin, kSensitivityMax, kSensitivityStep, steps);
}

int stepHudScale(eng::PrefStore& prefs, int steps) {
  return stepPercent(prefs, keys::HudScale, kHudScaleMin, kHudScaleMax, kHudScaleStep, steps);
}

std::string bind(eng::PrefStore& prefs, Action action, const std::string& key) {
  const size_t i = size_t(action);
  // Tested before validKeyName, which refuses reserved keys too and would give the player the less
  // exact message.
  if (reservedKey(key)) return texts::format("controls.key_reserved", {{"key", displayName(key)}});
  if (!validKeyName(key)) return texts::get("controls.key_invalid");
  // Defaults count as bindings here: with nothing stored, binding "s" to Drive finds Brake on it
  // and moves Brake to "w".
  Bindings b = readBindings(prefs, nullptr);
  std::string message =
      texts::format("controls.key_bound", {{"action", texts::get(kActions[i].textKey)}, {"key", displayName(key)}});
  for (size_t j = 0; j < b.size(); ++j)
    if (j != i && b[j] == key) {
      // Swapped, so no action is left without a key.
      b[j] = b[i];
      prefs.setString(kActions[j].key.name, b[j]);
      message += texts::format("controls.key_swapped",
                               {{"action", texts::get(kActions[j].textKey)}, {"key", displayName(b[j])}});
    }
  // Written after the loop, which still needs the action's old key in b[i] for the swap.
  prefs.setString(kActions[i].key.name, key);
  return message;
}

void restoreDefaultKeys(eng::PrefStore& prefs) {
  // Deleting is enough, since readBindings gives an action without a stored key its default.
  for (const ActionInfo& a : kActions) prefs.deleteKey(a.key.name);
}

}  // namespace controls
