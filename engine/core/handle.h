// Generational handles to scene objects and their components.
//
// A handle never dangles: once its object is destroyed (at the end of the frame that
// asked for it) the handle reads as empty. Slots are reused with a new generation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/check.h"

namespace eng {

class Object;
class Component;

template <class P>
P* checked(P* p) {
  HR_CHECK(p, "a dead or empty handle dereferenced");
  return p;
}

class ObjectTable {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // Inline: every handle read goes through it, many times a frame.
  static ObjectTable& instance() {
    static ObjectTable table;
    return table;
  }
  // Returns {index, generation} for a new live object.
  std::pair<uint32_t, uint32_t> acquire(Object* o);
  void release(uint32_t index);
  Object* resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
  }

 private:
  std::vector<Slot> slots_{Slot{}};  // index 0 is never used: a default handle is empty
  std::vector<uint32_t> free_;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const Object* o);  // NOLINT: implicit from a live object
  ObjectRef(std::nullptr_t) {}
  Object* get() const { return ObjectTable::instance().resolve(index_, generation_); }
  // Dereferencing a dead handle is a programmer error: test it (or use get()) first.
  Object* operator->() const { return checked(get()); }
  Object& operator*() const { return *checked(get()); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool isNull() const { return index_ == 0; }

 private:
  uint32_t index_ = 0, generation_ = 0;
};

// A component reference. Components live exactly as long as their object, so the
// object's handle decides whether the pointer may be used.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* c);  // defined in object.h
  T* get() const { return obj_.get() ? ptr_ : nullptr; }
  T* operator->() const { return checked(get()); }
  T& operator*() const { return *checked(get()); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  ObjectRef object() const { return obj_; }

 private:
  ObjectRef obj_;
  T* ptr_ = nullptr;
};

}  // namespace eng
