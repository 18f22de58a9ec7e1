// Paces the window loop when the swap does not wait for the display. A probe of
// swap-to-swap intervals (at start, then every few seconds and after a display change)
// tells whether vsync is in effect; when it is not, the loop sleeps to the target rate.
// Pure timing logic: the caller passes the clock and does the sleeping.
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The frame-rate cap as the player picks it: 0 = auto (the display's rate, only when
// vsync is not in effect), -1 = off, or a fixed 30, 60 or 120.
inline constexpr int kFpsCapAuto = 0;
inline constexpr int kFpsCapOff = -1;
bool validFpsCap(int cap);
// "auto", "off", "30", "60", "120".
std::optional<int> parseFpsCap(std::string_view s);
std::string fpsCapName(int cap);
}  // namespace app
namespace eng { class PrefStore; }
namespace app {
// The cap of this run: the --fps-cap value (kept in the preferences for later runs) when
// given, else the stored one; a stored value that is no cap is reported on `err` and
// read as auto.
int fpsCapFor(const std::string& flag, eng::PrefStore& prefs, std::ostream& err);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kWarmupFrames = 5;   // the first swaps after a change are uneven
  static constexpr int kProbeFrames = 20;
  static constexpr double kReprobeSeconds = 30;
  static constexpr double kUnknownHz = 60;

  explicit FramePacer(int cap, double displayHz = 0);
  // The display's refresh rate (0 = unknown); a change starts a new probe.
  void setDisplayHz(double hz);
  // Call right after every swap. Returns the time to sleep until, or nothing.
  std::optional<Clock::time_point> afterSwap(Clock::time_point now);

  bool probing() const { return probeLeft_ > 0; }
  bool vsyncInEffect() const { return vsync_; }
  bool pacing() const { return pacing_; }
  double targetHz() const;

 private:
  void startProbe();
  void decide();

  int cap_;
  double displayHz_;
  std::optional<Clock::time_point> lastSwap_;
  Clock::time_point deadline_{}, nextProbe_{}, wake_{};
  std::vector<double> intervals_, busy_;  // of the probe: swap to swap, wake-up to swap
  int warmupLeft_ = 0, probeLeft_ = 0;
  bool vsync_ = false, pacing_ = false;
};

}  // namespace app
