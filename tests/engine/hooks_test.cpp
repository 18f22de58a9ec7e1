// Order of hooks: first activation, cascades through a subtree, per-frame passes.
#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// The tests drive a World by hand and compare the whole journal with an exact list of "id.hook"
// entries, so a missing hook, an extra one and a wrong order all fail. Hooks set off by create,
// setActive or setEnabled are logged during that call, whereas start and the per-frame hooks wait
// for a step. Tests clear the journal between phases, so each list covers only what happened
// since.
class HooksTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
};

TEST_F(HooksTest, SceneBuildWakesThenEnablesInSceneOrderAndStartsBeforeFirstUpdate) {
  w.beginBuild();
  eng::Object& a = w.create("A");
  addProbe<FrameProbe>(a, "a1", j);
  addProbe(a, "a2", j);
  eng::Object& b = w.create("B", &a);
  addProbe<FrameProbe>(b, "b1", j);
  eng::Object& c = w.create("C");
  addProbe(c, "c1", j);
  EXPECT_TRUE(j.empty()) << "no hook may run while the scene is being built";
  w.endBuild();
  // Awake and enable run as a pair for each component, so a2 is not yet awake when a1 is enabled.
  // Code in enable cannot count on a later component having woken.
  EXPECT_EQ(j, (Journal{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "b1.awake", "b1.enable", "c1.awake",
                        "c1.enable"}));
  j.clear();
  w.step(kFrame);
  // All starts come first, then all updates, then all late updates. Only the two FrameProbes have
  // per-frame hooks, so a2 and c1 show nothing but their start.
  EXPECT_EQ(j, (Journal{"a1.start", "a2.start", "b1.start", "c1.start", "a1.update", "b1.update", "a1.late",
                        "b1.late"}));
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"a1.update", "b1.update", "a1.late", "b1.late"}));
}

TEST_F(HooksTest, AwakeFindsObjectsCreatedLaterInTheSameBuild) {
  eng::ObjectRef byName, byTag;
  w.beginBuild();
  eng::Object& a = w.create("A");
  auto& p = addProbe(a, "a", j);
  eng::Object& target = w.create("Target");
  target.setTag("Player");
  // The target comes after A in creation order. If objects were made active one by one as they
  // woke, both searches would miss it.
  p.act["awake"] = [&](Probe&) {
    byName = w.findByName("Target");
    byTag = w.findWithTag("Player");
  };
  w.endBuild();
  EXPECT_EQ(byName.get(), &target) << "the whole scene is active before the first wake";
  EXPECT_EQ(byTag.get(), &target);
}

TEST_F(HooksTest, DeactivationAndReactivationCascadePreOrderWithoutWakingAgain) {
  eng::Object& root = w.create("Root");
  addProbe(root, "r", j);
  eng::Object& kid = w.create("Kid", &root);
  addProbe(kid, "k", j);
  eng::Object& grandkid = w.create("Grandkid", &kid);
  addProbe(grandkid, "g", j);
  // Gets the starts over with, so that the empty journal at the end proves that enabling again
  // does not bring a second start.
  w.step(kFrame);
  j.clear();

  root.setActive(false);
  EXPECT_EQ(j, (Journal{"r.disable", "k.disable", "g.disable"}));
  EXPECT_FALSE(grandkid.activeInHierarchy());
  // The kid objects keep their own flag while the root is off, which is why switching the root on
  // again restores them.
  EXPECT_TRUE(grandkid.activeSelf());
  j.clear();
  root.setActive(true);
  EXPECT_EQ(j, (Journal{"r.enable", "k.enable", "g.enable"}));
  j.clear();
  w.step(kFrame);
  EXPECT_TRUE(j.empty()) << "start runs once per component";
}

TEST_F(HooksTest, InactiveChildWakesOnlyWhenItBecomesActive) {
  w.beginBuild();
  eng::Object& root = w.create("Root");
  addProbe(root, "r", j);
  eng::Object& kid = w.create("Kid", &root);
  kid.setActive(false);
  addProbe(kid, "k", j);
  w.endBuild();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"r.awake", "r.enable", "r.start"}));
  j.clear();

  // Under an inactive parent it stays asleep even when set active itself.
  root.setActive(false);
  // Sets only the kid's own flag. The root is inactive, so no hook runs for the kid until the root
  // comes back.
  kid.setActive(true);
  EXPECT_EQ(j, (Journal{"r.disable"}));
  j.clear();
  root.setActive(true);
  // The root's probe woke earlier and is only enabled again; the kid's probe wakes now for the
  // first time.
  EXPECT_EQ(j, (Journal{"r.enable", "k.awake", "k.enable"}));
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"k.start"}));
}

TEST_F(HooksTest, DisabledComponentWakesButStartsOnlyOnceEnabled) {
  w.beginBuild();
  eng::Object& holder = w.create("Holder");
  auto& p = addProbe<FrameProbe>(holder, "p", j);
  // Switched off before the build ends. Awake depends on the object being active, while enable and
  // start also need the component enabled.
  p.setEnabled(false);
  w.endBuild();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.awake"}));
  j.clear();
  p.setEnabled(true);
  EXPECT_EQ(j, (Journal{"p.enable"}));
  w.step(kFrame);
  // The journal was not cleared after the enable, so that entry still leads the list.
  EXPECT_EQ(j, (Journal{"p.enable", "p.start", "p.update", "p.late"}));
  j.clear();
  p.setEnabled(false);
  p.setEnabled(true);
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.disable", "p.enable", "p.update", "p.late"}));
}

TEST_F(HooksTest, ReenabledComponentKeepsItsPlaceInTheFrameOrder) {
  eng::Object& o = w.create("O");
  auto& first = addProbe<FrameProbe>(o, "1", j);
  addProbe<FrameProbe>(w.create("P"), "2", j);
  w.step(kFrame);
  // If enabling again put the component at the end of the pass, 2 would run before 1 in the next
  // frame.
  first.setEnabled(false);
  first.setEnabled(true);
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"1.update", "2.update", "1.late", "2.late"}));
}

TEST_F(HooksTest, HookThatDeactivatesItsObjectStopsTheCascade) {
  w.beginBuild();
  eng::Object& a = w.create("A");
  addProbe(a, "a1", j).act["awake"] = [&](Probe&) { a.setActive(false); };
  addProbe(a, "a2", j);
  eng::Object& kid = w.create("Kid", &a);
  addProbe(kid, "k", j);
  w.endBuild();
  // There is no a1.enable, and no a1.disable either, as the probe was never enabled. The rest of
  // the walk, a2 and the kid, is dropped.
  EXPECT_EQ(j, (Journal{"a1.awake"}));
  EXPECT_FALSE(kid.activeInHierarchy());
  j.clear();
  a.setActive(true);
  EXPECT_EQ(j, (Journal{"a1.enable", "a2.awake", "a2.enable", "k.awake", "k.enable"}));
}

TEST_F(HooksTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  eng::Object& o = w.create("O");
  auto& spawner = addProbe<FrameProbe>(o, "s", j);
  w.step(kFrame);
  bool spawned = false;
  spawner.act["update"] = [&](Probe&) {
    // The action runs on every update, so the flag keeps the second step from spawning another
    // probe. Outside a build, the new one wakes and is enabled inside this call.
    if (!spawned) { spawned = true; addProbe<FrameProbe>(w.create("New"), "n", j); }
  };
  j.clear();
  w.step(kFrame);
  // The new probe is enabled in the middle of the frame but has not started, so it gets neither
  // update nor lateUpdate yet.
  EXPECT_EQ(j, (Journal{"s.update", "n.awake", "n.enable", "s.late"}));
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"n.start", "s.update", "n.update", "s.late", "n.late"}));
}

// Panels are shown by timed calls all the time: a component woken in the scheduler pass
// must not get lateUpdate before its start.
TEST_F(HooksTest, ObjectActivatedByATimedCallGetsStartBeforeAnyPerFrameHook) {
  w.beginBuild();
  eng::Object& panel = w.create("Panel");
  panel.setActive(false);
  addProbe<FrameProbe>(panel, "panel", j);
  eng::Object& ctl = w.create("Controller");
  auto& c = addProbe(ctl, "ctl", j);
  w.endBuild();
  c.act["Ping"] = [&](Probe&) { panel.setActive(true); };
  w.step(kFrame);
  // A delay of zero still waits for the next step: the call shows up in the journal only after the
  // clear below.
  c.invoke("Ping", 0);
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"ctl.Ping", "panel.awake", "panel.enable"}));
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"panel.start", "panel.update", "panel.late"}));
}

TEST_F(HooksTest, StartThatEnablesAnotherComponentStartsItInTheSameFrame) {
  w.beginBuild();
  eng::Object& other = w.create("Other");
  auto& late = addProbe<FrameProbe>(other, "o", j);
  // This probe was created before the one that enables it, so the start pass must pick up a
  // component enabled while the pass is running.
  late.setEnabled(false);
  auto& first = addProbe(w.create("First"), "f", j);
  w.endBuild();
  first.act["start"] = [&](Probe&) { late.setEnabled(true); };
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"f.start", "o.enable", "o.start", "o.update", "o.late"}));
}

TEST_F(HooksTest, SetParentUnderInactiveParentDisables) {
  eng::Object& off = w.create("Off");
  off.setActive(false);
  eng::Object& o = w.create("O");
  addProbe(o, "o", j);
  j.clear();
  // The object's own flag does not change. The new parent alone makes it inactive in the
  // hierarchy, and moving it back to the root level undoes that.
  o.setParent(&off);
  EXPECT_EQ(j, (Journal{"o.disable"}));
  EXPECT_FALSE(o.activeInHierarchy());
  o.setParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
}

}  // namespace
