/*
 * Turns the textual object designators of scripts into live objects and reads component fields by
 * name. A designator is split at slashes: the first part picks a starting object by tag, type,
 * field reference or root name, and each later part steps down to a child. Syntax is checked apart
 * from lookup, so a script can be refused before it runs, and resolving repeats that check so its
 * later steps can rely on the form. Type lookups for designators and field reads share one search
 * for a live component. Failures are reported through the error pointer, which is written without
 * a null test and so must be valid.
 */
#include "app/scenario/designator.h"

#include <charconv>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace scenario {
namespace {

// Keeps empty pieces, so "a//b" gives "a", "" and "b" and the caller can refuse it. The result has
// at least one element, even for empty input, which makes parts[0] valid.
std::vector<std::string> splitSlash(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t p = s.find('/', start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

// Accepts digits only and needs the whole text used up: "12x" stops early, "-1" does not parse as
// unsigned, and a value too large for size_t reports an error.
bool parseIndex(const std::string& s, size_t& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "@Type.field" or "@Type.field[i]".
bool splitFieldRef(const std::string& head, std::string& type, std::string& field, long& index) {
  std::string body = head.substr(1);
  // -1 means no brackets were given, which keeps "@Type.field" apart from "@Type.field[0]".
  index = -1;
  size_t br = body.find('[');
  if (br != std::string::npos) {
    // A closing bracket at the end also guarantees two characters from `br` on, so the length
    // below cannot wrap. For "Truck.wheels[2]", br is 12 and the size 15, leaving 15 - 12 - 2 = 1
    // character, "2". Empty brackets fail in parseIndex().
    if (body.back() != ']') return false;
    size_t i;
    if (!parseIndex(body.substr(br + 1, body.size() - br - 2), i)) return false;
    index = long(i);
    body = body.substr(0, br);
  }
  size_t dot = body.find('.');
  // Both sides of the first dot must be non-empty; further dots stay in the field name.
  if (dot == std::string::npos || dot == 0 || dot + 1 == body.size()) return false;
  type = body.substr(0, dot);
  field = body.substr(dot + 1);
  return true;
}

}  // namespace

bool designatorWellFormed(const std::string& d, std::string* error) {
  if (d.empty()) { *error = "an empty object designator"; return false; }
  auto parts = splitSlash(d);
  // Must come before the tests below, which read the first character of each part.
  for (auto& p : parts)
    if (p.empty()) { *error = "an empty name in \"" + d + "\""; return false; }
  const std::string& head = parts[0];
  if (head.rfind("tag:", 0) == 0 && head.size() == 4) { *error = "tag: needs a tag name"; return false; }
  if (head.rfind("type:", 0) == 0 && head.size() == 5) { *error = "type: needs a type name"; return false; }
  if (head[0] == '@') {
    std::string t, f;
    long i;
    if (!splitFieldRef(head, t, f, i)) { *error = "\"" + head + "\" is not @Type.field or @Type.field[i]"; return false; }
  }
  // Starts at 1 because #i picks a child and needs a parent; a leading "#0" is taken as a root
  // name.
  for (size_t k = 1; k < parts.size(); ++k) {
    size_t i;
    if (parts[k][0] == '#' && !parseIndex(parts[k].substr(1), i)) {
      *error = "\"" + parts[k] + "\" is not a child index (#0, #1, ...)";
      return false;
    }
  }
  return true;
}

eng::Component* findComponent(eng::World& w, const std::string& type, std::string* error) {
  const eng::TypeInfo* t = eng::TypeRegistry::instance().find(type);
  if (t) {
    // Two passes: an active and enabled component wins wherever it stands in the list, and only
    // without one does the first whose object is not destroyed count. An unknown type ends in the
    // same message as a type with nothing alive.
    const auto& all = w.componentsOfType(*t);
    for (eng::Component* c : all)
      if (c->isActiveAndEnabled()) return c;
    for (eng::Component* c : all)
      if (!c->object().destroyed()) return c;
  }
  *error = "no live component of type " + type;
  return nullptr;
}

eng::Object* resolveObject(eng::World& w, const std::string& d, std::string* error) {
  if (!designatorWellFormed(d, error)) return nullptr;
  auto parts = splitSlash(d);
  const std::string& head = parts[0];
  eng::Object* cur = nullptr;
  size_t next = 1;
  if (head.rfind("tag:", 0) == 0) {
    cur = w.findWithTag(head.substr(4));
    if (!cur) { *error = "no active object tagged " + head.substr(4); return nullptr; }
  } else if (head.rfind("type:", 0) == 0) {
    eng::Component* c = findComponent(w, head.substr(5), error);
    if (!c) return nullptr;
    cur = &c->object();
  } else if (head[0] == '@') {
    std::string type, field;
    long index;
    // The result can be ignored, as designatorWellFormed() has already accepted this head.
    splitFieldRef(head, type, field, index);
    eng::Component* c = findComponent(w, type, error);
    if (!c) return nullptr;
    const eng::FieldInfo* f = c->typeInfo().field(field);
    // A field that exists but holds no object reference has no refAt, and gets the same message as
    // an unknown field.
    if (!f || !f->refAt) { *error = type + " has no reference field " + field; return nullptr; }
    size_t count = f->refCount(*c);
    // Without brackets element 0 is used, so an empty array field fails the range test too. With
    // two elements, [2] is refused and [1] is the last.
    size_t i = index < 0 ? 0 : size_t(index);
    if (i >= count) {
      *error = type + "." + field + " has " + std::to_string(count) + " element(s), no [" + std::to_string(i) + "]";
      return nullptr;
    }
    cur = f->refAt(*c, i).get();
    if (!cur) { *error = type + "." + field + " references nothing"; return nullptr; }
  } else {
    cur = w.findPath(head);
    if (!cur) { *error = "no root object named " + head; return nullptr; }
  }
  for (; next < parts.size(); ++next) {
    const std::string& p = parts[next];
    eng::Object* child = nullptr;
    if (p[0] == '#') {
      size_t i = 0;
      parseIndex(p.substr(1), i);
      child = cur->child(i);
    } else {
      child = cur->findChild(p);
    }
    // The message gives the path reached so far, which shows the step that failed.
    if (!child) { *error = eng::objectPath(cur) + " has no child " + p; return nullptr; }
    cur = child;
  }
  return cur;
}

FieldRead readField(eng::World& w, const std::string& type, const std::string& field, eng::Value& out,
                    std::string* error) {
  const eng::TypeInfo* t = eng::TypeRegistry::instance().find(type);
  const eng::FieldInfo* f = t ? t->field(field) : nullptr;
  // Static fields are answered before any component is searched for, so they can be read with no
  // live instance.
  if (f && f->isStatic) {
    out = f->getStatic();
    return FieldRead::Ok;
  }
  // The component is sought before the field is judged: with nothing alive, even a misspelt field
  // gives NoComponent, not NoField.
  eng::Component* c = findComponent(w, type, error);
  if (!c) return FieldRead::NoComponent;
  f = c->typeInfo().field(field);
  if (!f) {
    *error = type + " has no inspectable field " + field;
    return FieldRead::NoField;
  }
  out = f->get(*c);
  return FieldRead::Ok;
}

}  // namespace scenario
