// The facade's start-up, consent and banner slots.
#include <gtest/gtest.h>

#include "game/ads/DisplayNative.h"
#include "game/ads/RectangleBanner.h"
#include "tests/ads/ads_test_world.h"

namespace {

using adstest::AdsWorld;
using ads::AdKind;

// Tells the second banner from the ordinary one by its full-banner size alone, so an ordinary
// banner in the same overlay is not counted.
int secondBanners(AdsWorld& w) {
  int n = 0;
  for (auto& b : w.platform().overlay().banners) n += b.size == ads::AdSize::fullBanner();
  return n;
}

TEST(AdsFacade, WakingResumesPlayKeepsTheScreenOnAndSurvivesLoads) {
  AdsWorld w;
  // Play is stopped before the boot, so the time scale of 1 checked below can't just be the
  // default.
  w.world.setTimeScale(0);
  w.boot();
  EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
  EXPECT_EQ(w.world.app().sleepTimeout(), eng::AppServices::kNeverSleep);
  AdsManager* first = AdsManager::Instance.get();
  ASSERT_TRUE(first);
  w.world.loadSceneNow(1);
  w.world.loadSceneNow(0);  // a later start scene adds no second facade
  w.frames(1);
  EXPECT_EQ(AdsManager::Instance.get(), first);
  int facades = 0;
  // An unchanged Instance would not reveal a duplicate left behind in the world, so the roots that
  // carry a facade are counted as well.
  for (eng::Object* r : w.world.roots()) facades += r->get<AdsManager>() != nullptr;
  EXPECT_EQ(facades, 1);
}

TEST(AdsFacade, ASecondFacadeRemovesItselfAndTheFirstStays) {
  AdsWorld w;
  w.boot();
  AdsManager* first = AdsManager::Instance.get();
  w.world.beginBuild();
  eng::Object& extra = w.world.create("AnotherFacade");
  extra.add<AdsManager>();
  w.world.endBuild();
  // The check after the wait goes through this reference, because `extra` itself would dangle once
  // its object is destroyed.
  eng::ObjectRef extraRef = &extra;
  w.wait(8);
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(AdsManager::Instance.get(), first);
  EXPECT_EQ(w.requests(AdKind::Interstitial), 1) << "the removed facade initialised nothing";
}

TEST(AdsFacade, InitialisationTurnsTheStatusWhiteAndAsksForTheFirstAds) {
  AdsWorld w;
  w.boot();
  // The colour is checked before and after the wait: without this line, a text that was white from
  // the start would pass too.
  EXPECT_NE(w.ads().statusText->color, 0xffffffffu);
  auto config = w.platform().primary().requestConfiguration();
  EXPECT_EQ(config.childDirected, ads::ChildDirectedTreatment::Unspecified);
  // An ASSERT, since the next line indexes the list and must not run on a shorter one.
  ASSERT_EQ(config.testDeviceIds.size(), 2u);
  EXPECT_EQ(config.testDeviceIds[0], ads::kSimulatorDeviceId);
  EXPECT_TRUE(w.platform().primary().iosAppPauseOnBackground());
  EXPECT_EQ(w.platform().video().gameId(), w.ads().videoAdId);
  w.wait(0.6);
  EXPECT_EQ(w.ads().statusText->color, 0xffffffffu);
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
    EXPECT_EQ(w.requests(k), 1) << ads::kindName(k);
  EXPECT_EQ(w.requests(AdKind::Banner2), 0);
  EXPECT_EQ(w.requests(AdKind::RewardedInterstitial), 0);
}

TEST(AdsFacade, TheConsentMetadataGoesToTheVideoNetworkOnlyWhenTheUserAnswers) {
  // The answer is stored in the preferences, so accepting and rejecting each get a fresh world.
  for (bool accept : {true, false}) {
    AdsWorld w;
    w.boot();
    EXPECT_TRUE(w.platform().record().metaData().empty());
    accept ? w.ads().AcceptConsent() : w.ads().RejectConsent();
    auto meta = w.platform().record().metaData();
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta[0].category, "gdpr");
    EXPECT_EQ(meta[0].key, "consent");
    EXPECT_EQ(meta[0].value, accept ? "true" : "false");
    // The default of -1 keeps a missing entry apart from a stored refusal, which is 0.
    EXPECT_EQ(w.prefs().getInt("isConsentYes", -1), accept ? 1 : 0);
  }
  // An answer stored before the boot is not sent again: the metadata stays empty even after 8
  // seconds.
  AdsWorld later;
  later.prefs().setInt("isConsentYes", 1);
  later.boot();
  later.wait(8);
  EXPECT_TRUE(later.platform().record().metaData().empty());
}

TEST(AdsFacade, CrossPromoLinksOpenOnlyForAnIndexInTheList) {
  AdsWorld w;
  w.boot();
  size_t links = w.ads().CrossPromoLinks.size();
  ASSERT_GT(links, 0u);
  // One below the list, the first index past its end and one well beyond it: with 3 links these
  // are -1, 3 and 8.
  for (int i : {-1, int(links), int(links) + 5}) w.ads().OpenCrossPromoLink(i);
  EXPECT_TRUE(w.world.app().openedUrls().empty());
  w.ads().OpenCrossPromoLink(0);
  ASSERT_EQ(w.world.app().openedUrls().size(), 1u);
  EXPECT_EQ(w.world.app().openedUrls()[0], w.ads().CrossPromoLinks[0]);
}

TEST(AdsFacade, TheMenuCutSceneFlagStartsClearInEveryRun) {
  AdsWorld w;
  w.boot();
  EXPECT_FALSE(w.ads().IsMenuCutScenePlayed());
  w.ads().PlayMenuCutScene();
  // The flag is set before this load and must outlast it.
  w.world.loadSceneNow(1);
  EXPECT_TRUE(w.ads().IsMenuCutScenePlayed());
}

TEST(AdsFacade, TheSecondBannerFollowsThePanelsThatCarryIt) {
  AdsWorld w;
  w.bootAndLoad();
  w.world.beginBuild();
  eng::Object& rect = w.world.create("RectPanel");
  rect.add<RectangleBanner>();
  // Both panels are built inactive, so that the setActive() calls below are what bring up and
  // remove the banner.
  rect.setActive(false);
  eng::Object& native = w.world.create("NativePanel");
  native.add<DisplayNative>();
  native.setActive(false);
  w.world.endBuild();

  rect.setActive(true);
  w.wait(1.1);
  EXPECT_EQ(secondBanners(w), 1);
  w.world.setTimeScale(0.001f);
  native.setActive(true);  // replaces it: one banner, from the later request
  EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
  // The rectangle's banner goes as soon as the native panel appears, while its replacement is
  // still loading, so for a moment there is none.
  EXPECT_EQ(secondBanners(w), 0);
  w.wait(1.1);
  EXPECT_EQ(secondBanners(w), 1);
  // Kept aside so that this view can still be asked whether it was destroyed after its panel is
  // gone.
  auto latest = w.ads().bannerView_2;
  rect.setActive(false);  // either panel going away removes it
  EXPECT_EQ(secondBanners(w), 0);
  EXPECT_TRUE(latest->destroyed());
  native.setActive(false);  // releasing the released view again is harmless
  w.ads().RequestBanner_2();
  w.wait(1.1);
  EXPECT_EQ(secondBanners(w), 1);
  // Two banners with one full-sized among them means the ordinary banner stayed up throughout; the
  // ASSERT also guards the index below.
  ASSERT_EQ(w.platform().overlay().banners.size(), 2u);
  EXPECT_EQ(w.platform().overlay().banners[1].position, ads::AdPosition::BottomLeft);
}

TEST(AdsFacade, DisplayNativeResumesPlayEvenWithoutAFacade) {
  eng::World world;
  // Instance is static and could still refer to a facade from an earlier test in the same process.
  AdsManager::Instance = nullptr;
  world.setTimeScale(0);
  world.beginBuild();
  world.create("NativePanel").add<DisplayNative>();
  world.endBuild();
  // No frame has run, so the panel must have restored the time scale by the end of the build.
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
}

TEST(AdsFacade, TheAdsModeOfTheCommandLineSetsHowTheNetworksAnswer) {
  struct Mode {
    const char* mode;
    int banners, appOpen;
  };
  for (Mode m : {Mode{"fill", 1, 1}, Mode{"nofill", 0, 0}, Mode{"slow", 0, 0}}) {
    SCOPED_TRACE(m.mode);
    AdsWorld w(m.mode);
    w.prefs().setInt("isConsentYes", 1);
    w.boot();
    // After 4.1 seconds "fill" has shown both ads, while "slow" has shown neither and so looks the
    // same as "nofill" here.
    w.wait(4.1);
    EXPECT_EQ(w.shown(AdKind::Banner), m.banners);
    EXPECT_EQ(w.shown(AdKind::AppOpen), m.appOpen);
  }
}

// With a 320 by 50 banner on an 800 by 360 screen, the right edge gives x = 800 - 320 = 480 and
// the middle half of that, 240; the bottom gives y = 360 - 50 = 310 and the centre 155. These are
// whole numbers that a float holds exactly, so plain equality is enough.
TEST(AdsFacade, BannerRectsSitAtTheirPositions) {
  const float W = 800, H = 360;
  struct Case {
    ads::AdPosition p;
    float x, y;
  } cases[] = {{ads::AdPosition::Top, 240, 0},         {ads::AdPosition::Bottom, 240, 310},
               {ads::AdPosition::TopLeft, 0, 0},       {ads::AdPosition::TopRight, 480, 0},
               {ads::AdPosition::BottomLeft, 0, 310},  {ads::AdPosition::BottomRight, 480, 310},
               {ads::AdPosition::Center, 240, 155}};
  for (auto c : cases) {
    ads::Rect r = ads::bannerRect(ads::AdSize::banner(), c.p, W, H);
    EXPECT_EQ(r.x, c.x) << ads::positionName(c.p);
    EXPECT_EQ(r.y, c.y) << ads::positionName(c.p);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 50);
  }
}

}  // namespace
