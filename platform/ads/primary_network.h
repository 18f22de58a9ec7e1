// The simulated primary ad network: banners, interstitials, rewarded ads, rewarded
// interstitials, app-open ads, a request configuration, an ad inspector and a dispatch
// that runs actions on the main thread.
//
// Like a real SDK it delivers every notification and callback on a thread of its own.
// To stay deterministic that thread works in lockstep with the frame: advance() moves
// the network's clock by the frame's unscaled step and, when something fell due, wakes
// the thread and waits until it has delivered all of it. Most frames nothing is due and
// the thread sleeps on. Calls from the main thread (load, show, destroy) only schedule
// work; nothing is delivered inline, and a latency of 0 means "next frame".
// Notification handlers run on the network thread: they may store a value (the main
// thread is waiting meanwhile) or hand work to runOnMainThread(), never touch the world.
// The thread and its locks live in the source file: this header is included by game code.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/network_settings.h"
#include "platform/ads/overlay_state.h"

namespace ads {

class AdRecord;  // what both networks showed and were asked for (ad_record.h)

namespace detail {
struct PrimaryCore;
struct PrimaryThread;
}

// State shared by every ad object of the primary network.
class PrimaryAd : public std::enable_shared_from_this<PrimaryAd> {
 public:
  virtual ~PrimaryAd() = default;
  PrimaryAd(const PrimaryAd&) = delete;
  PrimaryAd& operator=(const PrimaryAd&) = delete;

  const std::string& adUnitId() const { return unit_; }
  bool isLoaded() const;
  bool destroyed() const;
  void destroy();  // releases it; a repeat does nothing; a show under way runs to its end

 protected:
  PrimaryAd(std::shared_ptr<detail::PrimaryCore> core, std::string unit, AdKind kind)
      : core_(std::move(core)), unit_(std::move(unit)), kind_(kind) {}
  friend struct detail::PrimaryCore;
  friend class PrimaryNetwork;

  void startLoad(const AdRequest& request);
  void finishLoad(uint64_t generation);  // network thread
  // Called on the network thread when a load ends.
  virtual void loadSucceeded() = 0;
  virtual void loadFailed(const AdError& e) = 0;
  // A full-screen show: the overlay, then the notifications below on the network thread.
  void startShow(bool rewarded);
  virtual void shown() {}
  virtual void showFailed(const AdError&) {}
  virtual void rewardEarned() {}
  virtual void closed() {}

  std::shared_ptr<detail::PrimaryCore> core_;
  std::string unit_;
  AdKind kind_;
  // Guarded by the core's mutex.
  bool loaded_ = false, loading_ = false, destroyed_ = false;
  bool expired_ = false;  // taken away by setReady(false); setReady(true) gives it back
  uint64_t loadGeneration_ = 0;
  bool loadFills_ = true;
};

class BannerView : public PrimaryAd {
 public:
  std::function<void()> onAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;

  void loadAd(const AdRequest& request) { startLoad(request); }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const;  // loaded and not destroyed
  // The user taps it: opening now, closed when they come back a second later.
  void click();

 private:
  friend class PrimaryNetwork;
  BannerView(std::shared_ptr<detail::PrimaryCore> c, std::string unit, AdSize s, AdPosition p)
      : PrimaryAd(std::move(c), std::move(unit), s == AdSize::banner() ? AdKind::Banner : AdKind::Banner2),
        size_(s), position_(p) {}
  void loadSucceeded() override;
  void loadFailed(const AdError& e) override;
  AdSize size_;
  AdPosition position_;
};

class InterstitialAd : public PrimaryAd {
 public:
  std::function<void()> onAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;

  void loadAd(const AdRequest& request) { startLoad(request); }
  void show();  // not loaded: nothing happens

 private:
  friend class PrimaryNetwork;
  InterstitialAd(std::shared_ptr<detail::PrimaryCore> c, std::string unit)
      : PrimaryAd(std::move(c), std::move(unit), AdKind::Interstitial) {}
  void loadSucceeded() override;
  void loadFailed(const AdError& e) override;
  void shown() override;
  void closed() override;
};

class RewardedAd : public PrimaryAd {
 public:
  std::function<void()> onAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void(const AdError&)> onAdFailedToShow;
  std::function<void()> onAdClosed;
  std::function<void(const Reward&)> onUserEarnedReward;

  void loadAd(const AdRequest& request) { startLoad(request); }
  void show();  // not loaded: failed to show

 private:
  friend class PrimaryNetwork;
  RewardedAd(std::shared_ptr<detail::PrimaryCore> c, std::string unit)
      : PrimaryAd(std::move(c), std::move(unit), AdKind::Rewarded) {}
  void loadSucceeded() override;
  void loadFailed(const AdError& e) override;
  void shown() override;
  void showFailed(const AdError& e) override;
  void rewardEarned() override;
  void closed() override;
};

class RewardedInterstitialAd : public PrimaryAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
  std::function<void()> onAdPresented;
  std::function<void()> onAdDismissed;
  std::function<void(const AdError&)> onAdFailedToPresent;

  void show(std::function<void(const Reward&)> onReward);

 private:
  friend class PrimaryNetwork;
  RewardedInterstitialAd(std::shared_ptr<detail::PrimaryCore> c, std::string unit)
      : PrimaryAd(std::move(c), std::move(unit), AdKind::RewardedInterstitial) {}
  void loadSucceeded() override;
  void loadFailed(const AdError& e) override;
  void shown() override;
  void showFailed(const AdError& e) override;
  void rewardEarned() override;
  void closed() override;
  LoadCallback loadCallback_;
  std::function<void(const Reward&)> onReward_;
};

class AppOpenAd : public PrimaryAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  std::function<void()> onAdDismissed;
  std::function<void(const AdError&)> onAdFailedToPresent;
  std::function<void()> onAdPresented;
  std::function<void()> onAdImpressionRecorded;
  std::function<void(const std::string& currencyCode, int64_t value)> onAdPaid;

  void show();

 private:
  friend class PrimaryNetwork;
  AppOpenAd(std::shared_ptr<detail::PrimaryCore> c, std::string unit)
      : PrimaryAd(std::move(c), std::move(unit), AdKind::AppOpen) {}
  void loadSucceeded() override;
  void loadFailed(const AdError& e) override;
  void shown() override;
  void showFailed(const AdError& e) override;
  void closed() override;
  LoadCallback loadCallback_;
};

class PrimaryNetwork {
 public:
  explicit PrimaryNetwork(AdRecord& record);
  ~PrimaryNetwork();
  PrimaryNetwork(const PrimaryNetwork&) = delete;
  PrimaryNetwork& operator=(const PrimaryNetwork&) = delete;

  // ---- main thread ----
  NetworkSettings settings() const;
  void setSettings(const NetworkSettings& s);
  void setIosAppPauseOnBackground(bool pause);
  bool iosAppPauseOnBackground() const;
  void setRequestConfiguration(RequestConfiguration c);
  RequestConfiguration requestConfiguration() const;
  // The callback comes once, on the network thread, after the init delay.
  void initialize(std::function<void(const InitializationStatus&)> done);
  bool initialized() const;

  std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
  std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId);
  void loadRewardedInterstitial(std::string adUnitId, const AdRequest& request,
                                RewardedInterstitialAd::LoadCallback done);
  void loadAppOpen(std::string adUnitId, Orientation orientation, const AdRequest& request,
                   AppOpenAd::LoadCallback done);
  // The callback comes when the inspector closes (after a second) or fails to open.
  void openAdInspector(std::function<void(std::optional<AdError>)> closed);

  // Test and script control: every load under way, and every ad that expired through
  // setReady(false), ends now with an ad (on); every loaded ad that is not on screen
  // expires (off). Banners on screen stay.
  void setReady(bool ready);

  // ---- any thread ----
  void runOnMainThread(std::function<void()> action);

  // ---- frame (main thread) ----
  // Advances the network's clock; when something is due, waits until the network's
  // thread has delivered it.
  void advance(double unscaledDt);
  // Runs the actions handed to runOnMainThread; those added meanwhile wait a frame.
  void drainMainThread();
  size_t pendingMainThreadActions() const;

  // What is on screen.
  std::vector<FullScreenOverlay> fullScreen() const;
  std::vector<BannerOverlay> banners(float screenWidth, float screenHeight) const;
  // The user closes the newest full-screen ad once its close control shows.
  bool closeFullScreen();
  double now() const;

 private:
  std::shared_ptr<detail::PrimaryCore> core_;
  std::unique_ptr<detail::PrimaryThread> thread_;
};

}  // namespace ads
