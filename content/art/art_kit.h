// Small helpers shared by the art builders: cached materials (one per look, so that
// equal parts batch into one draw), cached meshes and part placement.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_components.h"

namespace content::art::kit {

eng::MaterialPtr material(const std::string& name, eng::Color c, eng::TexturePtr tex = nullptr,
                          eng::Shader shader = eng::Shader::Lit);
inline eng::MaterialPtr paint(uint32_t rgba) {
  char name[16];
  std::snprintf(name, sizeof name, "paint %08x", rgba);
  return material(name, eng::Color::rgba(rgba));
}
// A mesh made once per key.
eng::MeshPtr mesh(const std::string& key, const std::function<eng::MeshPtr()>& make);
eng::MeshPtr box(eng::Vec3 size);
eng::MeshPtr cylinderY(float radius, float height, int segments = 12);  // upright
eng::MeshPtr cone(float radius, float height, int segments = 10);       // upright, base at y = 0

// One piece of a merged mesh, with its place; and a copy of a mesh in one vertex colour.
using Piece = std::pair<eng::MeshPtr, std::pair<eng::Vec3, eng::Quat>>;
inline eng::MeshPtr tinted(eng::MeshPtr m, eng::Color c) {
  auto copy = std::make_shared<eng::Mesh>(*m);
  copy->colors.assign(copy->positions.size(), c);
  return copy;
}

eng::Object& part(eng::World& w, eng::Object* parent, const std::string& name, eng::MeshPtr m,
                  eng::MaterialPtr mat, eng::Vec3 pos, eng::Vec3 eulerDeg = {}, bool shadows = true);

// Texture helpers.
float noise(float x, float y, int seed);           // smooth value noise, 0..1
float fbm(float x, float y, int seed, int octaves = 4);  // tiling-free fractal noise
eng::TexturePtr texture(const std::string& name, int w, int h, const std::function<eng::Color(int, int)>& px);

}  // namespace content::art::kit
