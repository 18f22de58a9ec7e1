/*
 * Turns a world into one GL frame. renderScene() refreshes the lighting fields, has the list
 * builder gather batches, puts their matrices into one instance buffer, then draws the shadow map,
 * sky, opaque batches, transparent batches and particles in that order. The passes share state
 * through members such as list_, instanceOffset_ and shadowView_, so the lists and the instance
 * upload must be ready before a batch is drawn. Meshes and textures are uploaded on first use,
 * cached by address and version, and swept once their owners are gone. init() must have succeeded
 * first, and the GL context must be current.
 */
#include "app/window/gl_renderer.h"

#include <chrono>
#include <cstddef>
#include <cstring>
#include <random>

#include "app/window/gl_shaders.h"
#include "app/window/packed_vertex.h"
#include "engine/core/world.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// steady_clock never runs backwards, so a change of system time can't make the result negative.
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

eng::Vec3 rgb(const eng::Color& c) { return {c.r, c.g, c.b}; }


// Returns 0 on failure, which GL never uses as the name of a real shader, so build() needs no
// other flag. error may be null.
GLuint compile(GLenum kind, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Asks GL once per name and keeps the answer, even -1 for a uniform the program doesn't use.
// glUniform calls ignore location -1, which lets setCommon() send one list of uniforms to programs
// that read only some of them.
GLint GlRenderer::Program::loc(const char* name) {
  auto it = locs.find(name);
  if (it != locs.end()) return it->second;
  GLint l = glGetUniformLocation(id, name);
  locs.emplace(name, l);
  return l;
}

GlRenderer::GlRenderer() = default;

// The GL context must still be current here, because the names can be freed only through it.
GlRenderer::~GlRenderer() {
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
}

bool GlRenderer::build(Program& p, const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, std::string(gl::kGlslHeader) + vs, error);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, std::string(gl::kGlslHeader) + fs, error);
  if (!f) return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The shaders are still attached, so GL only marks them for deletion and frees them together
  // with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    return false;
  }
  return true;
}

bool GlRenderer::init(std::string* error) {
  std::string common = shaders::kLightingCommon;
  auto withLighting = [&](const char* fs) { return common + fs; };
  // The joined sources live in named strings because build() gets bare pointers from c_str(),
  // which must stay valid through the calls.
  std::string litFs = withLighting(shaders::kLitFragment), unlitFs = withLighting(shaders::kUnlitFragment),
              terrainFs = withLighting(shaders::kTerrainFragment), waterFs = withLighting(shaders::kWaterFragment);
  // The chain stops at the first program that fails, so error holds that program's log.
  if (!build(lit_, shaders::kMeshVertex, litFs.c_str(), error) ||
      !build(unlit_, shaders::kMeshVertex, unlitFs.c_str(), error) ||
      !build(terrain_, shaders::kMeshVertex, terrainFs.c_str(), error) ||
      !build(water_, shaders::kMeshVertex, waterFs.c_str(), error) ||
      !build(sky_, shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !build(shadow_, shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !build(particles_, shaders::kParticleVertex, shaders::kParticleFragment, error))
    return false;

  glGenBuffers(1, &instanceVbo_);

  // Sky: one triangle over the whole screen.
  const float tri[] = {-1, -1, 3, -1, -1, 3};
  // The corners reach to 3 so that the long edge passes through (1, 1). Clipping then leaves
  // exactly the square from -1 to 1, without the diagonal seam of two triangles.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);

  // Particles: fixed random seeds; the vertex shader moves and wraps them.
  particleCount_ = 4000;
  std::vector<float> seeds(size_t(particleCount_) * 3);
  // A fixed seed gives the same flakes on each run. Each particle takes three values from 0 to 1,
  // 12,000 in all, which the vertex shader scales to the size of the box.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  for (auto& s : seeds) s = u(rng);
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(seeds.size() * 4), seeds.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glBindVertexArray(0);

  const uint8_t whitePx[4] = {255, 255, 255, 255};
  // White changes nothing when multiplied, so a material without a texture shows its plain colour
  // through the same shader.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePx);
  // The default minifying filter expects mipmaps. With this single level the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // GL keeps an error until it is read, so one raised before init() would be reported here too.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Returns white_ for a null texture or one with too few bytes (256 x 256 needs 262,144), so
// callers can bind the result without a test. An upload leaves the texture bound on the active
// unit while a cache hit binds nothing, so callers must bind the id themselves. Without keep the
// entry has no owner, and the next sweep() drops it.
GLuint GlRenderer::texture(const eng::Texture* tex, const eng::TexturePtr& keep) {
  if (!tex || tex->pixels.size() < size_t(tex->width) * size_t(tex->height) * 4 || tex->width <= 0) return white_;
  GpuTexture& g = textures_[tex];
  bool stale = g.owner.expired() && keep;  // a new texture at a reused address
  if (g.id && g.version == tex->version && !stale) return g.id;
  // A changed texture is uploaded again under its old name, so an id handed out earlier stays
  // valid.
  if (!g.id) glGenTextures(1, &g.id);
  g.version = tex->version;
  if (keep) g.owner = keep;
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels.data());
  GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // This filter reads the whole mip chain, so the mipmaps must be rebuilt after each upload.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glGenerateMipmap(GL_TEXTURE_2D);
  return g.id;
}

// The returned reference stays valid while other meshes are added, since unordered_map doesn't
// move its elements. Only sweep() erases entries, and it runs before the frame's drawing starts.
GlRenderer::GpuMesh& GlRenderer::mesh(const eng::Batch& b) {
  GpuMesh& g = meshes_[b.mesh];
  const eng::Mesh& m = *b.mesh;
  // A new entry has an empty owner and counts as expired too. For an old entry, expiry means the
  // mesh it was made from is gone and another now lives at its address, so an equal version proves
  // nothing.
  bool stale = g.owner.expired();
  if (g.vao && g.version == m.version && !stale) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Recorded before the index check, so a mesh with bad indices is scanned once and then stays at
  // count 0 until its version changes.
  g.version = m.version;
  g.owner = b.meshRef;
  // An index past the vertices would make GL read outside the buffer: draw nothing.
  for (uint32_t i : m.indices)
    if (i >= m.positions.size()) {
      g.count = 0;
      return g;
    }
  std::vector<PackedVertex> v(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i)
    v[i] = packVertex(m.positions[i], i < m.normals.size() ? m.normals[i] : eng::Vec3{0, 1, 0},
                      i < m.uvs.size() ? m.uvs[i] : eng::Vec2{}, i < m.colors.size() ? m.colors[i] : eng::Color{});
  // Must come first: the VAO records the index buffer binding and the attribute setup made below.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(PackedVertex)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Most meshes have fewer than 65,536 vertices: their indices fit in half the room.
  if (m.positions.size() <= 65536) {
    // With 65,536 vertices the highest index is 65535, the most a uint16_t holds. The check above
    // has already turned away larger ones.
    std::vector<uint16_t> small(m.indices.begin(), m.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(small.size() * 2), small.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_INT;
  }
  const auto stride = GLsizei(sizeof(PackedVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the signed 10-bit fields back to -1 to 1: 0.5 is packed as 256 and reads as
  // about 0.501. The shader takes a vec3 and ignores the 2-bit w.
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  // A mat4 input fills four locations, 4 to 7, one per column. Divisor 1 steps them once per
  // instance instead of once per vertex. Their pointers are left to bindInstances(), as they
  // differ for each batch.
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(GLuint(4 + i));
    glVertexAttribDivisor(GLuint(4 + i), 1);
  }
  g.count = GLsizei(m.indices.size());
  glBindVertexArray(0);
  return g;
}

// Packs the matrices of the three lists end to end into one buffer, so a frame needs a single
// upload. Offsets are keyed by the address of the batch, so the lists must not change or move
// between this call and the last draw.
void GlRenderer::uploadInstances() {
  instanceData_.clear();
  instanceOffset_.clear();
  for (auto* list : {&list_.opaque, &list_.transparent, &list_.shadowCasters})
    for (auto& b : *list) {
      // In bytes, at 16 floats a matrix: after a first batch of 3 instances, 48 floats are stored
      // and the next batch starts at 192.
      instanceOffset_[&b] = instanceData_.size() * 4;
      for (auto& m : b.instances) instanceData_.insert(instanceData_.end(), m.m.begin(), m.m.end());
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * 4), instanceData_.data(), GL_STREAM_DRAW);
}

// Points the matrix columns at byte offset first. ES 3.0 has no base instance for a draw call, so
// the pointers move instead. They are stored in the bound VAO, so the mesh's VAO must be bound
// before this call.
void GlRenderer::bindInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(GLuint(4 + i), 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(first + size_t(i) * 16));
}

void GlRenderer::setCommon(Program& p, const eng::ViewSetup& v) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m.data());
  glUniformMatrix4fv(p.loc("uShadowVP"), 1, GL_FALSE, shadowView_.viewProj.m.data());
  glUniform3f(p.loc("uLightDir"), lightDir_.x, lightDir_.y, lightDir_.z);
  glUniform3f(p.loc("uLightColor"), lightColor_.x, lightColor_.y, lightColor_.z);
  glUniform3f(p.loc("uAmbient"), ambient_.x, ambient_.y, ambient_.z);
  glUniform3f(p.loc("uEye"), v.eye.x, v.eye.y, v.eye.z);
  glUniform3f(p.loc("uFogColor"), fogColor_.x, fogColor_.y, fogColor_.z);
  glUniform3f(p.loc("uFog"), fog_.x, fog_.y, fog_.z);
  glUniform1i(p.loc("uShadowMode"), shadowMode_);
  // The size of one shadow map texel in texture coordinates, the step of the soft filter: 1/1024
  // for the smaller map. It is 0 until a map exists, which avoids a division by zero.
  glUniform1f(p.loc("uShadowTexel"), shadowSize_ ? 1.0f / float(shadowSize_) : 0);
  glUniform1f(p.loc("uTime"), time_);
  glUniform3f(p.loc("uSkyColor"), skyColor_.x, skyColor_.y, skyColor_.z);
  // Unit 7 is clear of units 0 to 5, which drawBatches() uses. GL rejects a draw in which samplers
  // of different types share a unit, so the shadow sampler can't be left at its default of 0.
  glActiveTexture(GL_TEXTURE7);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(p.loc("uShadowMap"), 7);
  // drawBatches() binds the main texture without choosing a unit, so unit 0 must be active again.
  glActiveTexture(GL_TEXTURE0);
}

// Draws the batches in list order and skips program and material changes when neighbours share
// them, so the order of the list decides how much state is sent.
void GlRenderer::drawBatches(const std::vector<eng::Batch>& list, const eng::ViewSetup& v, bool transparent) {
  Program* current = nullptr;
  const eng::Material* currentMat = nullptr;
  for (auto& b : list) {
    const eng::Material& mat = *b.material;
    Program* p = &lit_;
    if (mat.shader == eng::Shader::Unlit) p = &unlit_;
    else if (mat.shader == eng::Shader::Terrain) p = &terrain_;
    else if (mat.shader == eng::Shader::Water) p = &water_;
    if (p != current) {
      setCommon(*p, v);
      current = p;
      // Uniform values belong to a program, so the new one needs the material's values even when
      // the material is the same.
      currentMat = nullptr;
    }
    if (&mat != currentMat) {
      currentMat = &mat;
      glUniform4f(p->loc("uColor"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      glUniform2f(p->loc("uTexOffset"), mat.textureOffset.x, mat.textureOffset.y);
      glUniform2f(p->loc("uTexScale"), mat.textureScale.x, mat.textureScale.y);
      glUniform1f(p->loc("uSpecular"), mat.shader == eng::Shader::Lit ? 0.25f : 0.0f);
      if (mat.shader == eng::Shader::Terrain) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture(mat.splatMap.get(), mat.splatMap));
        glUniform1i(p->loc("uSplat"), 1);
        const char* names[4] = {"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
        for (int i = 0; i < 4; ++i) {
          glActiveTexture(GLenum(GL_TEXTURE2 + i));
          // A missing layer becomes a null pointer, for which texture() returns white, so each of
          // the four samplers has a complete texture.
          auto t = size_t(i) < mat.layers.size() ? mat.layers[size_t(i)] : nullptr;
          glBindTexture(GL_TEXTURE_2D, texture(t.get(), t));
          glUniform1i(p->loc(names[i]), 2 + i);
        }
        glUniform1i(p->loc("uLayerCount"), int(std::min<size_t>(mat.layers.size(), 4)));
        glActiveTexture(GL_TEXTURE0);
      } else {
        glBindTexture(GL_TEXTURE_2D, texture(mat.mainTexture.get(), mat.mainTexture));
        glUniform1i(p->loc("uTex"), 0);
      }
    }
    if (mat.shader == eng::Shader::Terrain) {
      const eng::Mesh& m = *b.mesh;
      // Set for each batch, outside the material check, because two terrain meshes can share a
      // material. The lower limit of 0.001 keeps the shader from dividing by zero on a mesh with
      // no width or depth.
      glUniform4f(p->loc("uBounds"), m.boundsMin.x, m.boundsMin.z, std::max(m.boundsMax.x - m.boundsMin.x, 0.001f),
                  std::max(m.boundsMax.z - m.boundsMin.z, 0.001f));
    }
    glUniform1i(p->loc("uReceive"), b.receiveShadows ? 1 : 0);
    // May upload the mesh and leave no VAO bound, so it has to come before the bind below.
    GpuMesh& g = mesh(b);
    if (!g.count) continue;
    glBindVertexArray(g.vao);
    bindInstances(instanceOffset_[&b]);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, g.indexType, nullptr, GLsizei(b.instances.size()));
    ++stats_.drawCalls;
    stats_.triangles += b.triangles();
  }
  (void)transparent;
  glBindVertexArray(0);
}

// Renders the depth of the shadow casters from the sun's view. The texture is allocated again only
// when the quality level changes its size. The shadow framebuffer and viewport stay set, and
// renderScene() puts both back.
void GlRenderer::drawShadowMap(int quality) {
  int want = quality >= 4 ? 2048 : 1024;
  if (shadowSize_ != want) {
    if (!shadowFbo_) {
      glGenFramebuffers(1, &shadowFbo_);
      glGenTextures(1, &shadowTex_);
    }
    shadowSize_ = want;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // 16 bits of depth hold the sun's view of a few hundred metres with the polygon offset
    // below, at half the memory of 24 bits (which drivers keep in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, want, want, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With the compare mode below, linear filtering blends the results of neighbouring depth tests
    // rather than the depths, which softens even the hard shadow's edge a little.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off. The framebuffer
    // object remembers this.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more on steep slopes, so a lit surface doesn't
  // shadow itself in stripes.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.loc("uViewProj"), 1, GL_FALSE, shadowView_.viewProj.m.data());
  for (auto& b : list_.shadowCasters) {
    GpuMesh& g = mesh(b);
    if (!g.count) continue;
    glBindVertexArray(g.vao);
    bindInstances(instanceOffset_[&b]);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, g.indexType, nullptr, GLsizei(b.instances.size()));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlRenderer::drawSky(const eng::ViewSetup& v, const eng::Camera& cam, float aspect) {
  const eng::Material* sky = eng::renderSettings(cam.world()).skybox.get();
  if (!sky) return;
  const eng::Transform& t = cam.transform();
  eng::Vec3 f = v.forward, r = t.right(), u = t.up();
  // The field of view is taken as vertical, and the aspect widens it. At 60 degrees ty is about
  // 0.577, and at 16:9 the horizontal tangent is about 1.026.
  float ty = std::tan(cam.fieldOfView * eng::kDegToRad * 0.5f);
  glUseProgram(sky_.id);
  glUniform3f(sky_.loc("uForward"), f.x, f.y, f.z);
  glUniform3f(sky_.loc("uRight"), r.x, r.y, r.z);
  glUniform3f(sky_.loc("uUp"), u.x, u.y, u.z);
  glUniform2f(sky_.loc("uTan"), ty * aspect, ty);
  glUniform3f(sky_.loc("uTop"), sky->skyTop.r, sky->skyTop.g, sky->skyTop.b);
  glUniform3f(sky_.loc("uHorizon"), sky->skyHorizon.r, sky->skyHorizon.g, sky->skyHorizon.b);
  glUniform3f(sky_.loc("uBottom"), sky->skyBottom.r, sky->skyBottom.g, sky->skyBottom.b);
  glUniform3f(sky_.loc("uSunDir"), lightDir_.x, lightDir_.y, lightDir_.z);
  glUniform3f(sky_.loc("uSunColor"), lightColor_.x, lightColor_.y, lightColor_.z);
  // The sky is drawn first and leaves no depth, so whatever follows covers it at any distance.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawParticles(const eng::ViewSetup& v, int height) {
  if (list_.particles.empty()) return;
  glUseProgram(particles_.id);
  glUniformMatrix4fv(particles_.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Flakes are still tested against the scene's depth but write none, so they don't cut square
  // holes in each other.
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  for (const eng::ParticleSystem* ps : list_.particles) {
    // The box follows the camera so the snow never runs out.
    eng::Vec3 c = v.eye + v.forward * (ps->area.z * 0.3f);
    glUniform3f(particles_.loc("uCenter"), c.x, c.y, c.z);
    glUniform3f(particles_.loc("uArea"), ps->area.x, ps->area.y, ps->area.z);
    glUniform1f(particles_.loc("uTime"), time_);
    glUniform1f(particles_.loc("uFall"), ps->fallSpeed);
    glUniform1f(particles_.loc("uSize"), ps->size * 1.2f);
    glUniform1f(particles_.loc("uViewportH"), float(height));
    glUniform4f(particles_.loc("uColor"), ps->color.r, ps->color.g, ps->color.b, ps->color.a);
    // The seed buffer holds particleCount_ points, so a system that asks for more gets only those.
    glDrawArrays(GL_POINTS, 0, std::min(ps->maxParticles, particleCount_));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// The maps hold weak pointers, so they don't keep a mesh or texture alive, and this is where its
// GL objects are released. erase() returns the next entry, which is why the loops advance only
// when they keep one.
void GlRenderer::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::renderScene(eng::World& world, int width, int height) {
  stats_ = {};
  auto t0 = Clock::now();
  time_ = float(world.time().time);
  // At 60 frames a second this runs every 5 seconds, so a dead entry can hold GPU memory that
  // long.
  if (++frame_ % 300 == 0) sweep();
  eng::Camera* cam = eng::activeCamera(world);
  float aspect = height > 0 ? float(width) / float(height) : 1;
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides of a triangle are drawn. The lighting shader turns the normal round for back faces.
  glDisable(GL_CULL_FACE);
  if (!cam) {
    glClearColor(0.05f, 0.06f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  eng::RenderSettings& rs = eng::renderSettings(world);
  ambient_ = rgb(rs.ambient);
  fogColor_ = rgb(rs.fogColor);
  fog_ = {rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f};
  if (rs.skybox) skyColor_ = rgb(rs.skybox->skyHorizon);

  // The sun: the first active light. Without one the scene is lit by ambient only.
  eng::Light* sun = world.findObjectOfType<eng::Light>();
  shadowMode_ = 0;
  if (sun) {
    // Points towards the sun, against the light's forward, as the shaders' dot products expect.
    // makeShadowView() gets it negated, the way the light travels.
    lightDir_ = (-sun->transform().forward()).normalized();
    lightColor_ = rgb(sun->color) * sun->intensity;
    // Level 0 has no shadows, levels 1 and 2 have hard ones, and 3 and up allow soft ones. A Soft
    // light at level 2 therefore gets mode 1.
    int q = world.app().qualityLevel();
    if (sun->shadows != eng::LightShadows::None && q >= 1)
      shadowMode_ = (sun->shadows == eng::LightShadows::Soft && q >= 3) ? 2 : 1;
  } else {
    // lightDir_ keeps its last value, which doesn't show because the shaders multiply each sun
    // term by this colour.
    lightColor_ = {0, 0, 0};
  }
  eng::ViewSetup view = eng::makeView(*cam, aspect);
  if (shadowMode_) shadowView_ = eng::makeShadowView(view, -lightDir_, 70);
  else shadowView_ = {};
  builder_.build(world, *cam, view, shadowMode_ ? &shadowView_ : nullptr, list_);
  stats_.cullMs = msSince(t0);

  auto t1 = Clock::now();
  uploadInstances();
  if (shadowMode_) {
    drawShadowMap(world.app().qualityLevel());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
  eng::Color cc = cam->clearColor;
  if (rs.skybox) cc = rs.skybox->skyHorizon;
  glClearColor(cc.r, cc.g, cc.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawSky(view, *cam, aspect);
  drawBatches(list_.opaque, view, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are hidden by opaque ones but don't hide each other, so they blend in
  // list order.
  glDepthMask(GL_FALSE);
  drawBatches(list_.transparent, view, true);
  // The depth mask also governs glClear, so leaving it off would stop the next frame's depth from
  // being cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawParticles(view, height);
  stats_.submitMs = msSince(t1);
}

}  // namespace app
