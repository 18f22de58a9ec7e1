// The command line of `haulroad`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool demo = false;
  std::string script;
  std::string dataDir;
  bool freshData = false;
  bool verbose = false;
  int level = 0;  // 0 = not given; 1 to 30 (--mode winter --level 3 is 18)
  int mode = 0;   // --mode: 0 not given, 1 summer, 2 winter
  int truck = -1;  // --truck N as the store's truck index (N - 1); -1 = not given
  long frames = -1;
  std::string screenshot;
  std::string scene;
  std::string size;
  bool windowed = false, fullscreen = false;
  std::string ads;
  bool benchmark = false;
  int benchmarkFirst = 1, benchmarkLast = 30;  // the levels --benchmark plays
  bool monkey = false;  // --monkey SEED: seeded random play with checks
  uint64_t monkeySeed = 0;
  std::string fpsCap;  // "" = the stored setting; else auto, off, 30, 60, 120
  std::string record;  // write the attempt played to this replay file
  std::string replay;  // play this replay file back
  bool proveLevels = false;             // --prove-levels [FIRST-LAST]
  int proveFirst = 1, proveLast = 30;
  bool map = false;                     // --map: the screenshot is the level's map
  bool listLevels = false;     // print the levels and the progress, then exit
  bool resetProgress = false;  // move the store aside as a dated backup, then exit
  bool safeMode = false;       // low quality, no audio, default settings, none of it stored
};

// Parses argv; on a bad command line returns nullopt with `error` naming the flag (and
// the values it takes) in one line.
std::optional<Options> parseArgs(int argc, char** argv, std::string* error);
std::string usage();

// A window run given a level, mode or truck starts that level, skipping the menu.
bool startsDirectly(const Options& o);

int run(int argc, char** argv);

}  // namespace app
