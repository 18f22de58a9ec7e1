#include "content/menu/settings_panel.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/control_settings.h"
#include "game/progress/keys.h"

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
}

namespace {

void flip(eng::PrefStore& prefs, keys::IntKey key) { prefs.setInt(key.name, prefs.getInt(key.name, key.absent) == 1 ? 0 : 1); }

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
  const bool left = controls::read(world().prefs(), nullptr).leftHanded;
  world().prefs().setInt(keys::LeftHanded.name, left ? 0 : 1);
}

void SettingsPanel::Rebind(int action) {
  if (action < 0 || action >= controls::kActionCount) return;
  waiting_ = action;
  say(message, std::string("Press a key for ") + controls::kActions[size_t(action)].label);
}

void SettingsPanel::RestoreKeys() {
  controls::restoreDefaultKeys(world().prefs());
  waiting_ = -1;
  say(message, "Default keys restored");
}

void SettingsPanel::update() {
  if (waiting_ < 0) return;
  // The window reports every key as "key:NAME" besides the name the game reads it under.
  constexpr std::string_view kRaw = "key:";
  for (const std::string& k : world().input().keysDown()) {
    if (k.compare(0, kRaw.size(), kRaw) != 0) continue;
    const auto action = controls::kActions[size_t(waiting_)].action;
    waiting_ = -1;
    say(message, controls::bind(world().prefs(), action, k.substr(kRaw.size())));
    return;
  }
}

void SettingsPanel::lateUpdate() {
  if (!object().activeInHierarchy()) return;
  auto& prefs = world().prefs();
  say(musicLabel, prefs.getInt(keys::IsMusicAuio.name, keys::IsMusicAuio.absent) == 1 ? "MUSIC ON" : "MUSIC OFF");
  say(effectsLabel, prefs.getInt(keys::IsSoundAuio.name, keys::IsSoundAuio.absent) == 1 ? "EFFECTS ON" : "EFFECTS OFF");
  const controls::Settings s = controls::read(prefs, &world().log());
  say(sensitivityText, std::to_string(s.sensitivity) + " %");
  say(hudScaleText, std::to_string(s.hudScale) + " %");
  say(leftHandedLabel, s.leftHanded ? "LEFT-HANDED: ON" : "LEFT-HANDED: OFF");
  for (size_t i = 0; i < bindLabels.size() && i < s.bindings.size(); ++i)
    say(bindLabels[i], std::string(controls::kActions[i].label) + ": " + (int(i) == waiting_ ? "..." : controls::displayName(s.bindings[i])));
}

}  // namespace content
