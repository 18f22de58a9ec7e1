// One scenario command is one record: the words that name it, how many arguments follow,
// and a check that reads those arguments once, before the script starts, and hands back
// the action bound to what it read. Every commands_*.cpp file adds its records through
// Runner::add (see docs/conventions.md for adding one).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/script.h"
#include "engine/core/value.h"

namespace scenario {

constexpr float kFrameStep = 1.0f / 60.0f;
// A script that asks for more than an hour of frames at once is a typo, not a test. Every
// command that waits stops here at the latest.
constexpr long kMaxFrames = 3600L * 60;

struct Outcome {
  enum Kind { Ok, Failed, Error } kind = Ok;
  std::string message;  // for Failed: "expected ..., got ..."; for Error: what is wrong
  static Outcome ok() { return {}; }
  static Outcome failed(std::string m) { return {Failed, std::move(m)}; }
  static Outcome error(std::string m) { return {Error, std::move(m)}; }
};

class Runner;
using Args = std::vector<Token>;
using Action = std::function<Outcome(Runner&)>;

// What a check makes of a line: the action to run, or why the line is malformed.
struct Checked {
  Action action;
  std::string error;
  Checked(Action a) : action(std::move(a)) {}  // NOLINT: a check returns its action as is
  static Checked bad(std::string why) {
    Checked c(Action{});
    c.error = std::move(why);
    return c;
  }
};

struct Command {
  std::string name;             // its words: "frames", "expect active"
  int minArgs = 0, maxArgs = 0;  // after the words
  std::string usage;
  bool isExpectation = false;   // counts towards "N passed" when it succeeds
  std::function<Checked(const Args&)> check;
};

// Argument readers shared by the command files. Each gives nullopt for a word that does not
// fit; the caller words the error, since it knows what the word was meant to be.
std::optional<bool> readBool(const Token& t);
std::optional<double> readNumber(const Token& t);  // finite only
std::optional<int> readInt(const Token& t, int lo = INT32_MIN, int hi = INT32_MAX);  // whole, in range
// SECONDS as a frame count, at most kMaxFrames.
std::optional<long> readSecondsAsFrames(const Token& t);
// true/false, an int, a float or a "string".
std::optional<eng::Value> readValue(const Token& t, std::string* error);
// "Type.member" split at its dot.
bool splitTypeMember(const std::string& s, std::string& type, std::string& member);

std::string quote(const std::string& s);
std::string boolText(bool b);

}  // namespace scenario
