// The monkey must catch a broken rule where it happens, and the steps it prints must
// lead a fresh game to the same place.
#include "app/monkey/monkey.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <sstream>

#include "app/monkey/monkey_checks.h"
#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#include "engine/prefs/pref_store.h"
#include "game/play/Manager.h"

namespace {

// Every game here plays on a store in memory, as the monkey does.
app::Options headless() {
  app::Options o;
  o.headless = true;
  return o;
}

// A fault planted in the game: from a given frame on, the time scale is one the game
// never sets.
struct OddTimeScale : eng::System {
  uint64_t fromFrame;
  explicit OddTimeScale(uint64_t f) : fromFrame(f) {}
  void afterLateUpdate(eng::World& w) override {
    if (w.time().frameCount >= fromFrame) w.setTimeScale(0.5f);
  }
};

std::string storeText(eng::World& w) {
  std::ostringstream s;
  for (const auto& [k, v] : w.prefs().entries())
    s << k << "=" << (std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v)) : std::get<std::string>(v)) << "\n";
  return s.str();
}

// Runs the monkey's steps as one scenario script on a fresh game, with the rules checked
// after every frame as the monkey does.
monkey::Play replay(const std::vector<std::string>& steps, uint64_t plantAt, std::string* store) {
  app::Session s(headless(), false);
  if (plantAt) s.world().addSystem(std::make_unique<OddTimeScale>(plantAt));
  std::string text, error;
  for (const auto& l : steps) text += l + "\n";
  auto script = scenario::parseScript("replay.hrs", text, &error);
  EXPECT_TRUE(script) << error;
  scenario::registerExtensions();
  std::ostringstream out;
  scenario::Runner runner(s.world(), out);
  monkey::Checks checks(s.world());
  monkey::Play p;
  runner.addFrameHook([&] {
    if (auto f = checks.afterFrame(); f && p.fault.empty()) {
      p.fault = *f;
      p.faultFrame = p.frames;
    }
    ++p.frames;
  });
  EXPECT_EQ(runner.run(*script), 0) << out.str();
  *store = storeText(s.world());
  return p;
}

// The monkey plays in a child process: the game keeps some state process-wide (the
// chosen level, the paint, checkpoints), and a replay starts, like a new run of the
// game, without it.
monkey::Play playInChild(uint64_t seed, long frames, uint64_t plantAt, std::string* store) {
  FILE* f = std::tmpfile();
  const pid_t pid = fork();
  if (pid == 0) {
    app::Session s(headless(), false);
    if (plantAt) s.world().addSystem(std::make_unique<OddTimeScale>(plantAt));
    const monkey::Play p = monkey::play(s.world(), seed, frames);
    std::string text = std::to_string(p.frames) + "\n" + std::to_string(p.faultFrame) + "\n" + p.fault + "\n";
    for (const auto& l : p.steps) text += l + "\n";
    text += "--\n" + storeText(s.world());
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::rewind(f);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::istringstream in(text);
  monkey::Play p;
  std::string line;
  std::getline(in, line);
  p.frames = std::stol(line);
  std::getline(in, line);
  p.faultFrame = std::stol(line);
  std::getline(in, p.fault);
  while (std::getline(in, line) && line != "--") p.steps.push_back(line);
  store->assign(std::istreambuf_iterator<char>(in), {});
  return p;
}

TEST(Monkey, APlantedFaultIsCaughtAtItsFrameAndTheStepsReplayIt) {
  std::string store;
  const monkey::Play found = playInChild(11, 6000, 2500, &store);
  EXPECT_EQ(found.fault, "the time scale is 0.5");
  EXPECT_EQ(found.faultFrame, 2500);
  EXPECT_LT(found.frames, 6000) << "it stops at the fault";
  ASSERT_GT(found.steps.size(), 10u);
  EXPECT_EQ(found.steps[0], "boot");

  std::string replayed;
  const monkey::Play again = replay(found.steps, 2500, &replayed);
  EXPECT_EQ(again.fault, found.fault);
  EXPECT_EQ(again.faultFrame, found.faultFrame);
  EXPECT_EQ(again.frames, found.frames);
  EXPECT_EQ(replayed, store);
}

TEST(Monkey, CleanPlayReplaysToTheSameStore) {
  std::string store;
  const monkey::Play found = playInChild(5, 8000, 0, &store);
  EXPECT_EQ(found.fault, "");
  EXPECT_GE(found.frames, 8000);
  std::string replayed;
  const monkey::Play again = replay(found.steps, 0, &replayed);
  EXPECT_EQ(again.fault, "");
  EXPECT_EQ(again.frames, found.frames);
  EXPECT_EQ(replayed, store);
  EXPECT_NE(store.find("TotalCash="), std::string::npos) << "it reached the store";
}

TEST(Monkey, EachRuleIsCheckedEveryFrame) {
  const struct {
    const char* what;
    void (*breakIt)(eng::World&);
    const char* fault;
  } cases[] = {
      {"odd time scale", [](eng::World& w) { w.setTimeScale(0.25f); }, "the time scale is 0.25"},
      {"negative coins", [](eng::World& w) { w.prefs().setInt("TotalCash", -500); }, "\"TotalCash\" holds -500"},
      {"truck index out of range", [](eng::World& w) { w.prefs().setInt("SelectedPlayer", 5); }, "\"SelectedPlayer\" holds 5"},
      {"winter progress below 16", [](eng::World& w) { w.prefs().setInt("levels2", 7); }, "\"levels2\" holds 7"},
      {"unknown key", [](eng::World& w) { w.prefs().setInt("Levels", 1); }, "an unknown int key \"Levels\""},
      {"family with a leading zero", [](eng::World& w) { w.prefs().setInt("PlayerLock01", 1); }, "an unknown int key"},
      {"odd flag string", [](eng::World& w) { w.prefs().setString("alltrucks", "yes"); }, "\"alltrucks\" holds the string"},
      {"two result panels",
       [](eng::World& w) {
         w.loadSceneNow(2);
         w.step(1.0f / 60);
         Manager::instance->levelCompletePanel->setActive(true);
         Manager::instance->levelFailedPanel->setActive(true);
       },
       "2 result panels show at once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app::Session s(headless(), false);
    monkey::Checks checks(s.world());
    EXPECT_EQ(checks.afterFrame(), std::nullopt);
    c.breakIt(s.world());
    const auto fault = checks.afterFrame();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
  }
}

}  // namespace
