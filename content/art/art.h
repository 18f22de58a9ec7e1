// The game's procedural art: trucks, cargo, roadside dressing, skies and textures, all
// made by code. Every builder only adds visual children (MeshRenderers) under the
// object it is given; colliders, rigid bodies and game components stay the scene's.
//
// Sizes follow the trucks of the gameplay scene: nose along +Z, ground at y = 0,
// about 2.5 m wide and 8 to 10 m long.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_components.h"

namespace eng { class World; }

namespace content::art {

constexpr int kTruckModels = 5;
constexpr int kCargoKinds = 7;  // slot order: wood, crate, cement, drum, wheel, block, barrel

// Truck `model` (0..4) under `root`: a "Visual" child with Cab, Chassis, Bed (or
// Trailer) and wheels Wheel0..Wheel5 (0 and 1 steer), plus a TruckWheels component on
// `root` that turns and steers them. `paint` overrides the body colour (store paint).
eng::Object& buildTruckVisual(eng::World& w, eng::Object& root, int model);
eng::Object& buildTruckVisual(eng::World& w, eng::Object& root, int model, eng::Color paint);
float truckLength(int model);
// The load of cargo slot 0..6 under `parent`, resting on y = 0, within about
// 2.2 x 1.4 x 5 m.
eng::Object& buildCargoVisual(eng::World& w, eng::Object& parent, int slot);

// Roadside dressing. `winter` gives the snow look.
eng::Object& buildTree(eng::World& w, eng::Object* parent, eng::Vec3 at, bool winter, int variant);
eng::Object& buildBuilding(eng::World& w, eng::Object* parent, eng::Vec3 at, float yawDeg, int variant, bool winter);
// A loading or delivery yard: a fenced gravel pad with a shed.
eng::Object& buildYard(eng::World& w, eng::Object* parent, eng::Vec3 at, float yawDeg, bool winter);
// A deck with railings from a to b (heights included).
eng::Object& buildBridge(eng::World& w, eng::Object* parent, eng::Vec3 a, eng::Vec3 b, float width);
// A transparent water surface `size` metres across, centred at `at`.
eng::Object& buildWater(eng::World& w, eng::Object* parent, eng::Vec3 at, eng::Vec2 size);
// Sign with a flashing beacon at a loading (delivery = false) or delivery point.
eng::Object& buildPointSign(eng::World& w, eng::Object* parent, eng::Vec3 at, float yawDeg, bool delivery);
// A car, van or bus of traffic (variant 0..5) under `root`, wheels named Wheel0..3.
eng::Object& buildTrafficVehicle(eng::World& w, eng::Object& root, int variant);
// A road along `points` (XZ, heights from the points) with edge and centre markings.
eng::Object& buildRoad(eng::World& w, eng::Object* parent, const std::vector<eng::Vec3>& points, float width,
                       bool winter);
// Falling snow around the camera.
eng::Object& buildSnowfall(eng::World& w, eng::Object* parent);

// Materials and textures shared by every piece of a look (so they batch).
std::vector<eng::MaterialPtr> skyMaterials();  // 0-2 summer, 3-5 winter
eng::TexturePtr roadTexture(bool winter);
eng::MaterialPtr roadMaterial();               // one shared road material; swap its texture
eng::TexturePtr groundTexture(int layer);      // 0 grass, 1 snow, 2 dirt, 3 rock
// Terrain material: a splat map of `cells` x `cells` weights from `weights(u, v)` (RGBA
// = grass, snow, dirt, rock) over the four ground textures.
eng::MaterialPtr terrainMaterial(int cells, const std::function<eng::Color(float u, float v)>& weights);
// Lighting of a look: sun colour and angle, ambient and fog.
void applyLook(eng::World& w, bool winter, eng::Object* sun);

}  // namespace content::art
