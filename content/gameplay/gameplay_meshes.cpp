#include <map>
#include <tuple>

#include "content/gameplay/gameplay_parts.h"

#include "engine/physics/physics.h"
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

eng::MeshPtr asphaltMesh(eng::Vec2 size) {
  static std::map<std::pair<float, float>, eng::MeshPtr> cache;
  auto& m = cache[{size.x, size.y}];
  if (m) return m;
  m = eng::meshes::plane(size.x, size.y, 1);
  // Only the plain strip of the road texture, between its edge and centre lines; along
  // the other side it repeats once per road width as on the roads.
  for (auto& uv : m->uvs) uv = {0.15f + 0.3f * uv.x, uv.y * size.y / kRoadWidth};
  return m;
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

eng::BoxCollider& addBoxCollider(eng::Object& o, eng::Vec3 size, eng::Vec3 center, bool trigger) {
  auto& b = o.add<eng::BoxCollider>();
  b.size = size;
  b.center = center;
  b.isTrigger = trigger;
  return b;
}

}  // namespace content::gameplay
