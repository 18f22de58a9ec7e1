// The pieces the gameplay scene is built from; gameplay_scene.cpp puts them together.
#pragma once

#include <string>
#include <vector>

#include "content/gameplay/level_data.h"
#include "engine/core/object.h"
#include "engine/render/render_components.h"

class Manager;
class LevelTimer;
namespace eng { class World; }

namespace eng { class BoxCollider; }

namespace content::gameplay {

// The shared ground: 0 on the roads and yards, a river with a lake, hills at the edges.
float terrainHeight(float x, float z);
constexpr float kRoadWidth = 8;
// Over the river or the lake, or within `margin` metres of them.
bool inWater(float x, float z, float margin);

// Terrain, roads, river, bridges, both environment roots (ground, trees, houses), skies
// and road looks; the camera and the sun with the level's light.
struct WorldLook {
  std::vector<eng::MaterialPtr> roadMaterials;  // roads, junctions, car parks
  std::vector<eng::TexturePtr> roadTextures;    // summer, winter
  std::vector<eng::MaterialPtr> skies;          // 0-2 summer, 3-5 winter
  eng::Object* envSummer = nullptr;
  eng::Object* envWinter = nullptr;
  eng::Object* snow = nullptr;
};
WorldLook buildWorld(eng::World& world);
// Any thread. Makes, once, what buildWorld shares between every level and both looks:
// the level and traffic files, the road network, the terrain, the dressing, the
// snowbanks and the ground materials. A second caller waits for the first.
void makeSharedWorld();

// The five selectable trucks under PlayerCars and an inactive copy of each as respawn
// template. Each truck's first child is its cargo holder with the seven cargo models.
struct Trucks {
  eng::Object* playerCars = nullptr;
  std::vector<eng::ObjectRef> templates;
};
Trucks buildTrucks(eng::World& world);
constexpr int kTruckCount = 5;

// Canvas and panels, wired into the controller and the countdown.
void buildUi(eng::World& world, eng::Object& controller, Manager& manager, LevelTimer& timer);
// The HUD's camera button cycles the views of the driving camera.
void bindCameraButton(eng::World& world);

// LevelsData, playerpositions and RespawnPoints with 30 children each.
void buildLevels(eng::World& world, Manager& manager, const Trucks& trucks);

// The arrow, distance and minimap of the driving HUD, for the level being played.
void buildRouteGuide(eng::World& world, Manager& manager);

// Shared procedural meshes and materials, made once per process.
eng::MeshPtr boxMesh(eng::Vec3 size);
// A flat pad (XZ, facing up) showing plain road surface, for junctions and car parks.
eng::MeshPtr asphaltMesh(eng::Vec2 size);
eng::MaterialPtr colourMaterial(const std::string& name, uint32_t rgba, eng::Shader shader = eng::Shader::Lit);
eng::Object& boxObject(eng::World& world, const std::string& name, eng::Object* parent, eng::Vec3 size,
                       const eng::MaterialPtr& material);
// A box collider on `o`: solid, or a trigger volume.
eng::BoxCollider& addBoxCollider(eng::Object& o, eng::Vec3 size, eng::Vec3 center, bool trigger);

}  // namespace content::gameplay
