// Fits the on-screen driving controls to the player: the left-handed layout mirrors them
// (pedals to the left, steering to the right) and the HUD scale sizes them around their
// corners. The top of the screen (banner, route arrow, minimap) is not touched. Follows
// the stored settings while the scene runs, so a change shows at once.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/prefs/pref_reading.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/control_settings.h"

class DrivingLayout : public eng::Component {
  HR_COMPONENT(DrivingLayout)
 public:
  // Records where `o` sits now as its right-handed, 100 % place.
  void track(eng::Object& o);
  // Two controls that mirror as a pair but keep their order (the left button stays left).
  void trackPair(eng::Object& left, eng::Object& right);
  void apply(bool leftHanded, float scale);
  void start() override { follow(); }
  void update() override { follow(); }

 private:
  void follow();
  struct Base {
    eng::Ref<eng::RectTransform> rect;
    eng::Vec2 anchor, position, size;
    int partner = -1;  // index of the pair's other control
  };
  std::vector<Base> tracked_;
  bool leftHanded_ = false;
  float scale_ = 1;
  bool applied_ = false;
  eng::PrefReading<controls::Settings> settings_;  // followed every frame
};
