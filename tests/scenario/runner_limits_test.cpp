// The runner's limits against the real game: every command that waits stops at a cap of
// unscaled time, numbers past what a command takes are errors before anything runs, and a
// script path must name a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

// What one script run gives back. The code is 0 when the run passes, 1 when an expectation fails
// and 2 on an error; out holds the printed text, or the parse error when the script never ran.
struct Result {
  int code;
  std::string out;
};

// One world serves every run made through the same Game, so stored preferences and scene state
// carry over from one run to the next.
struct Game {
  eng::World w;
  Game() {
    w.setPrefs(std::make_unique<eng::PrefStore>());
    content::installGame(w, content::Settings{});
    scenario::registerExtensions();
  }
  // Parses before a Runner exists, so a script that does not parse leaves the world untouched. Its
  // message comes back in out with a newline and code 2, which lets tests compare parse and run
  // errors the same way.
  Result run(const std::string& text) {
    std::string error;
    auto script = scenario::parseScript("t.hrs", text, &error);
    if (!script) return {2, error + "\n"};
    std::ostringstream out;
    scenario::Runner runner(w, out);
    int code = runner.run(*script);
    return {code, out.str()};
  }
};

TEST(RunnerLimits, AutopilotGivesUpWhileTheGameIsPaused) {
  // Paused, game time crawls at a millionth of real time: a limit in game time would
  // never be reached.
  Game g;
  Result r = g.run(
      "level 2\nload 2\nframes 2\ncall Manager.showGameplay\nkey back\nwait 1.1\nexpect timescale 0.000001\n"
      "autopilot LevelsData/#1/DeliveryPhase/Parking/FinishLine 2\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("t.hrs:8: expected the truck to reach LevelsData/#1/DeliveryPhase/Parking/FinishLine, got "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" after 2 s "), std::string::npos) << r.out;
}

TEST(RunnerLimits, NumbersPastWhatACommandTakesAreErrorsBeforeAnythingRuns) {
  struct Case {
    std::string line, message;
  };
  // 3601 sits one past the 3600 second cap. The text 1e30 is refused differently by each kind of
  // argument: seconds run into the cap, while counts must be plain whole numbers.
  const Case cases[] = {
      {"drive 1 0 1e30", "drive runs at most 3600 seconds"},
      {"drive 1 0 3601", "drive runs at most 3600 seconds"},
      {"drive 1 0 inf", "\"inf\" is not a number (SECONDS)"},
      {"drive 2 0 1", "THROTTLE 2 is outside -1..1"},
      {"autopilot tag:Player 1e30", "autopilot runs at most 3600 seconds"},
      {"autopilot tag:Player 0", "\"0\" is not a number of seconds"},
      {"wait 1e30", "wait runs at most 3600 seconds"},
      {"frames 1e30", "\"1e30\" is not a whole number >= 0"},
      {"level 99999999999", "\"99999999999\" is not a whole number >= 0"},
      {"expect ads interstitial 1e30", "\"1e30\" is not a whole number"},
      {"expect ads interstitial -1", "\"-1\" is not a whole number"},
      {"expect count tag:crate 1e30", "\"1e30\" is not a whole number"},
      {"call Manager.Start 1e300", "\"1e300\" is not a value (true/false, a number, or a \"quoted string\")"},
      {"ad primary latency 1e999", "\"1e999\" is not a number of seconds"},
  };
  Game g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The world is shared by all cases, so a Ran key left by one case would make the later ones
    // fail too.
    g.w.prefs().deleteAll();
    Result r = g.run("pref-int Ran 1\n" + c.line + "\n");
    EXPECT_EQ(r.out, "t.hrs:2: error: " + c.message + "\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(g.w.prefs().hasKey("Ran"));
  }
}

TEST(RunnerLimits, ADirectoryIsNotAScript) {
  std::string dir = testing::TempDir() + "hr_script_dir";
  // Does not fail when the directory is already there from an earlier run.
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_FALSE(scenario::loadScript(dir, &error));
  EXPECT_EQ(error, dir + ": is a directory, not a script");
}

}  // namespace
