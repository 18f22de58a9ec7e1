/*
 * Hands out slots for live objects and takes them back; release raises the slot's generation
 * before the index is queued for reuse, so a handle with the old number no longer resolves.
 */
#include "engine/core/handle.h"

#include "engine/core/object.h"

namespace eng {

std::pair<uint32_t, uint32_t> ObjectTable::acquire(Object* o) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = o;
  return {index, slots_[index].generation};
}

void ObjectTable::release(uint32_t index) {
  Slot& s = slots_[index];
  s.object = nullptr;
  ++s.generation;
  free_.push_back(index);
}

ObjectRef::ObjectRef(const Object* o) {
  if (o) {
    index_ = o->handleIndex();
    generation_ = o->handleGeneration();
  }
}

}  // namespace eng
