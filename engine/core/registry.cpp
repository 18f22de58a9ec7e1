#include "engine/core/registry.h"

#include "engine/core/object.h"

namespace eng {

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

std::string objectPath(const Object* o) {
  if (!o) return "null";
  std::string path = o->name();
  for (const Object* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace eng
