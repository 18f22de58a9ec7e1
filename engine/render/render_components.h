// What the renderer draws: meshes with materials on objects, cameras, lights, a sky and
// particles. These hold CPU-side data only; the GL back end (app/window) uploads and
// draws them, and a headless run never touches GL.
//
// content/ builds scenes with these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color rgba(uint32_t c) {
    return {float((c >> 24) & 255) / 255.f, float((c >> 16) & 255) / 255.f, float((c >> 8) & 255) / 255.f,
            float(c & 255) / 255.f};
  }
};

// A procedural texture: RGBA8 pixels made by code.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
  bool repeat = true;
  uint64_t version = 1;  // bump when pixels change
};
using TexturePtr = std::shared_ptr<Texture>;

struct Mesh {
  std::string name;
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;      // optional per-vertex colour
  std::vector<uint32_t> indices;  // triangles
  Vec3 boundsMin{}, boundsMax{};  // local bounds, for culling
  uint64_t version = 1;
  void computeBounds();
  void computeNormals();
  size_t triangleCount() const { return indices.size() / 3; }
};
using MeshPtr = std::shared_ptr<Mesh>;

enum class Shader { Lit, Unlit, Terrain, Water, Sky, Particles };

// Shared between renderers unless a renderer asks for its own copy.
struct Material {
  std::string name;
  Shader shader = Shader::Lit;
  Color color;
  TexturePtr mainTexture;
  Vec2 textureOffset{}, textureScale{1, 1};
  bool transparent = false;
  // Terrain: a splat map blends up to four layers.
  TexturePtr splatMap;
  std::vector<TexturePtr> layers;
  // Sky: a gradient of three colours (top, horizon, bottom) and a sun glow.
  Color skyTop, skyHorizon, skyBottom;
  uint64_t version = 1;
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer : public Component {
  HR_COMPONENT(MeshRenderer)
 public:
  MeshPtr mesh;
  MaterialPtr material;  // shared
  bool castShadows = true, receiveShadows = true;
  // A copy of the shared material that only this renderer uses from now on.
  Material& ownMaterial();

 private:
  bool ownsMaterial_ = false;
};

class Camera : public Component {
  HR_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f, farClip = 1000;
  uint32_t cullingMask = 0xffffffff;  // bit per layer
  std::vector<float> layerCullDistances = std::vector<float>(32, 0.0f);  // 0 = far clip
  int depth = 0;  // the highest enabled camera draws
  Color clearColor = Color::rgba(0x87a8d0ff);
};

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
  HR_COMPONENT(Light)
 public:
  Color color = Color::rgba(0xfff4e0ff);
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;  // directional sun
};

// Falling particles in a box around the camera (snowfall).
class ParticleSystem : public Component {
  HR_COMPONENT(ParticleSystem)
 public:
  int maxParticles = 2000;
  Vec3 area{60, 30, 60};
  float fallSpeed = 2;
  Color color = Color::rgba(0xffffffff);
  float size = 0.08f;
};

// Per-world render settings: the sky material, fog, ambient light.
struct RenderSettings {
  MaterialPtr skybox;
  bool fog = true;
  Color fogColor = Color::rgba(0xb8c8d8ff);
  float fogStart = 120, fogEnd = 450;
  Color ambient = Color::rgba(0x606870ff);
};
RenderSettings& renderSettings(World& w);

}  // namespace eng
