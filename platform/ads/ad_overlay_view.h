// Draws what the ad platform has on screen through the engine's UI: a full-screen test
// ad with its countdown and close control, and the banners at their places. It lives on
// a root object of its own that outlives scene loads and sits above every other canvas.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace ads {

class AdOverlayView : public eng::Component {
  HR_COMPONENT(AdOverlayView)
 public:
  static constexpr int kSortOrder = 1000;
  static constexpr int kMaxBanners = 4;

  void awake() override;
  void lateUpdate() override;
  void Close();  // the close control

 private:
  eng::ObjectRef screen_, closeButton_;
  eng::Ref<eng::Text> title_, countdown_;
  std::vector<eng::ObjectRef> banners_;
  std::vector<eng::Ref<eng::Text>> bannerLabels_;
};

// Adds the overlay's root to the world (once; it survives loads).
void addAdOverlay(eng::World& world);

}  // namespace ads
