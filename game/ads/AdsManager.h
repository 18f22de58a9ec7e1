// The game's one advertising facade, created by the start scene and alive for the rest
// of the run. Callers test AdsManager::Instance before every call and skip the ad when
// it is empty; the game's flow never waits for an ad.
//
// Threads: the primary network calls back on its own thread. Those callbacks only store
// what must be stored at once and hand everything else (status line, log, events, other
// operations) to the network's main-thread dispatch.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/video_network.h"

namespace ads { class AdPlatform; }

class AdsManager : public eng::Component {
  HR_COMPONENT(AdsManager)
 public:
  static inline eng::Ref<AdsManager> Instance;

  std::shared_ptr<ads::AppOpenAd> appOpenAd;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::BannerView> bannerView_2;
  std::shared_ptr<ads::InterstitialAd> interstitialAd;
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
  ads::AdPosition bannerPosition = ads::AdPosition::Bottom;
  std::string bannerId;
  std::string openApId;
  std::string interstetialId;
  std::string rewardedVideoId;  // kept for the scene set-up; the rewarded loads use rewardedUnitId
  std::string videoAdId;
  eng::ObjectRef adsConcentPopup;
  bool isShowingAppOpenAd = false;
  bool videoAdTesting = false;
  bool menuCutscenePlayed = false;
  std::string privacyPolicy;
  std::vector<std::string> CrossPromoLinks;
  eng::Ref<eng::Text> statusText;
  static inline std::string _rewardType;
  static inline int _reward = 0;
  eng::Event OnUserEarnedRewardEvent;
  eng::Event OnAdLoadedEvent;
  eng::Event OnAdFailedToLoadEvent;
  eng::Event OnAdOpeningEvent;
  eng::Event OnAdFailedToShowEvent;
  eng::Event OnAdClosedEvent;
  eng::Event OnAdLoadedEvent_2;
  eng::Event OnAdFailedToLoadEvent_2;
  eng::Event OnAdOpeningEvent_2;
  eng::Event OnAdFailedToShowEvent_2;
  eng::Event OnAdClosedEvent_2;

  // Configuration of the build, set by the scene set-up.
  std::string rewardedUnitId;
  std::string rewardedInterstitialUnitId;
  std::string adKeyword;     // the targeting keyword of personalised requests
  std::string testDeviceId;
  std::string rewardedPlacement;  // the video network's rewarded placement

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Set-up and consent.
  void InitializePrimaryAds();
  void RequestAds();
  void AcceptConsent();
  void RejectConsent();
  void OpenAdInspector();
  void ReadPrivacyPolicy();
  void OpenCrossPromoLink(int index);
  void PlayMenuCutScene();
  bool IsMenuCutScenePlayed() const;

  // Banners.
  void RequestBanner();
  void BannerLeft();
  void RequestBanner_2();
  void DestroyBannerAd();
  void DestroyBannerAd_2();

  // Interstitial, video and app-open ads.
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void PrimaryInterstetial();
  void ShowPrimaryInterstetial();
  void showVideoAd();
  void ShowVideoNetworkAd();
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();

  // Rewarded ads and grants.
  void RequestAndLoadRewardedAd();
  bool ShowRewardedAd(std::string rewardType, int reward);
  void ShowRewardedAd();
  void PrimaryRewardedAd();
  void showVideoRewardedAd();
  void OnVideoAdsDidFinish(ads::ShowResult showResult);
  void RewardUser();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();

 private:
  struct Grant {
    std::string type;
    int reward = 0;
  };
  // What network-thread callbacks hold on to: empty once the facade is gone.
  struct Lifeline {
    std::atomic<AdsManager*> self{nullptr};
  };

  ads::AdRequest CreateAdRequest();
  void HandleInitCompleteAction(const ads::InitializationStatus& initstatus);
  void LoadNextScene();
  void RequestInterstitial();

  ads::AdPlatform* platform();
  ads::PrimaryNetwork* primary();
  ads::VideoNetwork* video();
  bool interstitialLoaded() const;
  void setStatus(const std::string& line);
  // Runs fn with the live facade on the main thread (through the network's dispatch).
  void onMain(std::function<void(AdsManager&)> fn);
  static void post(const std::shared_ptr<Lifeline>& life, ads::PrimaryNetwork* net,
                   std::function<void(AdsManager&)> fn);
  // A relay from a network notification to one of the facade's events, on the main thread.
  std::function<void()> relay(eng::Event AdsManager::*event);
  void showRewardedVideo(std::optional<Grant> grant);
  void mainBanner(ads::AdPosition position);

  std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
  ads::PrimaryNetwork* primary_ = nullptr;  // cached for network-thread callbacks
  bool duplicate_ = false;
  // The reward type and amount of the request that showed the current rewarded ad:
  // a reward is granted for what its own request asked, even when a later request has
  // changed the stored type meanwhile.
  std::shared_ptr<std::optional<Grant>> rewardedGrant_;
  std::optional<Grant> grantOverride_;
};
