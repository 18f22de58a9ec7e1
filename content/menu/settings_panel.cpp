/*
 * Turns presses on the settings card into stored preferences, and writes the labels back from
 * those preferences in lateUpdate. The button methods therefore leave the value labels alone, and
 * a change made elsewhere shows up too. Rebinding a key takes two steps: Rebind keeps the action's
 * index in waiting_, then update takes the next raw key and binds it. Showing, hiding or disabling
 * the panel, or restoring the keys, sets waiting_ back to -1 and so cancels the wait.
 */
#include "content/menu/settings_panel.h"

#include <iterator>
#include <string_view>

#include "content/text_files.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/control_settings.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace content {

void SettingsPanel::reflect(eng::TypeBuilder<SettingsPanel>& t) {
  t.field("musicLabel", &SettingsPanel::musicLabel);
  t.field("effectsLabel", &SettingsPanel::effectsLabel);
  t.field("controlsCard", &SettingsPanel::controlsCard);
  t.field("message", &SettingsPanel::message);
  t.method("ToggleMusicAudio", &SettingsPanel::ToggleMusicAudio);
  t.method("ToggleEffectsAudio", &SettingsPanel::ToggleEffectsAudio);
  t.method("ShowControls", &SettingsPanel::ShowControls);
  t.method("HideControls", &SettingsPanel::HideControls);
  t.method("SensitivityDown", &SettingsPanel::SensitivityDown);
  t.method("SensitivityUp", &SettingsPanel::SensitivityUp);
  t.method("HudScaleDown", &SettingsPanel::HudScaleDown);
  t.method("HudScaleUp", &SettingsPanel::HudScaleUp);
  t.method("ToggleLeftHanded", &SettingsPanel::ToggleLeftHanded);
  t.method("Rebind", &SettingsPanel::Rebind);
  t.method("RestoreKeys", &SettingsPanel::RestoreKeys);
  t.method("NextLanguage", &SettingsPanel::NextLanguage);
  t.field("languageLabel", &SettingsPanel::languageLabel);
}

namespace {

// A key never stored counts as its absent value: if that is 1, the first flip stores 0. A stored
// value other than 1 becomes 1.
void flip(eng::PrefStore& prefs, keys::IntKey key) { prefs.setInt(key.name, prefs.getInt(key.name, key.absent) == 1 ? 0 : 1); }

// A label that is not set is skipped, so callers need no check of their own.
void say(eng::Ref<eng::Text>& t, std::string s) {
  if (auto* text = t.get()) text->text = std::move(s);
}

}  // namespace

void SettingsPanel::ToggleMusicAudio() { flip(world().prefs(), keys::IsMusicAuio); }
void SettingsPanel::ToggleEffectsAudio() { flip(world().prefs(), keys::IsSoundAuio); }

void SettingsPanel::ShowControls() {
  if (auto* c = controlsCard.get()) c->setActive(true);
  waiting_ = -1;
  say(message, "");
}

void SettingsPanel::HideControls() {
  if (auto* c = controlsCard.get()) c->setActive(false);
  waiting_ = -1;
}

void SettingsPanel::SensitivityDown() { controls::stepSensitivity(world().prefs(), -1); }
void SettingsPanel::SensitivityUp() { controls::stepSensitivity(world().prefs(), 1); }
void SettingsPanel::HudScaleDown() { controls::stepHudScale(world().prefs(), -1); }
void SettingsPanel::HudScaleUp() { controls::stepHudScale(world().prefs(), 1); }

void SettingsPanel::ToggleLeftHanded() {
  // Reads through controls::read, as lateUpdate does, so the toggle starts from the value the
  // label shows.
  const bool left = controls::read(world().prefs(), nullptr).leftHanded;
  world().prefs().setInt(keys::LeftHanded.name, left ? 0 : 1);
}

void SettingsPanel::Rebind(int action) {
  // The index is checked here because update later uses waiting_ on kActions without a check. A
  // rejected index leaves an earlier wait running.
  if (action < 0 || action >= controls::kActionCount) return;
  waiting_ = action;
  say(message, texts::format("controls.press_key", {{"action", texts::get(controls::kActions[size_t(action)].textKey)}}));
}

void SettingsPanel::RestoreKeys() {
  controls::restoreDefaultKeys(world().prefs());
  // Without this, a wait still open would let the next key press overwrite a default just
  // restored.
  waiting_ = -1;
  say(message, texts::get("controls.keys_restored"));
}

void SettingsPanel::NextLanguage() {
  // Finds the current language by its code, then steps on and wraps round: with three languages,
  // index 2 leads to (2 + 1) % 3 = 0.
  const size_t n = std::size(texts::kLanguages);
  size_t i = 0;
  while (i < n && texts::kLanguages[i].code != texts::languageOf(texts::language()).code) ++i;
  chooseLanguage(world(), texts::kLanguages[(i + 1) % n].code);
}

void SettingsPanel::update() {
  if (waiting_ < 0) return;
  // The window reports every key as "key:NAME" besides the name the game reads it under.
  constexpr std::string_view kRaw = "key:";
  for (const std::string& k : world().input().keysDown()) {
    // Names without the prefix are passed over and the wait goes on. "key:W" is handed to bind as
    // "W".
    if (k.compare(0, kRaw.size(), kRaw) != 0) continue;
    // The action is looked up before waiting_ is cleared, since the index is lost after that.
    const auto action = controls::kActions[size_t(waiting_)].action;
    waiting_ = -1;
    say(message, controls::bind(world().prefs(), action, k.substr(kRaw.size())));
    // One press ends the wait, so further keys in the same list are ignored.
    return;
  }
}

void SettingsPanel::lateUpdate() {
  if (!object().activeInHierarchy()) return;
  auto& prefs = world().prefs();
  say(musicLabel, prefs.getInt(keys::IsMusicAuio.name, keys::IsMusicAuio.absent) == 1 ? texts::get("settings.music_on") : texts::get("settings.music_off"));
  say(effectsLabel, prefs.getInt(keys::IsSoundAuio.name, keys::IsSoundAuio.absent) == 1 ? texts::get("settings.effects_on") : texts::get("settings.effects_off"));
  say(languageLabel, texts::format("settings.language", {{"language", texts::languageOf(texts::language()).name}}));
  const controls::Settings s = controls::read(prefs, &world().log());
  say(sensitivityText, texts::format("common.percent", {{"value", std::to_string(s.sensitivity)}}));
  say(hudScaleText, texts::format("common.percent", {{"value", std::to_string(s.hudScale)}}));
  say(leftHandedLabel, texts::get(s.leftHanded ? "controls.left_handed_on" : "controls.left_handed_off"));
  // Stops at the shorter of the two lists, so extra labels keep their text. While waiting_ is 2,
  // the third label shows "..." in place of its key.
  for (size_t i = 0; i < bindLabels.size() && i < s.bindings.size(); ++i)
    say(bindLabels[i], texts::format("controls.binding", {{"action", texts::get(controls::kActions[i].textKey)},
                                                     {"key", int(i) == waiting_ ? "..." : controls::displayName(s.bindings[i])}}));
}

}  // namespace content
