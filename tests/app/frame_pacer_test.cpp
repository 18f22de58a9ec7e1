#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/prefs/pref_store.h"

namespace app {
namespace {

using Clock = FramePacer::Clock;
using Secs = std::chrono::duration<double>;

// A window loop on a simulated clock: `workMs` of work per frame, then a swap that waits
// for the next refresh when the driver honours vsync (`vsyncHz` > 0) and returns at once
// otherwise, then whatever sleep the pacer asks for (woken 50 us late). Runs `seconds`
// from `clock` on and returns the frame rate over the last five.
double simulatedFps(FramePacer& pacer, double workMs, double vsyncHz, double seconds = 25, double* clock = nullptr) {
  double local = 0;
  double& now = clock ? *clock : local;
  const double end = now + seconds;
  auto at = [](double s) { return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Secs(s))); };
  int framesAtStart = 0, frames = 0;
  bool counting = false;
  while (now < end) {
    now += workMs / 1000;
    if (vsyncHz > 0) now = std::ceil(now * vsyncHz - 1e-9) / vsyncHz;
    if (auto until = pacer.afterSwap(at(now))) now = std::max(now, Secs(until->time_since_epoch()).count() + 0.00005);
    ++frames;
    if (!counting && now >= end - 5) { counting = true; framesAtStart = frames; }
  }
  return double(frames - framesAtStart) / 5;
}

TEST(FramePacer, HoldsTheLoopToTheCapOnlyWhereTheSwapDoesNot) {
  struct Case { const char* what; int cap; double displayHz, vsyncHz, workMs, fps; bool pacing; };
  const Case cases[] = {
      {"vsync honoured: the swap paces", kFpsCapAuto, 60, 60, 2, 60, false},
      {"vsync ignored: paced to the display", kFpsCapAuto, 60, 0, 2, 60, true},
      {"vsync ignored, rate unknown: 60 Hz", kFpsCapAuto, 0, 0, 2, 60, true},
      {"vsync ignored, 144 Hz display", kFpsCapAuto, 144, 0, 2, 144, true},
      {"vsync ignored, a loop of 74 fps", kFpsCapAuto, 60, 0, 13.5, 60, true},
      {"slower than the display: nothing to pace", kFpsCapAuto, 60, 0, 25, 40, false},
      {"off: as fast as it goes", kFpsCapOff, 60, 0, 2, 500, false},
      {"30 under a 60 Hz vsync", 30, 60, 60, 2, 30, true},
      {"120 above a 60 Hz vsync: the swap paces", 120, 60, 60, 2, 60, false},
      {"120 without vsync", 120, 60, 0, 2, 120, true},
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.cap, c.displayHz);
    double fps = simulatedFps(pacer, c.workMs, c.vsyncHz);
    EXPECT_NEAR(fps, c.fps, c.fps * 0.03) << c.what;
    EXPECT_EQ(pacer.pacing(), c.pacing) << c.what;
  }
}

TEST(FramePacer, LateWakeUpsDoNotDriftTheRate) {
  // Every sleep overshoots by 0.4 ms; the rate still averages the target.
  FramePacer pacer(60, 60);
  Clock::time_point t{};
  auto ms = [](double v) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(v)); };
  int frames = 0;
  Clock::time_point start{};
  for (int i = 0; i < 3000; ++i) {
    t += ms(1);
    if (i == 1000) { start = t; frames = 0; }
    if (auto until = pacer.afterSwap(t)) t = *until + ms(0.4);
    ++frames;
  }
  double fps = frames / std::chrono::duration<double>(t - start).count();
  EXPECT_NEAR(fps, 60, 1.5);
}

TEST(FramePacer, ProbesAgainAndFollowsTheDriver) {
  FramePacer pacer(kFpsCapAuto, 60);
  double clock = 0;
  EXPECT_NEAR(simulatedFps(pacer, 2, 0, 8, &clock), 60, 2);
  EXPECT_TRUE(pacer.pacing());
  // The driver starts honouring vsync: the next periodic probe sees it and the pacer
  // steps aside.
  EXPECT_NEAR(simulatedFps(pacer, 2, 60, FramePacer::kReprobeSeconds + 5, &clock), 60, 2);
  EXPECT_FALSE(pacer.pacing());
  EXPECT_TRUE(pacer.vsyncInEffect());
  // A move to a 75 Hz screen that ignores vsync: probed at once, paced to 75.
  pacer.setDisplayHz(75);
  EXPECT_TRUE(pacer.probing());
  EXPECT_NEAR(simulatedFps(pacer, 2, 0, 6, &clock), 75, 2);
  EXPECT_TRUE(pacer.pacing());
}

TEST(FramePacer, CapNames) {
  struct Case { const char* text; std::optional<int> cap; };
  const Case cases[] = {{"auto", kFpsCapAuto}, {"off", kFpsCapOff}, {"30", 30}, {"60", 60}, {"120", 120},
                        {"45", std::nullopt}, {"0", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
                        {"60fps", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(parseFpsCap(c.text), c.cap) << c.text;
    if (c.cap) { EXPECT_EQ(fpsCapName(*c.cap), c.text); }
  }
  EXPECT_FALSE(validFpsCap(45));
}

TEST(FramePacer, CapFromTheFlagOrThePreference) {
  struct Case { const char* what; std::string flag; std::optional<int> stored; int cap; std::optional<int> after; bool warned; };
  const Case cases[] = {
      {"nothing: auto", "", std::nullopt, kFpsCapAuto, std::nullopt, false},
      {"the flag is kept", "30", std::nullopt, 30, 30, false},
      {"the flag wins over the store", "off", 120, kFpsCapOff, kFpsCapOff, false},
      {"the stored cap", "", 120, 120, 120, false},
      {"a stored value that is no cap", "", 45, kFpsCapAuto, 45, true},
  };
  for (const Case& c : cases) {
    eng::PrefStore prefs;
    if (c.stored) prefs.setInt("FpsCap", *c.stored);
    std::ostringstream err;
    EXPECT_EQ(fpsCapFor(c.flag, prefs, err), c.cap) << c.what;
    EXPECT_EQ(prefs.hasInt("FpsCap") ? std::optional<int>(prefs.getInt("FpsCap")) : std::nullopt, c.after) << c.what;
    EXPECT_EQ(err.str().find("FpsCap holds 45") != std::string::npos, c.warned) << c.what << ": " << err.str();
  }
}

}  // namespace
}  // namespace app
