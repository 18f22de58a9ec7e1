// Scene loads: at the end of the frame, whole-scene replacement, objects that survive.
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// Registers two scenes and checks what a load destroys, keeps and starts. Scene 0 builds a Keeper
// that survives loads, with a child, and an A that does not; scene 1 builds B. A and B share the
// tag "scene", so its count tells whether one replaced the other. Loads asked for with loadScene
// or loadSceneAsync happen at the end of the next step, while loadSceneNow acts at once outside a
// frame. A separate test at the end covers World::current().
class SceneLoadTest : public ::testing::Test {
 protected:
  eng::World w;
  Journal j;
  void SetUp() override {
    w.scenes().add(0, "Start", [this](eng::World& world) {
      eng::Object& keeper = world.create("Keeper");
      keeper.keepAcrossLoads();
      addProbe<FrameProbe>(keeper, "keeper", j);
      world.create("Child", &keeper).setTag("kept");
      eng::Object& a = world.create("A");
      a.setTag("scene");
      addProbe(a, "a", j);
    });
    w.scenes().add(1, "MainMenu", [this](eng::World& world) {
      eng::Object& b = world.create("B");
      b.setTag("scene");
      addProbe(b, "b", j);
    });
  }
};

TEST_F(SceneLoadTest, LoadHappensAtTheEndOfTheFrameAndStartsTheNewSceneNextFrame) {
  w.loadSceneNow(0);
  w.step(kFrame);
  auto* keeper = w.findByName("Keeper")->get<FrameProbe>();
  // An ObjectRef turns false once A is destroyed, where a plain pointer would dangle.
  eng::ObjectRef a = w.findByName("A");
  keeper->act["update"] = [&](Probe&) {
    if (w.time().frameCount == 2) w.loadScene("MainMenu");
  };
  j.clear();
  w.step(kFrame);
  // The frame is finished before A goes, so keeper.late still comes first; B wakes in this frame
  // but starts in the next.
  EXPECT_EQ(j, (Journal{"keeper.update", "keeper.late", "a.disable", "a.destroy", "b.awake", "b.enable"}));
  EXPECT_FALSE(a);
  EXPECT_EQ(w.sceneIndex(), 1);
  EXPECT_EQ(w.sceneName(), "MainMenu");
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"b.start", "keeper.update", "keeper.late"}));
}

TEST_F(SceneLoadTest, SurvivorsKeepTheirSubtreeStateAndDeferredWork) {
  w.loadSceneNow(0);
  w.step(kFrame);
  eng::Object* keeperObj = w.findByName("Keeper");
  auto* keeper = keeperObj->get<FrameProbe>();
  auto* a = w.findByName("A")->get<Probe>();
  // Both calls and the routine are due after 30 frames; the loading step and the 40 after it cover
  // that. The pointer a must not be used past the load, so its call is looked for in the journal.
  keeper->invoke("Ping", 0.5f);
  a->invoke("Ping", 0.5f);
  int steps = 0;
  // The counter is a parameter, not a capture: the coroutine keeps its parameters, but the lambda
  // is a temporary that is gone before the first resume.
  keeper->startRoutine([](int& n) -> eng::Routine {
    co_await eng::WaitSeconds{0.5f};
    ++n;
  }(steps));
  w.loadScene(1);
  w.step(kFrame);
  ASSERT_EQ(w.findByName("Keeper"), keeperObj);
  EXPECT_EQ(w.findWithTag("kept")->parent(), keeperObj);
  EXPECT_EQ(w.countWithTag("scene"), 1u);
  EXPECT_EQ(w.findWithTag("scene")->name(), "B");
  frames(w, 40);
  EXPECT_EQ(keeper->calls, 1);
  EXPECT_EQ(steps, 1);
  // The journal was not cleared in this test, so the counts cover the first load as well.
  EXPECT_EQ(std::count(j.begin(), j.end(), "keeper.awake"), 1) << "a survivor is not woken again";
  EXPECT_EQ(std::count(j.begin(), j.end(), "keeper.start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Ping"), 0) << "calls of the unloaded scene are dropped";

  // Loading the start scene again makes a second keeper: the scene's own code decides
  // whether it stays (singletons destroy the newcomer).
  w.loadScene(0);
  w.step(kFrame);
  EXPECT_EQ(w.findAllWithTag("kept").size(), 2u);
}

TEST_F(SceneLoadTest, AsyncHandleReadsDoneOnceTheLoadHappened) {
  w.loadSceneNow(0);
  auto h = w.loadSceneAsync("MainMenu");
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->isDone);
  EXPECT_TRUE(w.sceneLoadPending());
  // Until the step runs, the old scene stays current.
  EXPECT_EQ(w.sceneIndex(), 0);
  w.step(kFrame);
  EXPECT_TRUE(h->isDone);
  EXPECT_FLOAT_EQ(h->progress, 1);
  EXPECT_FALSE(w.sceneLoadPending());
  EXPECT_EQ(w.sceneIndex(), 1);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndNothingChanges) {
  w.loadSceneNow(0);
  w.loadScene(7);
  w.loadScene("Nowhere");
  w.step(kFrame);
  EXPECT_EQ(w.sceneIndex(), 0);
  EXPECT_NE(w.findByName("A"), nullptr);
  EXPECT_TRUE(w.log().containsSinceMark("no scene with build index 7"));
  EXPECT_TRUE(w.log().containsSinceMark("no scene named 'Nowhere'"));
}

TEST_F(SceneLoadTest, ImmediateLoadAskedForInsideAFrameWaitsForItsEnd) {
  w.loadSceneNow(0);
  w.step(kFrame);
  auto* keeper = w.findByName("Keeper")->get<FrameProbe>();
  keeper->act["update"] = [&](Probe&) {
    // Unloading on the spot would destroy A in the middle of the update pass; the expected journal
    // is the same as for loadScene.
    if (w.time().frameCount == 2) w.loadSceneNow(1);
  };
  eng::ObjectRef a = w.findByName("A");
  j.clear();
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"keeper.update", "keeper.late", "a.disable", "a.destroy", "b.awake", "b.enable"}));
  EXPECT_FALSE(a);
}

TEST_F(SceneLoadTest, RegisteringAnIndexAgainReplacesTheScene) {
  w.scenes().add(1, "MainMenu", [](eng::World& world) { world.create("Replacement"); });
  w.loadSceneNow(1);
  EXPECT_NE(w.findByName("Replacement"), nullptr);
  EXPECT_EQ(w.findByName("B"), nullptr);
  // Still two entries, since SetUp had already registered index 1.
  EXPECT_EQ(w.scenes().all().size(), 2u);
}

}  // namespace

namespace {

TEST(WorldCurrent, IsTheNewestWorldStillAliveWhateverOrderTheyEndIn) {
  auto outer = std::make_unique<eng::World>();
  auto a = std::make_unique<eng::World>();
  auto b = std::make_unique<eng::World>();
  EXPECT_EQ(&eng::World::current(), b.get());
  a.reset();  // not the newest: current stays
  EXPECT_EQ(&eng::World::current(), b.get());
  // With a already gone, current has to pass over it to outer.
  b.reset();
  EXPECT_EQ(&eng::World::current(), outer.get()) << "never the world destroyed before";
  outer->prefs().setInt("k", 1);
  EXPECT_EQ(eng::World::current().prefs().getInt("k"), 1);
}

}  // namespace
