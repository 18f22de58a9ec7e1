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
  int level = 0;  // 0 = not given
  long frames = -1;
  std::string screenshot;
  std::string scene;
  std::string size;
  bool windowed = false, fullscreen = false;
  std::string ads;
  bool monkey = false;  // --monkey SEED: seeded random play with checks
  uint64_t monkeySeed = 0;
};

// Parses argv; on a bad command line returns nullopt with `error` naming the flag.
std::optional<Options> parseArgs(int argc, char** argv, std::string* error);
std::string usage();

int run(int argc, char** argv);

}  // namespace app
