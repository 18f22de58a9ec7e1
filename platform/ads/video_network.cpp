/*
 * Simulates a video ad network as timed state that moves on only when advance() adds to now_.
 * Initialisation starts a load for each placement that has no ad, and a load that falls due
 * settles whether the placement is ready. A successful show() uses up that readiness and adds an
 * entry to showing_; when the entry ends, finishShow() starts the next load and reports the
 * result. A failed show() goes through pending_ instead, so no result is delivered inside show()
 * itself.
 */
#include "platform/ads/video_network.h"

#include <algorithm>

#include "platform/ads/ad_record.h"

namespace ads {
namespace {
// Headless, the user presses the close control this long after it appears.
constexpr double kUserCloseSeconds = 0.5;
}  // namespace

VideoNetwork::VideoNetwork(AdRecord& record, std::string defaultPlacement, std::vector<std::string> rewardedPlacements)
    : record_(record), defaultPlacement_(std::move(defaultPlacement)), rewardedPlacements_(std::move(rewardedPlacements)) {
  // Indexing creates the entry, so the loops in advance() and setReady() reach a placement nobody
  // has asked for yet.
  placements_[defaultPlacement_];
  for (auto& p : rewardedPlacements_) placements_[p];
}

void VideoNetwork::setSettings(const NetworkSettings& s) {
  // Compared before settings_ is overwritten. Switching initialisation on restarts the delay:
  // requested at 0 with a delay of 2 but enabled at 10, it is due at 12.
  bool initNowOn = s.initEnabled && !settings_.initEnabled;
  settings_ = s;
  if (initNowOn && initRequested_ && !initialised_) initDue_ = now_ + settings_.initDelay;
}

void VideoNetwork::initialize(const std::string& gameId, bool testMode) {
  if (initRequested_) return;
  initRequested_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  initDue_ = now_ + settings_.initDelay;
}

bool VideoNetwork::rewarded(const std::string& placement) const {
  return std::find(rewardedPlacements_.begin(), rewardedPlacements_.end(), placement) != rewardedPlacements_.end();
}

VideoNetwork::Placement& VideoNetwork::placement(const std::string& name) { return placements_[name]; }

bool VideoNetwork::isReady(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second.ready;
}

void VideoNetwork::startLoad(const std::string& name) {
  Placement& p = placement(name);
  p.ready = false;
  p.loading = true;
  // Fill and latency are fixed here, so later settings do not alter a load under way.
  p.fills = settings_.fill;
  p.loadDue = now_ + settings_.loadLatency;
  // The network personalises only with a consent given through its metadata.
  RequestRecord r;
  r.personalised = consent_ && *consent_ == "true";
  record_.requested(rewarded(name) ? AdKind::RewardedVideo : AdKind::Video, r);
}

void VideoNetwork::show(const std::string& name, std::function<void(ShowResult)> done) {
  Placement& p = placement(name);
  bool isRewarded = rewarded(name);
  bool fails = !p.ready || settings_.presentFails || (isRewarded && settings_.rewardOutcome == RewardOutcome::Fail);
  if (fails) {
    // Due at once, but fired by the next advance().
    if (done) pending_.push_back({now_, [done] { done(ShowResult::Failed); }});
    return;
  }
  p.ready = false;
  AdKind kind = isRewarded ? AdKind::RewardedVideo : AdKind::Video;
  record_.shown(kind);
  double seconds = isRewarded ? settings_.rewardedSeconds : settings_.showSeconds;
  // The Fail outcome has already returned above, so a rewarded video that does not finish counts
  // as skipped.
  ShowResult result = !isRewarded || settings_.rewardOutcome == RewardOutcome::Finish ? ShowResult::Finished
                                                                                      : ShowResult::Skipped;
  showing_.push_back({name, kind, now_, now_ + seconds, record_.nextShowSequence(), result, std::move(done)});
}

void VideoNetwork::setMetaData(const MetaData& m) {
  for (auto& [k, v] : m.values) {
    record_.metaData({m.category, k, v});
    if (m.category == "gdpr" && k == "consent") consent_ = v;
  }
}

std::optional<std::string> VideoNetwork::consent() const { return consent_; }

void VideoNetwork::setReady(bool ready) {
  for (auto& [name, p] : placements_) {
    p.ready = ready;
    p.loading = false;
  }
  if (ready) initialised_ = true;
}

void VideoNetwork::finishShow(size_t i) {
  // Moved out and erased before the callback, which may call show() and grow showing_.
  Showing s = std::move(showing_[i]);
  showing_.erase(showing_.begin() + long(i));
  if (initialised_) startLoad(s.placement);
  if (s.done) s.done(s.result);
}

void VideoNetwork::advance(double unscaledDt) {
  now_ += unscaledDt;
  // The tolerance lets a sum of frame steps that rounds just short of a due time still count.
  const double t = now_ + 1e-9;
  if (initRequested_ && !initialised_ && settings_.initEnabled && initDue_ <= t) {
    initialised_ = true;
    for (auto& [name, p] : placements_)
      if (!p.ready && !p.loading) startLoad(name);
  }
  // Runs after initialisation, so a load started there with no latency completes in the same call.
  for (auto& [name, p] : placements_) {
    if (p.loading && p.loadDue <= t) {
      p.loading = false;
      p.ready = p.fills;
    }
  }
  // Callbacks may show again; they act on a copy of what is due now.
  std::vector<Pending> due;
  // Taken out before any callback runs, so a failure queued by one waits for the next advance().
  std::erase_if(pending_, [&](Pending& p) {
    if (p.due > t) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (size_t i = 0; i < showing_.size();) {
    // With autoClose, a video started at 10 that lasts 5 leaves at 15.5; without it, the video
    // stays until closeFullScreen() marks it.
    bool ends = settings_.autoClose ? showing_[i].end + kUserCloseSeconds <= t : showing_[i].closing;
    if (ends) finishShow(i);
    else ++i;
  }
  for (auto& p : due) p.fire();
}

std::vector<FullScreenOverlay> VideoNetwork::fullScreen() const {
  std::vector<FullScreenOverlay> out;
  for (auto& s : showing_) {
    FullScreenOverlay o;
    o.kind = s.kind;
    o.network = "video";
    o.rewarded = s.kind == AdKind::RewardedVideo;
    o.total = s.end - s.start;
    o.remaining = std::max(0.0, s.end - now_);
    o.closable = o.remaining <= 0;
    o.sequence = s.sequence;
    out.push_back(o);
  }
  return out;
}

bool VideoNetwork::closeFullScreen() {
  if (showing_.empty()) return false;
  auto top = std::max_element(showing_.begin(), showing_.end(),
                              [](const Showing& a, const Showing& b) { return a.sequence < b.sequence; });
  if (now_ + 1e-9 < top->end) return false;
  // Only marked here; advance() removes it and delivers the result.
  top->closing = true;
  return true;
}

}  // namespace ads
