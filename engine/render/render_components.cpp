/*
 * Derives mesh bounds and normals, gives a renderer its private material, exposes some component
 * values by name and keeps render settings per world. Bounds and normals are stored results, so
 * they must be computed again after positions or indices change. The settings live in a world
 * system that is created on first request.
 */
#include "engine/render/render_components.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

void Mesh::computeBounds() {
  if (positions.empty()) { boundsMin = boundsMax = {}; return; }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  boundsMin = boundsMax = positions[0];
  for (auto& p : positions) {
    boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
    boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
  }
}

void Mesh::computeNormals() {
  normals.assign(positions.size(), Vec3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    // The cross product is as long as twice the triangle's area, so larger triangles weigh more in
    // a shared vertex's normal.
    Vec3 n = cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

Material& MeshRenderer::ownMaterial() {
  if (!ownsMaterial_) {
    // Copies the material once; its textures stay shared because only their pointers are copied.
    material = std::make_shared<Material>(material ? *material : Material{});
    ownsMaterial_ = true;
  }
  return *material;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.property("material", [](const MeshRenderer& r) { return Value(r.material ? r.material->name : ""); });
  t.property("texture", [](const MeshRenderer& r) {
    return Value(r.material && r.material->mainTexture ? r.material->mainTexture->name : "");
  });
}
void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("farClip", &Camera::farClip);
  t.field("fieldOfView", &Camera::fieldOfView);
}
void Light::reflect(TypeBuilder<Light>& t) {
  t.property("shadows", [](const Light& l) { return Value(int(l.shadows)); });
}
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) { (void)t; }

namespace {
// The settings belong to the scene that set them: a level's sky and fog must not become
// the backdrop of the menu that follows it.
struct RenderSettingsHolder : System {
  RenderSettings settings;
  // Resets in place, so references from renderSettings then read the defaults.
  void onSceneUnloaded(World&) override { settings = {}; }
};
}  // namespace

RenderSettings& renderSettings(World& w) {
  auto* h = w.system<RenderSettingsHolder>();
  if (!h) h = &w.addSystem(std::make_unique<RenderSettingsHolder>());
  return h->settings;
}

}  // namespace eng
