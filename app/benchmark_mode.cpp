#include "app/benchmark_mode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/autopilot.h"
#include "app/perf_counters.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#include "content/gameplay/level_prewarm.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGiveUpAfter = 600;  // game seconds; longer than every level's countdown

struct LevelResult {
  int level = 0;
  const char* outcome = "stopped";
  long frames = 0;
  double gameSeconds = 0, wallSeconds = 0, loadMs = 0;
  long long instructions = 0;  // 0 where the counters cannot be read
  uint64_t allocations = 0;
  uint32_t medianAllocations = 0;
};

bool showing(const eng::ObjectRef& panel) {
  eng::Object* o = panel.get();
  return o && o->activeInHierarchy();
}

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Loads the level and lets the autopilot drive until the level ends. The timed part is
// the driving, frame by frame as the headless game runs it; the load is timed apart.
LevelResult playLevel(eng::World& w, int level, std::vector<uint32_t>& perFrame, InstructionCounter& counter) {
  LevelResult r;
  r.level = level;
  SelectLevel::CurrentLevel = level;
  auto t0 = Clock::now();
  w.loadSceneNow(2);
  w.step(scenario::kFrameStep);
  r.loadMs = secondsSince(t0) * 1000;
  if (Manager* m = Manager::instance.get()) m->OnClickOK();  // the level's opening message
  Autopilot pilot(currentRoute(w));
  if (pilot.routeLength() <= 0) {
    r.outcome = "no route";
    return r;
  }
  const long maxFrames = long(kGiveUpAfter / scenario::kFrameStep);
  perFrame.clear();
  perFrame.reserve(size_t(maxFrames));  // before the count starts
  const double start = w.time().time;
  t0 = Clock::now();
  counter.start();
  uint64_t before = allocationCount();
  for (long f = 0; f < maxFrames; ++f) {
    w.input().beginFrame();
    driveOneFrame(w, pilot);
    w.step(scenario::kFrameStep);
    uint64_t now = allocationCount();
    perFrame.push_back(uint32_t(now - before));
    before = now;
    Manager* m = Manager::instance.get();
    if (!m) { r.outcome = "left the level"; break; }
    if (showing(m->levelCompletePanel)) { r.outcome = "complete"; break; }
    if (showing(m->levelFailedPanel) || showing(m->levelFailedPanelForTimeEnd)) { r.outcome = "failed"; break; }
  }
  r.instructions = counter.stop();
  r.wallSeconds = secondsSince(t0);
  r.gameSeconds = w.time().time - start;
  r.frames = long(perFrame.size());
  for (uint32_t a : perFrame) r.allocations += a;
  if (!perFrame.empty()) {
    auto mid = perFrame.begin() + long(perFrame.size() / 2);
    std::nth_element(perFrame.begin(), mid, perFrame.end());
    r.medianAllocations = *mid;
  }
  return r;
}

std::string instructionsPerFrame(long long instructions, long frames) {
  if (instructions <= 0 || frames <= 0) return "n/a";
  char b[32];
  std::snprintf(b, sizeof b, "%.0fk", double(instructions) / double(frames) / 1000.0);
  return b;
}

}  // namespace

int runBenchmark(const Options& options, std::ostream& out) {
  Options o = options;
  o.headless = true;
  auto t0 = Clock::now();
  Session session(o, false);  // a store in memory: the benchmark earns nothing
  eng::World& w = session.world();
  const int first = options.benchmarkFirst, last = options.benchmarkLast;
  out << "Haulroad benchmark: the autopilot plays levels " << first << " to " << last << " headless\n";
  // Start-up as the game does it, less the start scene's fixed wait before the menu.
  w.loadSceneNow(0);
  w.step(scenario::kFrameStep);
  double startMs = secondsSince(t0) * 1000;
  w.loadSceneNow(1);
  w.step(scenario::kFrameStep);
  double menuMs = secondsSince(t0) * 1000;
  // The level art and the shared world are made in the background during the start
  // scene's fixed wait, which in the game is far longer than that takes: the first load
  // comes after it.
  content::gameplay::waitForLevels();
  char line[200];
  std::snprintf(line, sizeof line,
                "start-up: first frame %.1f ms, first menu frame %.1f ms (besides the fixed wait); "
                "level art and world made in the background by %.1f ms\n",
                startMs, menuMs, secondsSince(t0) * 1000);
  out << line;
  std::vector<uint32_t> perFrame;
  InstructionCounter counter;
  std::vector<LevelResult> results;
  for (int level = first; level <= last; ++level) {
    LevelResult r = playLevel(w, level, perFrame, counter);
    std::snprintf(line, sizeof line, "level %2d: %-8s %6.1f game s in %6.3f wall s = %6.0fx real time, load %.1f ms\n",
                  r.level, r.outcome, r.gameSeconds, r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0,
                  r.loadMs);
    out << line << std::flush;
    results.push_back(r);
  }
  LevelResult all;
  std::vector<uint32_t> medians;
  out << "\nlevel  frames  game s  wall s  x real time  instr/frame  allocs/frame (steady, mean)  load ms\n";
  for (const LevelResult& r : results) {
    all.frames += r.frames;
    all.gameSeconds += r.gameSeconds;
    all.wallSeconds += r.wallSeconds;
    all.instructions += r.instructions;
    all.allocations += r.allocations;
    medians.push_back(r.medianAllocations);
    std::snprintf(line, sizeof line, "%5d  %6ld  %6.1f  %6.3f  %11.0f  %11s  %13u, %-12.2f  %7.1f\n", r.level, r.frames,
                  r.gameSeconds, r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0,
                  instructionsPerFrame(r.instructions, r.frames).c_str(), r.medianAllocations,
                  r.frames > 0 ? double(r.allocations) / double(r.frames) : 0.0, r.loadMs);
    out << line;
  }
  // The steady frame: the most allocations a typical (median) frame of any level makes.
  uint32_t steady = medians.empty() ? 0 : *std::max_element(medians.begin(), medians.end());
  std::snprintf(line, sizeof line, "  all  %6ld  %6.1f  %6.3f  %11.0f  %11s  %13u, %-12.2f\n", all.frames, all.gameSeconds,
                all.wallSeconds, all.wallSeconds > 0 ? all.gameSeconds / all.wallSeconds : 0.0,
                instructionsPerFrame(all.instructions, all.frames).c_str(), steady,
                all.frames > 0 ? double(all.allocations) / double(all.frames) : 0.0);
  out << line << "\n";
  std::snprintf(line, sizeof line,
                "benchmark: %d levels, %.0f game s in %.2f wall s = %.0f\u00d7 real time, %u allocations per frame, "
                "peak RSS %.0f MB\n",
                int(results.size()), all.gameSeconds, all.wallSeconds,
                all.wallSeconds > 0 ? all.gameSeconds / all.wallSeconds : 0.0, steady, peakRssMb());
  out << line;
  return 0;
}

}  // namespace app
