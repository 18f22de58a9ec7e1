/*
 * Joins the two networks behind one view of the screen. Both are built on the same record, and
 * full-screen ads are ranked by sequence number across the two, which lets a press on the close
 * control go to the network that owns the top ad.
 */
#include "platform/ads/ad_platform.h"

namespace ads {

AdPlatform::AdPlatform(const PlatformConfig& config)
    : primary_(std::make_unique<PrimaryNetwork>(record_)),
      video_(std::make_unique<VideoNetwork>(record_, config.videoDefaultPlacement, config.videoRewardedPlacements)),
      screenW_(config.screenWidth),
      screenH_(config.screenHeight) {
  primary_->setSettings(config.primary);
  video_->setSettings(config.video);
}

void AdPlatform::beforeUpdate(eng::World& world) {
  double dt = world.time().unscaledDeltaTime;
  primary_->advance(dt);
  video_->advance(dt);
  // After both clocks: whatever the primary network's callbacks queued during this frame's advance
  // runs in the same frame.
  primary_->drainMainThread();
}

OverlayState AdPlatform::overlay() const {
  OverlayState s;
  auto consider = [&](const std::vector<FullScreenOverlay>& list) {
    for (auto& o : list)
      if (!s.fullScreen || o.sequence > s.fullScreen->sequence) s.fullScreen = o;
  };
  consider(primary_->fullScreen());
  consider(video_->fullScreen());
  s.banners = primary_->banners(screenW_, screenH_);
  return s;
}

bool AdPlatform::closeTopAd() {
  OverlayState s = overlay();
  if (!s.fullScreen) return false;
  return s.fullScreen->network == "primary" ? primary_->closeFullScreen() : video_->closeFullScreen();
}

}  // namespace ads
