// Named message popups shown from anywhere; survives scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

// One entry of the popup table, prepared by the scene set-up.
struct Popup {
  std::string popupName = "null";  // entries made by code carry "null" and never show
  eng::ObjectRef panel;
  eng::Ref<eng::Text> heading;
  eng::Ref<eng::Text> description;
  eng::AudioClipPtr audio;  // may be empty: silent
  eng::Ref<eng::Button> btn_ok;
  std::vector<eng::ObjectRef> additionalObjs;  // element 0: an effect shown with the first showing
};

class GenericPopup : public eng::Component {
  HR_COMPONENT(GenericPopup)
 public:
  static inline eng::Ref<GenericPopup> instance;
  static constexpr const char* kNoName = "null";

  eng::Ref<eng::AudioSource> startAudioSource;
  std::vector<Popup> popups;

  void awake() override;
  // True if an entry with that key exists and was shown.
  bool ShowPopup(std::string name, std::string heading, std::string description, bool DisablePopup);
  eng::Routine okbuttonOff(eng::ObjectRef panel);
  void BtnOkClick(eng::ObjectRef ObjectToDisable);
  void OnPoppersDestroy(eng::ObjectRef poppers);

  // The OK buttons' listener: hides the panel of entry `index`.
  void CloseEntry(int index);

 private:
  eng::Routine destroyLater(eng::ObjectRef obj, float seconds);
};
