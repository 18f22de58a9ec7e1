// The gameplay scene: how long a level takes to load (every restart and next level pays
// it; target 30 ms or less, median of the repetitions), and how fast level 1 plays
// headless when the autopilot drives it (game seconds per wall second), with the heap
// allocations of its frames (the median frame is the steady one; target 0). Instructions
// are counted too where the kernel allows it, as a figure that does not depend on the
// machine's load. Whatever the level holds (traffic included) is measured as it comes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "app/perf_counters.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<eng::World> makeWorld() {
  auto w = std::make_unique<eng::World>();
  w->setPrefs(std::make_unique<eng::PrefStore>());
  content::Settings settings;
  content::installGame(*w, settings);
  return w;
}

void frame(eng::World& w) {
  w.input().beginFrame();
  w.step(kFrame);
}

void BM_GameplaySceneLoad(benchmark::State& state) {
  auto w = makeWorld();
  SelectLevel::CurrentLevel = 1;
  w->loadSceneNow(2);  // first load makes the shared meshes
  frame(*w);
  app::InstructionCounter counter;
  long long instructions = 0;
  for (auto _ : state) {
    counter.start();
    w->loadSceneNow(2);
    frame(*w);  // wake and start run in the first frame
    instructions += counter.stop();
  }
  state.counters["objects"] = double(w->objectCount());
  if (counter.available())
    state.counters["instructions"] = benchmark::Counter(double(instructions) / double(state.iterations()));
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Level1Autopilot(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  bool completed = true;
  std::vector<uint32_t> perFrame;
  perFrame.reserve(size_t(220 / kFrame));
  app::InstructionCounter counter;
  long long instructions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = makeWorld();
    SelectLevel::CurrentLevel = 1;
    w->loadSceneNow(2);
    frame(*w);
    app::Autopilot pilot(app::currentRoute(*w));
    state.ResumeTiming();
    perFrame.clear();
    auto t0 = std::chrono::steady_clock::now();
    double start = w->time().time;
    counter.start();
    uint64_t before = app::allocationCount();
    // Until the complete panel shows, or the countdown's limit has passed.
    while (w->time().time - start < 210) {
      app::driveOneFrame(*w, pilot);
      frame(*w);
      uint64_t now = app::allocationCount();
      perFrame.push_back(uint32_t(now - before));
      before = now;
      if (Manager::instance && Manager::instance->levelCompletePanel &&
          Manager::instance->levelCompletePanel->activeSelf())
        break;
    }
    instructions += counter.stop();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += w->time().time - start;
    completed = completed && Manager::instance && Manager::instance->levelCompletePanel->activeSelf();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds / double(state.iterations());
  state.counters["completed"] = completed ? 1 : 0;
  double frames = double(perFrame.size()), allocations = 0;
  for (uint32_t a : perFrame) allocations += a;
  state.counters["allocs_per_frame_mean"] = frames > 0 ? allocations / frames : 0;
  auto mid = perFrame.begin() + long(perFrame.size() / 2);
  std::nth_element(perFrame.begin(), mid, perFrame.end());
  state.counters["allocs_steady_frame"] = perFrame.empty() ? 0 : *mid;
  if (counter.available())
    state.counters["instructions_per_frame"] = double(instructions) / (frames * double(state.iterations()));
}
BENCHMARK(BM_Level1Autopilot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
