// Which network each show operation tries first, what it falls back to, and whether it
// starts the next interstitial load.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ads/ads_test_world.h"

namespace {

using adstest::AdsWorld;
using ads::AdKind;

// One operation with the state it starts from and what it must do. A pointer to a member function
// fits into call, which takes the manager as its argument.
struct Case {
  const char* op;
  std::function<void(AdsManager&)> call;
  bool interstitialLoaded, videoReady;
  int interstitials, videos;  // shown by the call
  bool loadsNextInterstitial;
};

TEST(AdsShowOrder, EveryOperationTriesItsNetworksInOrder) {
  // ShowPrimaryInterstetial and ShowVideoNetworkAd fall back to the other network, and load the
  // next interstitial when they showed one. PrimaryInterstetial has no fallback and either shows
  // or loads, not both. The last two operations neither fall back nor load.
  const Case cases[] = {
      {"ShowPrimaryInterstetial", &AdsManager::ShowPrimaryInterstetial, true, true, 1, 0, true},
      {"ShowPrimaryInterstetial", &AdsManager::ShowPrimaryInterstetial, false, true, 0, 1, false},
      {"ShowPrimaryInterstetial", &AdsManager::ShowPrimaryInterstetial, false, false, 0, 0, false},
      {"ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd, true, true, 0, 1, false},
      {"ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd, true, false, 1, 0, true},
      {"ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd, false, false, 0, 0, false},
      {"PrimaryInterstetial", &AdsManager::PrimaryInterstetial, true, true, 1, 0, false},
      {"PrimaryInterstetial", &AdsManager::PrimaryInterstetial, false, true, 0, 0, true},
      {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd, true, true, 1, 0, false},
      {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd, false, true, 0, 0, false},
      {"showVideoAd", &AdsManager::showVideoAd, true, true, 0, 1, false},
      {"showVideoAd", &AdsManager::showVideoAd, true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + (c.interstitialLoaded ? " interstitial loaded" : " no interstitial") +
                 (c.videoReady ? ", video ready" : ", no video"));
    AdsWorld w;
    w.bootAndLoad();
    AdsManager& a = w.ads();
    // Both networks must start out loaded, because the rows only take an ad away. Otherwise a row
    // expecting nothing could pass for the wrong reason.
    ASSERT_TRUE(a.interstitialAd && a.interstitialAd->isLoaded());
    ASSERT_TRUE(w.platform().video().isReady());
    if (!c.interstitialLoaded) a.DestroyInterstitialAd();
    if (!c.videoReady) w.platform().video().setReady(false);
    // Taken after the ad was destroyed or the video switched off, so the difference counts only
    // what the call itself requests.
    int requestsBefore = w.requests(AdKind::Interstitial);
    // Remembers the ad from before the call, since the manager may hold a different one
    // afterwards.
    auto before = a.interstitialAd;

    c.call(a);

    EXPECT_EQ(w.shown(AdKind::Interstitial), c.interstitials);
    EXPECT_EQ(w.shown(AdKind::Video), c.videos);
    // Checked before any frame is stepped, so the request must be made during the call.
    EXPECT_EQ(w.requests(AdKind::Interstitial) - requestsBefore, c.loadsNextInterstitial ? 1 : 0);
    if (c.interstitialLoaded && c.interstitials == 0) {
      EXPECT_EQ(a.interstitialAd, before);
      EXPECT_TRUE(a.interstitialAd->isLoaded()) << "an interstitial not shown stays loaded for the next call";
    }
    if (c.loadsNextInterstitial && c.interstitials == 1) {
      EXPECT_TRUE(before->destroyed()) << "the shown object is released by the next request";
      // Half a second is well within the ad's run, so the overlay must still hold it although its
      // object was already released.
      w.wait(0.5);
      auto top = w.platform().overlay().fullScreen;
      ASSERT_TRUE(top) << "the released ad runs to its end";
      EXPECT_EQ(top->kind, AdKind::Interstitial);
    }
  }
}

// The first call uses up the loaded ad without requesting another. The second finds none to show
// and makes the request, hence one ad shown and one request for two calls.
TEST(AdsShowOrder, PrimaryInterstetialShowsThenLoadsOnTheNextCall) {
  AdsWorld w;
  w.bootAndLoad();
  int requests = w.requests(AdKind::Interstitial);
  w.ads().PrimaryInterstetial();
  w.ads().PrimaryInterstetial();
  EXPECT_EQ(w.shown(AdKind::Interstitial), 1);
  EXPECT_EQ(w.requests(AdKind::Interstitial), requests + 1);
}

TEST(AdsShowOrder, ShowInterstitialAdWithoutAnAdSaysSoOnTheStatusLine) {
  AdsWorld w;
  w.bootAndLoad();
  w.ads().DestroyInterstitialAd();
  w.ads().ShowInterstitialAd();
  EXPECT_EQ(w.status(), "Interstitial ad is not ready yet");
}

TEST(AdsShowOrder, BeforeInitialisationNothingCountsAsLoaded) {
  AdsWorld w;
  auto s = w.platform().primary().settings();
  // This has to be set before the start scene boots, as booting is what starts initialisation. The
  // platform is already reachable because the AdsWorld constructor installs it.
  s.initEnabled = false;
  w.platform().primary().setSettings(s);
  w.bootAndLoad();
  EXPECT_FALSE(w.ads().interstitialAd);
  w.ads().ShowPrimaryInterstetial();  // falls back to the video network
  EXPECT_EQ(w.shown(AdKind::Video), 1);
  w.ads().ShowPrimaryInterstetial();  // the video placement is reloading: nothing
  EXPECT_EQ(w.shown(AdKind::Video), 1);
  EXPECT_EQ(w.requests(AdKind::Interstitial), 0);
}

}  // namespace
