// The by-name registry: per component type, its public operations (no argument or one
// int, float, bool or string) and its inspectable fields. One registry serves timed calls,
// UI button bindings, timeline signals, animation events and the scenario runner.
//
// Declared once per type next to the class:
//
//   class Manager : public eng::Component {
//     HR_COMPONENT(Manager)
//    public: ...
//   };
//   void Manager::reflect(eng::TypeBuilder<Manager>& t) {
//     t.method("showlevelComplete", &Manager::showlevelComplete);
//     t.field("isGamePlay", &Manager::isGamePlay);
//   }
//
// Reference fields (ObjectRef, Ref<T> and vectors of them) registered here are also
// remapped when a template subtree is copied.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class Object;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Set when the name also has a no-argument form beside its one-argument form; `call`
  // then picks the form by the value passed.
  bool alsoNoArg = false;
  std::function<void(Component&, const Value&)> call;
  // Whether `fn` (a member function pointer of type `type`) is this operation: lets a
  // caller name it by pointer, so a misspelt name is a compile error.
  std::function<bool(const std::type_info& type, const void* fn)> is;

  bool fits(const Value& v) const {
    return valueFits(arg, v) || (alsoNoArg && std::holds_alternative<std::monostate>(v));
  }
};

// Maps references of a copied subtree to the copy.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  virtual ObjectRef remap(ObjectRef r) const = 0;
  virtual Component* remap(Component* c) const = 0;
};

struct FieldInfo {
  std::string name;
  // Current value for printing and comparing; references read as their object's path.
  std::function<Value(const Component&)> get;
  // Optional: number of referenced objects and the i-th one (for @Type.field[i]).
  std::function<size_t(const Component&)> refCount;
  std::function<ObjectRef(const Component&, size_t)> refAt;
  std::function<void(Component&, const RefRemapper&)> remap;
  std::function<bool(Component&, const Value&)> set;  // may be empty
  bool isStatic = false;  // process-wide: readable with no live component (pass any)
  std::function<Value()> getStatic;
};

// Each class asked about by Object::get<T> and its kin gets a slot, numbered on first use.
constexpr int kKindSlots = 64;
int nextKindSlot();
template <class T>
int kindSlot() {
  static const int slot = nextKindSlot();
  return slot;
}

struct TypeInfo {
  std::string name;
  const std::type_info* cppType = nullptr;  // the class this info was made for
  // Per kind slot: 0 not yet known, 1 a component of this class is one, 2 it is not.
  // Whether a class derives from another never changes, so each pair is found by one
  // dynamic_cast and the finding is kept (atomic: the answer is the same on every thread).
  mutable std::array<std::atomic<uint8_t>, kKindSlots> isKind{};
  std::unordered_map<std::string, MethodInfo> methods;
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>(const Component&)> clone;

  const MethodInfo* method(std::string_view n) const {
    auto it = methods.find(std::string(n));
    return it == methods.end() ? nullptr : &it->second;
  }
  // The operation registered for a member function pointer, or nullptr.
  template <class M>
  const MethodInfo* methodFor(M fn) const {
    static_assert(std::is_member_function_pointer_v<M>);
    for (auto& [n, m] : methods)
      if (m.is && m.is(typeid(M), &fn)) return &m;
    return nullptr;
  }
  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

// Every type that has been used at least once, by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(TypeInfo* t) { byName_[t->name] = t; }
  const TypeInfo* find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, TypeInfo*> byName_;
};

std::string objectPath(const Object* o);  // "a/b/c", or "null"

template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using type = U; };
template <class T> struct IsVector : std::false_type {};
template <class U> struct IsVector<std::vector<U>> : std::true_type { using type = U; };

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  void method(std::string name, void (T::*fn)()) {
    add(name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, fn);
  }
  void method(std::string name, void (T::*fn)(int)) {
    add(name, ArgKind::Int, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); }, fn);
  }
  void method(std::string name, void (T::*fn)(float)) {
    add(name, ArgKind::Float, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<float>(v)); },
        fn);
  }
  void method(std::string name, void (T::*fn)(bool)) {
    add(name, ArgKind::Bool, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<bool>(v)); }, fn);
  }
  void method(std::string name, void (T::*fn)(std::string)) {
    add(name, ArgKind::String,
        [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); }, fn);
  }
  void method(std::string name, void (T::*fn)(const std::string&)) {
    add(name, ArgKind::String,
        [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); }, fn);
  }
  // A static operation reached by name through any live component of the type.
  void method(std::string name, void (*fn)()) {
    add(name, ArgKind::None, [fn](Component&, const Value&) { fn(); });
  }

  template <class F, class B>
  void field(std::string name, F B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f;
    f.name = std::move(name);
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, float> ||
                  std::is_same_v<F, std::string>) {
      f.get = [member](const Component& c) { return Value(static_cast<const T&>(c).*member); };
      f.set = [member](Component& c, const Value& v) {
        if (auto p = std::get_if<F>(&v)) { static_cast<T&>(c).*member = *p; return true; }
        return false;
      };
    } else if constexpr (std::is_same_v<F, double>) {
      f.get = [member](const Component& c) { return Value(float(static_cast<const T&>(c).*member)); };
    } else if constexpr (std::is_same_v<F, Vec3>) {
      f.get = [member](const Component& c) {
        Vec3 v = static_cast<const T&>(c).*member;
        return Value(std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z));
      };
    } else if constexpr (std::is_same_v<F, ObjectRef>) {
      f.get = [member](const Component& c) { return Value(objectPath((static_cast<const T&>(c).*member).get())); };
      f.refCount = [](const Component&) { return size_t(1); };
      f.refAt = [member](const Component& c, size_t) { return static_cast<const T&>(c).*member; };
      f.remap = [member](Component& c, const RefRemapper& m) {
        auto& r = static_cast<T&>(c).*member;
        r = m.remap(r);
      };
    } else if constexpr (IsRef<F>::value) {
      using U = typename IsRef<F>::type;
      f.get = [member](const Component& c) {
        return Value(objectPath((static_cast<const T&>(c).*member).object().get()));
      };
      f.refCount = [](const Component&) { return size_t(1); };
      f.refAt = [member](const Component& c, size_t) { return (static_cast<const T&>(c).*member).object(); };
      f.remap = [member](Component& c, const RefRemapper& m) {
        auto& r = static_cast<T&>(c).*member;
        if (U* p = r.get()) r = Ref<U>(static_cast<U*>(m.remap(static_cast<Component*>(p))));
      };
    } else if constexpr (IsVector<F>::value) {
      using E = typename IsVector<F>::type;
      static_assert(std::is_same_v<E, ObjectRef> || IsRef<E>::value, "unsupported vector field");
      auto objOf = [](const E& e) -> ObjectRef {
        if constexpr (std::is_same_v<E, ObjectRef>) return e; else return e.object();
      };
      f.get = [member, objOf](const Component& c) {
        std::string s = "[";
        const auto& v = static_cast<const T&>(c).*member;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + objectPath(objOf(v[i]).get());
        return Value(s + "]");
      };
      f.refCount = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
      f.refAt = [member, objOf](const Component& c, size_t i) {
        const auto& v = static_cast<const T&>(c).*member;
        return i < v.size() ? objOf(v[i]) : ObjectRef();
      };
      f.remap = [member](Component& c, const RefRemapper& m) {
        for (auto& e : static_cast<T&>(c).*member) {
          if constexpr (std::is_same_v<E, ObjectRef>) {
            e = m.remap(e);
          } else {
            using U = typename IsRef<E>::type;
            if (U* p = e.get()) e = E(static_cast<U*>(m.remap(static_cast<Component*>(p))));
          }
        }
      };
    } else {
      static_assert(sizeof(F) == 0, "unsupported field type");
    }
    info_.fields.push_back(std::move(f));
  }

  // A process-wide (static) field of the type.
  template <class F>
  void staticField(std::string name, F* var) {
    static_assert(std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, float> ||
                  std::is_same_v<F, std::string>);
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = true;
    f.getStatic = [var] { return Value(*var); };
    f.get = [var](const Component&) { return Value(*var); };
    info_.fields.push_back(std::move(f));
  }

  // A field read through a getter (for values the type computes).
  void property(std::string name, std::function<Value(const T&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    info_.fields.push_back(std::move(f));
  }

 private:
  // A second registration under a name keeps both forms when one takes no argument and the
  // other one argument (an overload such as EnableDrag() and EnableDrag(bool)); otherwise
  // the later one replaces the earlier.
  void add(std::string& name, ArgKind k, std::function<void(Component&, const Value&)> fn) {
    addForm(name, k, std::move(fn), {});
  }
  void addForm(std::string& name, ArgKind k, std::function<void(Component&, const Value&)> fn,
               std::function<bool(const std::type_info&, const void*)> is) {
    auto it = info_.methods.find(name);
    if (it != info_.methods.end() && (it->second.arg == ArgKind::None) != (k == ArgKind::None)) {
      MethodInfo& old = it->second;
      const bool newTakesArg = k != ArgKind::None;
      auto noArg = newTakesArg ? old.call : fn;
      auto withArg = newTakesArg ? fn : old.call;
      auto isNoArg = newTakesArg ? old.is : is;
      auto isWithArg = newTakesArg ? is : old.is;
      old.arg = newTakesArg ? k : old.arg;
      old.alsoNoArg = true;
      old.call = [noArg, withArg](Component& c, const Value& v) {
        if (std::holds_alternative<std::monostate>(v)) noArg(c, v); else withArg(c, v);
      };
      old.is = [isNoArg, isWithArg](const std::type_info& type, const void* p) {
        return (isNoArg && isNoArg(type, p)) || (isWithArg && isWithArg(type, p));
      };
      return;
    }
    info_.methods[name] = MethodInfo{name, k, false, std::move(fn), std::move(is)};
  }
  template <class M>
  void add(std::string& name, ArgKind k, std::function<void(Component&, const Value&)> fn, M member) {
    std::function<bool(const std::type_info&, const void*)> is = [member](const std::type_info& type, const void* p) {
      return type == typeid(M) && *static_cast<const M*>(p) == member;
    };
    addForm(name, k, std::move(fn), std::move(is));
  }
  TypeInfo& info_;
};

// The TypeInfo of T, built on first use from T::reflect.
template <class T>
const TypeInfo& typeOf() {
  static TypeInfo* info = [] {
    auto* t = new TypeInfo;
    t->name = std::string(T::kTypeName);
    t->cppType = &typeid(T);
    if constexpr (std::is_copy_constructible_v<T>) {
      t->clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    TypeBuilder<T> b(*t);
    T::reflect(b);
    TypeRegistry::instance().add(t);
    return t;
  }();
  return *info;
}

}  // namespace eng

// Inside a component class: names the type and declares its reflect function.
#define HR_COMPONENT(T)                                                     \
 public:                                                                    \
  static constexpr std::string_view kTypeName = #T;                         \
  static void reflect(::eng::TypeBuilder<T>& t);                            \
  const ::eng::TypeInfo& typeInfo() const override { return ::eng::typeOf<T>(); } \
                                                                            \
 private:
