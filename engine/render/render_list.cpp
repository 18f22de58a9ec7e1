/*
 * Turns a world and a camera into the draw lists of one frame. The chosen camera yields matrices
 * and a frustum, an optional light box is placed around that view, and the builder culls renderers
 * against both before grouping them into instanced batches. The builder's index maps hold
 * positions in the output lists, so maps and lists are cleared together, and sorting waits until
 * all instances are in.
 */
#include "engine/render/render_list.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

Camera* activeCamera(World& w) {
  Camera* best = nullptr;
  // On equal depth the first camera found wins; with no camera the result is null.
  for (Camera* c : w.findObjectsOfType<Camera>())
    if (!best || c->depth > best->depth) best = c;
  return best;
}

ViewSetup makeView(const Camera& cam, float aspect) {
  ViewSetup v;
  const Transform& t = cam.transform();
  v.eye = t.position();
  v.forward = -t.forward();  // cameras look along their local -Z
  v.nearClip = cam.nearClip;
  v.farClip = cam.farClip;
  v.view = Mat4::lookAlong(v.eye, v.forward, t.up());
  v.proj = Mat4::perspective(cam.fieldOfView, aspect > 0 ? aspect : 1, cam.nearClip, cam.farClip);
  v.viewProj = v.proj * v.view;
  v.frustum = Frustum::fromViewProj(v.viewProj);
  return v;
}

ShadowView makeShadowView(const ViewSetup& view, Vec3 lightDir, float radius) {
  ShadowView s;
  s.enabled = true;
  s.lightDir = lightDir.normalized();
  // Centre the box a little ahead of the camera, where most of the visible ground is.
  Vec3 centre = view.eye + Vec3{view.forward.x, 0, view.forward.z}.normalized() * (radius * 0.6f);
  // Snap to texel-sized steps so shadows do not shimmer while the camera moves.
  float step = radius * 2 / 1024.0f;
  // With radius 64 the step is 0.125, so a coordinate of 10.3 snaps to 10.25.
  centre = {std::round(centre.x / step) * step, std::round(centre.y / step) * step, std::round(centre.z / step) * step};
  // The eye sits two radii before the centre and the depth range is four radii, so casters well
  // above the visible ground still fall inside the box.
  Vec3 eye = centre - s.lightDir * (radius * 2);
  Mat4 v = Mat4::lookAlong(eye, s.lightDir);
  Mat4 p = Mat4::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4);
  s.viewProj = p * v;
  s.frustum = Frustum::fromViewProj(s.viewProj);
  return s;
}

size_t RenderList::triangles() const {
  size_t n = 0;
  // Counts camera draws only; shadow casters are left out.
  for (auto& b : opaque) n += b.triangles();
  for (auto& b : transparent) n += b.triangles();
  return n;
}

void RenderList::clear() {
  opaque.clear();
  transparent.clear();
  shadowCasters.clear();
  particles.clear();
  visibleRenderers = culledRenderers = 0;
}

void RenderListBuilder::build(World& w, const Camera& cam, const ViewSetup& view, const ShadowView* shadow,
                              RenderList& out) {
  out.clear();
  opaqueIdx_.clear();
  transIdx_.clear();
  shadowIdx_.clear();
  auto add = [](std::vector<Batch>& list, std::unordered_map<Key, size_t, KeyHash>& idx, const Key& k,
                const MeshRenderer& r) -> Batch& {
    // The list size before the push is the new batch's index. The returned reference holds only
    // until the next push into that list.
    auto [it, fresh] = idx.try_emplace(k, list.size());
    if (fresh) {
      Batch b;
      b.mesh = r.mesh.get();
      b.material = r.material.get();
      b.meshRef = r.mesh;
      b.materialRef = r.material;
      b.receiveShadows = k.receive;
      list.push_back(std::move(b));
    }
    return list[it->second];
  };

  for (MeshRenderer* r : w.findObjectsOfType<MeshRenderer>()) {
    if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
    Object& o = r->object();
    // Keeps the mask shift below within 0 to 31.
    int layer = std::clamp(o.layer(), 0, 31);
    const Transform& t = o.transform();
    Mat4 m = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    Vec3 mn, mx;
    transformBounds(m, r->mesh->boundsMin, r->mesh->boundsMax, mn, mx);
    Key k{r->mesh.get(), r->material.get(), r->receiveShadows};
    // Decided apart from camera visibility, because an object outside the view can still throw a
    // shadow into it.
    bool casts = shadow && shadow->enabled && r->castShadows && !r->material->transparent &&
                 r->material->shader != Shader::Water && shadow->frustum.intersectsBox(mn, mx);

    bool visible = (cam.cullingMask >> layer) & 1u;
    Vec3 centre = (mn + mx) * 0.5f;
    float dist = distance(centre, view.eye);
    float limit = layer < int(cam.layerCullDistances.size()) && cam.layerCullDistances[size_t(layer)] > 0
                      ? cam.layerCullDistances[size_t(layer)]
                      : cam.farClip;
    // Small props fade out at their layer's distance; large pieces (terrain) reach it with their edge.
    float radius = (mx - mn).length() * 0.5f;
    // With a far clip of 1000, a piece of radius 50 centred 1040 away stays, since its edge is at
    // 990. Under a layer limit of 80, a prop centred 81 away goes whatever its size.
    if (visible && dist - (limit < cam.farClip ? 0 : radius) > limit) visible = false;
    if (visible && !view.frustum.intersectsBox(mn, mx)) visible = false;
    // The key has no material, so casters with the same mesh share one batch. The radius counts
    // here even under a layer limit: at distance 83 with radius 5 and limit 80, a hidden prop
    // still casts.
    if (casts && ((cam.cullingMask >> layer) & 1u) && dist - radius <= limit)
      add(out.shadowCasters, shadowIdx_, {k.mesh, nullptr, false}, *r).instances.push_back(m);
    if (!visible) { ++out.culledRenderers; continue; }
    ++out.visibleRenderers;
    bool transparent = r->material->transparent || r->material->shader == Shader::Water;
    Batch& b = transparent ? add(out.transparent, transIdx_, k, *r) : add(out.opaque, opaqueIdx_, k, *r);
    b.instances.push_back(m);
    // A batch sorts as a whole, by its farthest instance.
    if (transparent) b.sortDistance = std::max(b.sortDistance, dist);
  }
  // Drops the material that add took from the first renderer, since the batch may stand for
  // several.
  for (auto& b : out.shadowCasters) { b.material = nullptr; b.materialRef.reset(); }
  std::sort(out.transparent.begin(), out.transparent.end(),
            [](const Batch& a, const Batch& b) { return a.sortDistance > b.sortDistance; });
  // Fewer state changes: group by shader, then material.
  std::sort(out.opaque.begin(), out.opaque.end(), [](const Batch& a, const Batch& b) {
    if (a.material->shader != b.material->shader) return int(a.material->shader) < int(b.material->shader);
    return a.material < b.material;
  });
  // Particle systems are listed without culling, as plain pointers that do not keep them alive.
  for (ParticleSystem* p : w.findObjectsOfType<ParticleSystem>()) out.particles.push_back(p);
}

}  // namespace eng
