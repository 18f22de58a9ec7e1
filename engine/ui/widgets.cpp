/*
 * Exposes widget state by name and carries a button press to its listeners. Button::click decides
 * whether the press counts, tells the observer, then invokes each Binding. A Binding holds only
 * names, so resolve looks up the component and operation at call time, and a target that has gone
 * becomes an error text instead of a call.
 */
#include "engine/ui/widgets.h"

#include "engine/core/world.h"

namespace eng {

void Text::reflect(TypeBuilder<Text>& t) { t.field("text", &Text::text); }

void Image::reflect(TypeBuilder<Image>& t) {
  t.property("sprite", [](const Image& i) { return Value(i.spriteName()); });
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.method("click", &Button::clickOp);
}

void Animator::reflect(TypeBuilder<Animator>& t) { t.field("state", &Animator::state); }

void Animator::setBool(const std::string& name, bool v) {
  for (auto& [n, b] : bools)
    if (n == name) { b = v; return; }
  bools.emplace_back(name, v);
}

bool Animator::getBool(const std::string& name) const {
  for (auto& [n, b] : bools)
    if (n == name) return b;
  return false;
}

const MethodInfo* Binding::resolve(Component** component, std::string* error) const {
  Object* o = target.get();
  auto fail = [&](std::string why) -> const MethodInfo* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!o) return fail("its target object is gone");
  for (auto& c : o->components()) {
    const TypeInfo& t = c->typeInfo();
    // The first component with this type name decides: a missing operation or an unfit argument
    // fails here, without trying a second component of the same type.
    if (t.name != type) continue;
    const MethodInfo* m = t.method(method);
    if (!m) return fail(type + " has no operation '" + method + "'");
    if (!m->fits(arg)) return fail(type + "." + method + " was bound with the wrong argument");
    *component = c.get();
    return m;
  }
  return fail(objectPath(o) + " has no " + type);
}

bool Binding::invoke(std::string* error) const {
  Component* c = nullptr;
  const MethodInfo* m = resolve(&c, error);
  if (!m) return false;
  m->call(*c, arg);
  return true;
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (observer) observer(*this);
  // Listeners may change the list (a scene load, a rebinding): call a copy.
  auto listeners = onClick;
  for (auto& b : listeners) {
    std::string err;
    if (!b.invoke(&err)) world().log().write("button " + objectPath(&object()) + ": " + err);
  }
  // True means the press went through, even if some bindings failed and were only logged.
  return true;
}

Button* firstButton(Object* o) { return o ? o->getInChildren<Button>(true) : nullptr; }

}  // namespace eng
