// The stored steering sensitivity scales how far a held key or button turns the truck in a
// second, as drive-held prints it; the raw (unramped) figure does not move with it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

// Degrees turned in 1 s of full right after 4 s of full throttle (about 35 km/h).
int degreesTurned(int sensitivity, bool raw) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  content::installGame(w, content::Settings{});
  scenario::registerExtensions();
  std::string text = "pref-int SteerSensitivity " + std::to_string(sensitivity) +
                     "\nlevel 2\nload 2\nframes 3\ncall Manager.showGameplay\ndrive 1 0 4\ndrive-held 0 1 1" +
                     (raw ? " raw" : "") + "\n";
  std::string error;
  auto script = scenario::parseScript("sensitivity.hrs", text, &error);
  EXPECT_TRUE(script) << error;
  if (!script) return -1;
  std::ostringstream out;
  scenario::Runner runner(w, out);
  EXPECT_EQ(runner.run(*script), 0) << out.str();
  std::smatch m;
  const std::string s = out.str();
  EXPECT_TRUE(std::regex_search(s, m, std::regex("turned (\\d+) degrees"))) << s;
  return m.size() > 1 ? std::stoi(m[1]) : -1;
}

TEST(SteeringSensitivity, ScalesTheHeadingChangeOfHeldSteering) {
  const int low = degreesTurned(50, false), normal = degreesTurned(100, false), high = degreesTurned(150, false);
  EXPECT_LT(low, normal * 0.8) << low << " " << normal;
  EXPECT_GT(high, normal * 1.2) << high << " " << normal;
  // A damaged value steers as the default does.
  EXPECT_EQ(degreesTurned(400, false), normal);
  EXPECT_EQ(degreesTurned(50, true), degreesTurned(150, true));
}

}  // namespace
