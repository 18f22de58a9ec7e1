// The settings card's own controls beyond the sound button and the quality: the music and
// effects switches of the muting component, and the controls card (steering sensitivity,
// left-handed layout, HUD size, key bindings with a "press a key" step and restore), and the
// language of the game's words.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class SettingsPanel : public eng::Component {
  HR_COMPONENT(SettingsPanel)
 public:
  eng::Ref<eng::Text> musicLabel, effectsLabel;
  eng::ObjectRef controlsCard;
  eng::Ref<eng::Text> sensitivityText, hudScaleText, leftHandedLabel, message;
  std::vector<eng::Ref<eng::Text>> bindLabels;  // one per action, in the actions' order
  eng::Ref<eng::Text> languageLabel;

  void ToggleMusicAudio();
  void ToggleEffectsAudio();
  void ShowControls();
  void HideControls();
  void SensitivityDown();
  void SensitivityUp();
  void HudScaleDown();
  void HudScaleUp();
  void ToggleLeftHanded();
  void Rebind(int action);  // waits for the next key
  void RestoreKeys();
  void NextLanguage();  // the next shipped language, in use at once on every open screen

  void onDisable() override { HideControls(); }  // the card opens closed again
  void update() override;
  void lateUpdate() override;

 private:
  int waiting_ = -1;  // the action waiting for a key, or -1
};

}  // namespace content
