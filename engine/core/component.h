// The base of every component. Hooks are opt-in: the per-frame lists hold only the
// components whose type overrides update() or lateUpdate().
//
// Order of hooks (pinned by tests/engine):
//   - awake: once, when the object is first active in the hierarchy (after the whole
//     scene or copied subtree has been built, so references are in place).
//   - onEnable / onDisable: whenever "object active in hierarchy and component enabled"
//     flips. On first activation a component gets awake then onEnable before the next
//     component of the object is woken.
//   - Cascades: when a subtree turns active or inactive, every object of it gets its new
//     state (and its place in the tag index) first; then the hooks run in pre-order, an
//     object's components before its children. A hook that flips an object again stops
//     the cascade below it.
//   - start: once, at the start of the first frame in which the component is active and
//     enabled, before any update of that frame. A component woken later in a frame (by
//     a timed call, say) gets no lateUpdate until its start has run next frame.
//   - update, then the scheduler (timed calls, routines), then lateUpdate.
//   - onDestroy: when the object is destroyed at the end of a frame: onDisable of the
//     whole subtree first (if it was active), then onDestroy of every component that
//     woke. Handles to it read empty right after.
// Within a pass the order is creation order of the components (the scene order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class World;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics

class Component {
 public:
  Component() = default;
  // Copies (template instantiation) carry the data, never the runtime state.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& typeInfo() const = 0;

  Object& object() const { return *object_; }
  World& world() const;
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  uint64_t sequence() const { return seq_; }

  // Timed call of one of this component's registered operations, after `delay` game
  // seconds. A delay of 0 runs at the next scheduler pass, never inline.
  void invoke(std::string_view method, float delay);
  void invoke(std::string_view method, float delay, const Value& arg);
  // The same, naming the operation by its member pointer (`invoke(&Manager::Restart, 2)`):
  // a misspelt operation does not compile, and one never registered fails a check.
  template <class C>
  void invoke(void (C::*method)(), float delay) {
    invoke(registeredName(typeInfo().methodFor(method)), delay);
  }
  void cancelInvoke();
  void startRoutine(Routine r);
  void stopAllRoutines();

  // Hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onDestroy() {}

 private:
  static std::string_view registeredName(const MethodInfo* m);
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  uint64_t seq_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // the last onEnable/onDisable state delivered
  bool wantsUpdate_ = false, wantsLateUpdate_ = false;
  // Its type info once attached, when that info was made for this very class (the
  // is-a answers kept there hold for it); else null.
  const TypeInfo* kinds_ = nullptr;
  template <class T>
  friend bool isKind(const Component& c);
};

// Whether `c` is a T (what dynamic_cast<const T*> would say), without walking the class
// hierarchy again for a pair of classes already met.
template <class T>
bool isKind(const Component& c) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    const int slot = kindSlot<T>();
    if (!c.kinds_ || slot >= kKindSlots) return dynamic_cast<const T*>(&c) != nullptr;
    std::atomic<uint8_t>& kept = c.kinds_->isKind[size_t(slot)];
    uint8_t known = kept.load(std::memory_order_relaxed);
    if (known == 0) {
      known = dynamic_cast<const T*>(&c) ? 1 : 2;
      kept.store(known, std::memory_order_relaxed);
    }
    return known == 1;
  }
}

// `c` as a T, or nullptr when it is not one.
template <class T>
T* asKind(Component* c) {
  if (!c || !isKind<T>(*c)) return nullptr;
  if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);
}

}  // namespace eng
