// Lookups a per-frame hook keeps between frames, each giving what a fresh search would.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

// The first active object with a tag (World::findWithTag) without hashing the tag every
// frame: the World's list for the tag is looked up once and read from then on.
class TagWatch {
 public:
  explicit TagWatch(std::string_view tag) : tag_(tag) {}
  Object* first(World& w) {
    if (world_ != &w) {
      world_ = &w;
      list_ = &w.activeWithTag(tag_);
    }
    return list_->empty() ? nullptr : list_->front();
  }

 private:
  std::string_view tag_;  // a literal: outlives the watch
  World* world_ = nullptr;
  const std::vector<Object*>* list_ = nullptr;
};

// Object::get<T>() on an object that may change from frame to frame (a respawned truck).
// A component is never taken off its object and new ones go after the old, so a found one
// stays the first of its kind for as long as that object lives; none found is searched again.
template <class T>
class KeptComponent {
 public:
  T* on(const Object* o) {
    if (!o) return nullptr;
    // Index and generation name one object for its whole life, never a later one.
    if (found_ && o->handleIndex() == index_ && o->handleGeneration() == generation_) return found_;
    index_ = o->handleIndex();
    generation_ = o->handleGeneration();
    found_ = o->get<T>();
    return found_;
  }

 private:
  uint32_t index_ = 0, generation_ = 0;
  T* found_ = nullptr;
};

}  // namespace eng
