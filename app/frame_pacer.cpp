#include "app/frame_pacer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace app {

bool validFpsCap(int cap) { return cap == kFpsCapAuto || cap == kFpsCapOff || cap == 30 || cap == 60 || cap == 120; }

std::optional<int> parseFpsCap(std::string_view s) {
  if (s == "auto") return kFpsCapAuto;
  if (s == "off") return kFpsCapOff;
  int n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || n <= 0 || !validFpsCap(n)) return std::nullopt;
  return n;
}

std::string fpsCapName(int cap) {
  if (cap == kFpsCapAuto) return "auto";
  if (cap == kFpsCapOff) return "off";
  return std::to_string(cap);
}

int fpsCapFor(const std::string& flag, eng::PrefStore& prefs, std::ostream& err) {
  if (auto cap = parseFpsCap(flag)) {
    prefs.setInt(keys::FpsCap.name, *cap);
    return *cap;
  }
  if (!prefs.hasInt(keys::FpsCap.name)) return keys::FpsCap.absent;
  int stored = prefs.getInt(keys::FpsCap.name);
  if (validFpsCap(stored)) return stored;
  err << "haulroad: the preference " << keys::FpsCap.name << " holds " << stored
      << ", which is no frame-rate cap (0 auto, -1 off, 30, 60, 120); using auto\n";
  return keys::FpsCap.absent;
}

FramePacer::FramePacer(int cap, double displayHz) : cap_(cap), displayHz_(displayHz) { startProbe(); }

void FramePacer::setDisplayHz(double hz) {
  if (hz == displayHz_) return;
  displayHz_ = hz;
  startProbe();
}

double FramePacer::targetHz() const {
  if (cap_ > 0) return cap_;
  return displayHz_ > 0 ? displayHz_ : kUnknownHz;
}

void FramePacer::startProbe() {
  if (cap_ == kFpsCapOff) return;  // nothing to decide
  warmupLeft_ = kWarmupFrames;
  probeLeft_ = kProbeFrames;
  intervals_.clear();
  busy_.clear();
  pacing_ = false;
}

namespace {
double median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}
}  // namespace

// The swap waits for the display when the typical swap-to-swap interval is a whole number
// of the display's periods; a loop that is busy for longer than the target period anyway needs
// no pacing either.
void FramePacer::decide() {
  double displayPeriod = 1.0 / (displayHz_ > 0 ? displayHz_ : kUnknownHz);
  // A swap that waits shows whole periods (one, or two on a slow frame); a loop of, say,
  // 13 ms on a 60 Hz display is just a fast loop.
  double periods = median(intervals_) / displayPeriod, whole = std::round(periods);
  vsync_ = whole >= 1 && std::abs(periods - whole) <= 0.1 * whole;
  double target = targetHz();
  // With vsync holding the loop at the display's rate, a cap at or above it adds nothing
  // but the risk of missing a refresh.
  pacing_ = !(vsync_ && target >= 0.97 / displayPeriod) && median(busy_) < 0.97 / target;
}

std::optional<FramePacer::Clock::time_point> FramePacer::afterSwap(Clock::time_point now) {
  std::optional<Clock::time_point> last = lastSwap_;
  lastSwap_ = now;
  if (cap_ == kFpsCapOff) return std::nullopt;
  if (probeLeft_ > 0 && last) {
    if (warmupLeft_ > 0) --warmupLeft_;
    else {
      intervals_.push_back(std::chrono::duration<double>(now - *last).count());
      busy_.push_back(std::chrono::duration<double>(now - std::max(wake_, *last)).count());
    }
    if (warmupLeft_ == 0 && --probeLeft_ == 0) {
      decide();
      nextProbe_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kReprobeSeconds));
    }
  } else if (probeLeft_ == 0 && now >= nextProbe_) {
    startProbe();
  }
  // A probe runs at twice the display's rate: a swap that waits for the display still
  // shows whole periods, and the probe costs little more than the paced frames.
  double hz = probeLeft_ > 0 ? 2 * (displayHz_ > 0 ? displayHz_ : kUnknownHz) : targetHz();
  wake_ = now;
  if (probeLeft_ == 0 && !pacing_) return std::nullopt;
  // Deadlines advance by whole periods, so a late wake-up is made up by the next frame;
  // a loop that fell behind starts afresh rather than racing to catch up.
  deadline_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  if (deadline_ <= now) {
    deadline_ = now;
    return std::nullopt;
  }
  return wake_ = deadline_;
}

}  // namespace app
