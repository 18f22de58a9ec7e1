// The advertising set-up of this build: ad units, the video network's game id and
// placements, the targeting keyword, the test device and the outside links. Game code
// receives these through the facade's fields; none of them is written in game code.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_platform.h"

namespace content {

struct AdConfig {
  std::string bannerId = "haulroad-sim/banner";
  std::string openApId = "haulroad-sim/app-open";
  std::string interstetialId = "haulroad-sim/interstitial";
  std::string rewardedVideoId = "haulroad-sim/rewarded-video";
  std::string rewardedUnitId = "haulroad-sim/rewarded";
  std::string rewardedInterstitialUnitId = "haulroad-sim/rewarded-interstitial";
  std::string videoAdId = "4410771";
  bool videoAdTesting = true;
  std::string videoDefaultPlacement = "video";
  std::string videoRewardedPlacement = "rewardedVideo";
  std::string adKeyword = "truck games";
  std::string testDeviceId = "HAULROAD-TEST-DEVICE";
  std::string privacyPolicy = "https://haulroad.example/privacy-policy";
  std::vector<std::string> crossPromoLinks = {
      "https://haulroad.example/store/apps/details?id=com.haulroad.offroadbus",
      "https://haulroad.example/store/apps/details?id=com.haulroad.cargoship",
      "https://haulroad.example/store/apps/details?id=com.haulroad.citycoach",
  };
};

inline const AdConfig& adConfig() {
  static const AdConfig config;
  return config;
}

// The networks' behaviour for a `--ads` mode: "fill" (or empty) fills every request,
// "nofill" fills none, "slow" answers after 5 s (later than the app-open ad's 4 s).
ads::PlatformConfig platformConfigFor(const std::string& adsMode, const AdConfig& config);

}  // namespace content
