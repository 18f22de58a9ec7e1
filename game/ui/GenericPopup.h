// Named message popups shown from anywhere; survives scene loads.
//
// (The declarations below are the ones other parts of the game call; the menu part owns
// this file and adds the rest.)
#pragma once

#include <string>

#include "engine/core/object.h"

class GenericPopup : public eng::Component {
  HR_COMPONENT(GenericPopup)
 public:
  static inline eng::Ref<GenericPopup> instance;
  // True if an entry with that key exists and was shown.
  bool ShowPopup(std::string name, std::string heading, std::string description, bool DisablePopup);
};
