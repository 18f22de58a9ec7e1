// Resumable routines: what each wait means, and when a routine stops.
#include <gtest/gtest.h>

#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// Small coroutines write markers into a Journal around each co_await, and the tests compare the
// journal, a step counter or liveRoutines() with what each wait and each way of stopping must
// give. The fixture's FrameProbe writes its update and late entries to the same journal, so the
// order of hooks and resumes can be read off it. SetUp uses up frame 1, which is why the tests
// that start a routine from update look for frameCount 2.
eng::Routine waitThenMark(Journal& j, float seconds, int* steps = nullptr) {
  j.push_back("begin");
  co_await eng::WaitSeconds{seconds};
  j.push_back("after wait");
  if (steps) ++*steps;
}

eng::Routine nextFrameTwice(Journal& j) {
  j.push_back("r0");
  co_await eng::NextFrame{};
  j.push_back("r1");
  co_await eng::NextFrame{};
  j.push_back("r2");
}

// e1 belongs to the frame of e0, e2 to the one after it.
eng::Routine endOfFrameThenNext(Journal& j) {
  j.push_back("e0");
  co_await eng::EndOfFrame{};
  j.push_back("e1");
  co_await eng::NextFrame{};
  j.push_back("e2");
}

class RoutineTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
  eng::Object* obj = nullptr;
  FrameProbe* probe = nullptr;
  void SetUp() override {
    obj = &w.create("O");
    probe = &addProbe<FrameProbe>(*obj, "p", j);
    w.step(kFrame);
    j.clear();
  }
  // Frames until the routine logged "after wait"; 0 = not within the limit.
  int framesUntilDone(int limit) {
    for (int f = 1; f <= limit; ++f) {
      w.step(kFrame);
      // The whole journal is searched because the probe's late entry follows the marker in the
      // same frame.
      if (std::find(j.begin(), j.end(), "after wait") != j.end()) return f;
    }
    return 0;
  }
};

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
  struct Case {
    float scale, seconds;
    int frame;
  };
  // At scale 2 a frame is worth 2/60 s, so one second takes 30 frames. At 0.000001 the 600 frames
  // add up to about 0.00001 s, so the wait never ends here and got stays 0.
  for (Case c : {Case{1, 1, 60}, Case{1, 0, 1}, Case{1, 0.001f, 1}, Case{2, 1, 30}, Case{0, 0.001f, 0},
                 Case{0.000001f, 1, 0}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " seconds " + std::to_string(c.seconds));
    eng::World world;
    Journal log;
    auto& p = addProbe(world.create("O"), "p", log);
    world.setTimeScale(c.scale);
    log.clear();
    p.startRoutine(waitThenMark(log, c.seconds));
    ASSERT_EQ(log, (Journal{"begin"})) << "a routine runs at once up to its first wait";
    int got = 0;
    for (int f = 1; f <= 600 && !got; ++f) {
      world.step(kFrame);
      if (log.back() == "after wait") got = f;
    }
    EXPECT_EQ(got, c.frame);
  }
}

TEST_F(RoutineTest, NextFrameResumesInTheSchedulerPassOfEachFollowingFrame) {
  probe->act["update"] = [&](Probe& self) {
    // The frame check starts the routine once. Its r0 lands inside update because startRoutine
    // runs the body inline.
    if (w.time().frameCount == 2) self.startRoutine(nextFrameTwice(j));
  };
  frames(w, 3);
  EXPECT_EQ(j, (Journal{"p.update", "r0", "p.late",  //
                        "p.update", "r1", "p.late",  //
                        "p.update", "r2", "p.late"}));
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  probe->act["update"] = [&](Probe& self) {
    if (w.time().frameCount == 2) self.startRoutine(endOfFrameThenNext(j));
  };
  frames(w, 2);
  EXPECT_EQ(j, (Journal{"p.update", "e0", "p.late", "e1",  //
                        "p.update", "e2", "p.late"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  // Half a second is 30 frames; the routine is stopped after 10, and the 120 frames that follow
  // would show it if activating the object revived it.
  probe->startRoutine(waitThenMark(j, 0.5f));
  frames(w, 10);
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_EQ(framesUntilDone(120), 0);
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, StopsWhenAnAncestorIsDeactivated) {
  eng::Object& parent = w.create("Parent");
  obj->setParent(&parent);
  probe->startRoutine(waitThenMark(j, 0.5f));
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(framesUntilDone(120), 0);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDestroyed) {
  probe->startRoutine(waitThenMark(j, 0.5f));
  // The object goes at the end of the next step, well before the 30 frames are over.
  w.destroy(obj);
  EXPECT_EQ(framesUntilDone(120), 0);
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatComponent) {
  auto& other = addProbe(*obj, "other", j);
  // Both routines share the counter: 2 would mean that nothing was stopped, 0 that the stop
  // reached the other component too.
  int steps = 0;
  probe->startRoutine(waitThenMark(j, 0.5f, &steps));
  other.startRoutine(waitThenMark(j, 0.5f, &steps));
  probe->stopAllRoutines();
  frames(w, 60);
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItRunning) {
  int steps = 0;
  probe->startRoutine(waitThenMark(j, 0.5f, &steps));
  probe->setEnabled(false);
  frames(w, 60);
  EXPECT_EQ(steps, 1);
}

// A coroutine can only be suspended at a co_await, so the lines after stopAllRoutines still run
// and the stop shows at the next wait.
eng::Routine stopsItself(Journal& j, eng::Component& owner, bool beforeFirstWait) {
  j.push_back("s0");
  if (beforeFirstWait) owner.stopAllRoutines();
  co_await eng::NextFrame{};
  j.push_back("s1");
  owner.stopAllRoutines();
  j.push_back("s1 goes on to its next wait");
  co_await eng::NextFrame{};
  j.push_back("s2");
}

TEST_F(RoutineTest, StopFromInsideItselfEndsItAtItsNextWait) {
  probe->startRoutine(stopsItself(j, *probe, false));
  frames(w, 3);
  // Drops the probe's own entries and leaves the routine's.
  j.erase(std::remove_if(j.begin(), j.end(), [](auto& s) { return s.rfind("p.", 0) == 0; }), j.end());
  EXPECT_EQ(j, (Journal{"s0", "s1", "s1 goes on to its next wait"}));
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, StopFromInsideItselfBeforeItsFirstWait) {
  // The stop comes while startRoutine is still running the body, before there is a wait to cancel.
  probe->startRoutine(stopsItself(j, *probe, true));
  frames(w, 3);
  EXPECT_EQ(std::count(j.begin(), j.end(), "s1"), 0);
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

eng::Routine hidesItsObject(Journal& j, eng::Object& o) {
  o.setActive(false);
  co_await eng::NextFrame{};
  j.push_back("still running");
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectBeforeTheFirstWaitStopsIt) {
  probe->startRoutine(hidesItsObject(j, *obj));
  // Active again before any frame runs, so it is the deactivation itself that must have ended the
  // routine, not the state found at the next pass.
  obj->setActive(true);
  frames(w, 3);
  EXPECT_EQ(std::count(j.begin(), j.end(), "still running"), 0);
}

TEST_F(RoutineTest, NotStartedOnAnInactiveObject) {
  obj->setActive(false);
  // Even a zero wait would log "begin" at once if the body were entered.
  probe->startRoutine(waitThenMark(j, 0));
  EXPECT_EQ(std::count(j.begin(), j.end(), "begin"), 0);
  EXPECT_EQ(w.scheduler().liveRoutines(), 0u);
}

eng::Routine spawnsAnother(Journal& j, eng::Component& owner) {
  j.push_back("outer");
  owner.startRoutine(nextFrameTwice(j));
  co_await eng::NextFrame{};
  j.push_back("outer done");
}

TEST_F(RoutineTest, RoutineStartedFromARoutineWaitsItsOwnFrames) {
  probe->act["update"] = [&](Probe& self) {
    if (w.time().frameCount == 2) self.startRoutine(spawnsAnother(j, self));
  };
  frames(w, 3);
  j.erase(std::remove_if(j.begin(), j.end(), [](auto& s) { return s.rfind("p.", 0) == 0; }), j.end());
  // The inner routine reaches its wait first, yet the outer one resumes first: the order is that
  // of starting, not of waiting.
  EXPECT_EQ(j, (Journal{"outer", "r0", "outer done", "r1", "r2"}));
}

}  // namespace
