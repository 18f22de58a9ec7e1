// The simulated secondary video network: initialisation, a default placement and named
// placements (the game uses "rewardedVideo"), is-ready, show with a result callback,
// and consent metadata. It works on the main thread: advance() moves its clock, and
// results are delivered from there.
//
// After initialisation each placement loads (load latency; fill decides whether it
// becomes ready); a placement that has been shown loads again.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/network_settings.h"
#include "platform/ads/overlay_state.h"

namespace ads {

class AdRecord;  // what both networks showed and were asked for (ad_record.h)

struct MetaData {
  std::string category;
  std::map<std::string, std::string> values;
};

class VideoNetwork {
 public:
  // `defaultPlacement` is what is-ready and show without a name use; the rewarded
  // placements count as rewarded videos when shown.
  VideoNetwork(AdRecord& record, std::string defaultPlacement, std::vector<std::string> rewardedPlacements);

  NetworkSettings settings() const { return settings_; }
  void setSettings(const NetworkSettings& s);

  void initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialised_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  bool isReady() const { return isReady(defaultPlacement_); }
  bool isReady(const std::string& placement) const;
  void show() { show(defaultPlacement_, nullptr); }
  // Not ready: the callback reports Failed at the next frame.
  void show(const std::string& placement, std::function<void(ShowResult)> done);
  void setMetaData(const MetaData& m);
  // The last consent value given ("true" / "false"), if any.
  std::optional<std::string> consent() const;

  // Test and script control: every known placement ready now (on), or none (off).
  void setReady(bool ready);

  void advance(double unscaledDt);
  std::vector<FullScreenOverlay> fullScreen() const;
  bool closeFullScreen();
  double now() const { return now_; }
  const std::string& defaultPlacement() const { return defaultPlacement_; }

 private:
  struct Placement {
    bool ready = false;
    bool loading = false;
    bool fills = true;
    double loadDue = 0;
  };
  struct Showing {
    std::string placement;
    AdKind kind;
    double start, end;
    uint64_t sequence;
    ShowResult result;
    std::function<void(ShowResult)> done;
    bool closing = false;
  };
  struct Pending {
    double due;
    std::function<void()> fire;
  };
  bool rewarded(const std::string& placement) const;
  Placement& placement(const std::string& name);
  void startLoad(const std::string& name);
  void finishShow(size_t i);

  AdRecord& record_;
  std::string defaultPlacement_;
  std::vector<std::string> rewardedPlacements_;
  NetworkSettings settings_;
  bool initRequested_ = false, initialised_ = false;
  double initDue_ = 0;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, Placement> placements_;
  std::vector<Showing> showing_;
  std::vector<Pending> pending_;
  std::optional<std::string> consent_;
  double now_ = 0;
};

}  // namespace ads
