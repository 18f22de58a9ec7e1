// The two simulated ad networks as one engine system: each frame it moves both
// networks' clocks by the frame's unscaled step, then runs the primary network's
// main-thread dispatch. Banners and full-screen ads are platform overlays: they
// outlive scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/ads/ad_record.h"
#include "platform/ads/overlay_state.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/video_network.h"

namespace ads {

struct PlatformConfig {
  NetworkSettings primary;
  NetworkSettings video;
  std::string videoDefaultPlacement = "video";
  std::vector<std::string> videoRewardedPlacements = {"rewardedVideo"};
  float screenWidth = 800, screenHeight = 360;  // dp, landscape phone
};

class AdPlatform : public eng::System {
 public:
  explicit AdPlatform(const PlatformConfig& config);

  PrimaryNetwork& primary() { return *primary_; }
  VideoNetwork& video() { return *video_; }
  AdRecord& record() { return record_; }
  const AdRecord& record() const { return record_; }

  // Everything on screen now: the newest full-screen ad of either network, and the banners.
  OverlayState overlay() const;
  // The user presses the close control of the ad on top.
  bool closeTopAd();
  void setScreenSize(float width, float height) { screenW_ = width; screenH_ = height; }

  void beforeUpdate(eng::World& world) override;

  // The platform of the world, or null when the world has no ads.
  static AdPlatform* of(eng::World& world) { return world.system<AdPlatform>(); }

 private:
  AdRecord record_;  // before the networks: they keep a reference to it
  std::unique_ptr<PrimaryNetwork> primary_;
  std::unique_ptr<VideoNetwork> video_;
  float screenW_, screenH_;
};

}  // namespace ads
