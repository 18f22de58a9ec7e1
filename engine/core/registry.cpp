/*
 * Keeps the slot counter and type table shared process-wide, and spells object paths.
 */
#include "engine/core/registry.h"

#include "engine/core/object.h"

namespace eng {

int nextKindSlot() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

std::string objectPath(const Object* o) {
  if (!o) return "null";
  std::string path = o->name();
  // Walks up to the root, prepending each parent: c, b/c, a/b/c.
  for (const Object* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace eng
