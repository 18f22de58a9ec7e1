// Draws a world with GL ES 3: sky, sun shadow map, instanced opaque batches, terrain,
// transparent water, snow particles. CPU-side culling and batching come from
// engine/render/render_list.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/gl.h"
#include "engine/render/render_list.h"

namespace eng { class World; }

namespace app {

struct FrameStats {
  int drawCalls = 0;
  size_t triangles = 0;
  double cullMs = 0, submitMs = 0;  // CPU time building the lists / issuing GL calls
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  bool init(std::string* error);
  // Draws the world's 3D view into the current framebuffer of size w x h.
  void renderScene(eng::World& world, int width, int height);
  FrameStats& stats() { return stats_; }

  // Uploads (or finds) a texture; shared with the UI pass.
  GLuint texture(const eng::Texture* tex, const eng::TexturePtr& keep);
  GLuint whiteTexture() const { return white_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    uint64_t version = 0;
    std::weak_ptr<eng::Mesh> owner;
  };
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<eng::Texture> owner;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locs;
    GLint loc(const char* name);
  };

  GpuMesh& mesh(const eng::Batch& b);
  bool build(Program& p, const char* vs, const char* fs, std::string* error);
  void setCommon(Program& p, const eng::ViewSetup& v);
  void drawBatches(const std::vector<eng::Batch>& list, const eng::ViewSetup& v, bool transparent);
  void drawSky(const eng::ViewSetup& v, const eng::Camera& cam, float aspect);
  void drawParticles(const eng::ViewSetup& v, int height);
  void drawShadowMap(int quality);
  void uploadInstances();
  void bindInstances(size_t first);
  void sweep();

  Program lit_, unlit_, terrain_, water_, sky_, shadow_, particles_;
  GLuint instanceVbo_ = 0, skyVao_ = 0, skyVbo_ = 0, particleVao_ = 0, particleVbo_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0, white_ = 0;
  int shadowSize_ = 0, particleCount_ = 0;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const eng::Texture*, GpuTexture> textures_;
  std::vector<float> instanceData_;
  std::unordered_map<const eng::Batch*, size_t> instanceOffset_;
  eng::RenderListBuilder builder_;
  eng::RenderList list_;
  eng::ShadowView shadowView_;
  int shadowMode_ = 0;
  FrameStats stats_;
  uint64_t frame_ = 0;
  // Per-frame lighting state.
  eng::Vec3 lightDir_{0.3f, 0.8f, 0.2f}, lightColor_{1, 1, 1}, ambient_{0.4f, 0.4f, 0.45f}, fogColor_{};
  eng::Vec3 fog_{};
  eng::Vec3 skyColor_{0.6f, 0.7f, 0.85f};
  float time_ = 0;
};

}  // namespace app
