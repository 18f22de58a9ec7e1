/*
 * Keeps shared texture pointers in one process-wide table; registering a name again replaces its
 * entry, and looking up an unknown name gives null.
 */
#include "engine/render/texture_library.h"

#include <unordered_map>

namespace eng::textures {
namespace {
std::unordered_map<std::string, TexturePtr>& table() {
  static std::unordered_map<std::string, TexturePtr> t;
  return t;
}
}  // namespace

void put(const std::string& name, TexturePtr tex) { table()[name] = std::move(tex); }

TexturePtr find(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second;
}

}  // namespace eng::textures
