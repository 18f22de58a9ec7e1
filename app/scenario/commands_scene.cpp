// Scenario commands that drive the app from outside: boot and load scenes, pick the level,
// edit the preference store, run frames, press buttons and keys, call operations.
#include <string>

#include "app/scenario/designator.h"
#include "app/replay/recorder.h"
#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"

namespace scenario {
namespace {

// Looks the scene up first, so a missing one ends the step with a message before anything is
// loaded. Unlike load, it also runs one frame before the next step.
Checked boot(const Args&) {
  return Checked([](Runner& r) {
    if (!r.world().scenes().find(0)) return Outcome::error("no scene with build index 0 to boot");
    r.world().loadSceneNow(0);
    r.frames(1);
    return Outcome::ok();
  });
}

Checked load(const Args& a) {
  std::string name = a[0].text;
  // Whatever readInt() accepts is taken as a build index, so a scene whose name reads as an
  // integer is not looked up by name.
  std::optional<int> index = readInt(a[0]);
  return Checked([name, index](Runner& r) {
    eng::World& w = r.world();
    if (index) {
      if (!w.scenes().find(*index)) return Outcome::error("no scene with build index " + name);
      w.loadSceneNow(*index);
    } else {
      const eng::SceneDef* d = w.scenes().find(name);
      if (!d) return Outcome::error("no scene named " + quote(name));
      // The name is turned into its build index, so both forms load through the same call.
      w.loadSceneNow(d->index);
    }
    return Outcome::ok();
  });
}

// Shared by level and frames. The lower bound of 0 is passed to readInt(); `error` is written only
// when nothing is returned.
std::optional<int> countArg(const Token& t, std::string& error) {
  auto n = readInt(t, 0);
  if (!n) error = quote(t.text) + " is not a whole number >= 0";
  return n;
}

Checked level(const Args& a) {
  std::string err;
  auto n = countArg(a[0], err);
  if (!n) return Checked::bad(err);
  return Checked([n = *n](Runner&) {
    // Sets the static when the step runs and loads nothing itself, so the order of level and load
    // in the script decides which value a loading scene can see.
    SelectLevel::CurrentLevel = n;
    return Outcome::ok();
  });
}

Checked framesCommand(const Args& a) {
  std::string err;
  auto n = countArg(a[0], err);
  if (!n) return Checked::bad(err);
  // Refused while the script is being checked, so an oversized count stops it before its first
  // step.
  if (*n > kMaxFrames) return Checked::bad("frames runs at most " + std::to_string(kMaxFrames) + " frames (an hour)");
  return Checked([n = *n](Runner& r) {
    r.frames(n);
    return Outcome::ok();
  });
}

Checked wait(const Args& a) {
  // Read once as a plain number so that text and negative values get their own message; an empty
  // result from readSecondsAsFrames() below is then reported as too long a wait.
  auto s = readNumber(a[0]);
  if (!s || *s < 0) return Checked::bad(quote(a[0].text) + " is not a number of seconds");
  auto n = readSecondsAsFrames(a[0]);
  if (!n) return Checked::bad("wait runs at most " + std::to_string(kMaxFrames / 60) + " seconds");
  return Checked([n = *n](Runner& r) {
    r.frames(n);
    return Outcome::ok();
  });
}

Checked prefInt(const Args& a) {
  // The value is parsed during the check and captured as an integer; the store itself is touched
  // only when the step runs.
  auto v = readInt(a[1]);
  if (!v) return Checked::bad(quote(a[1].text) + " is not an int32");
  return Checked([k = a[0].text, v = *v](Runner& r) {
    r.world().prefs().setInt(k, v);
    return Outcome::ok();
  });
}

Checked prefStr(const Args& a) {
  // Stores the word as text without parsing it: pref-str KEY 5 stores the string "5", where
  // pref-int KEY 5 stores the integer.
  return Checked([k = a[0].text, v = a[1].text](Runner& r) {
    r.world().prefs().setString(k, v);
    return Outcome::ok();
  });
}

Checked prefDel(const Args& a) {
  return Checked([k = a[0].text](Runner& r) {
    r.world().prefs().deleteKey(k);
    return Outcome::ok();
  });
}

Checked prefClear(const Args&) {
  return Checked([](Runner& r) {
    r.world().prefs().deleteAll();
    return Outcome::ok();
  });
}

Checked click(const Args& a) {
  std::string err;
  if (!designatorWellFormed(a[0].text, &err)) return Checked::bad(err);
  return Checked([d = a[0].text](Runner& r) {
    std::string err;
    eng::Object* o = r.object(d, &err);
    if (!o) return Outcome::error(err);
    // The designator may name a parent of the button. The messages below therefore give the path
    // of the button found, not that of the designated object.
    eng::Button* b = eng::firstButton(o);
    if (!b) return Outcome::error("no UI button on " + eng::objectPath(o) + " or below it");
    if (!b->isActiveAndEnabled()) return Outcome::error("the button " + eng::objectPath(&b->object()) + " is inactive");
    if (!b->interactable) return Outcome::error("the button " + eng::objectPath(&b->object()) + " is not interactable");
    // Calls the button directly and runs no frame; a script that needs later frames to show the
    // effect must add frames or wait.
    b->click();
    return Outcome::ok();
  });
}

Checked call(const Args& a) {
  std::string type, method, err;
  if (!splitTypeMember(a[0].text, type, method)) return Checked::bad(quote(a[0].text) + " is not Type.Method");
  // Stays default-constructed when the script gives no argument, and fits() then decides whether
  // the operation accepts that.
  eng::Value arg;
  if (a.size() == 2) {
    auto v = readValue(a[1], &err);
    if (!v) return Checked::bad(err);
    arg = *v;
  }
  const bool noArg = a.size() == 1;
  return Checked([type, method, arg, noArg, name = a[0].text](Runner& r) {
    std::string err;
    // Looked up when the step runs, because earlier steps may load another scene and so change
    // which component is found.
    eng::Component* c = findComponent(r.world(), type, &err);
    if (!c) return Outcome::error(err);
    const eng::MethodInfo* m = c->typeInfo().method(method);
    if (!m) return Outcome::error(type + " has no operation " + method);
    // A working copy: the captured `arg` is const inside this lambda, and the conversion below may
    // need to change it.
    eng::Value v = arg;
    // A whole number in the script is held as an int, so call Type.Method 3 would not match a
    // float parameter by type; here 3 becomes 3.0f.
    if (m->arg == eng::ArgKind::Float && std::holds_alternative<int>(v)) v = float(std::get<int>(v));
    if (!m->fits(v)) return Outcome::error(type + "." + method + " takes another argument");
    // Noted after the checks and before the call, so a refused call is not noted. Calls with an
    // argument are not passed on at all.
    if (noArg) app::replay::noteCall(r.world(), name);  // a recording replays it
    m->call(*c, v);
    return Outcome::ok();
  });
}

Checked key(const Args& a) {
  return Checked([name = a[0].text](Runner& r) {
    // The press happens in the per-frame callback, which Runner::frames() runs after beginFrame()
    // and before the frame is stepped. Pressing ahead of frames() would put it before
    // beginFrame(). The release follows the frame, so the key is down for that one frame.
    r.frames(1, [&](long) { r.world().input().pressKey(name); });
    r.world().input().releaseKey(name);
    return Outcome::ok();
  });
}

Checked logMark(const Args&) {
  return Checked([](Runner& r) {
    // Moves the point from which print log starts listing.
    r.world().log().mark();
    return Outcome::ok();
  });
}

}  // namespace

// The two numbers are the least and most arguments, not counting the command word; Runner::check()
// enforces them, which is why the functions above index a[0] and a[1] without testing the size.
// The false marks a command that does not add to the passed count.
void registerSceneCommands() {
  Runner::add({"boot", 0, 0, "boot", false, boot});
  Runner::add({"load", 1, 1, "load INDEX-OR-NAME", false, load});
  Runner::add({"level", 1, 1, "level N", false, level});
  Runner::add({"pref-int", 2, 2, "pref-int KEY VALUE", false, prefInt});
  Runner::add({"pref-str", 2, 2, "pref-str KEY VALUE", false, prefStr});
  Runner::add({"pref-del", 1, 1, "pref-del KEY", false, prefDel});
  Runner::add({"pref-clear", 0, 0, "pref-clear", false, prefClear});
  Runner::add({"frames", 1, 1, "frames N", false, framesCommand});
  Runner::add({"wait", 1, 1, "wait SECONDS", false, wait});
  Runner::add({"click", 1, 1, "click DESIGNATOR", false, click});
  Runner::add({"call", 1, 2, "call Type.Method [ARG]", false, call});
  Runner::add({"key", 1, 1, "key NAME", false, key});
  Runner::add({"log-mark", 0, 0, "log-mark", false, logMark});
}

}  // namespace scenario
