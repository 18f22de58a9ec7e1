// A gameplay frame's cost, offscreen at 1280x720 and quality 4: draw calls and
// triangles per frame, CPU time of the engine and game step and of render submission
// (culling and batching plus GL calls; median and worst), and peak memory.
// Targets: 150 draw calls, 150k triangles, 4 ms CPU, 300 MB.
#include <benchmark/benchmark.h>

#if defined(HAULROAD_HAS_WINDOW)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <vector>

#include "app/session.h"
#include "app/window/game_window.h"
#include "game/menu/SelectLevel.h"
#include "platform/vehicle/truck_controller.h"

namespace {

// CPU time of this thread: the software rasteriser's own threads are not ours, and a
// wait for them is not CPU spent by the game.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// An offscreen GL ES 3 window, or the benchmark skipped with the reason.
bool openOffscreen(benchmark::State& state, app::GameWindow& win) {
  app::WindowConfig cfg;
  cfg.offscreen = true;
  std::string error;
  if (win.open(cfg, &error)) return true;
  state.SkipWithError(("no offscreen GL ES 3: " + error).c_str());
  return false;
}

app::Options benchOptions() {
  app::Options opts;
  opts.dataDir = "/tmp/haulroad-render-bench";
  opts.freshData = true;
  return opts;
}

void frames(benchmark::State& state, int scene, int level) {
  app::GameWindow win;
  if (!openOffscreen(state, win)) return;
  app::Options opts = benchOptions();
  opts.level = level;
  app::Session session(opts);
  eng::World& w = session.world();
  win.attach(w, false);
  w.app().setQualityLevel(4);
  w.loadSceneNow(scene);
  for (int i = 0; i < 30; ++i) {  // settle: starts, first uploads
    w.step(1.0f / 60);
    win.render(w);
    win.present();
  }
  // Close the level briefing and drive, so the frames include physics and the game.
  if (const eng::TypeInfo* t = eng::TypeRegistry::instance().find("Manager"))
    if (const eng::MethodInfo* play = t->method("showGameplay"))
      for (eng::Component* c : w.componentsOfType(*t)) play->call(*c, {});
  auto drive = [&w] {
    if (eng::Object* p = w.findWithTag("Player"))
      if (auto* truck = p->get<platform::TruckController>()) truck->setControls({0.7f, 0, 0.1f, false});
  };

  std::vector<double> step, cull, submit, total;
  double draws = 0, tris = 0, maxDraws = 0, maxTris = 0;
  for (auto _ : state) {
    double t0 = threadMs();
    win.pumpEvents(w);
    drive();
    w.step(1.0f / 60);
    double t1 = threadMs();
    win.render(w);
    double t2 = threadMs();
    win.present();
    const app::FrameStats& s = win.stats();
    step.push_back(t1 - t0);
    cull.push_back(s.cullMs);
    submit.push_back(t2 - t1);
    total.push_back(t2 - t0);
    draws += s.drawCalls;
    tris += double(s.triangles);
    maxDraws = std::max(maxDraws, double(s.drawCalls));
    maxTris = std::max(maxTris, double(s.triangles));
  }
  double n = double(step.size());
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["draw_calls"] = draws / n;
  state.counters["draw_calls_max"] = maxDraws;
  state.counters["triangles"] = tris / n;
  state.counters["triangles_max"] = maxTris;
  state.counters["step_ms_median"] = median(step);
  state.counters["step_ms_worst"] = worst(step);
  state.counters["render_cpu_ms_median"] = median(submit);
  state.counters["render_cpu_ms_worst"] = worst(submit);
  state.counters["cull_ms_median"] = median(cull);
  state.counters["cpu_ms_median"] = median(total);
  state.counters["cpu_ms_worst"] = worst(total);
  state.counters["peak_rss_mb"] = double(ru.ru_maxrss) / 1024.0;
}

// Every level's opening frame and a frame with the truck at each of its mission points
// (loading, delivery, finish): the worst draw calls and triangles over the 30 levels.
void BM_LevelPointFrames(benchmark::State& state) {
  app::GameWindow win;
  if (!openOffscreen(state, win)) return;
  app::Options opts = benchOptions();
  app::Session session(opts);
  eng::World& w = session.world();
  win.attach(w, false);
  w.app().setQualityLevel(4);
  double maxDraws = 0, maxTris = 0, worstLevel = 0;
  for (auto _ : state) {
    for (int level = 1; level <= 30; ++level) {
      SelectLevel::CurrentLevel = level;
      w.loadSceneNow(2);
      auto frame = [&] {
        for (int i = 0; i < 3; ++i) w.step(1.0f / 60);
        win.render(w);
        win.present();
        const app::FrameStats& s = win.stats();
        if (double(s.triangles) > maxTris) worstLevel = level;
        maxDraws = std::max(maxDraws, double(s.drawCalls));
        maxTris = std::max(maxTris, double(s.triangles));
      };
      frame();
      char path[48];
      std::snprintf(path, sizeof path, "LevelsData/#%d", level - 1);
      for (const char* point : {"/LoadingPoint", "/DeliveryPhase/DeliveryPoint", "/DeliveryPhase/Parking/FinishLine"}) {
        eng::Object* at = w.findPath(std::string(path) + point);
        eng::Object* truck = w.findWithTag("Player");
        if (!at || !truck) continue;
        truck->transform().setPosition(at->transform().position());
        truck->transform().setRotation(at->transform().rotation());
        frame();
      }
    }
  }
  state.counters["draw_calls_max"] = maxDraws;
  state.counters["triangles_max"] = maxTris;
  state.counters["worst_level"] = worstLevel;
}

void BM_GameplayFrames(benchmark::State& state) { frames(state, 2, int(state.range(0))); }
void BM_RenderSandboxFrames(benchmark::State& state) { frames(state, 97, int(state.range(0))); }

}  // namespace

BENCHMARK(BM_GameplayFrames)->Arg(1)->Arg(16)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSandboxFrames)->Arg(1)->Arg(16)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPointFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

#else
// Built without the window back ends: nothing to draw with.
static void BM_RenderNeedsTheWindowBuild(benchmark::State& state) {
  state.SkipWithError("built with HAULROAD_WINDOW=OFF");
  for (auto _ : state) {}
}
BENCHMARK(BM_RenderNeedsTheWindowBuild);
#endif
