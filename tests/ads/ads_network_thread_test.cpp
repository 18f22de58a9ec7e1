// The primary network's own thread: notifications arrive on it, in lockstep with the
// frames the main thread runs, and main-thread actions run only when drained. Run under
// the tsan preset (`ctest -R Ads`) this also checks the hand-over for data races.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ads/ad_record.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/video_network.h"

namespace {

// The frame counts in the tests are times in this step: 60 frames make one second.
constexpr double kFrame = 1.0 / 60.0;

// The record is declared before the network that refers to it, so it is built first and destroyed
// last. Draining after advance() lets an action queued by a notification run within the same
// frame.
struct Net {
  ads::AdRecord record;
  ads::PrimaryNetwork net{record};
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      net.advance(kFrame);
      net.drainMainThread();
    }
  }
};

TEST(AdsNetworkThread, NotificationsComeOnTheNetworkThreadAndActionsOnTheMain) {
  Net n;
  const auto mainId = std::this_thread::get_id();
  // Plain variables, written on the network thread and read here without a lock: they depend on
  // the lockstep of advance() for their ordering.
  std::thread::id initThread, loadThread, actionThread;
  int loads = 0;
  bool initDone = false;
  n.net.initialize([&](const ads::InitializationStatus&) {
    initThread = std::this_thread::get_id();
    n.net.runOnMainThread([&] {
      actionThread = std::this_thread::get_id();
      initDone = true;
    });
  });
  auto ad = n.net.createInterstitial("unit");
  ad->onAdLoaded = [&] {
    loadThread = std::this_thread::get_id();
    ++loads;
  };
  ad->loadAd({});
  // 59 frames are 0.983 s and the two more below make 1.017 s. Stepping over the 60th keeps
  // rounding in the summed time from deciding the test.
  n.frames(59);  // 1 s load latency: not yet
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(loads, 0);
  n.frames(2);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(initDone);
  EXPECT_NE(initThread, mainId);
  EXPECT_NE(loadThread, mainId);
  EXPECT_EQ(actionThread, mainId);
}

TEST(AdsNetworkThread, ActionsWaitForTheDrainAndThoseAddedMeanwhileForTheNext) {
  Net n;
  int runs = 0;
  n.net.runOnMainThread([&] {
    ++runs;
    // Queued from inside a running action: a drain that went on until its queue was empty would
    // already give 2 at the first check.
    n.net.runOnMainThread([&] { ++runs; });
  });
  EXPECT_EQ(runs, 0);
  n.net.drainMainThread();
  EXPECT_EQ(runs, 1);
  n.net.drainMainThread();
  EXPECT_EQ(runs, 2);
}

TEST(AdsNetworkThread, ManyAdsUnderLoadDeliverEveryNotificationOnce) {
  Net n;
  auto s = n.net.settings();
  // 0.05 s is 3 frames, so the 5 frames below cover the load; 0.1 s is 6 frames, well within the
  // 40 run after the shows.
  s.loadLatency = 0.05;
  s.showSeconds = 0.1;
  s.rewardedSeconds = 0.1;
  n.net.setSettings(s);
  // Atomic because the network thread counts in them; mainSideRewards is changed by drained
  // actions, on the main thread, and can be a plain int.
  std::atomic<int> loaded{0}, closed{0}, rewards{0};
  int mainSideRewards = 0;
  std::vector<std::shared_ptr<ads::RewardedAd>> rewarded;
  std::vector<std::shared_ptr<ads::InterstitialAd>> inter;
  for (int i = 0; i < 40; ++i) {
    auto r = n.net.createRewarded("r");
    r->onAdLoaded = [&] { ++loaded; };
    r->onAdClosed = [&] { ++closed; };
    r->onUserEarnedReward = [&](const ads::Reward&) {
      ++rewards;
      n.net.runOnMainThread([&] { ++mainSideRewards; });
    };
    r->loadAd({});
    rewarded.push_back(r);
    auto it = n.net.createInterstitial("i");
    it->onAdLoaded = [&] { ++loaded; };
    it->onAdClosed = [&] { ++closed; };
    it->loadAd({});
    inter.push_back(it);
  }
  n.frames(5);
  EXPECT_EQ(loaded.load(), 80);
  for (auto& r : rewarded) r->show();
  for (size_t i = 0; i < inter.size(); ++i) {
    inter[i]->show();
    // Odd indices are released, 20 of the 40. Those send no closed notification, hence 40 + 20
    // below, yet they still count as shown.
    if (i % 2) inter[i]->destroy();  // released while on screen: runs to its end, silently
  }
  n.frames(40);
  EXPECT_EQ(rewards.load(), 40);
  EXPECT_EQ(mainSideRewards, 40);
  EXPECT_EQ(closed.load(), 40 + 20);
  EXPECT_EQ(n.record.shownCount(ads::AdKind::Rewarded), 40);
  EXPECT_EQ(n.record.shownCount(ads::AdKind::Interstitial), 40);
  EXPECT_TRUE(n.net.fullScreen().empty());
}

TEST(AdsNetworkThread, AShownAdIsNoLongerLoadedAndAReleasedOneStaysOnScreenToItsEnd) {
  Net n;
  auto ad = n.net.createInterstitial("i");
  ad->loadAd({});
  n.frames(61);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  ad->destroy();
  ad->destroy();  // a repeat is harmless
  // Drops the test's own handle too, so the ad on screen must not depend on its caller keeping it.
  ad.reset();
  n.frames(60);
  auto shown = n.net.fullScreen();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].testAd);
  // One second after the show about two are left; the tolerance of 0.05 s is three frames. The 160
  // frames below, 2.67 s, outlast the rest.
  EXPECT_NEAR(shown[0].remaining, 2.0, 0.05);
  n.frames(160);
  EXPECT_TRUE(n.net.fullScreen().empty());
}

TEST(AdsNetworkThread, ReadyControlsCompleteOrExpireLoads) {
  Net n;
  auto s = n.net.settings();
  // Without fill the load would end with no ad, so the one that arrives below can come from
  // setReady() alone.
  s.fill = false;
  n.net.setSettings(s);
  auto ad = n.net.createRewarded("r");
  ad->loadAd({});
  n.net.setReady(true);  // the load under way now ends with an ad, fill or not
  n.frames(1);
  EXPECT_TRUE(ad->isLoaded());
  n.net.setReady(false);
  // Expiry takes effect at once, with no frame in between, whereas the failed show below is
  // reported during the next frame.
  EXPECT_FALSE(ad->isLoaded());
  bool failed = false;
  ad->onAdFailedToShow = [&](const ads::AdError&) { failed = true; };
  ad->show();
  n.frames(1);
  EXPECT_TRUE(failed);
  n.net.setReady(true);  // the expired ad comes back
  n.frames(1);
  EXPECT_TRUE(ad->isLoaded());
}

TEST(AdsNetworkThread, InitialisationWaitsWhileSwitchedOffAndComesOnce) {
  Net n;
  auto s = n.net.settings();
  s.initEnabled = false;
  n.net.setSettings(s);
  int calls = 0;
  n.net.initialize([&](const ads::InitializationStatus&) { ++calls; });
  // A second call while the first still waits: both callbacks share one counter, which must end at
  // 1, not 2.
  n.net.initialize([&](const ads::InitializationStatus&) { ++calls; });
  n.frames(120);
  EXPECT_EQ(calls, 0);
  s.initEnabled = true;
  // settings() was copied into `s`, so a change does nothing until it is handed back.
  n.net.setSettings(s);
  n.frames(31);
  EXPECT_EQ(calls, 1);
  n.frames(60);
  EXPECT_EQ(calls, 1);
}

TEST(AdsVideoNetwork, PlacementsFillAfterInitAndReloadAfterAShow) {
  ads::AdRecord record;
  ads::VideoNetwork v(record, "video", {"rewardedVideo"});
  v.initialize("game", true);
  // 89 frames are 1.483 s and the three more below make 1.533 s, so the placements become ready
  // between the two.
  for (int i = 0; i < 89; ++i) v.advance(kFrame);
  EXPECT_FALSE(v.isReady());
  v.advance(3 * kFrame);
  EXPECT_TRUE(v.isReady());
  EXPECT_TRUE(v.isReady("rewardedVideo"));
  // Empty until the callback runs, so a missing callback can't pass for a result.
  std::optional<ads::ShowResult> result;
  auto s = v.settings();
  s.rewardOutcome = ads::RewardOutcome::Skip;
  v.setSettings(s);
  v.show("rewardedVideo", [&](ads::ShowResult r) { result = r; });
  EXPECT_FALSE(v.isReady("rewardedVideo"));
  // 331 frames, about 5.5 s, see the skipped show to its end, and it still counts as shown. The
  // placement then needs the 61 frames further down, just over a second, to be ready again.
  for (int i = 0; i < 331; ++i) v.advance(kFrame);
  EXPECT_EQ(result, ads::ShowResult::Skipped);
  EXPECT_EQ(record.shownCount(ads::AdKind::RewardedVideo), 1);
  for (int i = 0; i < 61; ++i) v.advance(kFrame);
  EXPECT_TRUE(v.isReady("rewardedVideo"));
  result.reset();
  v.setReady(false);
  // Showing a placement that isn't ready still answers its callback, with Failed, by the next
  // step.
  v.show("rewardedVideo", [&](ads::ShowResult r) { result = r; });
  v.advance(kFrame);
  EXPECT_EQ(result, ads::ShowResult::Failed);
}

}  // namespace
