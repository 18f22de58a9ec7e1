// Cut-scene helpers: the selected truck's copy, time stops, a timeline played backwards,
// passenger animations and relayed animation events.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/missions/cutscenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public eng::Component {
  HR_COMPONENT(Counter)
 public:
  int hits = 0;
  void Hit() { ++hits; }
};
void Counter::reflect(eng::TypeBuilder<Counter>& t) { t.method("Hit", &Counter::Hit); }

std::vector<eng::ObjectRef> makeSet(eng::World& w, const std::string& prefix, int n, bool active) {
  std::vector<eng::ObjectRef> v;
  for (int i = 0; i < n; ++i) {
    eng::Object& o = w.create(prefix + std::to_string(i));
    o.setActive(active);
    v.push_back(&o);
  }
  return v;
}

TEST(Cutscenes, SelectedTruckCopyAndCamera) {
  eng::World w;
  w.prefs().setInt("SelectedPlayer", 2);
  auto& p = w.create("Director").add<PauseTimeline>();
  p.cameras = makeSet(w, "Cam", 5, false);
  p.tukTuk = makeSet(w, "Copy", 5, false);
  p.disableObjects = makeSet(w, "Scenery", 3, true);
  p.StartTukTuk();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p.cameras[size_t(i)]->activeSelf(), i == 2);
    EXPECT_EQ(p.tukTuk[size_t(i)]->activeSelf(), i == 2);
  }
  for (auto& o : p.disableObjects) EXPECT_FALSE(o->activeSelf());

  w.prefs().setInt("SelectedPlayer", 9);  // out of the list: nothing shown, no crash
  p.cameras[2]->setActive(false);
  p.StartTukTuk();
  EXPECT_FALSE(p.cameras[2]->activeSelf());
}

TEST(Cutscenes, SpawnMountsTheSelectedTemplateAtItsOwnPose) {
  eng::World w;
  w.prefs().setInt("SelectedPlayer", 2);
  auto templates = makeSet(w, "Truck", 3, true);
  templates[2]->transform().setLocalPosition({1, 2, 3});
  w.beginBuild();
  auto& holder = w.create("Holder");
  holder.transform().setPosition({100, 0, 0});
  auto& mount = w.create("Mount", &holder);
  holder.add<SpawnTukTuk>().tuktuk = templates;
  w.endBuild();
  w.step(kFrame);
  ASSERT_EQ(mount.childCount(), 1u);
  EXPECT_EQ(mount.child(0)->name(), "Truck2");
  EXPECT_EQ(mount.child(0)->transform().position(), (eng::Vec3{101, 2, 3}));
}

TEST(Cutscenes, TimeStopsAndRestarts) {
  eng::World w;
  auto& p = w.create("Director").add<PauseTimeline>();
  p.TimeZero();
  EXPECT_EQ(w.timeScale(), 0.0f);
  double t = w.time().time;
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  EXPECT_EQ(w.time().time, t);
  p.TimeOne();
  EXPECT_EQ(w.timeScale(), 1.0f);
}

TEST(Cutscenes, ReverseTimelineRunsOnceFromEndToStart) {
  eng::World w;
  auto& target = w.create("Target").add<Counter>();
  w.beginBuild();
  auto& o = w.create("Timeline");
  auto& player = o.add<eng::TimelinePlayer>();
  player.duration = 3;
  player.signals.push_back({1.5, eng::Binding{&target.object(), "Counter", "Hit", {}}});
  auto& rev = o.add<ReverseTimeline>();
  w.endBuild();
  w.step(kFrame);
  EXPECT_NEAR(player.time(), 2.99 - kFrame, 1e-4);
  EXPECT_FALSE(player.playing());
  int frames = 1;
  while (rev.enabled() && frames < 400) { w.step(kFrame); ++frames; }
  EXPECT_NEAR(frames * kFrame, 2.99, 2 * kFrame);  // about 3 s of game time
  EXPECT_EQ(player.time(), 0.0);
  EXPECT_EQ(target.hits, 0);  // playing backwards by hand fires no signals
}

TEST(Cutscenes, PlayingTimelineFiresEachSignalOnce) {
  eng::World w;
  auto& target = w.create("Target").add<Counter>();
  w.beginBuild();
  auto& player = w.create("Timeline").add<eng::TimelinePlayer>();
  player.duration = 1;
  for (double at : {0.5, 1.0, 2.0}) player.signals.push_back({at, eng::Binding{&target.object(), "Counter", "Hit", {}}});
  w.endBuild();
  for (int i = 0; i < 29; ++i) w.step(kFrame);
  EXPECT_EQ(target.hits, 0);
  for (int i = 0; i < 100; ++i) w.step(kFrame);
  EXPECT_EQ(target.hits, 2);  // 0.5 and the one at the very end; 2.0 lies past the end
  EXPECT_FALSE(player.playing());
}

TEST(Cutscenes, PassengersAndAnimationEvents) {
  eng::World w;
  w.beginBuild();
  auto& group = w.create("Passengers");
  auto& anim = w.create("Figure", &group).add<eng::Animator>();
  auto& cpa = group.add<ChangePassengerAnimations>();
  w.endBuild();
  w.step(kFrame);
  cpa.ChangeAnimation();
  EXPECT_TRUE(anim.getBool("sit"));
  cpa.Exit();
  EXPECT_EQ(anim.state, "exit");

  auto& a = w.create("Target").add<Counter>();
  auto& b = w.create("Other").add<Counter>();
  auto& ev = w.create("Events").add<AnimationEvents>();
  ev.CustomEvent.resize(2);
  ev.CustomEvent[0].listeners.push_back({&a.object(), "Counter", "Hit", {}});
  ev.CustomEvent[1].listeners.push_back({&b.object(), "Counter", "Hit", {}});
  ev._CustomEvent(1);
  ev._CustomEvent(7);  // no such event: skipped
  EXPECT_EQ(a.hits, 0);
  EXPECT_EQ(b.hits, 1);
}

}  // namespace
