// Scenario expectations on the game's state: objects, UI, stored values, time scale, scene,
// fields, log lines and the effects seen from outside (links, audio, quit).
#include <cmath>
#include <sstream>
#include <string>

#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"

namespace scenario {
namespace {

// Builds a Failed outcome, which says the game is in another state than expected. A mistake in the
// script itself is reported with Checked::bad or Outcome::error instead.
Outcome want(const std::string& expected, const std::string& got) {
  return Outcome::failed("expected " + expected + ", got " + got);
}

// Time scales are compared more finely than other floats: 0, 0.000001 and 0.001 are
// three different states of the game.
bool timeScaleEqual(double actual, double expected) {
  // Below 0.01 the tolerance is 1% of the expected value: 0.001 allows 0.00001, and 0.000001
  // allows 0.00000001, so an actual 0 matches neither. The added 1e-12 keeps a little slack when 0
  // itself is expected. From 0.01 up the tolerance is a flat 0.001.
  if (std::fabs(expected) < 0.01) return std::fabs(actual - expected) <= std::fabs(expected) * 0.01 + 1e-12;
  return std::fabs(actual - expected) <= 0.001;
}

// Fills `err` only when the word is refused.
std::optional<bool> boolArg(const Token& t, std::string& err) {
  auto v = readBool(t);
  if (!v) err = quote(t.text) + " is not true or false";
  return v;
}

// expect active|interactable|muted D true|false: the object at D, then the check on it.
Checked objectFlag(const Args& a, const char* what,
                   std::function<Outcome(eng::Object&, bool, const std::string& expected)> test) {
  std::string err;
  auto v = boolArg(a[1], err);
  if (!v) return Checked::bad(err);
  if (!designatorWellFormed(a[0].text, &err)) return Checked::bad(err);
  // `what` is captured as a bare pointer and read when the action runs, so callers must pass a
  // string that lives that long, such as a literal. The designator is kept as text and looked up
  // at that point, since the object may come and go while the script runs.
  return Checked([d = a[0].text, v = *v, what, test](Runner& r) {
    std::string err, expected = d + " " + what + " " + boolText(v);
    eng::Object* o = r.object(d, &err);
    // A missing object fails for "false" too: "expect active D false" wants an object that is
    // there and inactive.
    if (!o) return want(expected, "no object (" + err + ")");
    return test(*o, v, expected);
  });
}

Checked active(const Args& a) {
  return objectFlag(a, "active", [](eng::Object& o, bool v, const std::string& expected) {
    if (o.activeInHierarchy() != v) return want(expected, boolText(o.activeInHierarchy()));
    return Outcome::ok();
  });
}

Checked interactable(const Args& a) {
  return objectFlag(a, "interactable", [](eng::Object& o, bool v, const std::string& expected) {
    // An object without a button fails whichever value was expected, so "false" cannot pass for
    // lack of a button.
    eng::Button* b = eng::firstButton(&o);
    if (!b) return want(expected, "no UI button there");
    if (b->interactable != v) return want(expected, boolText(b->interactable));
    return Outcome::ok();
  });
}

// expect muted D true|false: the mute flag of the audio source on D.
Checked muted(const Args& a) {
  return objectFlag(a, "muted", [](eng::Object& o, bool v, const std::string& expected) {
    auto* s = o.get<eng::AudioSource>();
    if (!s) return want(expected, "no audio source there");
    if (s->mute != v) return want(expected, boolText(s->mute));
    return Outcome::ok();
  });
}

// `what` only names the command in the message. Quotes are required even for digits: the text 100
// has to be written "100".
std::optional<std::string> quotedText(const Token& t, const std::string& what, std::string& err) {
  if (!t.quoted) {
    err = "the text of expect " + what + " is written in quotes";
    return std::nullopt;
  }
  return t.text;
}

Checked text(const Args& a) {
  std::string err;
  if (!designatorWellFormed(a[0].text, &err)) return Checked::bad(err);
  auto text = quotedText(a[1], "text", err);
  if (!text) return Checked::bad(err);
  return Checked([d = a[0].text, text = *text](Runner& r) {
    std::string err;
    eng::Object* o = r.object(d, &err);
    if (!o) return want(d + " text " + quote(text), "no object (" + err + ")");
    eng::Text* t = o->getInChildren<eng::Text>(true);
    if (!t) return want(d + " text " + quote(text), "no UI text there");
    // The whole text must be equal, including case and spaces; a part of it is not enough, unlike
    // in the log and url checks.
    if (t->text != text) return want("text " + quote(text), quote(t->text));
    return Outcome::ok();
  });
}

// An empty `expected` stands for "absent" from here on, so the action needs no second flag.
Checked prefInt(const Args& a) {
  std::optional<int> expected;
  if (a[1].text != "absent") {
    expected = readInt(a[1]);
    if (!expected) return Checked::bad(quote(a[1].text) + " is not an int32 or absent");
  }
  return Checked([k = a[0].text, text = a[1].text, expected](Runner& r) {
    auto& p = r.world().prefs();
    // Tells what is really stored, including a value of the other type: when 5 is expected and the
    // key holds the string "5", the message says: a string "5".
    std::string got =
        p.hasInt(k) ? std::to_string(p.getInt(k)) : (p.hasString(k) ? "a string " + quote(p.getString(k)) : "absent");
    // "absent" asks for no key of either type, so a string stored under the key fails it as well.
    bool ok = expected ? p.hasInt(k) && p.getInt(k) == *expected : !p.hasKey(k);
    if (!ok) return want(quote(k) + " = " + text, got);
    return Outcome::ok();
  });
}

Checked prefStr(const Args& a) {
  // Only the bare word means that there is no key. In quotes, "absent" is an ordinary stored
  // string to compare with.
  bool absent = !a[1].quoted && a[1].text == "absent";
  if (!a[1].quoted && !absent) return Checked::bad("a stored string is written in quotes, or absent");
  return Checked([k = a[0].text, v = a[1].text, absent](Runner& r) {
    auto& p = r.world().prefs();
    std::string got = p.hasString(k) ? quote(p.getString(k)) : (p.hasInt(k) ? "an int " + std::to_string(p.getInt(k)) : "absent");
    // hasString is tested before the value is compared, so an int under the key fails whatever its
    // digits are.
    bool ok = absent ? !p.hasKey(k) : (p.hasString(k) && p.getString(k) == v);
    if (!ok) return want(quote(k) + " = " + (absent ? "absent" : quote(v)), got);
    return Outcome::ok();
  });
}

Checked timescale(const Args& a) {
  auto v = readNumber(a[0]);
  if (!v) return Checked::bad(quote(a[0].text) + " is not a number");
  return Checked([text = a[0].text, v = *v](Runner& r) {
    // The float is widened to double for the comparison, which the tolerance absorbs: 0.001 held
    // as a float is not exactly the double 0.001.
    float ts = r.world().timeScale();
    if (!timeScaleEqual(ts, v)) return want("time scale " + text, eng::valueToString(eng::Value(ts)));
    return Outcome::ok();
  });
}

Checked scene(const Args& a) {
  // The word is read as an index once, when the line is checked. A bare 3 is compared with the
  // scene index, while "3" in quotes is not an int to readInt and is compared with the scene name.
  return Checked([name = a[0].text, index = readInt(a[0])](Runner& r) {
    eng::World& w = r.world();
    bool ok = index ? w.sceneIndex() == *index : w.sceneName() == name;
    if (!ok) return want("scene " + name, std::to_string(w.sceneIndex()) + " " + quote(w.sceneName()));
    return Outcome::ok();
  });
}

// The expected value gets its type from how it is written: true is a bool, 3 an int, 3.5 a float
// and "3" a string.
Checked field(const Args& a) {
  std::string type, name, err;
  if (!splitTypeMember(a[0].text, type, name)) return Checked::bad(quote(a[0].text) + " is not Type.field");
  auto expected = readValue(a[1], &err);
  if (!expected) return Checked::bad(err);
  return Checked([d = a[0].text, type, name, expected = *expected](Runner& r) {
    std::string err;
    eng::Value got;
    FieldRead read = readField(r.world(), type, name, got, &err);
    // A missing component is a state the game can be in, so the expectation fails. A field that
    // does not exist is a mistake in the script, so the next line gives an Error.
    if (read == FieldRead::NoComponent) return want(d + " = " + eng::valueToString(expected), "no component (" + err + ")");
    if (read == FieldRead::NoField) return Outcome::error(err);
    if (!eng::valuesEqual(got, expected)) return want(d + " = " + eng::valueToString(expected), eng::valueToString(got));
    return Outcome::ok();
  });
}

// Serves both "expect log" and "expect no-log"; `present` says which. The search covers what was
// logged since the last mark, so with nothing logged after it, the first fails and the second
// passes.
Checked logLine(const Args& a, const std::string& what, bool present) {
  std::string err;
  auto text = quotedText(a[0], what, err);
  if (!text) return Checked::bad(err);
  return Checked([text = *text, present](Runner& r) {
    bool has = r.world().log().containsSinceMark(text);
    if (present && !has) return want("a log line containing " + quote(text), "none since the last mark");
    if (!present && has) return want("no log line containing " + quote(text), "one");
    return Outcome::ok();
  });
}

Checked count(const Args& a) {
  // rfind with position 0 looks at the start of the word only, so this is a prefix test. The
  // action then drops those 4 characters: tag:Coin counts objects tagged Coin.
  if (a[0].text.rfind("tag:", 0) != 0) return Checked::bad("expect count takes tag:NAME");
  auto n = readInt(a[1]);
  if (!n) return Checked::bad(quote(a[1].text) + " is not a whole number");
  return Checked([tag = a[0].text.substr(4), n = *n](Runner& r) {
    size_t got = r.world().countWithTag(tag);
    if (got != size_t(n)) return want(std::to_string(n) + " active objects tagged " + tag, std::to_string(got));
    return Outcome::ok();
  });
}

// Serves both "expect near" and "expect far". The original word for the distance is kept in `text`
// so that the message shows it as the script wrote it.
Checked distance(const Args& a, bool near) {
  std::string err;
  auto dist = readNumber(a[2]);
  if (!dist) return Checked::bad(quote(a[2].text) + " is not a distance");
  if (!designatorWellFormed(a[0].text, &err) || !designatorWellFormed(a[1].text, &err)) return Checked::bad(err);
  return Checked([d1 = a[0].text, d2 = a[1].text, text = a[2].text, dist = *dist, near](Runner& r) {
    std::string err;
    eng::Object* x = r.object(d1, &err);
    // Either object missing fails both forms: "far" does not pass because something is gone.
    if (!x) return want(d1 + " in the world", "no object (" + err + ")");
    eng::Object* y = r.object(d2, &err);
    if (!y) return want(d2 + " in the world", "no object (" + err + ")");
    double d = eng::distance(x->transform().position(), y->transform().position());
    std::ostringstream got;
    got << d << " m apart";
    // The limit itself counts as near: at exactly 10 m, "near D1 D2 10" passes and "far D1 D2 10"
    // fails, so one of the two holds for any measured distance.
    if (near && d > dist) return want(d1 + " within " + text + " m of " + d2, got.str());
    if (!near && d <= dist) return want(d1 + " beyond " + text + " m of " + d2, got.str());
    return Outcome::ok();
  });
}

Checked url(const Args& a) {
  std::string err;
  auto text = quotedText(a[0], "url", err);
  if (!text) return Checked::bad(err);
  return Checked([text = *text](Runner& r) {
    // Any link in the list may match, not just the latest, and the log's mark plays no part here.
    // The failure message names only the last link.
    auto& urls = r.world().app().openedUrls();
    for (auto& u : urls)
      if (u.find(text) != std::string::npos) return Outcome::ok();
    return want("a link containing " + quote(text), urls.empty() ? "no link opened" : "last link " + quote(urls.back()));
  });
}

// expect audio-paused|quit true|false: a flag of the app seen from outside.
Checked appFlag(const Args& a, const char* what, bool (*read)(eng::World&)) {
  // `read` is a plain function pointer, so the lambdas passed at registration must not capture
  // anything.
  std::string err;
  auto v = boolArg(a[0], err);
  if (!v) return Checked::bad(err);
  return Checked([v = *v, what, read](Runner& r) {
    bool got = read(r.world());
    if (got != v) return want(std::string(what) + " " + boolText(v), boolText(got));
    return Outcome::ok();
  });
}

}  // namespace

// Each record has equal minimum and maximum argument counts, which lets the checks above index
// their arguments without testing the size. The `true` marks a command whose success counts as a
// passed expectation.
void registerExpectCommands() {
  Runner::add({"expect active", 2, 2, "expect active D true|false", true, active});
  Runner::add({"expect interactable", 2, 2, "expect interactable D true|false", true, interactable});
  Runner::add({"expect muted", 2, 2, "expect muted D true|false", true, muted});
  Runner::add({"expect text", 2, 2, "expect text D \"TEXT\"", true, text});
  Runner::add({"expect pref-int", 2, 2, "expect pref-int KEY VALUE|absent", true, prefInt});
  Runner::add({"expect pref-str", 2, 2, "expect pref-str KEY \"VALUE\"|absent", true, prefStr});
  Runner::add({"expect timescale", 1, 1, "expect timescale VALUE", true, timescale});
  Runner::add({"expect scene", 1, 1, "expect scene INDEX-OR-NAME", true, scene});
  Runner::add({"expect field", 2, 2, "expect field Type.field VALUE", true, field});
  // The lambda supplies the extra arguments, since a record's check takes the argument list and
  // nothing else.
  Runner::add({"expect log", 1, 1, "expect log \"TEXT\"", true, [](const Args& a) { return logLine(a, "log", true); }});
  Runner::add(
      {"expect no-log", 1, 1, "expect no-log \"TEXT\"", true, [](const Args& a) { return logLine(a, "no-log", false); }});
  Runner::add({"expect count", 2, 2, "expect count tag:NAME N", true, count});
  Runner::add({"expect near", 3, 3, "expect near D1 D2 DISTANCE", true, [](const Args& a) { return distance(a, true); }});
  Runner::add({"expect far", 3, 3, "expect far D1 D2 DISTANCE", true, [](const Args& a) { return distance(a, false); }});
  Runner::add({"expect url", 1, 1, "expect url \"TEXT\"", true, url});
  Runner::add({"expect audio-paused", 1, 1, "expect audio-paused true|false", true, [](const Args& a) {
                 return appFlag(a, "audio paused", [](eng::World& w) { return w.app().audioPaused(); });
               }});
  Runner::add({"expect quit", 1, 1, "expect quit true|false", true, [](const Args& a) {
                 return appFlag(a, "quit", [](eng::World& w) { return w.app().quitRequested(); });
               }});
}

}  // namespace scenario
