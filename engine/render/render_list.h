// The CPU side of a frame: which camera draws, what it sees (frustum, layer mask and
// per-layer distances) and how the visible renderers group into instanced batches.
// The GL back end only uploads and draws what this produces, so it can be tested and
// measured without a GPU.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/render_components.h"
#include "engine/render/render_math.h"

namespace eng {

struct ViewSetup {
  Mat4 view, proj, viewProj;
  Vec3 eye, forward;
  float nearClip = 0.3f, farClip = 1000;
  Frustum frustum;
};

// The highest-depth enabled camera, or null.
Camera* activeCamera(World& w);
ViewSetup makeView(const Camera& cam, float aspect);
// The rotation that points a camera (which looks along its local -Z) along `dir`.
inline Quat cameraLookRotation(Vec3 dir) { return Quat::lookRotation(-dir); }

// One draw: a mesh with a material, once per instance matrix.
struct Batch {
  Mesh* mesh = nullptr;
  Material* material = nullptr;
  MeshPtr meshRef;          // keeps the mesh alive until the frame is drawn
  MaterialPtr materialRef;
  bool receiveShadows = true;
  std::vector<Mat4> instances;
  float sortDistance = 0;  // transparent batches: farthest first
  size_t triangles() const { return mesh ? mesh->triangleCount() * instances.size() : 0; }
};

struct RenderList {
  std::vector<Batch> opaque, transparent, shadowCasters;
  std::vector<const ParticleSystem*> particles;
  size_t visibleRenderers = 0, culledRenderers = 0;
  size_t triangles() const;
  void clear();
};

// The sun's shadow view: an orthographic box around the camera's near surroundings.
struct ShadowView {
  bool enabled = false;
  Mat4 viewProj;
  Frustum frustum;
  Vec3 lightDir{0, -1, 0};  // the direction the light travels
};
ShadowView makeShadowView(const ViewSetup& view, Vec3 lightDir, float radius);

class RenderListBuilder {
 public:
  // Culls and batches every active MeshRenderer of the world.
  void build(World& w, const Camera& cam, const ViewSetup& view, const ShadowView* shadow, RenderList& out);

 private:
  struct Key {
    const Mesh* mesh;
    const Material* material;
    bool receive;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material) * 7 + size_t(k.receive);
    }
  };
  std::unordered_map<Key, size_t, KeyHash> opaqueIdx_, transIdx_, shadowIdx_;
};

}  // namespace eng
