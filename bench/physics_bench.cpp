// One frame of 0.02 s (= one physics step, contact hooks included) in a scene like a
// busy level: the player's truck driving in circles with 6 loose cargo boxes on it, 20
// path followers, 300 static colliders and 60 trigger volumes.
// BM_PhysicsStep reports the median time of a step as "median_us". BM_PhysicsStepFixed
// runs exactly 2000 steps, for instruction counts:
//   valgrind --tool=callgrind --toggle-collect='*benchStep*' physics_bench
//     --benchmark_filter=Fixed   (one command line; then divide the total by 2000)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_controller.h"
#include "platform/waypoints/path_follower.h"

namespace {

class CountHooks : public eng::Component {
  HR_COMPONENT(CountHooks)
 public:
  long n = 0;
  void onTriggerEnter(eng::Collider&) override { ++n; }
  void onTriggerExit(eng::Collider&) override { ++n; }
  void onCollisionEnter(eng::Collision&) override { ++n; }
};
void CountHooks::reflect(eng::TypeBuilder<CountHooks>&) {}

struct Scene {
  eng::World world;
  eng::Object* truck = nullptr;
  // `cars` traffic cars. `sensors` lays them out as the game's traffic: one-way lanes 6 m
  // apart, 20 cars to a lane, each with its front sensor and tail volume (two triggers
  // that move with it); otherwise 20 cars drive back and forth through each other.
  // `oneWay`: each car heads the way of its lane from the start, as the game's traffic
  // does; otherwise it first drives back to its lane's start, through the cars behind it.
  explicit Scene(int cars = 20, bool sensors = false, bool oneWay = false) {
    world.addSystem(std::make_unique<eng::PhysicsWorld>());
    world.beginBuild();
    auto& ground = world.create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<eng::BoxCollider>().size = {600, 1, 600};
    // 300 static colliders: kerbs and buildings on a grid around the driving area.
    for (int i = 0; i < 300; ++i) {
      auto& s = world.create("Static" + std::to_string(i));
      float x = float(i % 20) * 25 - 237.5f, z = float(i / 20) * 25 - 187.5f;
      if (std::abs(x) < 60 && std::abs(z) < 60) x += 130;  // keep the circle clear
      s.transform().setPosition({x, 1, z});
      s.add<eng::BoxCollider>().size = {4, 2, 4};
    }
    // 60 trigger volumes: half on the truck's circle, half on the traffic lanes.
    for (int i = 0; i < 60; ++i) {
      auto& t = world.create("Trigger" + std::to_string(i));
      float a = float(i) * 6.2831853f / 30;
      if (i < 30) t.transform().setPosition({28 * std::cos(a), 2, 28 * std::sin(a)});
      else t.transform().setPosition({float(i - 30) * 8 - 120, 2, 80});
      auto& b = t.add<eng::BoxCollider>();
      b.size = {6, 4, 2};
      b.isTrigger = true;
      t.add<CountHooks>();
    }
    truck = &world.create("Truck");
    truck->setTag("Player");
    truck->transform().setPosition({28, 0.2f, 0});
    platform::buildTruckPhysics(world, *truck, 1);
    truck->add<CountHooks>();
    for (int i = 0; i < 6; ++i) {
      auto& c = world.create("Cargo" + std::to_string(i));
      c.transform().setPosition({28 + float(i % 2) * 1.1f - 0.55f, 3.7f, float(i / 2) * 1.2f - 1.2f});
      c.add<eng::RigidBody>().mass = 200;
      c.add<eng::BoxCollider>();
      c.add<CountHooks>();
    }
    // Traffic cars looping along lanes that cross the second row of triggers.
    for (int i = 0; i < cars; ++i) {
      auto& car = world.create("Car" + std::to_string(i));
      float z = sensors ? 80 + float(i / 20) * 6 : 80 + float(i % 4) * 0.5f;
      car.transform().setPosition({-150 + float(i % 20) * 15, 0.75f, z});
      car.add<eng::RigidBody>().mass = 1200;
      car.add<eng::BoxCollider>().size = {1.8f, 1.5f, 4};
      auto& p = car.add<platform::PathFollower>();
      p.points = {{-150, 0.75f, z}, {150, 0.75f, z}};
      p.speed = 12;
      p.loop = true;
      if (!sensors) continue;
      p.loop = false;
      p.restart = true;
      if (oneWay) p.firstPoint = 1;
      for (float ahead : {4.0f, -3.5f}) {
        auto& zone = world.create(ahead > 0 ? "Sensor" : "Tail", &car);
        auto& b = zone.add<eng::BoxCollider>();
        b.size = {1.3f, 1.2f, 3};
        b.center = {0, 0, ahead};
        b.isTrigger = true;
      }
    }
    world.endBuild();
    platform::VehicleControls c;
    c.throttle = 0.5f;
    c.steer = 0.6f;
    truck->get<platform::TruckController>()->setControls(c);
    for (int i = 0; i < 150; ++i) world.step(0.02f);  // settle and get going
  }
};

__attribute__((noinline)) void benchStep(Scene& s) { s.world.step(0.02f); }

void BM_PhysicsStep(benchmark::State& state) {
  Scene s;
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchStep(s);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(us.begin(), us.begin() + long(us.size() / 2), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["pairs"] = double(s.world.system<eng::PhysicsWorld>()->contactPairCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepFixed(benchmark::State& state) {
  Scene s;
  for (auto _ : state) benchStep(s);
}
BENCHMARK(BM_PhysicsStepFixed)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The cost of traffic: the same scene with 0, 20, 80 and 320 cars that carry the game's
// sensors, 500 steps each. Instructions per car and step:
//   valgrind --tool=callgrind --toggle-collect='*benchStep*' physics_bench
//     --benchmark_filter='Traffic/N$'   for N = 0 and N = 320; (I320 - I0) / 500 / 320
void BM_TrafficStepFixed(benchmark::State& state) {
  Scene s(int(state.range(0)), true);
  for (auto _ : state) benchStep(s);
  state.counters["pairs"] = double(s.world.system<eng::PhysicsWorld>()->contactPairCount());
}
BENCHMARK(BM_TrafficStepFixed)->Arg(0)->Arg(20)->Arg(80)->Arg(320)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The same lanes with every car heading its lane's way from the start: cars keep their
// distance, as in the game, and meet only the lane's trigger volumes. Same commands, with
// --benchmark_filter='TrafficLanes.*/N/'.
void BM_TrafficLanesStepFixed(benchmark::State& state) {
  Scene s(int(state.range(0)), true, true);
  for (auto _ : state) benchStep(s);
  state.counters["pairs"] = double(s.world.system<eng::PhysicsWorld>()->contactPairCount());
}
BENCHMARK(BM_TrafficLanesStepFixed)->Arg(0)->Arg(20)->Arg(80)->Arg(320)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
