/*
 * Copies the stored sound and quality preferences onto the settings widgets in lateUpdate, so they
 * follow a change whoever made it.
 */
#include "content/menu/settings_readout.h"

#include "content/ui_kit.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace content {

void SettingsReadout::reflect(eng::TypeBuilder<SettingsReadout>& t) {
  t.field("soundLabel", &SettingsReadout::soundLabel);
  t.field("qualityButtons", &SettingsReadout::qualityButtons);
}

void SettingsReadout::lateUpdate() {
  if (!object().activeInHierarchy()) return;
  auto& prefs = world().prefs();
  // The stored value works as a mute flag: 1 reads as sound off, anything else as sound on.
  if (auto* t = soundLabel.get())
    t->text = prefs.getInt(keys::Music.name, keys::Music.absent) == 1 ? texts::get("settings.sound_off") : texts::get("settings.sound_on");
  const int q = prefs.getInt(keys::QualityLevel.name, keys::QualityLevel.absent);
  // Buttons match by level value, not position: with levels {0, 2, 5} and 2 stored, the second is
  // lit. If no level matches, none is.
  for (size_t i = 0; i < qualityButtons.size() && i < qualityLevels.size(); ++i)
    if (auto* img = qualityButtons[i].get())
      img->color = qualityLevels[i] == q ? ui_kit::look::kPrimary : ui_kit::look::kButton;
}

}  // namespace content
