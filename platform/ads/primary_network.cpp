/*
 * Simulates an ad network on a clock that moves only in advance(). Loads, shows, clicks and
 * initialisation queue timed events in a shared core under its lock; advance() moves the clock
 * and, when something is due, wakes the network thread and blocks until it has fired those events.
 * Ad callbacks therefore run on the network thread, and can hand work to the main thread through
 * runOnMainThread(), which drainMainThread() empties. Events fire without the core's lock, because
 * a callback may call straight back into the network or an ad.
 */
#include "platform/ads/primary_network.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ads/ad_record.h"

namespace ads {

namespace {
// Headless, the user presses the close control this long after it appears.
constexpr double kUserCloseSeconds = 0.5;
}  // namespace

namespace detail {

// One full-screen ad on screen. Outcome and length are copied when the show starts, so later
// settings do not touch it. The end is when the close control appears; the entry itself stays
// until endShow() removes it.
struct ShowEntry {
  std::shared_ptr<PrimaryAd> ad;  // held until the show ends, even if the owner lets go
  AdKind kind;
  bool rewarded;
  RewardOutcome outcome;
  double start, end;
  uint64_t sequence;
};

// The sequence number keeps events due at the same time in the order they were scheduled, and
// tells runDue() which ones were added during its own pass.
struct Timed {
  double due;
  uint64_t seq;
  std::function<void()> fire;  // runs on the network thread, without the lock
};

// State shared by the network, its ads and its thread, guarded by one mutex that is not recursive.
// Events that need only the core hold it as a raw pointer: the core owns them, and a shared
// pointer there would make it keep itself alive.
struct PrimaryCore {
  explicit PrimaryCore(AdRecord& r) : record(r) {}

  AdRecord& record;
  mutable std::mutex m;
  double now = 0;
  uint64_t seq = 0;
  NetworkSettings settings;
  bool pauseOnBackground = false;
  RequestConfiguration config;
  // Waiting means initialize() was called and has not completed; scheduled means its event is
  // queued. With initialisation switched off, the first can be true without the second.
  bool initialised = false, initWaiting = false, initScheduled = false;
  std::function<void(const InitializationStatus&)> initDone;
  std::vector<Timed> events;
  // Weak, so being listed does not keep an ad alive once its owner, events and shows have let go.
  std::vector<std::weak_ptr<PrimaryAd>> ads;
  std::vector<ShowEntry> shows;

  // Lock held.
  void at(double delay, std::function<void()> fire) { events.push_back({now + delay, seq++, std::move(fire)}); }

  // Called by both initialize() and setSettings(), so the order of the two does not matter; the
  // flags keep a second init event out of the queue.
  void scheduleInit() {  // lock held
    if (!initWaiting || initScheduled || !settings.initEnabled) return;
    initScheduled = true;
    at(settings.initDelay, [this] { fireInit(); });
  }

  void fireInit() {
    std::function<void(const InitializationStatus&)> done;
    {
      std::lock_guard lk(m);
      initScheduled = false;
      // Initialisation may have been switched off after the event was queued. The waiting flag
      // stays set then, so switching it on again starts a new full delay.
      if (!initWaiting || !settings.initEnabled) return;
      initWaiting = false;
      initialised = true;
      // Taken out under the lock and called after it: the callback may well ask initialized(),
      // which locks the same mutex.
      done = std::move(initDone);
      initDone = nullptr;
    }
    if (done) done(InitializationStatus{});
  }

  // The countdown is over: a rewarded ad that is watched to the end earns its reward.
  void countdownOver(uint64_t sequence) {
    std::shared_ptr<PrimaryAd> ad;
    {
      std::lock_guard lk(m);
      auto it = std::find_if(shows.begin(), shows.end(), [&](const ShowEntry& s) { return s.sequence == sequence; });
      // A show that was closed already, one with the Skip outcome and one whose ad was destroyed
      // all end here without a reward.
      if (it == shows.end() || !it->rewarded || it->outcome != RewardOutcome::Finish || it->ad->destroyed_) return;
      ad = it->ad;
    }
    ad->rewardEarned();
  }

  // May run twice for one show, from the auto-close event and from closeFullScreen(). The second
  // run finds no entry, so the ad hears of its closing once.
  void endShow(uint64_t sequence) {
    ShowEntry e;
    bool live;
    {
      std::lock_guard lk(m);
      auto it = std::find_if(shows.begin(), shows.end(), [&](const ShowEntry& s) { return s.sequence == sequence; });
      if (it == shows.end()) return;
      e = std::move(*it);
      shows.erase(it);
      live = !e.ad->destroyed_;
    }
    if (live) e.ad->closed();  // released while on screen: it ran to its end, silently
  }

  // Delivers fn if the ad has not been released meanwhile.
  void deliver(const std::shared_ptr<PrimaryAd>& ad, const std::function<void()>& fn) {
    {
      // Checked at delivery and not when the event is queued, so an ad destroyed in between stays
      // silent.
      std::lock_guard lk(m);
      if (ad->destroyed_) return;
    }
    fn();
  }

  // Lock held: whether runDue would deliver anything now.
  bool anythingDue() const {
    // The tolerance covers rounding in the summed steps: ten steps of 0.1 add up to just under 1
    // and still reach an event due at 1. runDue() has to use the same one, or the thread would be
    // woken for nothing.
    for (const Timed& t : events)
      if (t.due <= now + 1e-9) return true;
    return false;
  }

  // Network thread: everything due at the current time that was scheduled before this
  // pass began; what it schedules waits for the next frame.
  void runDue() {
    // Without this limit, a callback that starts a new load with zero latency could keep the loop
    // below running forever.
    uint64_t limit;
    {
      std::lock_guard lk(m);
      limit = seq;
    }
    for (;;) {
      std::function<void()> fire;
      {
        std::lock_guard lk(m);
        auto best = events.end();
        // Picks the earliest due time, then the lowest sequence number. The search starts afresh
        // after each event, since firing happens unlocked and may grow the vector, which would
        // invalidate a kept iterator.
        for (auto it = events.begin(); it != events.end(); ++it) {
          if (it->seq >= limit || it->due > now + 1e-9) continue;
          if (best == events.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
        }
        if (best == events.end()) return;
        fire = std::move(best->fire);
        events.erase(best);
      }
      fire();
    }
  }
};

// The network's own thread, woken only in frames where something is due, and the
// main-thread dispatch queue that its callbacks fill.
struct PrimaryThread {
  explicit PrimaryThread(PrimaryCore& c) : core(c), thread([this] { run(); }) {}
  ~PrimaryThread() {
    {
      // Set under the mutex, so the thread cannot miss it between testing its condition and going
      // to sleep.
      std::lock_guard lk(tickM);
      stop = true;
    }
    tickCv.notify_all();
    thread.join();
  }

  // Main thread: lets the network thread deliver what is due and waits for it.
  void deliverDue() {
    // The pending flag is both request and answer: set here, cleared by run() when the pass is
    // over. The caller must not hold the core's lock, which runDue() takes, and must not be the
    // network thread, which would wait for itself.
    std::unique_lock lk(tickM);
    pending = true;
    tickCv.notify_all();
    doneCv.wait(lk, [&] { return !pending; });
  }

  void run() {
    std::unique_lock lk(tickM);
    for (;;) {
      tickCv.wait(lk, [&] { return pending || stop; });
      if (stop) return;
      lk.unlock();
      core.runDue();
      lk.lock();
      pending = false;
      doneCv.notify_all();
    }
  }

  PrimaryCore& core;
  std::mutex dispatchM;
  std::vector<std::function<void()>> dispatch, batch;  // both keep their capacity

  std::mutex tickM;
  std::condition_variable tickCv, doneCv;
  bool pending = false, stop = false;
  std::thread thread;  // last: it starts once the rest is in place
};

}  // namespace detail

namespace {

// An "npa" extra with a value other than "1" does not make the request non-personalised.
RequestRecord recordOf(const AdRequest& r) { return {!r.keywords.empty() && !r.nonPersonalised(), r}; }

constexpr double kInspectorSeconds = 1.0;
constexpr double kBannerVisitSeconds = 1.0;
const Reward kNetworkReward{"coins", 10};

}  // namespace

// ---- PrimaryAd ----

bool PrimaryAd::isLoaded() const {
  std::lock_guard lk(core_->m);
  return loaded_ && !destroyed_;
}

bool PrimaryAd::destroyed() const {
  std::lock_guard lk(core_->m);
  return destroyed_;
}

// Only marks the ad. Queued events and a running show keep their entries and test the flag when
// their time comes, so an ad on screen stays there until its show ends.
void PrimaryAd::destroy() {
  std::lock_guard lk(core_->m);
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
}

void PrimaryAd::startLoad(const AdRequest& request) {
  // Counted before the check below, so a load on a destroyed ad is still recorded as a request.
  core_->record.requested(kind_, recordOf(request));
  std::lock_guard lk(core_->m);
  if (destroyed_) return;
  loaded_ = false;
  expired_ = false;
  loading_ = true;
  // Fixed when the load starts: switching fill during the latency affects later loads only, though
  // setReady() can still turn this one into a success.
  loadFills_ = core_->settings.fill;
  uint64_t gen = ++loadGeneration_;
  // The event holds the ad, which matters for the kinds handed out only in their load callback:
  // until then nothing else owns them.
  core_->at(core_->settings.loadLatency, [self = shared_from_this(), gen] { self->finishLoad(gen); });
}

void PrimaryAd::finishLoad(uint64_t generation) {
  bool ok;
  {
    std::lock_guard lk(core_->m);
    // A newer load replaces one still under way. After two quick calls the event of generation 1
    // stops here and that of generation 2 reports.
    if (destroyed_ || !loading_ || generation != loadGeneration_) return;
    loading_ = false;
    ok = loadFills_;
    loaded_ = ok;
  }
  if (ok) {
    // A banner has no separate show step, so it counts as shown on each successful load;
    // full-screen kinds are counted in startShow().
    if (kind_ == AdKind::Banner || kind_ == AdKind::Banner2) core_->record.shown(kind_);
    loadSucceeded();
  } else {
    loadFailed(errors::noFill());
  }
}

void PrimaryAd::startShow(bool rewarded) {
  auto self = shared_from_this();
  std::lock_guard lk(core_->m);
  const NetworkSettings& s = core_->settings;
  if (!loaded_ || destroyed_ || s.presentFails || (rewarded && s.rewardOutcome == RewardOutcome::Fail)) {
    // Not being ready takes precedence over a forced failure. After a presentation failure the ad
    // stays loaded and can be shown again.
    AdError e = (!loaded_ || destroyed_) ? errors::notReady() : errors::presentationFailed();
    // Queued even with no delay, so show() returns first and the callback comes on the network
    // thread like the others.
    core_->at(0, [self, e] { self->core_->deliver(self, [&] { self->showFailed(e); }); });
    return;
  }
  // One load is good for one show.
  loaded_ = false;
  core_->record.shown(kind_);
  uint64_t sequence = core_->record.nextShowSequence();
  double seconds = rewarded ? s.rewardedSeconds : s.showSeconds;
  core_->shows.push_back({self, kind_, rewarded, s.rewardOutcome, core_->now, core_->now + seconds, sequence});
  core_->at(0, [self] { self->core_->deliver(self, [&] { self->shown(); }); });
  auto* core = core_.get();
  core_->at(seconds, [core, sequence] { core->countdownOver(sequence); });
  // With 5 rewarded seconds the reward is due at 5 and the close at 5.5. If one long frame passes
  // both, the order of due times still delivers the reward first.
  if (s.autoClose) core_->at(seconds + kUserCloseSeconds, [core, sequence] { core->endShow(sequence); });
}

// ---- the ad kinds ----

template <class F, class... A>
static void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

bool BannerView::visible() const { return isLoaded(); }

void BannerView::click() {
  auto self = shared_from_this();
  std::lock_guard lk(core_->m);
  if (!loaded_ || destroyed_) return;
  // Both events capture the shared pointer beside the raw one, so the banner lives until they have
  // run.
  core_->at(0, [this, self] { core_->deliver(self, [&] { call(onAdOpening); }); });
  core_->at(kBannerVisitSeconds, [this, self] { core_->deliver(self, [&] { call(onAdClosed); }); });
}

void BannerView::loadSucceeded() { call(onAdLoaded); }
void BannerView::loadFailed(const AdError& e) { call(onAdFailedToLoad, e); }

void InterstitialAd::show() {
  // An interstitial that is not loaded is ignored without a callback, where the rewarded and
  // app-open kinds go on to report the failure.
  if (isLoaded()) startShow(false);
}
void InterstitialAd::loadSucceeded() { call(onAdLoaded); }
void InterstitialAd::loadFailed(const AdError& e) { call(onAdFailedToLoad, e); }
void InterstitialAd::shown() { call(onAdOpening); }
void InterstitialAd::closed() { call(onAdClosed); }

void RewardedAd::show() { startShow(true); }
void RewardedAd::loadSucceeded() { call(onAdLoaded); }
void RewardedAd::loadFailed(const AdError& e) { call(onAdFailedToLoad, e); }
void RewardedAd::shown() { call(onAdOpening); }
void RewardedAd::showFailed(const AdError& e) { call(onAdFailedToShow, e); }
void RewardedAd::rewardEarned() { call(onUserEarnedReward, kNetworkReward); }
void RewardedAd::closed() { call(onAdClosed); }

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onReward) {
  onReward_ = std::move(onReward);
  startShow(true);
}
// The requester gets the ad here for the first time. If the callback does not keep the pointer,
// the ad is gone once no event holds it.
void RewardedInterstitialAd::loadSucceeded() {
  call(loadCallback_, std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this()), std::nullopt);
}
void RewardedInterstitialAd::loadFailed(const AdError& e) { call(loadCallback_, nullptr, e); }
void RewardedInterstitialAd::shown() { call(onAdPresented); }
void RewardedInterstitialAd::showFailed(const AdError& e) { call(onAdFailedToPresent, e); }
void RewardedInterstitialAd::rewardEarned() { call(onReward_, kNetworkReward); }
void RewardedInterstitialAd::closed() { call(onAdDismissed); }

void AppOpenAd::show() { startShow(false); }
void AppOpenAd::loadSucceeded() {
  call(loadCallback_, std::static_pointer_cast<AppOpenAd>(shared_from_this()), std::nullopt);
}
void AppOpenAd::loadFailed(const AdError& e) { call(loadCallback_, nullptr, e); }
void AppOpenAd::shown() {
  call(onAdPresented);
  call(onAdImpressionRecorded);
  call(onAdPaid, std::string("USD"), int64_t(1250));
}
void AppOpenAd::showFailed(const AdError& e) { call(onAdFailedToPresent, e); }
void AppOpenAd::closed() { call(onAdDismissed); }

// ---- PrimaryNetwork ----

PrimaryNetwork::PrimaryNetwork(AdRecord& record)
    : core_(std::make_shared<detail::PrimaryCore>(record)), thread_(std::make_unique<detail::PrimaryThread>(*core_)) {}

PrimaryNetwork::~PrimaryNetwork() {
  // Joins the thread first, so no event is running while the queues are emptied.
  thread_.reset();
  // Pending work and shows hold their ads, and the ads hold the core: let go of both.
  std::vector<detail::Timed> events;
  // Swapped into locals that die after the lock is released, since dropping the last reference to
  // an ad or a captured callback can run destructors of any kind.
  std::vector<detail::ShowEntry> shows;
  {
    std::lock_guard lk(core_->m);
    events.swap(core_->events);
    shows.swap(core_->shows);
  }
}

void PrimaryNetwork::advance(double unscaledDt) {
  {
    std::lock_guard lk(core_->m);
    core_->now += unscaledDt;
    if (!core_->anythingDue()) return;  // the usual frame: no round trip to the thread
  }
  // Called after the lock's block has ended, because the thread needs that lock. When this
  // returns, the callbacks of this pass have returned too.
  thread_->deliverDue();
}

NetworkSettings PrimaryNetwork::settings() const {
  std::lock_guard lk(core_->m);
  return core_->settings;
}

void PrimaryNetwork::setSettings(const NetworkSettings& s) {
  std::lock_guard lk(core_->m);
  core_->settings = s;
  core_->scheduleInit();  // initialisation that waited for "init on"
}

void PrimaryNetwork::setIosAppPauseOnBackground(bool pause) {
  std::lock_guard lk(core_->m);
  core_->pauseOnBackground = pause;
}

bool PrimaryNetwork::iosAppPauseOnBackground() const {
  std::lock_guard lk(core_->m);
  return core_->pauseOnBackground;
}

void PrimaryNetwork::setRequestConfiguration(RequestConfiguration c) {
  std::lock_guard lk(core_->m);
  core_->config = std::move(c);
}

RequestConfiguration PrimaryNetwork::requestConfiguration() const {
  std::lock_guard lk(core_->m);
  return core_->config;
}

void PrimaryNetwork::initialize(std::function<void(const InitializationStatus&)> done) {
  std::lock_guard lk(core_->m);
  if (core_->initialised || core_->initWaiting) return;  // the callback comes once
  core_->initWaiting = true;
  core_->initDone = std::move(done);
  core_->scheduleInit();
}

bool PrimaryNetwork::initialized() const {
  std::lock_guard lk(core_->m);
  return core_->initialised;
}

// Gives a new ad its first shared owner, which shared_from_this() in loads and shows depends on,
// and lists it for setReady() and banners().
template <class T>
static std::shared_ptr<T> adopt(detail::PrimaryCore& core, T* ad) {
  std::shared_ptr<T> p(ad);
  std::lock_guard lk(core.m);
  // Forget ads that are gone, so a long run does not grow the list.
  std::erase_if(core.ads, [](const std::weak_ptr<PrimaryAd>& w) { return w.expired(); });
  core.ads.push_back(p);
  return p;
}

std::shared_ptr<BannerView> PrimaryNetwork::createBanner(std::string adUnitId, AdSize size, AdPosition position) {
  return adopt(*core_, new BannerView(core_, std::move(adUnitId), size, position));
}

std::shared_ptr<InterstitialAd> PrimaryNetwork::createInterstitial(std::string adUnitId) {
  return adopt(*core_, new InterstitialAd(core_, std::move(adUnitId)));
}

std::shared_ptr<RewardedAd> PrimaryNetwork::createRewarded(std::string adUnitId) {
  return adopt(*core_, new RewardedAd(core_, std::move(adUnitId)));
}

void PrimaryNetwork::loadRewardedInterstitial(std::string adUnitId, const AdRequest& request,
                                              RewardedInterstitialAd::LoadCallback done) {
  auto ad = adopt(*core_, new RewardedInterstitialAd(core_, std::move(adUnitId)));
  // Set before the load is queued, so the event finds it in place.
  ad->loadCallback_ = std::move(done);
  ad->startLoad(request);
}

void PrimaryNetwork::loadAppOpen(std::string adUnitId, Orientation, const AdRequest& request,
                                 AppOpenAd::LoadCallback done) {
  auto ad = adopt(*core_, new AppOpenAd(core_, std::move(adUnitId)));
  ad->loadCallback_ = std::move(done);
  ad->startLoad(request);
}

void PrimaryNetwork::openAdInspector(std::function<void(std::optional<AdError>)> closed) {
  std::lock_guard lk(core_->m);
  // Decided at the time of the call: initialisation that completes later does not change the
  // answer.
  if (!core_->initialised)
    core_->at(0, [closed] { if (closed) closed(errors::notInitialised()); });
  else
    core_->at(kInspectorSeconds, [closed] { if (closed) closed(std::nullopt); });
}

// Ready finishes loads under way and refills ads that an earlier "not ready" expired; an ad that
// never asked for a load is left alone. Not ready expires loaded full-screen ads and leaves
// banners as they are.
void PrimaryNetwork::setReady(bool ready) {
  std::lock_guard lk(core_->m);
  for (auto& w : core_->ads) {
    auto ad = w.lock();
    if (!ad || ad->destroyed_) continue;
    bool banner = ad->kind_ == AdKind::Banner || ad->kind_ == AdKind::Banner2;
    if (ready && (ad->loading_ || ad->expired_)) {
      ad->loading_ = true;
      ad->expired_ = false;
      ad->loadFills_ = true;
      // Outdates the load event still in the queue, so the ad reports its load once and not again
      // when the latency is over.
      uint64_t gen = ++ad->loadGeneration_;
      core_->at(0, [ad, gen] { ad->finishLoad(gen); });
    } else if (!ready && !banner && ad->loaded_) {
      ad->loaded_ = false;
      ad->expired_ = true;
    }
  }
}

void PrimaryNetwork::runOnMainThread(std::function<void()> action) {
  std::lock_guard lk(thread_->dispatchM);
  thread_->dispatch.push_back(std::move(action));
}

void PrimaryNetwork::drainMainThread() {
  auto& t = *thread_;
  {
    std::lock_guard lk(t.dispatchM);
    if (t.dispatch.empty()) return;
    // Actions run after the lock is released, so they may call runOnMainThread() themselves; what
    // they add waits for the next drain.
    t.batch.swap(t.dispatch);
  }
  // An action that drains again (a nested frame) finds the batch already taken.
  std::vector<std::function<void()>> batch;
  batch.swap(t.batch);
  for (auto& a : batch) a();
  batch.clear();
  // Hands the emptied buffer back for its capacity, unless a nested drain has already left one at
  // least as large.
  if (t.batch.capacity() < batch.capacity()) t.batch.swap(batch);
}

size_t PrimaryNetwork::pendingMainThreadActions() const {
  std::lock_guard lk(thread_->dispatchM);
  return thread_->dispatch.size();
}

std::vector<FullScreenOverlay> PrimaryNetwork::fullScreen() const {
  std::lock_guard lk(core_->m);
  std::vector<FullScreenOverlay> out;
  for (auto& s : core_->shows) {
    FullScreenOverlay o;
    o.kind = s.kind;
    o.network = "primary";
    o.rewarded = s.rewarded;
    o.total = s.end - s.start;
    // A show of 5 seconds begun at 10 has 3 remaining at 12; past 15 it stays at 0 and the ad is
    // closable.
    o.remaining = std::max(0.0, s.end - core_->now);
    o.closable = o.remaining <= 0;
    o.sequence = s.sequence;
    out.push_back(o);
  }
  return out;
}

std::vector<BannerOverlay> PrimaryNetwork::banners(float screenWidth, float screenHeight) const {
  std::lock_guard lk(core_->m);
  std::vector<BannerOverlay> out;
  for (auto& w : core_->ads) {
    auto ad = w.lock();
    // Gives null both for an ad that is gone and for one of another kind, so the next test drops
    // both.
    auto* b = dynamic_cast<BannerView*>(ad.get());
    if (!b || !b->loaded_ || b->destroyed_) continue;
    out.push_back({b->size(), b->position(), bannerRect(b->size(), b->position(), screenWidth, screenHeight), true});
  }
  return out;
}

bool PrimaryNetwork::closeFullScreen() {
  std::lock_guard lk(core_->m);
  auto top = std::max_element(core_->shows.begin(), core_->shows.end(),
                              [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
  // Only the newest show counts: while its countdown runs the press is refused, even if an older
  // ad below could be closed.
  if (top == core_->shows.end() || core_->now + 1e-9 < top->end) return false;
  auto* core = core_.get();
  uint64_t sequence = top->sequence;
  // True means the close is queued. The show stays listed until the next advance(), which also
  // calls the ad's closed() on the network thread.
  core_->at(0, [core, sequence] { core->endShow(sequence); });
  return true;
}

double PrimaryNetwork::now() const {
  std::lock_guard lk(core_->m);
  return core_->now;
}

}  // namespace ads
