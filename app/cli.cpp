#include "app/cli.h"

#include <charconv>
#include <iostream>

#include "app/data_dir.h"
#include "app/headless_demo.h"
#include "app/monkey/monkey.h"
#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "app/session.h"
#if defined(HAULROAD_HAS_WINDOW)
#include "app/window/game_window.h"
#endif

namespace app {
namespace {

constexpr long kMonkeyFrames = 20000;

bool toInt(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string usage() {
  return R"(usage: haulroad [MODE] [FLAGS]

Modes:
  (none)                      play in a window
  --headless                  no window, no audio device, fixed 1/60 s frames; runs the demo
  --headless --script FILE    run a scenario script (prints "N passed, 0 failed")
  --headless --monkey SEED    seeded random play with checks every frame (--frames N, default 20000)
  --screenshot OUT.png        render a frame to a PNG without a display

Flags:
  --data-dir DIR              where progress is kept (default $XDG_DATA_HOME/haulroad)
  --fresh-data                start from an empty preference store in the data directory
                              (a store it did not make itself is first moved to a dated folder)
  --level N                   the level the gameplay scene plays (1 to 30)
  --scene INDEX-OR-NAME       the scene to start in (screenshot)
  --frames N                  frames to run before the screenshot or the end of the demo
  --windowed | --fullscreen   window mode
  --size WxH                  window size, e.g. 1280x720
  --ads fill|nofill|slow      how the simulated ad networks behave
  --verbose                   echo the game's log to stderr
  --help                      this text
)";
}

std::optional<Options> parseArgs(int argc, char** argv, std::string* error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) { *error = a + " needs a value"; return false; }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--demo") o.demo = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fresh-data") o.freshData = true;
    else if (a == "--windowed") o.windowed = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      // An unset variable in a script gives "": never read it as "the default store".
      if (o.dataDir.empty()) { *error = "--data-dir needs a directory, not an empty name"; return std::nullopt; }
    }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--size") { if (!value(o.size)) return std::nullopt; }
    else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
      if (o.ads != "fill" && o.ads != "nofill" && o.ads != "slow") { *error = "--ads takes fill, nofill or slow, not " + o.ads; return std::nullopt; }
    } else if (a == "--level") {
      long n;
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < 1 || n > 30) { *error = "--level takes a level number from 1 to 30, not " + v; return std::nullopt; }
      o.level = int(n);
    } else if (a == "--monkey") {
      if (!value(v)) return std::nullopt;
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.monkeySeed);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) { *error = "--monkey takes a seed (a whole number), not " + v; return std::nullopt; }
      o.monkey = true;
    } else if (a == "--frames") {
      long n;
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < 0) { *error = "--frames takes a whole number of frames, not " + v; return std::nullopt; }
      o.frames = n;
    } else {
      *error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  if (o.monkey && (!o.headless || !o.script.empty())) { *error = "--monkey runs headless and without --script"; return std::nullopt; }
  if (!o.script.empty() && !o.headless) { *error = "--script runs headless: add --headless"; return std::nullopt; }
  if (o.windowed && o.fullscreen) { *error = "--windowed and --fullscreen exclude each other"; return std::nullopt; }
  return o;
}

int run(int argc, char** argv) {
  std::string error;
  auto opts = parseArgs(argc, argv, &error);
  if (!opts) {
    std::cerr << "haulroad: " << error << "\n\n" << usage();
    return 2;
  }
  if (opts->help) {
    std::cout << usage();
    return 0;
  }
  if (!opts->dataDir.empty() && !checkDataDir(opts->dataDir, &error)) {
    std::cerr << "haulroad: --data-dir " << opts->dataDir << ": " << error << "\n";
    return 2;
  }
  if (!opts->script.empty()) {
    auto script = scenario::loadScript(opts->script, &error);
    if (!script) {
      std::cout << error << "\n";
      return 2;
    }
    Session session(*opts);
    scenario::registerExtensions();
    scenario::Runner runner(session.world(), std::cout);
    return runner.run(*script);
  }
  if (opts->monkey) {
    // Random play earns nothing: a store in memory, empty like a first run's, so the
    // script printed on a fault replays on --fresh-data.
    Session session(*opts, false);
    return monkey::run(session.world(), opts->monkeySeed, opts->frames >= 0 ? opts->frames : kMonkeyFrames, std::cout);
  }
  if (opts->headless || opts->demo) {
    // A demo the player did not drive earns nothing: without --data-dir it plays on a
    // store of its own and leaves the player's progress alone.
    Session session(*opts, !opts->dataDir.empty());
    return runHeadlessDemo(session, *opts, std::cout);
  }
#if defined(HAULROAD_HAS_WINDOW)
  if (!opts->screenshot.empty()) return runScreenshot(*opts);
  return runWindow(*opts);
#else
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

}  // namespace app
