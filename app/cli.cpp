/*
 * Turns the command line into one run of the game and an exit status. A table of flags drives both
 * the parser and the help text: each row's setter writes into an Options value, and rules across
 * flags are checked once the whole line has been read. The finished Options then pass down a fixed
 * sequence of tests, and the first one that matches picks what runs, so the order of those tests
 * is the precedence between commands. Refusals return 2 with a message, and the outermost function
 * waits for background level work before any status is handed back.
 */
#include "app/cli.h"

#include <charconv>
#include <functional>
#include <iostream>
#include <span>

#include "app/benchmark_mode.h"
#include "app/data_dir.h"
#include "app/direct_start.h"
#include "app/frame_pacer.h"
#include "app/headless_demo.h"
#include "app/level_list.h"
#include "app/monkey/monkey.h"
#include "app/prove_levels.h"
#include "app/replay/best_runs.h"
#include "app/replay/player.h"
#include "app/replay/recorder.h"
#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#include "content/gameplay/level_prewarm.h"
#include "content/menu/menu_settings.h"
#include "game/menu/SelectLevel.h"
#include "game/menu/level_locks.h"
#include "game/play/level_rules.h"
#if defined(HAULROAD_HAS_WINDOW)
#include "app/window/game_window.h"
#endif

namespace app {
namespace {

// Used when --frames is not given; the help text of --monkey repeats the number, so the two change
// together.
constexpr long kMonkeyFrames = 20000;
// The upper bound of --truck follows the store's list, while that flag's texts spell out 5 by
// hand.
constexpr int kTrucks = int(content::kStoreTrucks.size());

// Accepts a string only when the whole of it is a number: "12x" stops at the x, short of the end,
// and is refused, as are an empty string and a value too big for a long. A leading minus is
// accepted, so callers check the range themselves. After a refusal `out` may already hold a
// partial result (12 for "12x") and must not be used.
bool toInt(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Runs `play`; with a replay file named, records the attempt played and writes it.
int recording(eng::World& w, const std::string& file, const std::function<int()>& play) {
  // Without a file, play's own result is the exit status and no recorder is asked for here.
  if (file.empty()) return play();
  replay::recorderOf(w);
  // The recorder was asked for on the line before because play() runs while this call's arguments
  // are evaluated: the attempt is over by the time saveAttempt starts. It gets play's status and
  // its return value becomes the exit status.
  return replay::saveAttempt(w, file, play());
}

// "N" or "FIRST-LAST" within 1..30.
bool parseLevelRange(const std::string& s, int& first, int& last) {
  // Splits at the first dash, so "3-7" gives 3 and 7. In "-5" the part before the dash is empty
  // and in "3-" the part after it is, and toInt refuses both.
  auto dash = s.find('-');
  long a, b;
  if (dash == std::string::npos) {
    if (!toInt(s, a)) return false;
    b = a;
  } else if (!toInt(s.substr(0, dash), a) || !toInt(s.substr(dash + 1), b)) {
    return false;
  }
  // Together these three tests put both ends within the level count: a is at least 1, b is at most
  // the last level, and a is no greater than b. The outputs are written only after they pass, so a
  // refused range leaves the caller's defaults as they were.
  if (a < 1 || b > level_rules::kLevelCount || a > b) return false;
  first = int(a);
  last = int(b);
  return true;
}

// One row per flag: it drives both the parsing and --help. A flag with a value names it
// in `value` and says what it takes in `takes`; `set` stores it (or refuses it, and then
// the error reads "FLAG takes TAKES, not VALUE"). A switch has no value and no `takes`.
// To add a flag, add a row; cross-flag rules go in checkCombination below.
struct Flag {
  const char* name;
  const char* value;  // nullptr for a switch
  const char* takes;
  const char* help;   // "\n" starts a continuation line
  // A plain function pointer, so a row's lambda cannot capture anything. It may write to `o`
  // before it returns false, because parseArgs then drops the whole Options.
  bool (*set)(Options& o, const std::string& v);
  bool optionalValue = false;  // the value may be left out (then `set` gets "")
};

// Rows appear in --help in this order. A switch's setter returns the true it has just assigned;
// setters for free text store the value and refuse it when empty.
const Flag kFlags[] = {
    {"--headless", nullptr, nullptr, "no window, no audio device, fixed 1/60 s frames; runs the demo",
     [](Options& o, const std::string&) { return o.headless = true; }},
    {"--script", "FILE", "a scenario file", "with --headless: run a scenario script\n(prints \"N passed, 0 failed\")",
     [](Options& o, const std::string& v) { return !(o.script = v).empty(); }},
    {"--monkey", "SEED", "a seed (a whole number)",
     "with --headless: seeded random play with checks every frame\n(--frames N, default 20000)",
     [](Options& o, const std::string& v) {
       // Parsed straight into the seed field so that the field's own type sets the range, where
       // toInt would limit it to a long.
       auto r = std::from_chars(v.data(), v.data() + v.size(), o.monkeySeed);
       return o.monkey = !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
     }},
    {"--screenshot", "OUT.png", "a file name",
     "render a frame to a PNG without a display (with --script FILE:\nafter the script has run)",
     [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
    {"--map", nullptr, nullptr, "with --screenshot and --level: the level's map from above",
     [](Options& o, const std::string&) { return o.map = true; }},
    {"--benchmark", "[FIRST-LAST]", "levels FIRST-LAST from 1 to 30",
     "the autopilot plays levels FIRST to LAST (default 1-30) headless\nand prints how fast the game ran",
     [](Options& o, const std::string& v) {
       // Set before the value is looked at, since the bare flag is valid too: an empty value keeps
       // the first and last level that Options starts with.
       o.benchmark = true;
       return v.empty() || parseLevelRange(v, o.benchmarkFirst, o.benchmarkLast);
     },
     true},
    {"--prove-levels", "[FIRST-LAST]", "FIRST-LAST (levels 1 to 30)",
     "with --headless: the autopilot plays each level; one line per\nlevel, exit 1 if one fails or leaves its time window",
     [](Options& o, const std::string& v) {
       o.proveLevels = true;
       return v.empty() || parseLevelRange(v, o.proveFirst, o.proveLast);
     },
     true},
    {"--record", "FILE", "a file name", "record the attempt played (the demo, a script, a window) to FILE",
     [](Options& o, const std::string& v) { return !(o.record = v).empty(); }},
    {"--replay", "FILE", "a replay file",
     "play a replay back: headless it ends \"replay: matched\" or\n\"replay: diverged at frame N\" (exit 1); in a window it shows it",
     [](Options& o, const std::string& v) { return !(o.replay = v).empty(); }},
    {"--fps-cap", "auto|off|30|60|120", "auto, off, 30, 60 or 120",
     "cap the window's frame rate (auto: pace to the display where vsync\nis not honoured); kept for later runs",
     [](Options& o, const std::string& v) {
       // The text itself is kept; parseFpsCap is called here just to refuse a bad value while the
       // command line is being read.
       o.fpsCap = v;
       return parseFpsCap(v).has_value();
     }},
    {"--level", "N", "a level number from 1 to 30",
     "the level: 1 to 15 summer, 16 to 30 winter; with --mode, 1 to 15\n"
     "within it (--mode winter --level 3 is level 18). In a window it\n"
     "starts that level at once if the player has unlocked it; headless\n"
     "runs and screenshots play any level",
     [](Options& o, const std::string& v) {
       // Stored as typed. With --mode the number counts within the mode, and parseArgs shifts it
       // after all flags are read, so the two flags may come in either order.
       long n;
       if (!toInt(v, n) || n < 1 || n > level_rules::kLevelCount) return false;
       o.level = int(n);
       return true;
     }},
    {"--mode", "summer|winter", "summer or winter",
     "the mode; alone, in a window it starts the mode's next level\n"
     "(headless: its first level)",
     [](Options& o, const std::string& v) {
       // 0 stands for no mode given, so an unknown word turns into 0 and is refused by the next
       // line.
       o.mode = v == "summer" ? SelectLevel::kSummerMode : v == "winter" ? SelectLevel::kWinterMode : 0;
       return o.mode != 0;
     }},
    {"--truck", "N", "a truck number from 1 to 5",
     "the truck, 1 to 5 in the store's order; it becomes the selected\n"
     "truck. In a window only a truck the player owns; alone it starts\n"
     "the next level of the mode last played",
     [](Options& o, const std::string& v) {
       // Typed from 1 but stored from 0: "--truck 1" stores 0. That makes 0 a real choice, which
       // is why startsDirectly tests for truck >= 0.
       long n;
       if (!toInt(v, n) || n < 1 || n > kTrucks) return false;
       o.truck = int(n - 1);
       return true;
     }},
    {"--list-levels", nullptr, nullptr,
     "print the 30 levels with their countdowns and the player's\n"
     "progress, and exit (reads the store, changes nothing)",
     [](Options& o, const std::string&) { return o.listLevels = true; }},
    {"--reset-progress", nullptr, nullptr,
     "move the player's progress into a dated prefs-backup-* folder in\n"
     "the data directory, say where, and exit",
     [](Options& o, const std::string&) { return o.resetProgress = true; }},
    {"--safe-mode", nullptr, nullptr,
     "low graphics quality, no audio and default settings for this run;\n"
     "the stored settings stay as they are (progress is still kept)",
     [](Options& o, const std::string&) { return o.safeMode = true; }},
    {"--data-dir", "DIR", "a directory",
     "where progress is kept (default $XDG_DATA_HOME/haulroad,\n"
     "else ~/.local/share/haulroad)",
     // An unset variable in a script gives "": never read it as "the default store".
     [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
    {"--fresh-data", nullptr, nullptr,
     "start from an empty preference store in the data directory (a\n"
     "store it did not make itself is first moved to a dated folder)",
     [](Options& o, const std::string&) { return o.freshData = true; }},
    {"--scene", "INDEX-OR-NAME[,...]", "a scene index or name", "the scene a screenshot starts in; several run in turn",
     [](Options& o, const std::string& v) { return !(o.scene = v).empty(); }},
    {"--frames", "N", "a whole number of frames", "frames to run before the screenshot or the end of the demo",
     [](Options& o, const std::string& v) { return toInt(v, o.frames) && o.frames >= 0; }},
    {"--windowed", nullptr, nullptr, "play in a window",
     [](Options& o, const std::string&) { return o.windowed = true; }},
    {"--fullscreen", nullptr, nullptr, "play full screen",
     [](Options& o, const std::string&) { return o.fullscreen = true; }},
    {"--size", "WxH", "WIDTHxHEIGHT, e.g. 1280x720", "window size, e.g. 1280x720",
     [](Options& o, const std::string& v) { return !(o.size = v).empty(); }},
    {"--ads", "fill|nofill|slow", "fill, nofill or slow", "how the simulated ad networks behave",
     [](Options& o, const std::string& v) {
       o.ads = v;
       return v == "fill" || v == "nofill" || v == "slow";
     }},
    {"--demo", nullptr, nullptr, "the headless demo (as --headless alone)",
     [](Options& o, const std::string&) { return o.demo = true; }},
    {"--verbose", nullptr, nullptr, "echo the game's log to stderr",
     [](Options& o, const std::string&) { return o.verbose = true; }},
    {"--help", nullptr, nullptr, "this text (also -h)",
     [](Options& o, const std::string&) { return o.help = true; }},
};

// Returns a pointer into the static table, or null for an unknown name. "-h" yields the --help
// row, so later checks see one spelling.
const Flag* findFlag(const std::string& name) {
  if (name == "-h") return findFlag("--help");
  for (const Flag& f : kFlags)
    if (name == f.name) return &f;
  return nullptr;
}

// Rules between flags; empty when the combination is fine.
std::string checkCombination(const Options& o, std::span<const std::string> given) {
  // Each rule returns at once, so a command line that breaks several is told of the first one in
  // this order.
  if (o.monkey && (!o.headless || !o.script.empty())) return "--monkey runs headless and without --script";
  if (!o.script.empty() && !o.headless && o.screenshot.empty())
    return "--script runs headless (add --headless) or before a --screenshot";
  if (!o.record.empty() && !o.replay.empty()) return "--record and --replay exclude each other";
  if (!o.replay.empty() && !o.script.empty()) return "--replay and --script exclude each other";
  if (o.proveLevels && !o.headless) return "--prove-levels runs headless: add --headless";
  if (o.map && (o.screenshot.empty() || o.level == 0)) return "--map needs --screenshot OUT.png and --level N";
  if (o.windowed && o.fullscreen) return "--windowed and --fullscreen exclude each other";
  // These two commands are checked against the list of flags given rather than against Options, so
  // a flag added to the table later is refused beside them without a change here. Repeating the
  // command itself is allowed. The help flag is refused as well: "--list-levels --help" ends in
  // this error, because the check comes before help is printed.
  for (const char* command : {"--list-levels", "--reset-progress"}) {
    bool asked = false;
    for (const std::string& g : given) asked = asked || g == command;
    if (!asked) continue;
    for (const std::string& g : given)
      if (g != command && g != "--data-dir")
        return std::string(command) + " takes only --data-dir DIR, not " + g;
  }
  // Relies on the level still being the number typed; parseArgs adds the mode's offset after this
  // check. Without --mode, 18 is a valid level and passes.
  if (o.mode != 0 && o.level > SelectLevel::kLevelsPerMode)
    return "--level with --mode takes a level number from 1 to 15 within the mode, not " + std::to_string(o.level);
  return "";
}

}  // namespace

std::string usage() {
  std::string text = R"(usage: haulroad [FLAGS]

Ways to run:
  haulroad                                  play in a window, from the start scene
  haulroad --level N | --mode M | --truck N play in a window, starting a level at once
  haulroad --headless                       the headless demo: the autopilot plays a level
  haulroad --headless --script FILE         a scenario script
  haulroad --headless --monkey SEED         seeded random play
  haulroad --headless --prove-levels        the autopilot proves every level
  haulroad --benchmark                      how fast the game runs headless
  haulroad --headless --replay FILE         play a recorded attempt back
  haulroad --screenshot OUT.png             a rendered frame, no display needed
  haulroad --list-levels | --reset-progress look at or reset the player's progress

Flags:
)";
  for (const Flag& f : kFlags) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    const size_t column = 30;
    // Help starts at column 30. "  --headless" is 12 characters and gets 18 spaces; "  --fps-cap
    // auto|off|30|60|120" is exactly 30, which leaves no gap, so its help starts on the next line.
    left += left.size() < column ? std::string(column - left.size(), ' ') : std::string("\n") + std::string(column, ' ');
    std::string help = f.help;
    // Indents the continuation lines. The search resumes just past the newline it handled, and the
    // inserted spaces hold no newline, so the loop ends.
    for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
      help.insert(nl + 1, column, ' ');
    text += left + help + "\n";
  }
  text += "\nA bad flag or value is refused with one line naming it and what it takes\n(exit status 2).\n";
  return text;
}

// Reads the flags from left to right, then checks them together. On failure it returns nothing and
// writes the message through `error`, which must not be null. A flag given twice runs its setter
// twice, so the later value stands.
std::optional<Options> parseArgs(int argc, char** argv, std::string* error) {
  Options o;
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Flag* f = findFlag(a);
    if (!f) {
      *error = "unknown flag " + a + " (haulroad --help lists them)";
      return std::nullopt;
    }
    // The row's name is recorded, not the argument, so that "-h" is listed as "--help".
    given.push_back(f->name);
    std::string v;
    if (f->optionalValue) {
      // The next argument is taken as the value unless it starts with a dash: in "--benchmark
      // --verbose" the value stays empty and --verbose is parsed in its own turn.
      if (i + 1 < argc && argv[i + 1][0] != '-') v = argv[++i];
    } else if (f->value) {
      // A required value is taken whatever it starts with, so "--frames -5" reaches the setter and
      // the error can name the -5.
      if (i + 1 >= argc) {
        *error = a + " needs a value: " + f->takes;
        return std::nullopt;
      }
      v = argv[++i];
    }
    if (!f->set(o, v)) {
      *error = std::string(f->name) + (v.empty() ? " needs " : " takes ") + f->takes + ", not " + (v.empty() ? "an empty name" : v);
      return std::nullopt;
    }
  }
  if (std::string bad = checkCombination(o, given); !bad.empty()) {
    *error = bad;
    return std::nullopt;
  }
  // Turns a level within the mode into one of the whole game: "--mode winter --level 3" adds 16 -
  // 1 and gives 18. Done once, after checkCombination, so the code from here on sees whole-game
  // numbers.
  if (o.mode != 0 && o.level > 0) o.level += level_locks::firstLevelOf(o.mode) - 1;
  return o;
}

// True for a window run that names a level, mode or truck. Those runs must pass chooseDirectStart;
// headless runs and screenshots do not.
bool startsDirectly(const Options& o) {
  return !o.headless && !o.demo && o.screenshot.empty() && (o.level > 0 || o.mode != 0 || o.truck >= 0);
}

namespace {
// Help and listing come first, then the data directory is checked before anything that may use it.
// Each session lives inside its own branch and is gone when this function returns.
int runCommand(int argc, char** argv) {
  std::string error;
  auto opts = parseArgs(argc, argv, &error);
  if (!opts) {
    std::cerr << "haulroad: " << error << "\n";
    return 2;
  }
  if (opts->help) {
    std::cout << usage();
    return 0;
  }
  // Looking at the progress writes nothing, not even a missing data directory.
  if (opts->listLevels) return listLevels(*opts, std::cout, std::cerr);
  if (!opts->dataDir.empty() && !checkDataDir(opts->dataDir, &error)) {
    std::cerr << "haulroad: --data-dir " << opts->dataDir << ": " << error << "\n";
    return 2;
  }
  if (opts->resetProgress) return resetProgress(*opts, std::cout, std::cerr);
  // A script given with --screenshot is not run here; it goes on to runScreenshot at the end.
  if (!opts->script.empty() && opts->screenshot.empty()) {
    // Loaded before the session is made, so an unreadable script ends with status 2 without
    // starting one.
    auto script = scenario::loadScript(opts->script, &error);
    if (!script) {
      std::cout << error << "\n";
      return 2;
    }
    Session session(*opts);
    scenario::registerExtensions();
    scenario::Runner runner(session.world(), std::cout);
    replay::recorderOf(session.world());  // "Watch replay" plays the attempt just made
    // Best runs are kept beside the preferences file, and only when the caller named a data
    // directory.
    if (!opts->dataDir.empty()) replay::keepBestRuns(session.world(), session.prefsFile().parent_path());
    return recording(session.world(), opts->record, [&] { return runner.run(*script); });
  }
  // In a window, a replay passes this test and goes on to runWindow unless another command below
  // takes it.
  if (!opts->replay.empty() && opts->headless) {
    // A replay earns nothing: it plays on a store of its own.
    Session session(*opts, false);
    return replay::runHeadlessReplay(session.world(), opts->replay, std::cout, std::cerr);
  }
  // Needs no --headless, as runBenchmark sets that in its own copy of the options.
  if (opts->benchmark) return runBenchmark(*opts, std::cout);
  if (opts->monkey) {
    // Random play earns nothing: a store in memory, empty like a first run's, so the
    // script printed on a fault replays on --fresh-data.
    Session session(*opts, false);
    // The --frames setter refuses negatives, so a negative count here means the flag was not
    // given; "--frames 0" stays 0.
    return monkey::run(session.world(), opts->monkeySeed, opts->frames >= 0 ? opts->frames : kMonkeyFrames, std::cout);
  }
  if (opts->proveLevels) {
    Session session(*opts, false);
    return proveLevels(session, opts->proveFirst, opts->proveLast, std::cout);
  }
  // For demos and screenshots, a mode alone means its first level. A direct start keeps level 0,
  // leaving the choice to chooseDirectStart.
  if (!startsDirectly(*opts) && opts->mode != 0 && opts->level == 0) opts->level = level_locks::firstLevelOf(opts->mode);
  if (opts->headless || opts->demo) {
    // A demo the player did not drive earns nothing: without --data-dir it plays on a
    // store of its own and leaves the player's progress alone.
    Session session(*opts, !opts->dataDir.empty());
    if (!opts->dataDir.empty()) replay::keepBestRuns(session.world(), session.prefsFile().parent_path());
    return recording(session.world(), opts->record, [&] { return runHeadlessDemo(session, *opts, std::cout); });
  }
  // The player's own rules hold for a level started from the command line: what the
  // menu and the store would refuse is refused here, before a window opens.
  if (startsDirectly(*opts) && !chooseDirectStart(*opts, &error)) {
    std::cerr << "haulroad: " << error << "\n";
    return 2;
  }
#if defined(HAULROAD_HAS_WINDOW)
  if (!opts->screenshot.empty()) return runScreenshot(*opts);
  return runWindow(*opts);
#else
  // Without a window in the build, these runs end with status 3, distinct from the 2 of a refused
  // command line.
  if (!opts->screenshot.empty()) {
    std::cerr << "haulroad: this build has no renderer (built with HAULROAD_WINDOW=OFF), so no screenshots.\n";
    return 3;
  }
  std::cerr << "haulroad: this build has no window (built with HAULROAD_WINDOW=OFF). Run it headless instead:\n"
               "  haulroad --headless            (a short demo)\n"
               "  haulroad --headless --script FILE\n";
  return 3;
#endif
}
}  // namespace

// Wraps runCommand so that every return in it, refusals included, passes through the wait below,
// with its session already destroyed.
int run(int argc, char** argv) {
  const int code = runCommand(argc, argv);
  // The start scene's background threads may still be making the world the levels share;
  // what they read is destroyed once main returns, so they finish first.
  content::gameplay::waitForLevels();
  return code;
}

}  // namespace app
