#include "app/scenario/runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/replay/recorder.h"
#include "app/scenario/designator.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"

namespace scenario {
namespace {

// A script that asks for more than an hour of frames at once is a typo, not a test.
constexpr int kMaxFrames = 3600 * 60;

std::map<std::string, Extension>& extensionTable() {
  static std::map<std::string, Extension> t;
  return t;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

bool parseBool(const Token& t, bool& out) {
  if (t.quoted) return false;
  if (t.text == "true") { out = true; return true; }
  if (t.text == "false") { out = false; return true; }
  return false;
}

bool parseInt(const Token& t, long long& out) {
  if (t.quoted || t.text.empty()) return false;
  auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
  return r.ec == std::errc() && r.ptr == t.text.data() + t.text.size();
}

bool parseInt32(const Token& t, int& out) {
  long long v;
  if (!parseInt(t, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}

std::string boolText(bool b) { return b ? "true" : "false"; }

// Time scales are compared more finely than other floats: 0, 0.000001 and 0.001 are
// three different states of the game.
bool timeScaleEqual(double actual, double expected) {
  if (std::fabs(expected) < 0.01) return std::fabs(actual - expected) <= std::fabs(expected) * 0.01 + 1e-12;
  return std::fabs(actual - expected) <= 0.001;
}

void printTree(std::ostream& out, eng::Object* o, int depth) {
  out << std::string(size_t(depth) * 2, ' ') << o->name();
  if (o->tag() != "Untagged") out << " [tag " << o->tag() << "]";
  if (!o->activeSelf()) out << " (inactive)";
  else if (!o->activeInHierarchy()) out << " (inactive parent)";
  for (auto& c : o->components()) out << " <" << c->typeInfo().name << (c->enabled() ? "" : " disabled") << ">";
  out << "\n";
  for (eng::Object* ch : o->children()) printTree(out, ch, depth + 1);
}

struct Shape {
  int minArgs, maxArgs;
  const char* usage;
};

// Builtin commands and their argument counts (after the command word).
const std::map<std::string, Shape>& builtins() {
  static const std::map<std::string, Shape> m = {
      {"boot", {0, 0, "boot"}},
      {"load", {1, 1, "load INDEX-OR-NAME"}},
      {"level", {1, 1, "level N"}},
      {"pref-int", {2, 2, "pref-int KEY VALUE"}},
      {"pref-str", {2, 2, "pref-str KEY VALUE"}},
      {"pref-del", {1, 1, "pref-del KEY"}},
      {"pref-clear", {0, 0, "pref-clear"}},
      {"frames", {1, 1, "frames N"}},
      {"wait", {1, 1, "wait SECONDS"}},
      {"click", {1, 1, "click DESIGNATOR"}},
      {"call", {1, 2, "call Type.Method [ARG]"}},
      {"key", {1, 1, "key NAME"}},
      {"log-mark", {0, 0, "log-mark"}},
      {"expect", {1, 4, "expect WHAT ..."}},
      {"print", {1, 2, "print prefs|tree [D]|log|field Type.field"}},
  };
  return m;
}

const std::map<std::string, Shape>& expectations() {
  static const std::map<std::string, Shape> m = {
      {"active", {2, 2, "expect active D true|false"}},
      {"interactable", {2, 2, "expect interactable D true|false"}},
      {"text", {2, 2, "expect text D \"TEXT\""}},
      {"pref-int", {2, 2, "expect pref-int KEY VALUE|absent"}},
      {"pref-str", {2, 2, "expect pref-str KEY \"VALUE\"|absent"}},
      {"timescale", {1, 1, "expect timescale VALUE"}},
      {"scene", {1, 1, "expect scene INDEX-OR-NAME"}},
      {"field", {2, 2, "expect field Type.field VALUE"}},
      {"log", {1, 1, "expect log \"TEXT\""}},
      {"no-log", {1, 1, "expect no-log \"TEXT\""}},
      {"count", {2, 2, "expect count tag:NAME N"}},
      {"near", {3, 3, "expect near D1 D2 DISTANCE"}},
      {"far", {3, 3, "expect far D1 D2 DISTANCE"}},
      {"url", {1, 1, "expect url \"TEXT\""}},
      {"audio-paused", {1, 1, "expect audio-paused true|false"}},
      {"quit", {1, 1, "expect quit true|false"}},
  };
  return m;
}

bool splitTypeMember(const std::string& s, std::string& type, std::string& member) {
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
  type = s.substr(0, dot);
  member = s.substr(dot + 1);
  return true;
}

}  // namespace

Runner::Runner(eng::World& world, std::ostream& out) : world_(world), out_(out) {}

void Runner::addExtension(Extension e) {
  std::string key = e.name;
  extensionTable()[key] = std::move(e);
}
void Runner::addCommand(std::string name, int minArgs, int maxArgs, std::string usage, bool isExpectation,
                        std::function<Outcome(Runner&, const Args&)> run, std::string unavailable) {
  Extension e;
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
  if (t.quoted || t.text.empty()) return false;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

std::optional<eng::Value> Runner::parseValue(const Token& t, std::string* error) {
  if (t.quoted) return eng::Value(t.text);
  bool b;
  if (parseBool(t, b)) return eng::Value(b);
  int i;
  if (parseInt32(t, i)) return eng::Value(i);
  double d;
  if (parseNumber(t, d)) return eng::Value(float(d));
  *error = "\"" + t.text + "\" is not a value (true/false, a number, or a \"quoted string\")";
  return std::nullopt;
}

eng::Object* Runner::object(const std::string& d, std::string* error) { return resolveObject(world_, d, error); }

const Extension* Runner::extensionFor(const Args& words, size_t& consumed) const {
  auto& t = extensionTable();
  if (words.size() >= 2) {
    auto it = t.find(words[0].text + " " + words[1].text);
    if (it != t.end()) { consumed = 2; return &it->second; }
  }
  auto it = t.find(words[0].text);
  if (it != t.end() && it->second.words == 1) { consumed = 1; return &it->second; }
  return nullptr;
}

void Runner::frames(long n, const std::function<void(long)>& each) {
  for (long i = 0; i < n; ++i) {
    world_.input().beginFrame();
    for (auto& h : frameHooks_) h();
    if (each) each(i);
    world_.step(kFrameStep);
  }
}

Outcome Runner::validate(const Line& line) {
  const Args& w = line.words;
  if (w[0].quoted) return Outcome::error("a command cannot be quoted");
  size_t consumed = 0;
  if (const Extension* e = extensionFor(w, consumed)) {
    long args = long(w.size() - consumed);
    if (args < e->minArgs || args > e->maxArgs) return Outcome::error("usage: " + e->usage);
    return Outcome::ok();
  }
  auto b = builtins().find(w[0].text);
  if (b == builtins().end()) return Outcome::error("unknown command \"" + w[0].text + "\"");
  long args = long(w.size()) - 1;
  if (w[0].text == "expect") {
    if (args < 1) return Outcome::error("usage: expect WHAT ...");
    auto x = expectations().find(w[1].text);
    if (x == expectations().end()) return Outcome::error("unknown expectation \"" + w[1].text + "\"");
    long xa = args - 1;
    if (xa < x->second.minArgs || xa > x->second.maxArgs) return Outcome::error(std::string("usage: ") + x->second.usage);
    const std::string& what = w[1].text;
    std::string err;
    if ((what == "active" || what == "interactable" || what == "audio-paused" || what == "quit")) {
      bool v;
      if (!parseBool(w.back(), v)) return Outcome::error("\"" + w.back().text + "\" is not true or false");
    }
    if (what == "count") {
      int n;
      if (w[2].text.rfind("tag:", 0) != 0) return Outcome::error("expect count takes tag:NAME");
      if (!parseInt32(w[3], n)) return Outcome::error("\"" + w[3].text + "\" is not a whole number");
    }
    if (what == "near" || what == "far") {
      double d;
      if (!parseNumber(w[4], d)) return Outcome::error("\"" + w[4].text + "\" is not a distance");
      if (!designatorWellFormed(w[2].text, &err) || !designatorWellFormed(w[3].text, &err)) return Outcome::error(err);
    }
    if (what == "active" || what == "interactable" || what == "text") {
      if (!designatorWellFormed(w[2].text, &err)) return Outcome::error(err);
    }
    if (what == "timescale") {
      double d;
      if (!parseNumber(w[2], d)) return Outcome::error("\"" + w[2].text + "\" is not a number");
    }
    if (what == "pref-int" && w[3].text != "absent") {
      int v;
      if (!parseInt32(w[3], v)) return Outcome::error("\"" + w[3].text + "\" is not an int32 or absent");
    }
    if (what == "pref-str" && !w[3].quoted && w[3].text != "absent")
      return Outcome::error("a stored string is written in quotes, or absent");
    if (what == "field") {
      std::string t, m;
      if (!splitTypeMember(w[2].text, t, m)) return Outcome::error("\"" + w[2].text + "\" is not Type.field");
      if (!parseValue(w[3], &err)) return Outcome::error(err);
    }
    if ((what == "text" || what == "log" || what == "no-log" || what == "url") && !w.back().quoted)
      return Outcome::error("the text of expect " + what + " is written in quotes");
    return Outcome::ok();
  }
  if (args < b->second.minArgs || args > b->second.maxArgs) return Outcome::error(std::string("usage: ") + b->second.usage);
  const std::string& cmd = w[0].text;
  std::string err;
  if (cmd == "level" || cmd == "frames") {
    int n;
    if (!parseInt32(w[1], n) || n < 0) return Outcome::error("\"" + w[1].text + "\" is not a whole number >= 0");
    if (cmd == "frames" && n > kMaxFrames) return Outcome::error("frames runs at most " + std::to_string(kMaxFrames) + " frames (an hour)");
  }
  if (cmd == "pref-int") {
    int n;
    if (!parseInt32(w[2], n)) return Outcome::error("\"" + w[2].text + "\" is not an int32");
  }
  if (cmd == "wait") {
    double d;
    if (!parseNumber(w[1], d) || d < 0) return Outcome::error("\"" + w[1].text + "\" is not a number of seconds");
    if (d * 60 > kMaxFrames) return Outcome::error("wait runs at most 3600 seconds");
  }
  if (cmd == "click" && !designatorWellFormed(w[1].text, &err)) return Outcome::error(err);
  if (cmd == "call") {
    std::string t, m;
    if (!splitTypeMember(w[1].text, t, m)) return Outcome::error("\"" + w[1].text + "\" is not Type.Method");
    if (w.size() == 3 && !parseValue(w[2], &err)) return Outcome::error(err);
  }
  if (cmd == "print") {
    const std::string& what = w[1].text;
    if (what != "prefs" && what != "tree" && what != "log" && what != "field")
      return Outcome::error("print takes prefs, tree [D], log or field Type.field");
    if (what == "field" && w.size() != 3) return Outcome::error("usage: print field Type.field");
    if ((what == "prefs" || what == "log") && w.size() != 2) return Outcome::error("usage: print " + what);
  }
  return Outcome::ok();
}

int Runner::run(const Script& script) {
  for (const Line& line : script.lines) {
    Outcome v = validate(line);
    if (v.kind != Outcome::Ok) {
      out_ << script.file << ":" << line.number << ": error: " << v.message << "\n";
      return 2;
    }
  }
  for (const Line& line : script.lines) {
    Outcome o = execute(line);
    if (o.kind == Outcome::Failed) {
      out_ << script.file << ":" << line.number << ": " << o.message << "\n";
      return 1;
    }
    if (o.kind == Outcome::Error) {
      out_ << script.file << ":" << line.number << ": error: " << o.message << "\n";
      return 2;
    }
  }
  out_ << passed_ << " passed, 0 failed\n";
  return 0;
}

Outcome Runner::execute(const Line& line) {
  const Args& w = line.words;
  size_t consumed = 0;
  if (const Extension* e = extensionFor(w, consumed)) {
    if (!e->run) return Outcome::error("not available: " + e->name + (e->unavailable.empty() ? "" : " (" + e->unavailable + ")"));
    Args rest(w.begin() + long(consumed), w.end());
    Outcome o = e->run(*this, rest);
    if (o.kind == Outcome::Ok && e->isExpectation) ++passed_;
    return o;
  }
  const std::string& cmd = w[0].text;
  std::string err;
  if (cmd == "boot") {
    if (!world_.scenes().find(0)) return Outcome::error("no scene with build index 0 to boot");
    world_.loadSceneNow(0);
    frames(1);
    return Outcome::ok();
  }
  if (cmd == "load") {
    int index;
    if (parseInt32(w[1], index)) {
      if (!world_.scenes().find(index)) return Outcome::error("no scene with build index " + w[1].text);
      world_.loadSceneNow(index);
    } else {
      const eng::SceneDef* d = world_.scenes().find(w[1].text);
      if (!d) return Outcome::error("no scene named " + quote(w[1].text));
      world_.loadSceneNow(d->index);
    }
    return Outcome::ok();
  }
  if (cmd == "level") {
    parseInt32(w[1], SelectLevel::CurrentLevel);
    return Outcome::ok();
  }
  if (cmd == "pref-int") {
    int v;
    parseInt32(w[2], v);
    world_.prefs().setInt(w[1].text, v);
    return Outcome::ok();
  }
  if (cmd == "pref-str") { world_.prefs().setString(w[1].text, w[2].text); return Outcome::ok(); }
  if (cmd == "pref-del") { world_.prefs().deleteKey(w[1].text); return Outcome::ok(); }
  if (cmd == "pref-clear") { world_.prefs().deleteAll(); return Outcome::ok(); }
  if (cmd == "frames") {
    int n;
    parseInt32(w[1], n);
    frames(n);
    return Outcome::ok();
  }
  if (cmd == "wait") {
    double s;
    parseNumber(w[1], s);
    frames(std::lround(s * 60.0));
    return Outcome::ok();
  }
  if (cmd == "click") {
    eng::Object* o = object(w[1].text, &err);
    if (!o) return Outcome::error(err);
    eng::Button* b = eng::firstButton(o);
    if (!b) return Outcome::error("no UI button on " + eng::objectPath(o) + " or below it");
    if (!b->isActiveAndEnabled()) return Outcome::error("the button " + eng::objectPath(&b->object()) + " is inactive");
    if (!b->interactable) return Outcome::error("the button " + eng::objectPath(&b->object()) + " is not interactable");
    b->click();
    return Outcome::ok();
  }
  if (cmd == "call") {
    std::string type, method;
    splitTypeMember(w[1].text, type, method);
    eng::Component* c = findComponent(world_, type, &err);
    if (!c) return Outcome::error(err);
    const eng::MethodInfo* m = c->typeInfo().method(method);
    if (!m) return Outcome::error(type + " has no operation " + method);
    eng::Value arg;
    if (w.size() == 3) arg = *parseValue(w[2], &err);
    if (m->arg == eng::ArgKind::Float && std::holds_alternative<int>(arg)) arg = float(std::get<int>(arg));
    if (!eng::valueFits(m->arg, arg)) return Outcome::error(type + "." + method + " takes another argument");
    if (w.size() == 2) app::replay::noteCall(world_, w[1].text);
    m->call(*c, arg);
    return Outcome::ok();
  }
  if (cmd == "key") {
    std::string name = w[1].text;
    frames(1, [&](long) { world_.input().pressKey(name); });
    world_.input().releaseKey(name);
    return Outcome::ok();
  }
  if (cmd == "log-mark") { world_.log().mark(); return Outcome::ok(); }
  if (cmd == "expect") {
    Outcome o = expect(Args(w.begin() + 1, w.end()));
    if (o.kind == Outcome::Ok) ++passed_;
    return o;
  }
  if (cmd == "print") return print(Args(w.begin() + 1, w.end()));
  return Outcome::error("unknown command " + quote(cmd));
}

Outcome Runner::expect(const Args& a) {
  const std::string& what = a[0].text;
  std::string err;
  auto want = [&](const std::string& expected, const std::string& got) {
    return Outcome::failed("expected " + expected + ", got " + got);
  };
  if (what == "active") {
    bool v;
    parseBool(a[2], v);
    eng::Object* o = object(a[1].text, &err);
    if (!o) return want(a[1].text + " active " + boolText(v), "no object (" + err + ")");
    if (o->activeInHierarchy() != v) return want(a[1].text + " active " + boolText(v), boolText(o->activeInHierarchy()));
    return Outcome::ok();
  }
  if (what == "interactable") {
    bool v;
    parseBool(a[2], v);
    eng::Object* o = object(a[1].text, &err);
    if (!o) return want(a[1].text + " interactable " + boolText(v), "no object (" + err + ")");
    eng::Button* b = eng::firstButton(o);
    if (!b) return want(a[1].text + " interactable " + boolText(v), "no UI button there");
    if (b->interactable != v) return want(a[1].text + " interactable " + boolText(v), boolText(b->interactable));
    return Outcome::ok();
  }
  if (what == "text") {
    eng::Object* o = object(a[1].text, &err);
    if (!o) return want(a[1].text + " text " + quote(a[2].text), "no object (" + err + ")");
    eng::Text* t = o->getInChildren<eng::Text>(true);
    if (!t) return want(a[1].text + " text " + quote(a[2].text), "no UI text there");
    if (t->text != a[2].text) return want("text " + quote(a[2].text), quote(t->text));
    return Outcome::ok();
  }
  if (what == "pref-int") {
    const std::string& k = a[1].text;
    auto& p = world_.prefs();
    std::string got = p.hasInt(k) ? std::to_string(p.getInt(k)) : (p.hasString(k) ? "a string " + quote(p.getString(k)) : "absent");
    std::string expected = a[2].text;
    if (expected == "absent" ? p.hasKey(k) : (!p.hasInt(k) || std::to_string(p.getInt(k)) != std::to_string(std::stoi(expected))))
      return want(quote(k) + " = " + expected, got);
    return Outcome::ok();
  }
  if (what == "pref-str") {
    const std::string& k = a[1].text;
    auto& p = world_.prefs();
    std::string got = p.hasString(k) ? quote(p.getString(k)) : (p.hasInt(k) ? "an int " + std::to_string(p.getInt(k)) : "absent");
    bool absent = !a[2].quoted && a[2].text == "absent";
    bool ok = absent ? !p.hasKey(k) : (p.hasString(k) && p.getString(k) == a[2].text);
    if (!ok) return want(quote(k) + " = " + (absent ? "absent" : quote(a[2].text)), got);
    return Outcome::ok();
  }
  if (what == "timescale") {
    double v;
    parseNumber(a[1], v);
    float ts = world_.timeScale();
    if (!timeScaleEqual(ts, v)) return want("time scale " + a[1].text, eng::valueToString(eng::Value(ts)));
    return Outcome::ok();
  }
  if (what == "scene") {
    int index;
    bool byIndex = parseInt32(a[1], index);
    bool ok = byIndex ? world_.sceneIndex() == index : world_.sceneName() == a[1].text;
    if (!ok) return want("scene " + a[1].text, std::to_string(world_.sceneIndex()) + " " + quote(world_.sceneName()));
    return Outcome::ok();
  }
  if (what == "field") {
    std::string type, field;
    splitTypeMember(a[1].text, type, field);
    eng::Value expected = *parseValue(a[2], &err);
    const eng::TypeInfo* t = eng::TypeRegistry::instance().find(type);
    const eng::FieldInfo* f = t ? t->field(field) : nullptr;
    eng::Value got;
    if (f && f->isStatic) {
      got = f->getStatic();
    } else {
      eng::Component* c = findComponent(world_, type, &err);
      if (!c) return want(a[1].text + " = " + eng::valueToString(expected), "no component (" + err + ")");
      f = c->typeInfo().field(field);
      if (!f) return Outcome::error(type + " has no inspectable field " + field);
      got = f->get(*c);
    }
    if (!eng::valuesEqual(got, expected)) return want(a[1].text + " = " + eng::valueToString(expected), eng::valueToString(got));
    return Outcome::ok();
  }
  if (what == "log" || what == "no-log") {
    bool has = world_.log().containsSinceMark(a[1].text);
    if (what == "log" && !has) return want("a log line containing " + quote(a[1].text), "none since the last mark");
    if (what == "no-log" && has) return want("no log line containing " + quote(a[1].text), "one");
    return Outcome::ok();
  }
  if (what == "count") {
    int n;
    parseInt32(a[2], n);
    size_t got = world_.countWithTag(a[1].text.substr(4));
    if (got != size_t(n)) return want(std::to_string(n) + " active objects tagged " + a[1].text.substr(4), std::to_string(got));
    return Outcome::ok();
  }
  if (what == "near" || what == "far") {
    double dist;
    parseNumber(a[3], dist);
    eng::Object* x = object(a[1].text, &err);
    if (!x) return want(a[1].text + " in the world", "no object (" + err + ")");
    eng::Object* y = object(a[2].text, &err);
    if (!y) return want(a[2].text + " in the world", "no object (" + err + ")");
    double d = eng::distance(x->transform().position(), y->transform().position());
    std::ostringstream got;
    got << d << " m apart";
    if (what == "near" && d > dist) return want(a[1].text + " within " + a[3].text + " m of " + a[2].text, got.str());
    if (what == "far" && d <= dist) return want(a[1].text + " beyond " + a[3].text + " m of " + a[2].text, got.str());
    return Outcome::ok();
  }
  if (what == "url") {
    for (auto& u : world_.app().openedUrls())
      if (u.find(a[1].text) != std::string::npos) return Outcome::ok();
    std::string got = world_.app().openedUrls().empty() ? "no link opened" : "last link " + quote(world_.app().openedUrls().back());
    return want("a link containing " + quote(a[1].text), got);
  }
  if (what == "audio-paused") {
    bool v;
    parseBool(a[1], v);
    if (world_.app().audioPaused() != v) return want("audio paused " + boolText(v), boolText(world_.app().audioPaused()));
    return Outcome::ok();
  }
  if (what == "quit") {
    bool v;
    parseBool(a[1], v);
    if (world_.app().quitRequested() != v) return want("quit " + boolText(v), boolText(world_.app().quitRequested()));
    return Outcome::ok();
  }
  return Outcome::error("unknown expectation " + quote(what));
}

Outcome Runner::print(const Args& a) {
  const std::string& what = a[0].text;
  std::string err;
  if (what == "prefs") {
    for (auto& [k, v] : world_.prefs().entries()) {
      if (auto i = std::get_if<int32_t>(&v)) out_ << "  " << quote(k) << " = " << *i << "\n";
      else out_ << "  " << quote(k) << " = " << quote(std::get<std::string>(v)) << "\n";
    }
    return Outcome::ok();
  }
  if (what == "tree") {
    if (a.size() == 2) {
      eng::Object* o = object(a[1].text, &err);
      if (!o) return Outcome::error(err);
      printTree(out_, o, 0);
    } else {
      for (eng::Object* r : world_.roots()) printTree(out_, r, 0);
    }
    return Outcome::ok();
  }
  if (what == "log") {
    auto& lines = world_.log().lines();
    for (size_t i = world_.log().markIndex(); i < lines.size(); ++i)
      out_ << "  [" << lines[i].frame << " " << lines[i].time << "] " << lines[i].text << "\n";
    return Outcome::ok();
  }
  if (what == "field") {
    std::string type, field;
    splitTypeMember(a[1].text, type, field);
    // Process-wide fields print without a live component, as expect field reads them.
    const eng::TypeInfo* t = eng::TypeRegistry::instance().find(type);
    const eng::FieldInfo* sf = t ? t->field(field) : nullptr;
    if (sf && sf->isStatic) {
      out_ << "  " << a[1].text << " = " << eng::valueToString(sf->getStatic()) << "\n";
      return Outcome::ok();
    }
    eng::Component* c = findComponent(world_, type, &err);
    if (!c) return Outcome::error(err);
    const eng::FieldInfo* f = c->typeInfo().field(field);
    if (!f) return Outcome::error(type + " has no inspectable field " + field);
    out_ << "  " << a[1].text << " = " << eng::valueToString(f->get(*c)) << "\n";
    return Outcome::ok();
  }
  return Outcome::error("cannot print " + quote(what));
}

}  // namespace scenario
