/*
 * Loads and shows banner, interstitial, app-open and rewarded ads over two networks, and pays out
 * rewards. awake sets up life_ and primary_, which the callbacks need; start then initialises both
 * networks, and the primary one's completion requests the first ads. Status and event work from
 * primary callbacks goes through post, which moves it to the main thread and drops it once this
 * object is gone. A reward travels as a Grant from the show call to RewardUser, which falls back
 * to the last _rewardType and _reward when there is none. Stored consent shapes each ad request.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/Constants.h"
#include "game/progress/keys.h"
#include "game/ui/GenericPopup.h"
#include "platform/ads/ad_platform.h"

namespace {

// Destroyed is tested before loaded, so an ad that was released reports "released" whatever its
// load state.
std::string adState(const std::shared_ptr<ads::PrimaryAd>& ad) {
  if (!ad) return "none";
  if (ad->destroyed()) return "released";
  return ad->isLoaded() ? "loaded" : "not loaded";
}

// A double as its shortest usual decimal text ("10", "2.5").
std::string decimal(double v) {
  // Default stream formatting keeps six significant digits and drops trailing zeros: 2.50 gives
  // "2.5", 1234567 gives "1.23457e+06".
  std::ostringstream s;
  s << v;
  return s.str();
}

constexpr uint32_t kOpaqueWhite = 0xffffffff;

}  // namespace

// Bindings find these operations by string when they are called, so a name changed here makes
// every binding that still uses the old one fail at that moment, not at build time.
void AdsManager::reflect(eng::TypeBuilder<AdsManager>& t) {
  t.method("InitializePrimaryAds", &AdsManager::InitializePrimaryAds);
  t.method("RequestAds", &AdsManager::RequestAds);
  t.method("AcceptConsent", &AdsManager::AcceptConsent);
  t.method("RejectConsent", &AdsManager::RejectConsent);
  t.method("OpenAdInspector", &AdsManager::OpenAdInspector);
  t.method("ReadPrivacyPolicy", &AdsManager::ReadPrivacyPolicy);
  t.method("OpenCrossPromoLink", &AdsManager::OpenCrossPromoLink);
  t.method("PlayMenuCutScene", &AdsManager::PlayMenuCutScene);
  t.method("LoadNextScene", &AdsManager::LoadNextScene);
  t.method("RequestBanner", &AdsManager::RequestBanner);
  t.method("BannerLeft", &AdsManager::BannerLeft);
  t.method("RequestBanner_2", &AdsManager::RequestBanner_2);
  t.method("DestroyBannerAd", &AdsManager::DestroyBannerAd);
  t.method("DestroyBannerAd_2", &AdsManager::DestroyBannerAd_2);
  t.method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  t.method("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd);
  t.method("PrimaryInterstetial", &AdsManager::PrimaryInterstetial);
  t.method("ShowPrimaryInterstetial", &AdsManager::ShowPrimaryInterstetial);
  t.method("showVideoAd", &AdsManager::showVideoAd);
  t.method("ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd);
  t.method("RequestAndLoadAppOpenAd", &AdsManager::RequestAndLoadAppOpenAd);
  t.method("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
  t.method("RequestAndLoadRewardedAd", &AdsManager::RequestAndLoadRewardedAd);
  // The cast picks the overload without arguments; the one that takes a reward type and amount is
  // for C++ callers.
  t.method("ShowRewardedAd", static_cast<void (AdsManager::*)()>(&AdsManager::ShowRewardedAd));
  t.method("PrimaryRewardedAd", &AdsManager::PrimaryRewardedAd);
  t.method("showVideoRewardedAd", &AdsManager::showVideoRewardedAd);
  t.method("RewardUser", &AdsManager::RewardUser);
  t.method("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd);
  t.method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd);

  t.property("appOpenAd", [](const AdsManager& a) { return eng::Value(adState(a.appOpenAd)); });
  t.property("bannerView", [](const AdsManager& a) { return eng::Value(adState(a.bannerView)); });
  t.property("bannerView_2", [](const AdsManager& a) { return eng::Value(adState(a.bannerView_2)); });
  t.property("interstitialAd", [](const AdsManager& a) { return eng::Value(adState(a.interstitialAd)); });
  t.property("rewardedAd", [](const AdsManager& a) { return eng::Value(adState(a.rewardedAd)); });
  t.property("rewardedInterstitialAd",
             [](const AdsManager& a) { return eng::Value(adState(a.rewardedInterstitialAd)); });
  t.property("bannerPosition",
             [](const AdsManager& a) { return eng::Value(std::string(ads::positionName(a.bannerPosition))); });
  t.field("bannerId", &AdsManager::bannerId);
  t.field("openApId", &AdsManager::openApId);
  t.field("interstetialId", &AdsManager::interstetialId);
  t.field("rewardedVideoId", &AdsManager::rewardedVideoId);
  t.field("videoAdId", &AdsManager::videoAdId);
  t.field("adsConcentPopup", &AdsManager::adsConcentPopup);
  t.field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd);
  t.field("videoAdTesting", &AdsManager::videoAdTesting);
  t.field("menuCutscenePlayed", &AdsManager::menuCutscenePlayed);
  t.field("privacyPolicy", &AdsManager::privacyPolicy);
  t.property("CrossPromoLinks", [](const AdsManager& a) {
    std::string s;
    // The separator goes in front of each link except the first, so "a" and "b" give "a b".
    for (auto& l : a.CrossPromoLinks) s += (s.empty() ? "" : " ") + l;
    return eng::Value(s);
  });
  t.field("statusText", &AdsManager::statusText);
  t.staticField("_rewardType", &AdsManager::_rewardType);
  t.staticField("_reward", &AdsManager::_reward);
  t.field("rewardedUnitId", &AdsManager::rewardedUnitId);
  t.field("rewardedInterstitialUnitId", &AdsManager::rewardedInterstitialUnitId);
  t.field("adKeyword", &AdsManager::adKeyword);
  t.field("testDeviceId", &AdsManager::testDeviceId);
  t.field("rewardedPlacement", &AdsManager::rewardedPlacement);
}

// ---- plumbing ----

ads::AdPlatform* AdsManager::platform() { return ads::AdPlatform::of(world()); }
ads::PrimaryNetwork* AdsManager::primary() { return primary_; }
// Looked up on each call, unlike primary_, which awake caches. Null when the world has no ad
// platform, so callers test it before use.
ads::VideoNetwork* AdsManager::video() {
  ads::AdPlatform* p = platform();
  return p ? &p->video() : nullptr;
}

bool AdsManager::interstitialLoaded() const { return interstitialAd && interstitialAd->isLoaded(); }

void AdsManager::setStatus(const std::string& line) {
  // The label may be unset or gone; the line is then dropped.
  if (eng::Text* t = statusText.get()) t->text = line;
}

// Runs fn on the main thread if the manager still exists by then. The job holds the Lifeline, not
// the manager, and reads self when it runs rather than when it is queued, so an object destroyed
// in between is never touched. It is static in effect: callers pass copies of life_ and primary_
// because `this` may be dead when a network callback fires.
void AdsManager::post(const std::shared_ptr<Lifeline>& life, ads::PrimaryNetwork* net,
                      std::function<void(AdsManager&)> fn) {
  if (!net) return;
  net->runOnMainThread([life, fn = std::move(fn)] {
    if (AdsManager* self = life->self.load()) fn(*self);
  });
}

void AdsManager::onMain(std::function<void(AdsManager&)> fn) { post(life_, primary_, std::move(fn)); }

// Builds a handler that an ad can keep for as long as it likes: it captures the lifeline and
// network by value and names the event by member pointer. The event is looked up on the manager
// only inside the posted job, so listeners run on the main thread.
std::function<void()> AdsManager::relay(eng::Event AdsManager::*event) {
  auto life = life_;
  auto* net = primary_;
  return [life, net, event] { post(life, net, [event](AdsManager& a) { (a.*event).invoke(); }); };
}

// ---- set-up and consent ----

void AdsManager::awake() {
  // Comes first, since every callback made later copies life_ and reads self through it.
  life_ = std::make_shared<Lifeline>();
  life_->self = this;
  if (ads::AdPlatform* p = platform()) primary_ = &p->primary();

  world().setTimeScale(1);
  world().app().setSleepTimeout(eng::AppServices::kNeverSleep);
  // The test is for the key, not its value: a refusal is stored as 0 and still counts as an
  // answer, so the popup opens only while no answer is stored. The app-open attempt (4.0) is due
  // before the scene change (7.0), and does nothing if no ad has loaded by then.
  if (world().prefs().hasKey(keys::IsConsentYes.name)) {
    if (adsConcentPopup) adsConcentPopup->setActive(false);
    invoke("LoadNextScene", 7.0f);
    invoke("ShowAppOpenAd", 4.0f);
  } else if (adsConcentPopup) {
    adsConcentPopup->setActive(true);
  }

  // Another manager already holds Instance, so this one bows out. The flag keeps start from
  // initialising the networks again, and clearing self turns its callbacks into no-ops. Returning
  // here leaves Instance and the kept object as they were.
  if (Instance && Instance.get() != this) {
    duplicate_ = true;
    life_->self = nullptr;
    world().destroy(&object());
    return;
  }
  Instance = this;
  object().keepAcrossLoads();
}

void AdsManager::start() {
  if (duplicate_) return;
  menuCutscenePlayed = false;
  if (ads::VideoNetwork* v = video()) v->initialize(videoAdId, videoAdTesting);
  InitializePrimaryAds();
}

void AdsManager::onDestroy() {
  // Cuts off jobs still queued and callbacks still held by ads. life_ is null if awake never ran.
  if (life_) life_->self = nullptr;
}

void AdsManager::InitializePrimaryAds() {
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  net->setIosAppPauseOnBackground(true);
  ads::RequestConfiguration config;
  config.childDirected = ads::ChildDirectedTreatment::Unspecified;
  config.testDeviceIds = {ads::kSimulatorDeviceId, testDeviceId};
  net->setRequestConfiguration(config);
  // The callback may outlive this object, so it captures the lifeline instead of `this`.
  auto life = life_;
  net->initialize([life](const ads::InitializationStatus& status) {
    if (AdsManager* self = life->self.load()) self->HandleInitCompleteAction(status);
  });
}

// Network thread.
void AdsManager::HandleInitCompleteAction(const ads::InitializationStatus& initstatus) {
  (void)initstatus;
  // The label and the ad requests belong to the main thread, so everything is posted there.
  // Requesting from here also means no first ad is asked for before initialisation has finished.
  onMain([](AdsManager& a) {
    a.setStatus("Initialization complete");
    if (eng::Text* t = a.statusText.get()) t->color = kOpaqueWhite;
    a.RequestAds();
  });
}

// The second banner and the rewarded interstitial are not part of this first round; each waits for
// its own request call.
void AdsManager::RequestAds() {
  RequestBanner();
  RequestInterstitial();
  RequestAndLoadRewardedAd();
  RequestAndLoadAppOpenAd();
}

ads::AdRequest AdsManager::CreateAdRequest() {
  ads::AdRequest r;
  // Consent is read afresh for each request, so a changed answer affects later requests but not
  // ads already loading. No stored answer reads as 0 and is treated like a refusal: the keyword is
  // left out and "npa" is set.
  if (world().prefs().getInt(keys::IsConsentYes.name, 0) != 0)
    r.keywords.push_back(adKeyword);
  else
    r.extras["npa"] = "1";
  return r;
}

void AdsManager::AcceptConsent() {
  world().prefs().setInt(keys::IsConsentYes.name, 1);
  object().setActive(true);
  if (ads::VideoNetwork* v = video()) v->setMetaData({"gdpr", {{"consent", "true"}}});
  invoke("LoadNextScene", 7.0f);
}

void AdsManager::RejectConsent() {
  // Stores 0 rather than leaving the key out, so awake finds an answer on the next run and does
  // not ask again.
  world().prefs().setInt(keys::IsConsentYes.name, 0);
  object().setActive(true);
  invoke("LoadNextScene", 7.0f);
  if (ads::VideoNetwork* v = video()) v->setMetaData({"gdpr", {{"consent", "false"}}});
}

void AdsManager::LoadNextScene() { world().loadScene(1); }

void AdsManager::OpenAdInspector() {
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  auto life = life_;
  net->openAdInspector([life, net](std::optional<ads::AdError> error) {
    // The error is copied into the job, because the callback's own argument is gone by the time
    // the main thread runs it.
    post(life, net, [error](AdsManager& a) {
      a.setStatus(error ? "Ad Inspector failed to open, error: " + error->message : "Ad Inspector closed.");
    });
  });
}

void AdsManager::ReadPrivacyPolicy() { world().app().openUrl(privacyPolicy); }

void AdsManager::OpenCrossPromoLink(int index) {
  // An index outside the list is ignored: with three links, 0 to 2 open one, while -1 and 3 do
  // nothing. The sign is tested before the cast to an unsigned type.
  if (index < 0 || size_t(index) >= CrossPromoLinks.size()) return;
  world().app().openUrl(CrossPromoLinks[size_t(index)]);
}

void AdsManager::PlayMenuCutScene() { menuCutscenePlayed = true; }
bool AdsManager::IsMenuCutScenePlayed() const { return menuCutscenePlayed; }

// ---- banners ----

void AdsManager::mainBanner(ads::AdPosition position) {
  setStatus("Requesting Banner Ad.");
  setStatus("Id Assined Banner Ad.");
  // The old banner goes before the network check, so it is removed even when no new one can be
  // made.
  if (bannerView) bannerView->destroy();
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  bannerView = net->createBanner(bannerId, ads::AdSize::banner(), position);
  setStatus("sized Banner Ad.");
  // The first banner, the interstitial and the rewarded ad share these events, so a listener
  // cannot tell from the event which of them loaded or failed.
  auto loaded = relay(&AdsManager::OnAdLoadedEvent), failed = relay(&AdsManager::OnAdFailedToLoadEvent);
  bannerView->onAdLoaded = loaded;
  // Events carry no arguments, so the wrapper drops the error and only signals the failure.
  bannerView->onAdFailedToLoad = [failed](const ads::AdError&) { failed(); };
  bannerView->onAdOpening = relay(&AdsManager::OnAdOpeningEvent);
  bannerView->onAdClosed = relay(&AdsManager::OnAdClosedEvent);
  setStatus("events added Banner Ad.");
  // Loading starts after the handlers are in place, so that an early result still reaches them.
  bannerView->loadAd(CreateAdRequest());
  setStatus("loaded Banner Ad.");
}

void AdsManager::RequestBanner() { mainBanner(bannerPosition); }
void AdsManager::BannerLeft() { mainBanner(ads::AdPosition::TopLeft); }

void AdsManager::RequestBanner_2() {
  setStatus("Requesting Banner Ad.");
  if (bannerView_2) bannerView_2->destroy();
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  // Uses the same ad id as the first banner but its own slot and its own set of _2 events, so both
  // banners can exist together and be destroyed separately.
  bannerView_2 = net->createBanner(bannerId, ads::AdSize::fullBanner(), ads::AdPosition::BottomLeft);
  auto failed = relay(&AdsManager::OnAdFailedToLoadEvent_2);
  bannerView_2->onAdLoaded = relay(&AdsManager::OnAdLoadedEvent_2);
  bannerView_2->onAdFailedToLoad = [failed](const ads::AdError&) { failed(); };
  bannerView_2->onAdOpening = relay(&AdsManager::OnAdOpeningEvent_2);
  bannerView_2->onAdClosed = relay(&AdsManager::OnAdClosedEvent_2);
  setStatus("Loading Banner Ad.");
  bannerView_2->loadAd(CreateAdRequest());
}

void AdsManager::DestroyBannerAd() {
  // The pointer is kept, so the bannerView property can still report the ad's state. The next
  // request calls destroy() on it again, so destroy() has to accept repeated calls.
  if (bannerView) bannerView->destroy();
}

void AdsManager::DestroyBannerAd_2() {
  if (bannerView_2) bannerView_2->destroy();
}

// ---- interstitial, video and app-open ads ----

void AdsManager::RequestInterstitial() {
  if (interstitialAd) interstitialAd->destroy();
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  interstitialAd = net->createInterstitial(interstetialId);
  auto failed = relay(&AdsManager::OnAdFailedToLoadEvent);
  interstitialAd->onAdLoaded = relay(&AdsManager::OnAdLoadedEvent);
  interstitialAd->onAdFailedToLoad = [failed](const ads::AdError&) { failed(); };
  interstitialAd->onAdOpening = relay(&AdsManager::OnAdOpeningEvent);
  interstitialAd->onAdClosed = relay(&AdsManager::OnAdClosedEvent);
  interstitialAd->loadAd(CreateAdRequest());
}

// Shows only what is already loaded. Unlike PrimaryInterstetial, it does not request an ad when
// there is none.
void AdsManager::ShowInterstitialAd() {
  if (interstitialLoaded())
    interstitialAd->show();
  else
    setStatus("Interstitial ad is not ready yet");
}

void AdsManager::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
}

void AdsManager::PrimaryInterstetial() {
  if (interstitialLoaded())
    interstitialAd->show();
  else
    RequestInterstitial();
}

// Prefers the primary network and falls back to video. ShowVideoNetworkAd is the same choice in
// the opposite order. When neither has an ad, nothing is shown and no status is set.
void AdsManager::ShowPrimaryInterstetial() {
  ads::VideoNetwork* v = video();
  if (interstitialLoaded()) {
    interstitialAd->show();
    RequestInterstitial();
  } else if (v && v->isReady()) {
    v->show();
  }
}

void AdsManager::showVideoAd() {
  ads::VideoNetwork* v = video();
  if (v && v->isReady()) v->show();
}

void AdsManager::ShowVideoNetworkAd() {
  ads::VideoNetwork* v = video();
  if (v && v->isReady()) {
    v->show();
  } else if (interstitialLoaded()) {
    interstitialAd->show();
    RequestInterstitial();
  }
}

void AdsManager::RequestAndLoadAppOpenAd() {
  setStatus("Requesting App Open Ad.");
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  auto life = life_;
  net->loadAppOpen(openApId, ads::Orientation::Portrait, CreateAdRequest(),
                   [life, net](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
                     if (error) {
                       // The error is turned into text here, so the posted job owns everything it
                       // needs.
                       post(life, net, [text = error->toString()](AdsManager& a) {
                         a.setStatus("AppOpenAd load failed, error: " + text);
                       });
                       return;
                     }
                     if (AdsManager* self = life->self.load()) self->appOpenAd = ad;
                     post(life, net, [](AdsManager& a) {
                       a.setStatus("AppOpenAd loaded. Please background the app and return.");
                     });
                   });
}

void AdsManager::ShowAppOpenAd() {
  // The flag is raised by onAdPresented, not by show(), and lowered on dismissal or a failed
  // presentation.
  if (isShowingAppOpenAd) return;
  if (!appOpenAd) return;
  auto life = life_;
  auto* net = primary_;
  // The handlers below are stored in the ad itself. A shared_ptr captured in them would make the
  // ad own itself and never be freed, so they hold a weak one.
  std::weak_ptr<ads::AppOpenAd> shown = appOpenAd;
  auto release = [shown](AdsManager& a) {
    if (auto ad = shown.lock()) ad->destroy();
    // An app-open ad serves one showing. After this the next ShowAppOpenAd returns at once until
    // RequestAndLoadAppOpenAd has delivered another.
    a.appOpenAd = nullptr;
  };
  appOpenAd->onAdDismissed = [life, net, release] {
    if (AdsManager* self = life->self.load()) self->isShowingAppOpenAd = false;
    post(life, net, [release](AdsManager& a) {
      a.world().log().write("AppOpenAd dismissed.");
      release(a);
    });
  };
  appOpenAd->onAdFailedToPresent = [life, net, release](const ads::AdError& error) {
    if (AdsManager* self = life->self.load()) self->isShowingAppOpenAd = false;
    post(life, net, [release, message = error.message](AdsManager& a) {
      a.setStatus("AppOpenAd present failed, error: " + message);
      release(a);
    });
  };
  appOpenAd->onAdPresented = [life, net] {
    if (AdsManager* self = life->self.load()) self->isShowingAppOpenAd = true;
    post(life, net, [](AdsManager& a) { a.world().log().write("AppOpenAd presented."); });
  };
  appOpenAd->onAdImpressionRecorded = [life, net] {
    post(life, net, [](AdsManager& a) { a.world().log().write("AppOpenAd recorded an impression."); });
  };
  appOpenAd->onAdPaid = [life, net](const std::string& currencyCode, int64_t value) {
    post(life, net, [currencyCode, value](AdsManager& a) {
      // The format has no closing parenthesis.
      a.setStatus(std::string("AppOpenAd received a paid event.") + " (currency: " + currencyCode +
                  ", value: " + std::to_string(value));
    });
  };
  appOpenAd->show();
}

// ---- rewarded ads and grants ----

void AdsManager::RequestAndLoadRewardedAd() {
  setStatus("Requesting Rewarded Ad.");
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  rewardedAd = net->createRewarded(rewardedUnitId);
  // Each ad gets its own grant cell, shared between its reward callback and rewardedGrant_. Say
  // ShowRewardedAd("cash", 500) fills ad A's cell and then loads ad B: rewardedGrant_ now points
  // to B's empty cell, but A's callback still holds 500. A later call with another amount cannot
  // change what A pays.
  auto grant = std::make_shared<std::optional<Grant>>();
  rewardedGrant_ = grant;
  auto failedToLoad = relay(&AdsManager::OnAdFailedToLoadEvent);
  auto failedToShow = relay(&AdsManager::OnAdFailedToShowEvent);
  rewardedAd->onAdLoaded = relay(&AdsManager::OnAdLoadedEvent);
  rewardedAd->onAdFailedToLoad = [failedToLoad](const ads::AdError&) { failedToLoad(); };
  rewardedAd->onAdOpening = relay(&AdsManager::OnAdOpeningEvent);
  rewardedAd->onAdFailedToShow = [failedToShow](const ads::AdError&) { failedToShow(); };
  rewardedAd->onAdClosed = relay(&AdsManager::OnAdClosedEvent);
  // The grant touches prefs and UI: it crosses to the main thread first.
  auto life = life_;
  rewardedAd->onUserEarnedReward = [life, net, grant](const ads::Reward&) {
    post(life, net, [grant](AdsManager& a) {
      // The override is set only while the event runs, so a listener that calls RewardUser gets
      // this ad's grant. An empty cell, as when the ad was shown without a type and amount, leaves
      // RewardUser to use _rewardType and _reward.
      a.grantOverride_ = *grant;
      a.OnUserEarnedRewardEvent.invoke();
      a.grantOverride_.reset();
    });
  };
  rewardedAd->loadAd(CreateAdRequest());
}

// Tries the primary ad, then the rewarded video. True means a showing was started, not that the
// reward was earned; the payout comes later through the ad's callback.
bool AdsManager::ShowRewardedAd(std::string rewardType, int reward) {
  _rewardType = rewardType;
  _reward = reward;
  if (rewardedAd && rewardedAd->isLoaded()) {
    // Filled before show(), and before the next request swaps rewardedGrant_ for the new ad's
    // cell.
    if (rewardedGrant_) *rewardedGrant_ = Grant{rewardType, reward};
    rewardedAd->show();
    RequestAndLoadRewardedAd();
    return true;
  }
  ads::VideoNetwork* v = video();
  if (v && v->isReady(rewardedPlacement)) {
    showRewardedVideo(Grant{rewardType, reward});
    return true;
  }
  // Neither network is ready: an ad is requested for a later try, and the player is told if a
  // popup exists.
  RequestAndLoadRewardedAd();
  if (GenericPopup* popup = GenericPopup::instance.get()) popup->ShowPopup("complete", texts::get("popup.error"), texts::get("popup.ad_not_available"), false);
  return false;
}

void AdsManager::ShowRewardedAd() {
  if (rewardedAd)
    rewardedAd->show();
  else
    setStatus("Rewarded ad is not ready yet.");
}

void AdsManager::PrimaryRewardedAd() {
  if (rewardedAd && rewardedAd->isLoaded())
    rewardedAd->show();
  else
    RequestAndLoadRewardedAd();
}

void AdsManager::showVideoRewardedAd() {
  ads::VideoNetwork* v = video();
  // No grant is passed, so a finished video pays the last _rewardType and _reward.
  if (v && v->isReady(rewardedPlacement)) showRewardedVideo(std::nullopt);
}

// The caller must already have found video() non-null and ready for rewardedPlacement; neither is
// tested again here. The grant is copied into the callback, so a later request with other values
// does not alter this payout.
void AdsManager::showRewardedVideo(std::optional<Grant> grant) {
  auto life = life_;
  video()->show(rewardedPlacement, [life, grant](ads::ShowResult result) {
    AdsManager* self = life->self.load();
    if (!self) return;
    self->grantOverride_ = grant;
    self->OnVideoAdsDidFinish(result);
    self->grantOverride_.reset();
  });
}

void AdsManager::OnVideoAdsDidFinish(ads::ShowResult showResult) {
  // Only a video watched to its end pays; any other result ends without a reward.
  if (showResult == ads::ShowResult::Finished) RewardUser();
}

void AdsManager::RewardUser() {
  // The grant tied to the finished ad wins over the static pair, which a newer request may have
  // overwritten.
  Grant g = grantOverride_ ? *grantOverride_ : Grant{_rewardType, _reward};
  Constants::RewardedAd(g.type, g.reward);
  if (g.type == "cash") {
    auto& prefs = world().prefs();
    // Added in 64 bits and then clamped, so a large balance stops at the limit instead of
    // overflowing: 2147483000 + 1000 = 2147484000 is stored as 2147483647.
    long long earning = (long long)prefs.getInt(keys::Earning.name, 0) + g.reward;
    prefs.setInt(keys::Earning.name, int(std::clamp<long long>(earning, INT32_MIN, INT32_MAX)));
    // The balance is already saved here, so a missing popup costs only the message.
    if (GenericPopup* popup = GenericPopup::instance.get())
      popup->ShowPopup("complete", texts::get("popup.congratulations_reward"),
                       texts::format("popup.cash_added", {{"coins", std::to_string(g.reward)}}), false);
  }
  // "revive" and "testing" are known types that grant nothing here.
}

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
  setStatus("Requesting Rewarded Interstitial Ad.");
  ads::PrimaryNetwork* net = primary();
  if (!net) return;
  auto life = life_;
  net->loadRewardedInterstitial(
      rewardedInterstitialUnitId, CreateAdRequest(),
      [life, net](std::shared_ptr<ads::RewardedInterstitialAd> ad, std::optional<ads::AdError> error) {
        if (error) {
          post(life, net, [text = error->toString()](AdsManager& a) {
            a.setStatus("RewardedInterstitialAd load failed, error: " + text);
          });
          return;
        }
        if (AdsManager* self = life->self.load()) self->rewardedInterstitialAd = ad;
        post(life, net, [](AdsManager& a) { a.setStatus("RewardedInterstitialAd loaded"); });
        // The ad exists only once it has loaded, so its handlers are attached here rather than
        // before the load.
        ad->onAdPresented = [life, net] {
          post(life, net, [](AdsManager& a) { a.setStatus("Rewarded Interstitial presented."); });
        };
        ad->onAdDismissed = [life, net] {
          // A used ad is dropped, so ShowRewardedInterstitialAd reports "not ready" until another
          // one is loaded. The same happens when presenting fails.
          if (AdsManager* self = life->self.load()) self->rewardedInterstitialAd = nullptr;
          post(life, net, [](AdsManager& a) { a.setStatus("Rewarded Interstitial dismissed."); });
        };
        ad->onAdFailedToPresent = [life, net](const ads::AdError&) {
          if (AdsManager* self = life->self.load()) self->rewardedInterstitialAd = nullptr;
          post(life, net, [](AdsManager& a) { a.setStatus("Rewarded Interstitial failed to present."); });
        };
      });
}

void AdsManager::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    setStatus("Rewarded ad is not ready yet.");
    return;
  }
  auto life = life_;
  auto* net = primary_;
  rewardedInterstitialAd->show([life, net](const ads::Reward& reward) {
    // Only the amount is copied into the job, since the reward reference may not outlive the
    // callback. An amount of 10.0 reads "User Rewarded: 10".
    post(life, net, [amount = reward.amount](AdsManager& a) { a.setStatus("User Rewarded: " + decimal(amount)); });
  });
}
