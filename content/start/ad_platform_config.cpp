/*
 * Turns an ads mode string into settings applied alike to the primary and video networks. A mode
 * other than "nofill" or "slow" leaves their defaults in place.
 */
#include "content/start/ad_config.h"

namespace content {

ads::PlatformConfig platformConfigFor(const std::string& adsMode, const AdConfig& config) {
  ads::PlatformConfig p;
  p.videoDefaultPlacement = config.videoDefaultPlacement;
  p.videoRewardedPlacements = {config.videoRewardedPlacement};
  for (ads::NetworkSettings* s : {&p.primary, &p.video}) {
    if (adsMode == "nofill") s->fill = false;
    if (adsMode == "slow") {
      constexpr double kSlowSeconds = 5.0;
      s->initDelay = kSlowSeconds;
      s->loadLatency = kSlowSeconds;
    }
  }
  return p;
}

}  // namespace content
