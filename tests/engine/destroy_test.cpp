// Handles after destroy, and when destroys happen: at the end of the frame or after a
// delay of game time, never in the middle of a pass.
#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// Each test gets a fresh world and an empty journal, into which probes write "id.hook" as their
// hooks run. A test queues destroys, steps the world to carry them out, then checks handles,
// object counts or the exact order of the journal. Because w.destroy() only queues, references to
// the objects stay usable until the next step ends.
class DestroyTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
};

TEST_F(DestroyTest, HandlesReadEmptyOnceTheFrameEndsAndStayEmptyWhenTheSlotIsReused) {
  eng::Object& o = w.create("O");
  auto& p = addProbe(o, "o", j);
  eng::ObjectRef ref = &o;
  eng::Ref<Probe> comp = &p;
  w.destroy(ref);
  EXPECT_EQ(ref.get(), &o) << "a destroy waits for the end of the frame";
  EXPECT_EQ(comp.get(), &p);
  w.step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(comp.get(), nullptr);
  // The two tests differ: the bool conversion asks whether the target is alive, while isNull()
  // asks whether the handle was ever set.
  EXPECT_FALSE(ref.isNull()) << "an empty handle still remembers it once pointed somewhere";
  // New objects reuse the slot with a new generation.
  for (int i = 0; i < 4; ++i) w.create("New" + std::to_string(i));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(w.findByName("O"), nullptr);
}

TEST_F(DestroyTest, DestroyInsideAPassWaitsForTheEndOfTheFrame) {
  eng::Object& killer = w.create("Killer");
  auto& k = addProbe<FrameProbe>(killer, "k", j);
  eng::Object& victim = w.create("Victim");
  addProbe<FrameProbe>(victim, "v", j);
  // This first frame gets the awake, enable and start hooks out of the way; clearing the journal
  // then leaves only the frame under test.
  w.step(kFrame);
  k.act["update"] = [&](Probe&) { w.destroy(&victim); };
  j.clear();
  w.step(kFrame);
  // The victim still gets its update and lateUpdate in the frame that destroys it; its disable and
  // destroy follow after both passes.
  EXPECT_EQ(j, (Journal{"k.update", "v.update", "k.late", "v.late", "v.disable", "v.destroy"}));
  EXPECT_EQ(w.findByName("Victim"), nullptr);
}

TEST_F(DestroyTest, DestroyingAParentTakesItsSubtreeDisablesBeforeDestroys) {
  eng::Object& root = w.create("Root");
  addProbe(root, "r", j);
  eng::Object& kid = w.create("Kid", &root);
  addProbe(kid, "k", j);
  eng::Object& asleep = w.create("Asleep", &kid);
  // Switched off before the probe is added, this object never wakes, so its probe gets no destroy
  // hook either. "Off" is switched off after its probe woke: its disable is already recorded and
  // cleared, leaving only a destroy.
  asleep.setActive(false);
  addProbe(asleep, "never-woken", j);
  eng::Object& wokenThenOff = w.create("Off", &root);
  addProbe(wokenThenOff, "off", j);
  wokenThenOff.setActive(false);
  eng::ObjectRef kidRef = &kid, asleepRef = &asleep;
  w.step(kFrame);
  j.clear();

  w.destroy(&root);
  w.destroy(&kid);  // already going with its parent: no second destroy
  w.step(kFrame);
  // The whole subtree is disabled before anything in it is destroyed, with parents ahead of
  // children in both rounds.
  EXPECT_EQ(j, (Journal{"r.disable", "k.disable", "r.destroy", "k.destroy", "off.destroy"}));
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(asleepRef);
  EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyOfAChildLeavesTheParentsChildList) {
  eng::Object& root = w.create("Root");
  eng::Object& a = w.create("A", &root);
  w.create("B", &root);
  w.destroy(&a);
  w.step(kFrame);
  ASSERT_EQ(root.childCount(), 1u);
  EXPECT_EQ(root.child(0)->name(), "B");
}

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
  struct Case {
    float scale, delay;
    int framesBefore;  // frames after which it must still exist
    int framesAfter;   // frames after which it must be gone (-1: never within the run)
  };
  // At scale 1, 0.5 s is 30 frames of 1/60 s; at scale 2 each frame counts double, so 15 are
  // enough. At scale 0.000001, 600 frames add up to only 0.00001 s of game time, far short of the
  // delay.
  for (Case c : {Case{1, 0.5f, 29, 30, }, Case{2, 0.5f, 14, 15}, Case{0, 0.5f, 600, -1}, Case{0.000001f, 0.5f, 600, -1}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    eng::World world;
    world.setTimeScale(c.scale);
    eng::ObjectRef o = &world.create("O");
    world.destroy(o, c.delay);
    frames(world, c.framesBefore);
    EXPECT_TRUE(o);
    if (c.framesAfter < 0) continue;
    // Only the difference is stepped, here a single frame, which pins the destroy to that exact
    // frame.
    frames(world, c.framesAfter - c.framesBefore);
    EXPECT_FALSE(o);
  }
}

TEST_F(DestroyTest, DelayedDestroyOfAnObjectThatIsAlreadyGoneIsHarmless) {
  eng::ObjectRef o = &w.create("O");
  w.destroy(o, 0.1f);
  w.destroy(o);
  w.step(kFrame);
  EXPECT_FALSE(o);
  // 20 frames are about 0.33 s, well past the 0.1 s delay, so the delayed destroy falls due when
  // its object is long gone.
  frames(w, 20);
  EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(DestroyTest, HooksOfADestroyMayDestroyMoreInTheSameFlush) {
  eng::Object& a = w.create("A");
  eng::Object& b = w.create("B");
  addProbe(b, "b", j);
  // This destroy is requested while the flush is already running, and b must still go within the
  // same step, not one frame later.
  addProbe(a, "a", j).act["destroy"] = [&](Probe&) { w.destroy(&b); };
  eng::ObjectRef bRef = &b;
  w.destroy(&a);
  w.step(kFrame);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(j.back(), "b.destroy");
}

TEST_F(DestroyTest, EarlierDestroysOfAFlushReadEmptyInLaterDestroyHooks) {
  eng::Object& a = w.create("A");
  eng::Object& b = w.create("B");
  eng::ObjectRef aRef = &a;
  // Starts as true so that the test also fails if b's destroy hook never runs.
  bool aSeen = true;
  addProbe(b, "b", j).act["destroy"] = [&](Probe&) { aSeen = bool(aRef); };
  w.destroy(&a);
  w.destroy(&b);
  w.step(kFrame);
  EXPECT_FALSE(aSeen);
}

}  // namespace
