// How a simulated network behaves. Times are seconds of unscaled game time, counted
// from the frames the world runs, so a headless run is the same every time.
#pragma once

#include "platform/ads/ad_types.h"

namespace ads {

struct NetworkSettings {
  bool initEnabled = true;   // off: initialisation never completes
  bool fill = true;          // off: every load fails with "no fill"
  double initDelay = 0.5;
  double loadLatency = 1.0;
  double showSeconds = 3.0;      // interstitial, default video, app-open
  double rewardedSeconds = 5.0;  // rewarded kinds
  RewardOutcome rewardOutcome = RewardOutcome::Finish;  // every later rewarded show
  // On: the user closes a full-screen ad half a second after its close control shows.
  // Off (a window): it stays up until closeFullScreen() is called.
  bool autoClose = true;
  bool presentFails = false;  // full-screen shows report a presentation failure
};

}  // namespace ads
