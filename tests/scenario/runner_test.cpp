// The scenario runner in-process against a small scene: what it prints and returns.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"

namespace {

// The component the scripts act on. Its starting values are part of the tests: 0 presses and the
// label "idle" appear word for word in the expected messages.
class RunnerProbe : public eng::Component {
  HR_COMPONENT(RunnerProbe)
 public:
  int presses = 0;
  std::string label = "idle";
  float speed = 1.5f;
  eng::ObjectRef target;
  std::vector<eng::ObjectRef> crates;
  // Logs the running count, so a script can tell which press it sees: one click, Add 4 and one
  // delayed press end in "pressed 6".
  void Press() { ++presses; world().log().write("pressed " + std::to_string(presses)); }
  void Add(int n) { presses += n; }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(std::string s) { label = std::move(s); }
  // The delay is 1 s, so a script that waits 0.9 s must not see the press yet, and a few more
  // frames must bring it.
  void Later() { invoke("Press", 1.0f); }
};

// These strings are the names that scripts use after "RunnerProbe."; a member left out here cannot
// be reached, as the cases for Fly and nothing rely on. Renaming one breaks the scripts below.
void RunnerProbe::reflect(eng::TypeBuilder<RunnerProbe>& t) {
  t.method("Press", &RunnerProbe::Press);
  t.method("Add", &RunnerProbe::Add);
  t.method("SetSpeed", &RunnerProbe::SetSpeed);
  t.method("SetLabel", &RunnerProbe::SetLabel);
  t.method("Later", &RunnerProbe::Later);
  t.field("presses", &RunnerProbe::presses);
  t.field("label", &RunnerProbe::label);
  t.field("speed", &RunnerProbe::speed);
  t.field("target", &RunnerProbe::target);
  t.field("crates", &RunnerProbe::crates);
}

// Builds the scene afresh on each load, so a reloaded probe starts again from 0 presses. Names,
// tags and distances here are repeated in the expected messages, so change both together.
void buildRunnerScene(eng::World& w) {
  eng::Object& ctl = w.create("Controller");
  auto& probe = ctl.add<RunnerProbe>();
  eng::Object& canvas = w.create("Canvas");
  eng::Object& play = w.create("Play", &canvas);
  play.add<eng::Button>().addListener(&ctl, "RunnerProbe", "Press");
  // The text sits on a child, so "expect text Canvas/Play" has to look below the object it names.
  w.create("Label", &play).add<eng::Text>().text = "PLAY";
  w.create("Locked", &canvas).add<eng::Button>().interactable = false;
  eng::Object& hidden = w.create("Hidden", &canvas);
  // Only the parent is switched off. Inner stays active in itself, so the tests on it show that
  // inactivity is taken from the whole hierarchy.
  hidden.setActive(false);
  w.create("Inner", &hidden).add<eng::Button>().addListener(&ctl, "RunnerProbe", "Press");
  // The crates stand at x = 0, 10 and 20, so neighbours are 10 m apart. That is what lets "near
  // 10.001" and "far 9.99" both pass, and "near 5" report 10 m.
  for (int i = 0; i < 3; ++i) {
    eng::Object& c = w.create("Crate" + std::to_string(i));
    c.setTag("crate");
    c.transform().setPosition({float(i) * 10, 0, 0});
    w.create("Lid", &c);
    // The third crate is off but still listed in crates: counting by tag finds 2, while crates[2]
    // still resolves and reads as inactive.
    if (i == 2) c.setActive(false);
    probe.crates.push_back(&c);
  }
  probe.target = probe.crates[1];
}

struct Result {
  int code;
  std::string out;
};

class RunnerTest : public ::testing::Test {
 protected:
  eng::World world;
  // Build index 5 is the only scene added here, so loading 42 or booting scene 0 has to fail.
  // Scripts may name the scene by its index or by its name.
  void SetUp() override {
    scenario::registerExtensions();
    world.scenes().add(5, "RunnerTest", buildRunnerScene);
  }
  // Each call makes a new Runner on the fixture's one world, so preferences and the loaded scene
  // last across calls within a test, while the passed count starts from zero.
  Result run(const std::string& text) {
    std::string error;
    auto script = scenario::parseScript("t.hrs", text, &error);
    if (!script) return {2, error + "\n"};  // as the app prints it
    std::ostringstream out;
    scenario::Runner runner(world, out);
    int code = runner.run(*script);
    return {code, out.str()};
  }
};

TEST_F(RunnerTest, PassingScriptCountsItsExpectations) {
  // The order matters: the click gives 1 press, Add 4 makes it 5, and the delayed press makes 6.
  // The log mark comes after the click, so that "pressed 1" does not spoil the no-log check. The
  // speed is set to 2 and matched against 2.0004, so field numbers compare with a small tolerance.
  Result r = run(R"(# every kind of designator and most expectations
load RunnerTest
expect scene RunnerTest
expect scene 5
expect active Canvas/Play true
expect active Canvas/Hidden/Inner false
expect active tag:crate/Lid true
expect active type:RunnerProbe true
expect active @RunnerProbe.crates[2] false
expect active @RunnerProbe.crates[2]/#0 false
expect near @RunnerProbe.target Crate0 10.001
expect far @RunnerProbe.target Crate0 9.99
expect count tag:crate 2
expect text Canvas/Play "PLAY"
expect interactable Canvas/Locked false
click Canvas/Play
expect field RunnerProbe.presses 1
call RunnerProbe.Add 4
call RunnerProbe.SetSpeed 2
call RunnerProbe.SetLabel "two words"
expect field RunnerProbe.presses 5
expect field RunnerProbe.speed 2.0004
expect field RunnerProbe.label "two words"
log-mark
call RunnerProbe.Later
wait 0.9
expect no-log "pressed"
frames 6
expect log "pressed 6"
pref-int TotalCash 600
pref-str lockwinter "FalsButton"
expect pref-int TotalCash 600
expect pref-str lockwinter "FalsButton"
pref-del TotalCash
expect pref-int TotalCash absent
expect timescale 1
expect quit false
)");
  // One for each expect line; load, click, call, wait and the preference commands are not counted.
  // Adding an expectation to the script changes this number.
  EXPECT_EQ(r.out, "24 passed, 0 failed\n");
  EXPECT_EQ(r.code, 0);
}

TEST_F(RunnerTest, FirstFailedExpectationReportsFileLineExpectedAndGotAndStops) {
  struct Case {
    std::string line, message;
  };
  // Each line is well formed and fails only on what the scene holds. A missing object or an index
  // past the end counts as a failed expectation with the reason in brackets, not as an error.
  const Case cases[] = {
      {"expect field RunnerProbe.presses 2", "expected RunnerProbe.presses = 2, got 0"},
      {"expect field RunnerProbe.label \"busy\"", "expected RunnerProbe.label = \"busy\", got \"idle\""},
      {"expect active Canvas/Play false", "expected Canvas/Play active false, got true"},
      {"expect active Canvas/Nope true", "expected Canvas/Nope active true, got no object (Canvas has no child Nope)"},
      {"expect active @RunnerProbe.crates[5] true",
       "expected @RunnerProbe.crates[5] active true, got no object (RunnerProbe.crates has 3 element(s), no [5])"},
      {"expect interactable Canvas/Locked true", "expected Canvas/Locked interactable true, got false"},
      {"expect text Canvas/Play \"STOP\"", "expected text \"STOP\", got \"PLAY\""},
      {"expect pref-int TotalCash 100", "expected \"TotalCash\" = 100, got absent"},
      {"expect pref-str DailyReward \"false\"", "expected \"DailyReward\" = \"false\", got absent"},
      {"expect timescale 0.000001", "expected time scale 0.000001, got 1"},
      {"expect scene MainMenu", "expected scene MainMenu, got 5 \"RunnerTest\""},
      {"expect count tag:crate 3", "expected 3 active objects tagged crate, got 2"},
      {"expect log \"never\"", "expected a log line containing \"never\", got none since the last mark"},
      {"expect near Crate0 Crate1 5", "expected Crate0 within 5 m of Crate1, got 10 m apart"},
      {"expect url \"store\"", "expected a link containing \"store\", got no link opened"},
      {"expect audio-paused true", "expected audio paused true, got false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clears what earlier runs stored, so that the two preference cases really find their keys
    // absent.
    world.prefs().deleteAll();
    Result r = run("load RunnerTest\nexpect count tag:crate 2\n" + c.line + "\npref-int After 1\n");
    EXPECT_EQ(r.out, "t.hrs:3: " + c.message + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(world.prefs().hasKey("After")) << "the run stops at the failure";
  }
}

TEST_F(RunnerTest, MalformedLineIsAnErrorBeforeAnythingRuns) {
  struct Case {
    std::string line, message;
  };
  // The cases go from splitting a line into words, through unknown commands and wrong argument
  // counts, to values of the wrong kind. For example, 99999999999 is past the int32 maximum of
  // 2147483647.
  const Case cases[] = {
      {"expect text Canvas/Play \"PLAY", "unterminated quote"},
      {"expect text Canvas/Play \"PL\"AY", "a quoted word must be followed by a space"},
      {"call RunnerProbe.SetLabel \"bad \\q escape\"", "unknown escape \\q in a quoted word"},
      {"fly Canvas", "unknown command \"fly\""},
      {"\"load\" 1", "a command cannot be quoted"},
      {"frames", "usage: frames N"},
      {"frames 1 2", "usage: frames N"},
      {"frames 1.5", "\"1.5\" is not a whole number >= 0"},
      {"frames -3", "\"-3\" is not a whole number >= 0"},
      {"wait soon", "\"soon\" is not a number of seconds"},
      {"wait nan", "\"nan\" is not a number of seconds"},
      {"pref-int TotalCash 99999999999", "\"99999999999\" is not an int32"},
      {"call RunnerProbe", "\"RunnerProbe\" is not Type.Method"},
      {"call RunnerProbe.Add four", "\"four\" is not a value (true/false, a number, or a \"quoted string\")"},
      {"click Canvas//Play", "an empty name in \"Canvas//Play\""},
      {"click @RunnerProbe.crates[x]", "\"@RunnerProbe.crates[x]\" is not @Type.field or @Type.field[i]"},
      {"expect active Canvas/#x true", "\"#x\" is not a child index (#0, #1, ...)"},
      {"expect", "usage: expect WHAT ..."},
      {"expect weather sunny", "unknown expectation \"weather\""},
      {"expect active Canvas/Play yes", "\"yes\" is not true or false"},
      {"expect field RunnerProbe.presses", "usage: expect field Type.field VALUE"},
      {"expect pref-int TotalCash 1.5", "\"1.5\" is not an int32 or absent"},
      {"expect pref-str lockwinter FalsButton", "a stored string is written in quotes, or absent"},
      {"expect count crate 2", "expect count takes tag:NAME"},
      {"expect log pressed", "the text of expect log is written in quotes"},
      {"print everything", "print takes prefs, tree [D], log or field Type.field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    world.prefs().deleteAll();
    Result r = run("pref-int Ran 1\n# a comment line still counts\n" + c.line + "\nexpect scene 5\n");
    EXPECT_EQ(r.out, "t.hrs:3: error: " + c.message + "\n");
    // Code 2 keeps a script that is wrong apart from a game that behaves wrongly, which gives 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(world.prefs().hasKey("Ran")) << "nothing runs before the whole script is checked";
  }
}

// These lines pass the parser and fail only when their turn comes, because the scene or the type
// has to be looked up. They give code 2 like a malformed line, but here the load before them has
// already run.
TEST_F(RunnerTest, ImpossibleActionIsAnErrorWithItsLine) {
  struct Case {
    std::string line, message;
  };
  // Reading an unregistered field is an error even inside an expect line, unlike an object that is
  // not found. The quoted "four" is a valid value to the parser, so it is refused only when
  // matched against the int that Add takes.
  const Case cases[] = {
      {"click Canvas/Locked", "the button Canvas/Locked is not interactable"},
      {"click Canvas/Hidden", "the button Canvas/Hidden/Inner is inactive"},
      {"click Crate0", "no UI button on Crate0 or below it"},
      {"click Nowhere", "no root object named Nowhere"},
      {"call RunnerProbe.Fly", "RunnerProbe has no operation Fly"},
      {"call RunnerProbe.Add \"four\"", "RunnerProbe.Add takes another argument"},
      {"call Ghost.Press", "no live component of type Ghost"},
      {"load 42", "no scene with build index 42"},
      {"boot", "no scene with build index 0 to boot"},
      {"load Nowhere", "no scene named \"Nowhere\""},
      {"expect field RunnerProbe.nothing 1", "RunnerProbe has no inspectable field nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Result r = run("load RunnerTest\n" + c.line + "\n");
    EXPECT_EQ(r.out, "t.hrs:2: error: " + c.message + "\n");
    EXPECT_EQ(r.code, 2);
  }
}

// Two clicks in a row must give exactly 2 presses: a click that lasted into the next frame would
// give more, and one that swallowed its neighbour fewer. The key must be up again once the script
// ends.
TEST_F(RunnerTest, KeyAndClickOnlyAffectTheirOwnFrame) {
  Result r = run("load RunnerTest\nclick Canvas/Play\nclick Canvas/Play\nkey back\nexpect field RunnerProbe.presses 2\n");
  EXPECT_EQ(r.out, "1 passed, 0 failed\n");
  EXPECT_FALSE(world.input().keyHeld("back"));
}

TEST_F(RunnerTest, CommandThatIsNotAvailableYetNeverPassesSilently) {
  // No run function is set, which is what marks a command as not available; the unavailable text
  // is the reason printed in brackets.
  scenario::Extension planned;
  planned.name = "test-teleport";  // test-only names: the table is process-wide
  planned.minArgs = planned.maxArgs = 1;
  planned.usage = "test-teleport D";
  planned.unavailable = "nobody built it";
  scenario::Runner::addExtension(planned);
  Result r = run("load RunnerTest\ntest-teleport Crate0\nexpect scene 5\n");
  EXPECT_EQ(r.out, "t.hrs:2: error: not available: test-teleport (nobody built it)\n");
  EXPECT_EQ(r.code, 2);
  // With its argument missing, the same command reports its usage instead, so argument counts are
  // checked ahead of availability.
  r = run("load RunnerTest\ntest-teleport\n");
  EXPECT_EQ(r.out, "t.hrs:2: error: usage: test-teleport D\n");

  // Whatever the planned game commands are right now, those without an implementation
  // stop the run with their line.
  for (const auto& [name, e] : scenario::Runner::extensions()) {
    if (e.run) continue;
    SCOPED_TRACE(name);
    std::string line = name;
    // Fills in the fewest arguments the command takes, as the usage error would otherwise come
    // first and hide the one tested here.
    for (int i = 0; i < e.minArgs; ++i) line += " x";
    r = run("frames 1\n" + line + "\n");
    EXPECT_EQ(r.code, 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason after the name is left free to change.
    EXPECT_EQ(r.out.rfind("t.hrs:2: error: not available: " + name, 0), 0u) << r.out;
  }
}

TEST_F(RunnerTest, ExtensionExpectationsCountAsPassed) {
  scenario::Extension sunny;
  sunny.name = "expect test-sunny";
  // The name takes up two words of the line, so the arguments start at the third: a[0] is the true
  // or false after "expect test-sunny".
  sunny.words = 2;
  sunny.minArgs = sunny.maxArgs = 1;
  sunny.usage = "expect test-sunny true|false";
  // Makes a successful run count towards the passed total, so two such lines give 2 passed.
  sunny.isExpectation = true;
  sunny.run = [](scenario::Runner&, const scenario::Args& a) {
    return a[0].text == "true" ? scenario::Outcome::ok() : scenario::Outcome::failed("expected sunny, got rain");
  };
  scenario::Runner::addExtension(sunny);
  EXPECT_EQ(run("expect test-sunny true\nexpect test-sunny true\n").out, "2 passed, 0 failed\n");
  Result r = run("expect test-sunny true\nexpect test-sunny false\n");
  EXPECT_EQ(r.out, "t.hrs:2: expected sunny, got rain\n");
  EXPECT_EQ(r.code, 1);
}

TEST_F(RunnerTest, PrintShowsStateWithoutCountingOrFailing) {
  // Prints follow the order of the commands. Strings are shown in quotes and numbers without, and
  // each tree level is indented by two spaces under the object that was named.
  Result r = run("load RunnerTest\npref-int TotalCash 600\npref-str lockwinter \"FalsButton\"\nprint prefs\n"
                 "print field RunnerProbe.label\nprint tree Canvas/Play\n");
  EXPECT_EQ(r.out,
            "  \"TotalCash\" = 600\n"
            "  \"lockwinter\" = \"FalsButton\"\n"
            "  RunnerProbe.label = \"idle\"\n"
            "Play <Button>\n"
            "  Label <Text>\n"
            "0 passed, 0 failed\n");
}

TEST_F(RunnerTest, EmptyScriptPassesWithZero) {
  EXPECT_EQ(run("# nothing\n\n").out, "0 passed, 0 failed\n");
}

TEST(ScriptTest, TokenizerGroupsQuotedWordsAndStripsComments) {
  std::string error;
  auto t = scenario::tokenize("expect text A/B \"say \\\"hi\\\" \\\\ # not a comment\" # a comment", &error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->size(), 4u);
  EXPECT_EQ((*t)[3].text, "say \"hi\" \\ # not a comment");
  EXPECT_TRUE((*t)[3].quoted);
  EXPECT_FALSE((*t)[2].quoted);
  // An empty pair of quotes is one word with no text, not a missing word, so a script can pass an
  // empty string as an argument.
  auto empty = scenario::tokenize("\"\"", &error);
  ASSERT_TRUE(empty);
  ASSERT_EQ(empty->size(), 1u);
  EXPECT_EQ((*empty)[0].text, "");
}

TEST(ScriptTest, LinesKeepTheirNumbersAndWindowsLineEndsAreFine) {
  std::string error;
  auto s = scenario::parseScript("x.hrs", "boot\r\n\r\n# c\r\n  frames 2\r\n", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->lines.size(), 2u);
  EXPECT_EQ(s->lines[1].number, 4);
  // Would read "2\r" if the carriage return were kept, and the number would then be refused.
  EXPECT_EQ(s->lines[1].words[1].text, "2");
  EXPECT_FALSE(scenario::loadScript("/nonexistent/dir/x.hrs", &error));
  EXPECT_EQ(error, "/nonexistent/dir/x.hrs: cannot read the script");
}

}  // namespace
