// Engine core costs: per-frame dispatch, heap allocations of a steady frame, tag
// look-ups in small and large scenes, timed calls.
//
// Per-item figures are in the counters: per_component, ns_per_call, allocs_per_frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/perf_counters.h"
#include "engine/core/world.h"

// Every heap allocation of the process is counted (app/perf_counters), so a frame can
// be checked for none.
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

class Spinner : public eng::Component {
  HR_COMPONENT(Spinner)
 public:
  int frames = 0;
  void update() override { ++frames; }
};
void Spinner::reflect(eng::TypeBuilder<Spinner>&) {}

// Hooks only at start-up: never on a per-frame list.
class Idle : public eng::Component {
  HR_COMPONENT(Idle)
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  void Again() { ++ticks; invoke("Again", 0); }  // a call that schedules itself every pass
};
void Idle::reflect(eng::TypeBuilder<Idle>& t) {
  t.method("Tick", &Idle::Tick);
  t.method("Again", &Idle::Again);
}

eng::Routine everyFrame(int& n) {
  for (;;) {
    co_await eng::NextFrame{};
    ++n;
  }
}

eng::Routine everyEndOfFrame(int& n) {
  for (;;) {
    co_await eng::EndOfFrame{};
    ++n;
  }
}

constexpr int kComponents = 10000;

void perComponent(benchmark::State& state, int n) {
  state.counters["per_component"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame of a world whose 10,000 components all have a per-frame update.
void BM_FrameDispatch(benchmark::State& state) {
  eng::World w;
  for (int i = 0; i < kComponents; ++i) w.create(numbered("S", i)).add<Spinner>();
  for (int i = 0; i < 3; ++i) w.step(kFrame);  // past the starts
  uint64_t before = app::allocationCount();
  for (auto _ : state) w.step(kFrame);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(app::allocationCount() - before), benchmark::Counter::kAvgIterations);
  perComponent(state, kComponents);
}
BENCHMARK(BM_FrameDispatch);

// The floor: the same number of virtual calls on separately allocated objects.
struct Base {
  virtual ~Base() = default;
  virtual void update() = 0;
};
struct Derived : Base {
  int frames = 0;
  void update() override { ++frames; }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> objs;
  std::vector<std::unique_ptr<char[]>> pads;  // spread them in memory as scene objects are
  for (int i = 0; i < kComponents; ++i) {
    objs.push_back(std::make_unique<Derived>());
    pads.push_back(std::make_unique<char[]>(256));
  }
  for (auto _ : state) {
    for (auto& o : objs) o->update();
    benchmark::ClobberMemory();
  }
  perComponent(state, kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// Components without per-frame hooks cost nothing per frame.
void BM_FrameWithIdleComponents(benchmark::State& state) {
  eng::World w;
  for (int i = 0; i < kComponents; ++i) w.create(numbered("I", i)).add<Idle>();
  for (int i = 0; i < 3; ++i) w.step(kFrame);
  for (auto _ : state) w.step(kFrame);
  perComponent(state, kComponents);
}
BENCHMARK(BM_FrameWithIdleComponents);

// A busy steady frame: updates, 100 routines waiting a frame and 100 waiting the end of
// the frame, a call that reschedules itself every pass, tag look-ups, and a pending
// delayed destroy. The engine itself should allocate nothing.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  eng::World w;
  std::vector<int> counts(200);
  for (int i = 0; i < 1000; ++i) {
    eng::Object& o = w.create(numbered("S", i));
    o.setTag(i % 2 ? "Player" : "trafic");
    o.add<Spinner>();
  }
  eng::Object& holder = w.create("Holder");
  auto& idle = holder.add<Idle>();
  for (int i = 0; i < 100; ++i) idle.startRoutine(everyFrame(counts[size_t(i)]));
  for (int i = 0; i < 100; ++i) idle.startRoutine(everyEndOfFrame(counts[size_t(100 + i)]));
  idle.invoke("Again", 0);
  w.destroy(&w.create("Doomed"), 1e9f);
  for (int i = 0; i < 3; ++i) w.step(kFrame);
  uint64_t before = app::allocationCount();
  for (auto _ : state) {
    w.step(kFrame);
    benchmark::DoNotOptimize(w.findWithTag("Player"));
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(app::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyFrameAllocations);

// First active object with a tag, in scenes of 100 and 100,000 objects (ten tags, the
// first holders of the looked-up tag inactive).
void BM_FindWithTag(benchmark::State& state) {
  eng::World w;
  const int n = int(state.range(0));
  const char* tags[] = {"Player", "truck", "GameController", "wood", "crate", "failed", "water", "respawn", "trafic", "stopz"};
  for (int i = 0; i < n; ++i) {
    eng::Object& o = w.create(numbered("O", i));
    o.setTag(tags[i % 10]);
    if (i < n / 2 && i % 10 == 7) o.setActive(false);
  }
  for (auto _ : state) benchmark::DoNotOptimize(w.findWithTag("respawn"));
}
BENCHMARK(BM_FindWithTag)->Arg(100)->Arg(100000);

// Building a scene of that many objects (half of them children) and waking it.
void BM_BuildScene(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    eng::World w;
    w.beginBuild();
    eng::Object* parent = nullptr;
    for (int i = 0; i < n; ++i) {
      eng::Object& o = w.create(numbered("O", i), i % 2 ? parent : nullptr);
      o.add<Idle>();
      if (i % 2 == 0) parent = &o;
    }
    w.endBuild();
    benchmark::DoNotOptimize(w.objectCount());
  }
  state.counters["per_object"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildScene)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Scheduling and running 100,000 timed calls spread over a second of game time, on 100
// components.
void BM_TimedCalls(benchmark::State& state) {
  eng::World w;
  std::vector<Idle*> comps;
  for (int i = 0; i < 100; ++i) comps.push_back(&w.create(numbered("C", i)).add<Idle>());
  w.step(kFrame);
  constexpr int kCalls = 100000;
  uint32_t seed = 12345;
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      seed = seed * 1664525u + 1013904223u;
      float delay = float(seed >> 8) / float(1 << 24);  // [0, 1)
      comps[size_t(i % 100)]->invoke("Tick", delay);
    }
    for (int f = 0; f < 11; ++f) w.step(0.1f);
  }
  if (w.scheduler().pendingCalls() != 0) state.SkipWithError("calls left over");
  int64_t ran = 0;
  for (const Idle* c : comps) ran += c->ticks;
  if (ran != int64_t(kCalls) * state.iterations()) state.SkipWithError("not every call ran");
  state.counters["per_call"] =
      benchmark::Counter(double(kCalls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimedCalls)->Unit(benchmark::kMillisecond);

}  // namespace
