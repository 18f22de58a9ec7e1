// Rewarded ads: what each reward type grants, which network serves a rewarded request,
// and that a reward pays what its own request asked for.
#include <gtest/gtest.h>

#include <optional>

#include "game/ads/RewardUser.h"
#include "game/store/BuyCoins.h"
#include "tests/ads/ads_test_world.h"

namespace {

using adstest::AdsWorld;
using ads::AdKind;

// Puts a one-offer coin pack into the running world: both lists hold a single entry, so 0 is the
// only index, and tests look for its count under AdCount0. One frame is stepped before returning.
// The reference points into the world, so use it only while w lives.
BuyCoins& addCoinPack(AdsWorld& w, int videos, int coins) {
  w.world.beginBuild();
  auto& b = w.world.create("CoinPacks").add<BuyCoins>();
  b.videoPrice = {videos};
  b.reward = {coins};
  w.world.endBuild();
  w.frames(1);
  return b;
}

// One row of the table: the reward type and amount that go in, then what must be found afterwards.
// The optionals let a row tell a key holding 0 from a key that was not written, as the "cash" 0
// row needs.
struct Grant {
  const char* type;
  int amount;
  std::optional<int> totalCash, earning, adCount;  // expected keys; nullopt = absent
  const char* heading;                            // nullptr = no popup
  const char* description;
  // nullptr here means that no log line may begin with "Video Complete", whatever follows it.
  const char* logLine;
};

TEST(AdsRewards, EachRewardTypeGrantsItsRow) {
  // Types match by exact case: "cash" pays its amount into earning, "Cash" only logs, and
  // "FREECASH" does nothing. The two freecash rows differ in amount but not in result, so that
  // type ignores the amount.
  const Grant table[] = {
      {"freecash", 0, 300, {}, {}, "CONGRATULATIONS", "Free Cash Rewarded Successfully", nullptr},
      {"freecash", 75, 300, {}, {}, "CONGRATULATIONS", "Free Cash Rewarded Successfully", nullptr},
      {"inApp", 0, {}, {}, 1, nullptr, nullptr, nullptr},
      {"cash", 25, {}, 25, {}, "Congratulations", "25 cash has been added", nullptr},
      {"cash", 0, {}, 0, {}, "Congratulations", "0 cash has been added", nullptr},
      {"Cash", 25, {}, {}, {}, nullptr, nullptr, "Video CompleteCash"},
      {"Continue", 0, {}, {}, {}, nullptr, nullptr, "Video CompleteContinue"},
      {"revive", 5, {}, {}, {}, nullptr, nullptr, nullptr},
      {"testing", 5, {}, {}, {}, nullptr, nullptr, nullptr},
      {"FREECASH", 0, {}, {}, {}, nullptr, nullptr, nullptr},
      {"", 0, {}, {}, {}, nullptr, nullptr, nullptr},
  };
  for (const Grant& g : table) {
    SCOPED_TRACE(std::string("reward type \"") + g.type + "\" amount " + std::to_string(g.amount));
    // A new world for each row, so a key or popup from one row cannot satisfy the next. Its
    // constructor also clears the static reward fields, which is why they are set further down.
    AdsWorld w;
    w.bootAndLoad();
    auto popup = w.addPopups();
    addCoinPack(w, 3, 500);
    // Nearly stops time, so that finding the scale at 1 afterwards proves the call restored it.
    // Set after the setup, whose frames should run at normal speed.
    w.world.setTimeScale(0.000001f);
    AdsManager::_rewardType = g.type;
    AdsManager::_reward = g.amount;

    w.world.findByName("AdsManager")->get<RewardUser>()->PrimaryRewardUserCalled();

    auto key = [&](const char* k) -> std::optional<int> {
      return w.prefs().hasInt(k) ? std::optional<int>(w.prefs().getInt(k)) : std::nullopt;
    };
    EXPECT_EQ(key("TotalCash"), g.totalCash);
    EXPECT_EQ(key("earning"), g.earning);
    EXPECT_EQ(key("AdCount0"), g.adCount);
    EXPECT_EQ(popup.panel->activeSelf(), g.heading != nullptr);
    if (g.heading) {
      EXPECT_EQ(popup.heading->text, g.heading);
      EXPECT_EQ(popup.description->text, g.description);
    }
    bool logged = false;
    // rfind with position 0 is a prefix test. Scanning the whole log also catches a completion
    // line with some other type in it.
    for (auto& l : w.world.log().lines()) logged |= l.text.rfind("Video Complete", 0) == 0;
    EXPECT_EQ(logged, g.logLine != nullptr);
    if (g.logLine) {
      EXPECT_TRUE(w.world.log().containsSinceMark(g.logLine));
    }
    EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f) << "every grant resumes play";
  }
}

// No coin pack is added here. 1000 becomes 1200, so the grant adds 200; the 300 seen elsewhere
// with nothing stored fits a starting balance of 100.
TEST(AdsRewards, FreecashWithoutAStoreStillPaysFromTheStoredBalance) {
  AdsWorld w;
  w.bootAndLoad();
  w.prefs().setInt("TotalCash", 1000);
  AdsManager::_rewardType = "freecash";
  w.ads().RewardUser();
  EXPECT_EQ(w.prefs().getInt("TotalCash"), 1200);
}

TEST(AdsRewards, PrimaryRewardedAdIsPreferredAndTheNextLoadStartsAtOnce) {
  AdsWorld w;
  w.bootAndLoad();
  // Booting has already requested rewarded ads, so the test compares against this count instead of
  // a fixed number.
  int loads = w.requests(AdKind::Rewarded);
  EXPECT_TRUE(w.ads().ShowRewardedAd("freecash", 0));
  EXPECT_EQ(w.shown(AdKind::Rewarded), 1);
  EXPECT_EQ(w.shown(AdKind::RewardedVideo), 0);
  // No frame has run since the call, so the new request must come from inside ShowRewardedAd and
  // not from a later callback.
  EXPECT_EQ(w.requests(AdKind::Rewarded), loads + 1);
  w.wait(4.9);
  EXPECT_FALSE(w.prefs().hasKey("TotalCash")) << "the reward comes when the ad has been watched";
  w.wait(0.2);
  EXPECT_EQ(w.prefs().getInt("TotalCash"), 300);
}

TEST(AdsRewards, TheVideoNetworkServesWhenThePrimaryHasNothingAndOnlyAFinishedVideoPays) {
  for (auto outcome : {ads::RewardOutcome::Finish, ads::RewardOutcome::Skip, ads::RewardOutcome::Fail}) {
    SCOPED_TRACE(int(outcome));
    AdsWorld w;
    w.bootAndLoad();
    w.platform().primary().setReady(false);
    // The settings are taken as a copy, so the changed outcome has no effect until setSettings
    // hands it back.
    auto s = w.platform().video().settings();
    s.rewardOutcome = outcome;
    w.platform().video().setSettings(s);
    // True even for the failing outcome: the result says that a network took the request, not that
    // a reward will follow.
    EXPECT_TRUE(w.ads().ShowRewardedAd("freecash", 0));
    w.wait(5.6);  // the video network reports when the video closes
    EXPECT_EQ(w.shown(AdKind::RewardedVideo), outcome == ads::RewardOutcome::Fail ? 0 : 1);
    EXPECT_EQ(w.prefs().hasKey("TotalCash"), outcome == ads::RewardOutcome::Finish);
  }
}

TEST(AdsRewards, NoAdAnywhereShowsTheErrorPopupAndLoadsAgain) {
  // This ad mode leaves both networks without an ad, so the request has no fallback left.
  AdsWorld w("nofill");
  w.bootAndLoad();
  auto popup = w.addPopups();
  int loads = w.requests(AdKind::Rewarded);
  EXPECT_FALSE(w.ads().ShowRewardedAd("cash", 7));
  EXPECT_EQ(popup.heading->text, "ERROR");
  EXPECT_EQ(popup.description->text, "Ad Not Available");
  EXPECT_EQ(w.requests(AdKind::Rewarded), loads + 1);
}

TEST(AdsRewards, AdsShownWithoutARewardTypePayTheTypeStoredLast) {
  AdsWorld w;
  w.bootAndLoad();
  w.ads().PrimaryRewardedAd();  // nothing stored yet: grants nothing
  w.wait(5.1);
  EXPECT_EQ(w.shown(AdKind::Rewarded), 1);
  EXPECT_FALSE(w.prefs().hasKey("earning"));

  w.platform().primary().setReady(false);
  w.platform().video().setReady(false);
  EXPECT_FALSE(w.ads().ShowRewardedAd("cash", 7));  // stores the type, shows nothing, loads again
  // The primary network is not switched back on by hand. The load started by the refused request
  // has to finish in this time and make it ready again.
  w.wait(1.1);
  w.ads().PrimaryRewardedAd();
  w.wait(5.1);
  EXPECT_EQ(w.prefs().getInt("earning"), 7);
  w.platform().video().setReady(true);
  w.ads().showVideoRewardedAd();
  w.wait(5.6);
  // The stored type and amount are used a second time and earning accumulates: 7 from the primary
  // ad plus 7 from the video.
  EXPECT_EQ(w.prefs().getInt("earning"), 14);
}

// Two rewarded requests before the first reward arrives: each reward pays what its own
// request asked for (the later request only changes the stored type for later ads).
TEST(AdsRewards, EachRewardPaysTheTypeOfTheRequestThatShowedIt) {
  for (bool videoNetwork : {false, true}) {
    SCOPED_TRACE(videoNetwork ? "video network" : "primary network");
    AdsWorld w;
    w.bootAndLoad();
    // The pack has to exist for the "inApp" reward to have something to count toward; the test
    // needs its presence, not the reference.
    BuyCoins& pack = addCoinPack(w, 3, 500);
    (void)pack;
    if (videoNetwork) w.platform().primary().setReady(false);

    EXPECT_TRUE(w.ads().ShowRewardedAd("inApp", 0));
    w.wait(1.2);  // the next primary ad has loaded meanwhile
    if (videoNetwork) {
      // The wait let the primary network reload, so it is emptied again to force the second
      // request onto the video network, which is made ready by hand.
      w.platform().primary().setReady(false);
      w.platform().video().setReady(true);
    }
    EXPECT_TRUE(w.ads().ShowRewardedAd("freecash", 0));
    w.wait(6);
    EXPECT_EQ(w.shown(videoNetwork ? AdKind::RewardedVideo : AdKind::Rewarded), 2);
    // The default of -1 keeps a missing key from passing as a stored value.
    EXPECT_EQ(w.prefs().getInt("AdCount0", -1), 1) << "the first video counts toward the coin pack";
    EXPECT_EQ(w.prefs().getInt("TotalCash", -1), 300) << "free cash is paid once";
    EXPECT_EQ(AdsManager::_rewardType, "freecash");
  }
}

TEST(AdsRewards, RewardedInterstitialReportsItsRewardAndGrantsNothing) {
  AdsWorld w;
  w.bootAndLoad();
  w.ads().ShowRewardedInterstitialAd();
  EXPECT_EQ(w.status(), "Rewarded ad is not ready yet.");
  w.ads().RequestAndLoadRewardedInterstitialAd();
  EXPECT_EQ(w.status(), "Requesting Rewarded Interstitial Ad.");
  w.wait(1.1);
  EXPECT_EQ(w.status(), "RewardedInterstitialAd loaded");
  ASSERT_TRUE(w.ads().rewardedInterstitialAd);
  // With a payable type stored, a grant made by mistake would create TotalCash and fail the check
  // at the end.
  AdsManager::_rewardType = "freecash";
  w.ads().ShowRewardedInterstitialAd();
  w.frames(2);
  EXPECT_EQ(w.status(), "Rewarded Interstitial presented.");
  w.wait(5.0);
  EXPECT_EQ(w.status(), "User Rewarded: 10");
  w.wait(0.5);
  EXPECT_EQ(w.status(), "Rewarded Interstitial dismissed.");
  EXPECT_FALSE(w.ads().rewardedInterstitialAd);
  EXPECT_FALSE(w.prefs().hasKey("TotalCash"));
  EXPECT_EQ(w.shown(AdKind::RewardedInterstitial), 1);
}

}  // namespace
