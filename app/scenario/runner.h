// Runs a scenario script against the game, headless, one frame = 1/60 s unscaled.
// Output contract: the first failed expectation prints "FILE:LINE: expected ..., got ..."
// and exits 1; a malformed or impossible line prints "FILE:LINE: error: ..." and exits 2;
// otherwise the run ends with "N passed, 0 failed" (N counts expectations) and exits 0.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/scenario/script.h"
#include "engine/core/value.h"

namespace eng { class World; class Object; }

namespace scenario {

constexpr float kFrameStep = 1.0f / 60.0f;

struct Outcome {
  enum Kind { Ok, Failed, Error } kind = Ok;
  std::string message;  // for Failed: "expected ..., got ..."; for Error: what is wrong
  static Outcome ok() { return {}; }
  static Outcome failed(std::string m) { return {Failed, std::move(m)}; }
  static Outcome error(std::string m) { return {Error, std::move(m)}; }
};

class Runner;
using Args = std::vector<Token>;

// A command added by a later part of the game (drive, place, autopilot, ad, ...).
// `words` is the number of words that name it ("drive" 1, "expect ads" 2).
struct Extension {
  std::string name;
  int words = 1;
  int minArgs = 0, maxArgs = 0;
  std::string usage;
  bool isExpectation = false;
  std::function<Outcome(Runner&, const Args&)> run;  // empty: "not available"
  std::string unavailable;  // why it is not available yet
};

class Runner {
 public:
  using Boot = std::function<void(eng::World&)>;
  Runner(eng::World& world, std::ostream& out);

  int run(const Script& script);

  eng::World& world() { return world_; }
  std::ostream& out() { return out_; }
  // Runs n frames; `each` (if set) is called before every frame, after input is reset.
  void frames(long n, const std::function<void(long)>& each = {});
  // Called before every frame the runner runs (extensions feed held controls here).
  void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  static void addExtension(Extension e);
  // Registers a command named by its words ("drive", "expect ads"); `run` empty means
  // it parses but answers "not available" with `unavailable` as the reason.
  static void addCommand(std::string name, int minArgs, int maxArgs, std::string usage, bool isExpectation,
                         std::function<Outcome(Runner&, const Args&)> run, std::string unavailable = "");
  static const std::map<std::string, Extension>& extensions();

  // Helpers for extensions.
  eng::Object* object(const std::string& designator, std::string* error);
  static bool parseNumber(const Token& t, double& out);
  static std::optional<eng::Value> parseValue(const Token& t, std::string* error);

 private:
  Outcome validate(const Line& line);
  Outcome execute(const Line& line);
  Outcome expect(const Args& a);
  Outcome print(const Args& a);
  const Extension* extensionFor(const Args& words, size_t& consumed) const;

  eng::World& world_;
  std::ostream& out_;
  int passed_ = 0;
  std::vector<std::function<void()>> frameHooks_;
};

}  // namespace scenario
