// The gameplay scene: how long a level takes to load (every restart and next level pays
// it; target 30 ms or less, median of the repetitions), and how fast level 1 plays
// headless when the autopilot drives it (game seconds per wall second; target 300 or
// more). Instructions per load are counted too where the kernel allows it, as a figure
// that does not depend on the machine's load.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "app/autopilot.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the instructions this thread retires; reads 0 where perf events are not allowed.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.size = sizeof a;
    a.type = PERF_TYPE_HARDWARE;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    fd_ = int(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool available() const { return fd_ >= 0; }
  void start() {
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  long long stop() {
    if (fd_ < 0) return 0;
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    long long n = 0;
    if (read(fd_, &n, sizeof n) != sizeof n) return 0;
    return n;
  }

 private:
  int fd_ = -1;
};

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
  InstructionCounter counter;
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
  for (auto _ : state) {
    state.PauseTiming();
    auto w = makeWorld();
    SelectLevel::CurrentLevel = 1;
    w->loadSceneNow(2);
    frame(*w);
    app::Autopilot pilot(app::currentRoute(*w));
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    double start = w->time().time;
    // Until the complete panel shows, or the countdown's limit has passed.
    while (w->time().time - start < 210) {
      app::driveOneFrame(*w, pilot);
      frame(*w);
      if (Manager::instance && Manager::instance->levelCompletePanel &&
          Manager::instance->levelCompletePanel->activeSelf())
        break;
    }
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
}
BENCHMARK(BM_Level1Autopilot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
