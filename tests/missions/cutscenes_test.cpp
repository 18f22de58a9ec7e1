// Cut-scene helpers: the selected truck's copy, time stops, a timeline played backwards,
// passenger animations and relayed animation events.
#include <gtest/gtest.h>

#include "engine/anim/pose_animator.h"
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

// Transform tracks pose their objects at the playhead, straight between keys and held
// outside them; a timeline on real time runs on while game time is stopped, and one that
// plays on enable starts from the beginning every time it is shown.
TEST(Timeline, TracksPoseObjectsAndRealTimeRunsThroughATimeStop) {
  eng::World w;
  eng::Object& o = w.create("Scene");
  eng::Object& crane = w.create("Jib", &o);
  auto& tl = o.add<eng::TimelinePlayer>();
  tl.duration = 4;
  tl.playOnAwake = false;
  tl.playOnEnable = true;
  tl.unscaledTime = true;
  tl.tracks.push_back({&crane, {{1, {0, 0, 0}, {0, 0, 0}}, {3, {4, 2, 0}, {0, 90, 0}}}});
  w.setTimeScale(0);
  for (int i = 0; i < 120; ++i) w.step(kFrame);  // 2 s of real time, none of game time
  EXPECT_NEAR(tl.time(), 2, 0.02);
  EXPECT_NEAR(crane.transform().localPosition().x, 2, 0.05f);
  EXPECT_NEAR(crane.transform().localEulerAngles().y, 45, 0.5f);
  for (int i = 0; i < 120; ++i) w.step(kFrame);
  EXPECT_FALSE(tl.playing());
  EXPECT_NEAR(crane.transform().localPosition().x, 4, 1e-3f);  // held after the last key
  o.setActive(false);
  o.setActive(true);
  w.step(kFrame);
  EXPECT_TRUE(tl.playing());
  EXPECT_NEAR(tl.time(), kFrame, 1e-4);
  EXPECT_NEAR(crane.transform().localPosition().x, 0, 1e-3f);  // before the first key
}

// A held key (a track of one key) keeps its rotation made once; an edit of its angles
// still shows at the next pose.
TEST(Timeline, AHeldKeyFollowsAnEditOfItsAngles) {
  eng::World w;
  eng::Object& jib = w.create("Jib");
  std::vector<eng::PoseTrack> tracks{{&jib, {{0, {1, 0, 0}, {0, 30, 0}}}}};
  eng::applyPoseTracks(tracks, 0.5);
  EXPECT_NEAR(jib.transform().localEulerAngles().y, 30, 1e-3f);
  tracks[0].keys[0].euler = {0, 60, 0};
  eng::applyPoseTracks(tracks, 0.7);
  EXPECT_NEAR(jib.transform().localEulerAngles().y, 60, 1e-3f);
  EXPECT_EQ(jib.transform().localPosition(), (eng::Vec3{1, 0, 0}));
}

// The pose animator plays the animator's state, switches on a bool, fires clip events
// (a start event at 0 included) and restarts from its entry state when shown again.
TEST(PoseAnimator, PlaysStatesSwitchesOnBoolsAndFiresEvents) {
  eng::World w;
  w.beginBuild();
  eng::Object& fig = w.create("Figures");
  auto& anim = fig.add<eng::Animator>();
  auto& counter = fig.add<Counter>();
  eng::Object& leg = w.create("Leg", &fig);
  auto& poses = fig.add<eng::PoseAnimator>();
  poses.entryState = "getin";
  poses.boolStates = {{"sit", "sit"}};
  poses.clips = {{"getin", 1, false, {{&leg, {{0, {}, {0, 0, 0}}, {1, {}, {-90, 0, 0}}}}},
                  {{0, {&fig, "Counter", "Hit", {}}}, {1, {&fig, "Counter", "Hit", {}}}}},
                 {"sit", 2, true, {{&leg, {{0, {}, {-90, 0, 0}}}}}, {}}};
  w.endBuild();
  w.step(kFrame);
  EXPECT_EQ(anim.state, "getin");
  EXPECT_EQ(counter.hits, 1);  // the start event
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  EXPECT_NEAR(leg.transform().localEulerAngles().x, -45, 2);
  for (int i = 0; i < 40; ++i) w.step(kFrame);
  EXPECT_EQ(counter.hits, 2);  // the end event, once; the clip holds its last pose
  anim.setBool("sit", true);
  w.step(kFrame);
  EXPECT_EQ(anim.state, "sit");
  fig.setActive(false);
  fig.setActive(true);
  w.step(kFrame);
  EXPECT_EQ(anim.state, "getin");
  EXPECT_FALSE(anim.getBool("sit"));
}
