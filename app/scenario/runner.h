// Runs a scenario script against the game, headless, one frame = 1/60 s unscaled.
// Output contract: the first failed expectation prints "FILE:LINE: expected ..., got ..."
// and exits 1; a malformed or impossible line prints "FILE:LINE: error: ..." and exits 2;
// otherwise the run ends with "N passed, 0 failed" (N counts expectations) and exits 0.
// Every line is checked before the first one runs.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/scenario/command.h"
#include "app/scenario/script.h"

namespace eng { class World; class Object; }

namespace scenario {

// The older form of a command, kept so commands written against it still register:
// arguments are read when it runs, and an empty `run` parses but answers "not available".
struct Extension {
  std::string name;
  int words = 1;  // kept for older callers: the words are read from `name`
  int minArgs = 0, maxArgs = 0;
  std::string usage;
  bool isExpectation = false;
  std::function<Outcome(Runner&, const Args&)> run;
  std::string unavailable;  // why it is not available
};

class Runner {
 public:
  Runner(eng::World& world, std::ostream& out);

  int run(const Script& script);

  eng::World& world() { return world_; }
  std::ostream& out() { return out_; }
  // Runs n frames; `each` (if set) is called before every frame, after input is reset.
  void frames(long n, const std::function<void(long)>& each = {});
  // Called before every frame the runner runs (commands feed held controls here).
  void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  // Adds or replaces a command (process-wide).
  static void add(Command c);
  static const Command* find(const Args& words, size_t& consumed);
  // The older forms: the same record with its arguments read at run time.
  static void addExtension(Extension e);
  static void addCommand(std::string name, int minArgs, int maxArgs, std::string usage, bool isExpectation,
                         std::function<Outcome(Runner&, const Args&)> run, std::string unavailable = "");
  static const std::map<std::string, Extension>& extensions();

  // Helpers for commands.
  eng::Object* object(const std::string& designator, std::string* error);
  static bool parseNumber(const Token& t, double& out);
  static std::optional<eng::Value> parseValue(const Token& t, std::string* error);

 private:
  Checked check(const Line& line, bool* isExpectation) const;

  eng::World& world_;
  std::ostream& out_;
  std::vector<std::function<void()>> frameHooks_;
};

}  // namespace scenario
