// Handlers for ad test buttons; each calls the facade if there is one.
#pragma once

#include "engine/core/object.h"

class AdsTest : public eng::Component {
  HR_COMPONENT(AdsTest)
 public:
  void OnClickPrimaryInterstetial();
  void OnClickRewardedAd();  // shows an interstitial: the test button was wired that way
  void OnClickVideoAd();
  void OnClickVideoRewardedAd();
  void RequestBanner();
  void RequestBanner2();
};
