/*
 * Generates triangle meshes on the CPU as parallel vertex arrays plus an index list. The box and
 * cylinder builders append flat quads through one helper, the plane reshapes a height-field grid,
 * and merging bakes placed copies of finished meshes into a new one. Code that appends to a mesh
 * with vertices in it reads the vertex count first and offsets the new indices by it. Bounds are
 * computed last because they depend on the final positions.
 */
#include "engine/render/mesh_factory.h"

#include <cmath>

namespace eng::meshes {
namespace {

// Every quad gets four vertices of its own, so adjoining faces keep separate normals and hard
// edges. Corners must run counter-clockwise around n. With 4 vertices already present, the
// triangles are 4, 5, 6 and 4, 6, 7.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  uint32_t base = uint32_t(m.positions.size());
  for (Vec3 p : {a, b, c, d}) { m.positions.push_back(p); m.normals.push_back(n); }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshPtr box(Vec3 s) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  Vec3 h = s * 0.5f;
  // +X, -X, +Y, -Y, +Z, -Z faces, counter-clockwise seen from outside.
  quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  m->computeBounds();
  return m;
}

MeshPtr cylinder(float r, float len, int seg) {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  float hx = len * 0.5f;
  // Each segment adds 10 vertices and 4 triangles, so 16 segments give 160 and 64.
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * kPi * float(i) / float(seg), a1 = 2 * kPi * float(i + 1) / float(seg);
    Vec3 p0{0, std::cos(a0) * r, std::sin(a0) * r}, p1{0, std::cos(a1) * r, std::sin(a1) * r};
    // The normal at the middle angle makes each segment one flat facet.
    Vec3 n = Vec3{0, std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)};
    quad(*m, {-hx, p1.y, p1.z}, {hx, p1.y, p1.z}, {hx, p0.y, p0.z}, {-hx, p0.y, p0.z}, n);
    // Caps as fans.
    for (int side = -1; side <= 1; side += 2) {
      uint32_t base = uint32_t(m->positions.size());
      Vec3 cn{float(side), 0, 0};
      m->positions.insert(m->positions.end(), {{hx * side, 0, 0}, {hx * side, p0.y, p0.z}, {hx * side, p1.y, p1.z}});
      m->normals.insert(m->normals.end(), {cn, cn, cn});
      m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0.5f + p0.y / (2 * r), 0.5f + p0.z / (2 * r)},
                                   {0.5f + p1.y / (2 * r), 0.5f + p1.z / (2 * r)}});
      // The two caps face opposite ways, so the -X one swaps its last two indices to keep its
      // front outward.
      if (side > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
      else m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
    }
  }
  m->computeBounds();
  return m;
}

MeshPtr plane(float sx, float sz, int div) {
  std::vector<float> h(size_t((div + 1) * (div + 1)), 0.0f);
  auto m = heightfield(div + 1, div + 1, 1, h, 1);
  // Maps grid coordinates to a centred plane: with div 2 and sx 10, x values 0, 1, 2 become -5, 0,
  // 5. The normals survive because the grid stays flat, but the bounds must be computed again.
  for (auto& p : m->positions) p = {p.x / float(div) * sx - sx / 2, 0, p.z / float(div) * sz - sz / 2};
  m->name = "plane";
  m->computeBounds();
  return m;
}

MeshPtr heightfield(int rows, int cols, float cell, const std::vector<float>& heights, float uvCell) {
  auto m = std::make_shared<Mesh>();
  m->name = "heightfield";
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      float x = float(c) * cell, z = float(r) * cell;
      m->positions.push_back({x, heights[size_t(r * cols + c)], z});
      m->uvs.push_back({x / uvCell, z / uvCell});
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // With 3 columns the first cell has i 0, right 1, up 3 and diag 4. The order i, up, diag
      // gives a normal towards +Y.
      uint32_t i = uint32_t(r * cols + c);
      uint32_t right = i + 1, up = i + uint32_t(cols), diag = up + 1;
      m->indices.insert(m->indices.end(), {i, up, diag, i, diag, right});
    }
  m->computeNormals();
  m->computeBounds();
  return m;
}

MeshPtr ribbon(const std::vector<Vec3>& pts, float width, float lift) {
  auto m = std::make_shared<Mesh>();
  m->name = "ribbon";
  float along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    // Inner points take the direction between both neighbours, so the segments meeting there share
    // one pair of vertices without a gap.
    if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
    dir.y = 0;
    dir = dir.normalized();
    Vec3 side{dir.z, 0, -dir.x};
    if (i > 0) along += distance(pts[i], pts[i - 1]);
    Vec3 up{0, lift, 0};
    m->positions.push_back(pts[i] - side * (width / 2) + up);
    m->positions.push_back(pts[i] + side * (width / 2) + up);
    m->normals.insert(m->normals.end(), {{0, 1, 0}, {0, 1, 0}});
    // The texture advances by 1 for each width travelled: 6 units along a ribbon 2 wide gives 3.
    m->uvs.push_back({0, along / width});
    m->uvs.push_back({1, along / width});
    if (i > 0) {
      uint32_t b = uint32_t(2 * i);
      m->indices.insert(m->indices.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
    }
  }
  m->computeBounds();
  return m;
}

MeshPtr merge(const std::vector<std::pair<MeshPtr, std::pair<Vec3, Quat>>>& parts) {
  auto m = std::make_shared<Mesh>();
  m->name = "merged";
  for (auto& [mesh, at] : parts) {
    uint32_t base = uint32_t(m->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
      m->positions.push_back(at.second.rotate(mesh->positions[i]) + at.first);
      // Missing normals and UVs get defaults so these arrays stay as long as the positions.
      m->normals.push_back(i < mesh->normals.size() ? at.second.rotate(mesh->normals[i]) : Vec3{0, 1, 0});
      m->uvs.push_back(i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{});
      if (!mesh->colors.empty()) m->colors.push_back(mesh->colors[i]);
    }
    // After one box of 24 vertices, index 0 of the next piece becomes 24.
    for (uint32_t idx : mesh->indices) m->indices.push_back(base + idx);
  }
  m->computeBounds();
  return m;
}

}  // namespace eng::meshes
