/*
 * Keeps the table of script commands and runs scripts against a world. Command files register
 * under one- or two-word names; the table fills itself on first use. A script goes through two
 * passes: every line is first matched to a command and checked into an action, then the actions
 * run in order, stopping at the first that does not succeed. Commands advance time through one
 * shared frame loop, which fixes the order of input, hooks and stepping. Extensions added from
 * outside are wrapped as ordinary commands, so lookup and checking treat them alike.
 */
#include "app/scenario/runner.h"

#include <algorithm>
#include <ostream>

#include "app/scenario/designator.h"
#include "app/scenario/extensions.h"
#include "app/replay/watch.h"
#include "engine/core/world.h"

namespace scenario {
namespace {

// Lines whose first word leads a family of commands ("expect active", "print tree") and
// names none of them get the family's own message.
struct Family {
  // Compared with the first word of a line only after the command lookup has failed.
  const char* word;
  const char* usage;
  const char* unknown;  // followed by the quoted second word, or standing alone
  bool quoteSecond;
};
constexpr Family kFamilies[] = {
    {"expect", "usage: expect WHAT ...", "unknown expectation ", true},
    {"print", "usage: print prefs|tree [D]|log|field Type.field", "print takes prefs, tree [D], log or field Type.field",
     false},
};

// Being a function-local static, the table exists whenever it is first asked for, whatever the
// start-up order. The built-in commands go in before the first caller gets it, so a command added
// from outside under the same name replaces the built-in.
std::map<std::string, Command>& commandTable() {
  static std::map<std::string, Command> table;
  static bool filled = false;
  if (!filled) {
    filled = true;  // before registering: registration comes back here
    registerExtensions();
  }
  return table;
}

// Holds only what came through addExtension(); built-in commands that call Runner::add() directly
// are not listed here.
std::map<std::string, Extension>& extensionTable() {
  static std::map<std::string, Extension> t;
  return t;
}

}  // namespace

Runner::Runner(eng::World& world, std::ostream& out) : world_(world), out_(out) {}

void Runner::add(Command c) {
  std::string key = c.name;
  commandTable()[key] = std::move(c);
}

const Command* Runner::find(const Args& words, size_t& consumed) {
  auto& t = commandTable();
  // Two words are tried first, so "print tree" finds its own entry even if a command "print"
  // exists. `words` must not be empty, and `consumed` is set only on a match.
  if (words.size() >= 2) {
    auto it = t.find(words[0].text + " " + words[1].text);
    if (it != t.end()) { consumed = 2; return &it->second; }
  }
  auto it = t.find(words[0].text);
  // A single token whose text contains a space could equal a two-word key; the test on the name
  // refuses that match, since such a command has to be written as two words.
  if (it != t.end() && it->second.name.find(' ') == std::string::npos) { consumed = 1; return &it->second; }
  return nullptr;
}

void Runner::addExtension(Extension e) {
  Command c;
  c.name = e.name;
  c.minArgs = e.minArgs;
  c.maxArgs = e.maxArgs;
  c.usage = e.usage;
  c.isExpectation = e.isExpectation;
  if (e.run) {
    // An extension has no check of its own: its arguments are copied here and first looked at when
    // the step runs, unlike the built-in commands that refuse bad ones early.
    c.check = [run = e.run](const Args& a) { return Checked([run, a](Runner& r) { return run(r, a); }); };
  } else {
    // An extension without a run function still passes the check. A script that uses it starts,
    // and stops with this error on reaching the step.
    std::string why = "not available: " + e.name + (e.unavailable.empty() ? "" : " (" + e.unavailable + ")");
    c.check = [why](const Args&) { return Checked([why](Runner&) { return Outcome::error(why); }); };
  }
  extensionTable()[e.name] = e;
  add(std::move(c));
}

void Runner::addCommand(std::string name, int minArgs, int maxArgs, std::string usage, bool isExpectation,
                        std::function<Outcome(Runner&, const Args&)> run, std::string unavailable) {
  Extension e;
  // Must be counted before the name is moved away below. "expect ads" has one space and so two
  // words.
  e.words = 1 + int(std::count(name.begin(), name.end(), ' '));
  e.name = std::move(name);
  e.minArgs = minArgs;
  e.maxArgs = maxArgs;
  e.usage = std::move(usage);
  e.isExpectation = isExpectation;
  e.run = std::move(run);
  e.unavailable = std::move(unavailable);
  addExtension(std::move(e));
}

const std::map<std::string, Extension>& Runner::extensions() { return extensionTable(); }

bool Runner::parseNumber(const Token& t, double& out) {
  auto v = readNumber(t);
  // `out` keeps its old value when the token is not a number.
  if (v) out = *v;
  return bool(v);
}

std::optional<eng::Value> Runner::parseValue(const Token& t, std::string* error) { return readValue(t, error); }

eng::Object* Runner::object(const std::string& d, std::string* error) { return resolveObject(world_, d, error); }

void Runner::frames(long n, const std::function<void(long)>& each) {
  for (long i = 0; i < n; ++i) {
    // The order matters: input begins its frame first, then hooks and `each` act, and the step
    // comes last, so keys or controls set in a callback are in place for that same frame.
    world_.input().beginFrame();
    for (auto& h : frameHooks_) h();
    if (each) each(i);
    app::replay::watchOf(world_).frame(kFrameStep);  // a watched replay steps as it was recorded
  }
}

Checked Runner::check(const Line& line, bool* isExpectation) const {
  const Args& w = line.words;
  if (w[0].quoted) return Checked::bad("a command cannot be quoted");
  size_t consumed = 0;
  const Command* c = find(w, consumed);
  if (!c) {
    for (const Family& f : kFamilies) {
      if (w[0].text != f.word) continue;
      if (w.size() < 2) return Checked::bad(f.usage);
      return Checked::bad(f.quoteSecond ? f.unknown + quote(w[1].text) : f.unknown);
    }
    return Checked::bad("unknown command " + quote(w[0].text));
  }
  // The command's own words are not counted: "place D1 at D2" has four words, one consumed, so
  // three arguments.
  long args = long(w.size() - consumed);
  if (args < c->minArgs || args > c->maxArgs) return Checked::bad("usage: " + c->usage);
  *isExpectation = c->isExpectation;
  return c->check(Args(w.begin() + long(consumed), w.end()));
}

int Runner::run(const Script& script) {
  struct Step {
    int line;
    Action action;
    bool isExpectation;
  };
  std::vector<Step> steps;
  for (const Line& line : script.lines) {
    bool isExpectation = false;
    // All lines are checked before any action runs, so an error on the last line leaves the world
    // untouched by the script.
    Checked c = check(line, &isExpectation);
    if (!c.action) {
      out_ << script.file << ":" << line.number << ": error: " << c.error << "\n";
      return 2;
    }
    steps.push_back({line.number, std::move(c.action), isExpectation});
  }
  int passed = 0;
  for (Step& s : steps) {
    Outcome o = s.action(*this);
    // The result tells the cases apart: 1 for an expectation that did not hold, 2 for a line or
    // step that could not be carried out, 0 when every step succeeded.
    if (o.kind == Outcome::Failed) {
      out_ << script.file << ":" << s.line << ": " << o.message << "\n";
      return 1;
    }
    if (o.kind == Outcome::Error) {
      out_ << script.file << ":" << s.line << ": error: " << o.message << "\n";
      return 2;
    }
    // Other commands succeed silently and are not counted, so a script without expectations
    // reports 0 passed.
    if (s.isExpectation) ++passed;
  }
  // The failed count can be a fixed 0, because the first failure has already returned above.
  out_ << passed << " passed, 0 failed\n";
  return 0;
}

}  // namespace scenario
