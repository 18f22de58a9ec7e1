// What the ad platform has on screen, in plain data a renderer can draw: at most one
// full-screen ad on top (always marked as a test ad) and the visible banners.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace ads {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // dp, origin top-left, y down
};

struct FullScreenOverlay {
  AdKind kind = AdKind::Interstitial;
  std::string network;  // "primary" or "video"
  bool testAd = true;
  bool rewarded = false;
  double remaining = 0;  // seconds until the close control appears (the countdown of rewarded ads)
  double total = 0;
  bool closable = false;  // the close control is shown
  uint64_t sequence = 0;  // order of shows in the run; the newest is on top
};

struct BannerOverlay {
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  Rect rect;
  bool testAd = true;
};

struct OverlayState {
  std::optional<FullScreenOverlay> fullScreen;
  std::vector<BannerOverlay> banners;
};

// Where a banner of that size sits on a screen of that size (all in dp).
Rect bannerRect(AdSize size, AdPosition position, float screenWidth, float screenHeight);

}  // namespace ads
