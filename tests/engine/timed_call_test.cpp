// Timed calls by name: when they run, in which order, and when they are dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/engine_test_util.h"

using namespace engine_test;

namespace {

// Runs the first frame (wake, enable, start) and forgets its hooks.
void settle(eng::World& w, Journal& j) {
  w.step(kFrame);
  j.clear();
}

// The frame (1-based, 1/60 s each) in which a call fires; 0 = not within `limit` frames.
int fireFrame(float scale, float delay, int limit = 600) {
  eng::World w;
  w.setTimeScale(scale);
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  p.invoke("Ping", delay);
  if (p.calls != 0) return -1;  // ran inline
  for (int f = 1; f <= limit; ++f) {
    w.step(kFrame);
    if (p.calls > 0) return f;
  }
  return 0;
}

TEST(TimedCall, FiresAtTheFirstPassWhoseGameTimeReachedTheDelay) {
  struct Case {
    const char* what;
    float scale, delay;
    int frame;
  };
  const Case cases[] = {
      {"zero delay: the next pass, never inline", 1, 0, 1},
      {"negative delay acts as zero", 1, -3, 1},
      {"less than a frame", 1, 0.001f, 1},
      {"a little more than a frame", 1, 0.02f, 2},
      {"one second", 1, 1, 60},
      {"double speed", 2, 0.5f, 15},
      {"time frozen: zero delay still runs", 0, 0, 1},
      {"time frozen", 0, 0.001f, 0},
      {"time frozen, one second", 0, 1, 0},
      {"paused panels (0.000001)", 0.000001f, 1, 0},
      {"paused panels, less than a frame", 0.000001f, 0.001f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fireFrame(c.scale, c.delay), c.frame) << c.what;
}

TEST(TimedCall, PausedTimeResumesWhereItStood) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  w.setTimeScale(0.000001f);
  p.invoke("Ping", 1);
  frames(w, 600);
  EXPECT_EQ(p.calls, 0);
  w.setTimeScale(1);
  frames(w, 59);
  EXPECT_EQ(p.calls, 0);
  frames(w, 1);
  EXPECT_EQ(p.calls, 1);
}

TEST(TimedCall, CallsOfOnePassRunInDueOrderTiesInSchedulingOrder) {
  eng::World w;
  Journal j;
  auto& a = addProbe(w.create("A"), "a", j);
  auto& b = addProbe(w.create("B"), "b", j);
  settle(w, j);
  a.invoke("Tag", 0.05f, std::string("late"));
  b.invoke("Tag", 0.03f, std::string("tie-1"));
  a.invoke("Tag", 0.03f, std::string("tie-2"));
  b.invoke("Tag", 0.0f, std::string("now"));
  a.invoke("Tag", 0.03f, std::string("tie-3"));
  w.step(0.1f);  // one pass covers them all
  EXPECT_EQ(j, (Journal{"b.Tag now", "b.Tag tie-1", "a.Tag tie-2", "a.Tag tie-3", "a.Tag late"}));
}

// A burst of hundreds or thousands of calls is sorted another way than a handful, and
// bursts of some shapes yet another; the order must be the same: by due time, ties in
// scheduling order, negative delays as zero.
TEST(TimedCall, ABurstOfCallsRunsInDueOrderTiesInSchedulingOrder) {
  // r: a random number in [0, 1)
  struct Case {
    const char* what;
    int calls;
    float (*delay)(int i, float r);
  };
  const Case cases[] = {
      {"16 delays and zeros: many ties", 3000,
       [](int i, float r) { return i % 7 == 0 ? 0.0f : float(int(r * 16)) * 0.004f; }},
      {"all different, some negative", 3000, [](int i, float r) { return i % 5 == 0 ? -1.0f : r * 0.09f; }},
      {"a few hundred", 300, [](int, float r) { return r * 0.09f; }},
      {"bunched within a microsecond, one far off", 3000,
       [](int i, float r) { return i == 1234 ? 0.09f : 0.05f + r * 1e-6f; }},
      {"one never due", 3000, [](int i, float r) { return i == 99 ? std::numeric_limits<float>::infinity() : r * 0.09f; }},
  };
  for (const Case& c : cases) {
    eng::World w;
    Journal j;
    auto& p = addProbe(w.create("P"), "p", j);
    settle(w, j);
    std::vector<std::pair<float, int>> expected;
    uint32_t seed = 7;
    for (int i = 0; i < c.calls; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float delay = c.delay(i, float(seed >> 8) / float(1 << 24));
      p.invoke("Tag", delay, std::to_string(i));
      if (delay < 0.1f) expected.emplace_back(delay <= 0 ? 0.0f : delay, i);
    }
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    w.step(0.1f);  // one pass covers them all but the one never due
    ASSERT_EQ(j.size(), expected.size()) << c.what;
    for (size_t i = 0; i < j.size(); ++i) ASSERT_EQ(j[i], "p.Tag " + std::to_string(expected[i].second)) << c.what << " " << i;
    EXPECT_EQ(w.scheduler().pendingCalls(), size_t(c.calls) - expected.size()) << c.what;
  }
}

TEST(TimedCall, ZeroDelayCallScheduledByACallRunsAtTheNextPass) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  settle(w, j);
  p.act["Ping"] = [](Probe& self) { self.invoke("Tag", 0, std::string("again")); };
  p.invoke("Ping", 0);
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.Ping"}));
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.Ping", "p.Tag again"}));
}

TEST(TimedCall, RunsBetweenUpdateAndLateUpdate) {
  eng::World w;
  Journal j;
  auto& p = addProbe<FrameProbe>(w.create("O"), "p", j);
  w.step(kFrame);
  j.clear();
  p.invoke("Ping", 0);
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.update", "p.Ping", "p.late"}));
}

TEST(TimedCall, OwnerDestroyedBeforeItFiresDropsTheCall) {
  eng::World w;
  Journal j;
  eng::Object& o = w.create("O");
  auto& p = addProbe(o, "p", j);
  p.invoke("Ping", 0.5f);
  auto& survivor = addProbe(w.create("S"), "s", j);
  survivor.invoke("Ping", 0.5f);
  settle(w, j);
  w.destroy(&o);
  frames(w, 60);
  EXPECT_EQ(j, (Journal{"p.disable", "p.destroy", "s.Ping"}));
  EXPECT_EQ(w.scheduler().pendingCalls(), 0u);
}

TEST(TimedCall, CallDueInTheFrameItsOwnerIsDestroyedStillRuns) {
  // The destroy only happens at the end of the frame, after the pass.
  eng::World w;
  Journal j;
  eng::Object& o = w.create("O");
  auto& p = addProbe(o, "p", j);
  settle(w, j);
  p.invoke("Ping", 0);
  w.destroy(&o);
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.Ping", "p.disable", "p.destroy"}));
}

TEST(TimedCall, CancelDropsOnlyThatComponentsCalls) {
  eng::World w;
  Journal j;
  eng::Object& o = w.create("O");
  auto& p = addProbe(o, "p", j);
  auto& q = addProbe(o, "q", j);
  settle(w, j);
  p.invoke("Ping", 0.1f);
  p.invoke("Ping", 0.2f);
  q.invoke("Ping", 0.1f);
  p.cancelInvoke();
  frames(w, 30);
  EXPECT_EQ(j, (Journal{"q.Ping"}));
}

TEST(TimedCall, CancelFromInsideACallDropsTheRestOfThePass) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  settle(w, j);
  p.act["Ping"] = [](Probe& self) { self.cancelInvoke(); };
  p.invoke("Ping", 0);
  p.invoke("Tag", 0, std::string("dropped"));
  w.step(kFrame);
  EXPECT_EQ(j, (Journal{"p.Ping"}));
}

TEST(TimedCall, UnknownOperationOrWrongArgumentIsLoggedAndNeverRuns) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  settle(w, j);
  p.invoke("NoSuchThing", 0);
  p.invoke("Ping", 0, 5);  // Ping takes nothing
  p.invoke("Tag", 0);      // Tag takes a string
  w.step(kFrame);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(w.scheduler().pendingCalls(), 0u);
  EXPECT_TRUE(w.log().containsSinceMark("has no operation 'NoSuchThing'"));
  EXPECT_TRUE(w.log().containsSinceMark("Probe.Ping takes another argument"));
}

TEST(Time, GameTimeIsScaledAndASlowFrameIsCapped) {
  eng::World w;
  w.setTimeScale(0.5f);
  w.step(0.1f);
  EXPECT_NEAR(w.time().time, 0.05, 1e-6);
  EXPECT_NEAR(w.time().unscaledTime, 0.1, 1e-6);
  w.setTimeScale(1);
  w.step(2.0f);  // a hitch: game time moves at most kMaxFrameStep
  EXPECT_NEAR(w.time().time, 0.05 + eng::Time::kMaxFrameStep, 1e-6);
  EXPECT_NEAR(w.time().unscaledTime, 2.1, 1e-6);
  w.setTimeScale(-1);
  EXPECT_EQ(w.timeScale(), 0);
  w.setTimeScale(std::nanf(""));
  EXPECT_EQ(w.timeScale(), 0);
  w.step(-1);  // a clock going backwards is no step at all
  EXPECT_NEAR(w.time().unscaledTime, 2.1, 1e-6);
}

TEST(TimedCall, NamedByMemberPointerItRunsTheRegisteredOperation) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  settle(w, j);
  p.invoke(&Probe::Ping, 0.5f);
  frames(w, 29);
  EXPECT_EQ(p.calls, 0);
  frames(w, 1);
  EXPECT_EQ(j, Journal{"p.Ping"});
  EXPECT_EQ(eng::typeOf<Probe>().methodFor(&Probe::Ping)->name, "Ping");
  EXPECT_EQ(eng::typeOf<Probe>().methodFor(&Probe::start), nullptr) << "a hook is not a registered operation";
}

}  // namespace

// A suspended world (a full-screen ad over the window) holds game time and its timed
// calls at any time scale; unscaled time goes on, and the call fires once resumed.
TEST(TimedCall, SuspendedWorldHoldsGameTime) {
  eng::World w;
  Journal j;
  auto& p = addProbe(w.create("O"), "p", j);
  p.invoke("Ping", 0.5f);
  w.setSuspended(true);
  for (int f = 0; f < 120; ++f) w.step(kFrame);
  EXPECT_EQ(p.calls, 0);
  EXPECT_DOUBLE_EQ(w.time().time, 0.0);
  EXPECT_NEAR(w.time().unscaledTime, 2.0, 1e-3);
  w.setSuspended(false);
  for (int f = 0; f < 31; ++f) w.step(kFrame);
  EXPECT_EQ(p.calls, 1);
}
