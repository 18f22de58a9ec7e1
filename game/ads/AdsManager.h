// The game's one advertising facade, created by the start scene and alive for the rest
// of the run. Callers test AdsManager::Instance before every call and skip the ad when
// it is empty; the game's flow never waits for an ad.
//
// (The operations below are the ones other parts of the game call; the ads part owns
// this file and adds the rest.)
#pragma once

#include <string>

#include "engine/core/object.h"

class AdsManager : public eng::Component {
  HR_COMPONENT(AdsManager)
 public:
  static inline eng::Ref<AdsManager> Instance;

  void BannerLeft();               // standard banner at the top-left, replacing any shown
  void RequestBanner();            // a new banner at the configured position
  void ShowPrimaryInterstetial();  // primary interstitial, else a ready video ad, else nothing
  void ShowVideoNetworkAd();       // video network first, else a loaded primary interstitial
  void ShowRewardedAd(std::string rewardType, int reward);
  void OpenCrossPromoLink(int index);
};
