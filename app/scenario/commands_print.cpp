// print prefs|tree [D]|log|field Type.field: shows state while writing a script; prints
// count nothing and never fail.
#include <ostream>
#include <string>

#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace scenario {
namespace {

// Walks depth first, so a parent's line comes before its children's. The indent is two spaces a
// level: depth 2 gives four.
void printTree(std::ostream& out, eng::Object* o, int depth) {
  out << std::string(size_t(depth) * 2, ' ') << o->name();
  if (o->tag() != "Untagged") out << " [tag " << o->tag() << "]";
  // An object switched off itself reads "(inactive)"; one that is on but sits under something
  // switched off reads "(inactive parent)", which tells where to look for the cause.
  if (!o->activeSelf()) out << " (inactive)";
  else if (!o->activeInHierarchy()) out << " (inactive parent)";
  for (auto& c : o->components()) out << " <" << c->typeInfo().name << (c->enabled() ? "" : " disabled") << ">";
  out << "\n";
  for (eng::Object* ch : o->children()) printTree(out, ch, depth + 1);
}

Checked prefs(const Args&) {
  return Checked([](Runner& r) {
    // An entry that is not an int32 is fetched as a string, and std::get throws if it is neither.
    // Strings print in quotes and integers bare, so 5 and "5" can be told apart.
    for (auto& [k, v] : r.world().prefs().entries()) {
      if (auto i = std::get_if<int32_t>(&v)) r.out() << "  " << quote(k) << " = " << *i << "\n";
      else r.out() << "  " << quote(k) << " = " << quote(std::get<std::string>(v)) << "\n";
    }
    return Outcome::ok();
  });
}

Checked tree(const Args& a) {
  std::string err;
  // Checks the spelling before any step runs; whether the object exists is known only when the
  // step runs.
  if (!a.empty() && !designatorWellFormed(a[0].text, &err)) return Checked::bad(err);
  // No argument is kept as an empty text, which stands for every root. The two cannot be confused,
  // since designatorWellFormed() refuses an empty designator.
  return Checked([d = a.empty() ? std::string() : a[0].text](Runner& r) {
    if (d.empty()) {
      for (eng::Object* root : r.world().roots()) printTree(r.out(), root, 0);
      return Outcome::ok();
    }
    std::string err;
    eng::Object* o = r.object(d, &err);
    if (!o) return Outcome::error(err);
    printTree(r.out(), o, 0);
    return Outcome::ok();
  });
}

Checked log(const Args&) {
  return Checked([](Runner& r) {
    auto& lines = r.world().log().lines();
    // Starts at the mark, so a log-mark step earlier in the script hides the lines before it.
    for (size_t i = r.world().log().markIndex(); i < lines.size(); ++i)
      r.out() << "  [" << lines[i].frame << " " << lines[i].time << "] " << lines[i].text << "\n";
    return Outcome::ok();
  });
}

Checked field(const Args& a) {
  std::string type, name;
  if (!splitTypeMember(a[0].text, type, name)) return Checked::bad(quote(a[0].text) + " is not Type.field");
  return Checked([d = a[0].text, type, name](Runner& r) {
    std::string err;
    eng::Value v;
    // FieldRead::NoComponent and FieldRead::NoField both end the step with the message readField()
    // set.
    if (readField(r.world(), type, name, v, &err) != FieldRead::Ok) return Outcome::error(err);
    r.out() << "  " << d << " = " << eng::valueToString(v) << "\n";
    return Outcome::ok();
  });
}

}  // namespace

void registerPrintCommands() {
  Runner::add({"print prefs", 0, 0, "print prefs", false, prefs});
  Runner::add({"print tree", 0, 1, "print tree [D]", false, tree});
  Runner::add({"print log", 0, 0, "print log", false, log});
  Runner::add({"print field", 1, 1, "print field Type.field", false, field});
}

}  // namespace scenario
