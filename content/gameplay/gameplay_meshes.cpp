#include <map>
#include <tuple>

#include "content/gameplay/gameplay_parts.h"
#include "engine/core/world.h"
#include "engine/render/mesh_factory.h"

namespace content::gameplay {

eng::MeshPtr boxMesh(eng::Vec3 size) {
  // Scenes are rebuilt on every restart: the meshes stay, only the objects are new.
  static std::map<std::tuple<float, float, float>, eng::MeshPtr> cache;
  auto key = std::make_tuple(size.x, size.y, size.z);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = eng::meshes::box(size);
}

eng::MaterialPtr colourMaterial(const std::string& name, uint32_t rgba, eng::Shader shader) {
  auto m = std::make_shared<eng::Material>();
  m->name = name;
  m->shader = shader;
  m->color = eng::Color::rgba(rgba);
  return m;
}

eng::Object& boxObject(eng::World& world, const std::string& name, eng::Object* parent, eng::Vec3 size,
                       const eng::MaterialPtr& material) {
  eng::Object& o = world.create(name, parent);
  auto& r = o.add<eng::MeshRenderer>();
  r.mesh = boxMesh(size);
  r.material = material;
  return o;
}

}  // namespace content::gameplay
