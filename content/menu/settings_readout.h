// The settings panel shows what is set: the sound button reads "SOUND ON" or "SOUND OFF"
// and the stored graphics quality's button is lit.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class SettingsReadout : public eng::Component {
  HR_COMPONENT(SettingsReadout)
 public:
  eng::Ref<eng::Text> soundLabel;
  std::vector<eng::Ref<eng::Image>> qualityButtons;  // in the order of qualityLevels
  std::vector<int> qualityLevels;
  void lateUpdate() override;
};

}  // namespace content
