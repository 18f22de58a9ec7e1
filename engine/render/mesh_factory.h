// Procedural meshes. Every mesh is centred on its origin unless said otherwise.
#pragma once

#include <functional>

#include "engine/render/render_components.h"

namespace eng::meshes {

MeshPtr box(Vec3 size);
MeshPtr cylinder(float radius, float length, int segments = 16);  // along local X (a wheel)
MeshPtr plane(float sizeX, float sizeZ, int divisions = 1);        // in XZ, facing +Y
// A height-field grid: rows x cols heights spaced `cell` apart; spans +X and +Z from
// the origin (the same layout as TerrainCollider). UVs repeat once per `uvCell` metres.
MeshPtr heightfield(int rows, int cols, float cell, const std::vector<float>& heights, float uvCell = 4);
// A ribbon along a polyline in XZ, `width` wide, lifted `lift` above height(x, z).
MeshPtr ribbon(const std::vector<Vec3>& points, float width, float lift = 0.05f);
// Joins several meshes into one (fewer draw calls); `offsets` place each piece.
MeshPtr merge(const std::vector<std::pair<MeshPtr, std::pair<Vec3, Quat>>>& parts);

}  // namespace eng::meshes
