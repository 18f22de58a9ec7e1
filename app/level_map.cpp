/*
 * Adds an overhead camera and coloured flat shapes to a gameplay scene that is already loaded. The
 * route, traffic lanes and four stops come from the shipped level data, while the hazards are
 * found by tag among the scene's live objects. All of the new objects hang under one LevelMap
 * root, and their heights decide what covers what: hazards at 20, lanes at 22, the route at 25 and
 * the stop markers at 30.
 */
#include "app/level_map.h"

#include <cmath>

#include "content/gameplay/level_data.h"
#include "content/gameplay/traffic_data.h"
#include "content/menu/level_map_picture.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_components.h"

namespace app {
namespace {

// Unlit, so the drawn colour stays that of the map key whatever the scene's lights do.
eng::MaterialPtr flatColour(const char* name, uint32_t rgba) {
  auto m = std::make_shared<eng::Material>();
  m->name = name;
  m->color = eng::Color::rgba(rgba);
  m->shader = eng::Shader::Unlit;
  return m;
}

// Draws one stop as a square box with sides of the given size, lifted 30 above its point so that
// it lies over the route line.
void marker(eng::World& w, eng::Object& root, eng::Vec3 at, float size, const eng::MaterialPtr& look) {
  auto& r = w.create("Marker", &root).add<eng::MeshRenderer>();
  r.mesh = eng::meshes::box({size, 1, size});
  r.material = look;
  r.castShadows = false;
  r.transform().setPosition(at + eng::Vec3{0, 30, 0});
}

}  // namespace

void showLevelMap(eng::World& w, int level) {
  const auto& files = content::shippedLevels();
  // Levels count from 1 and the list from 0. A number outside the list returns before anything in
  // the scene is touched.
  if (level < 1 || size_t(level) > files.size()) return;
  const content::LevelData& d = files[size_t(level - 1)].data;
  if (eng::Object* canvas = w.findByName("Canvas")) canvas->setActive(false);

  eng::renderSettings(w).fog = false;  // the map looks from far above
  eng::Object& root = w.create("LevelMap");
  eng::Object& eye = w.create("MapCamera", &root);
  eye.transform().setPosition({0, 2000, 0});
  eye.transform().setRotation(eng::Quat::fromEulerDegrees({-90, 180, 0}));
  auto& cam = eye.add<eng::Camera>();
  cam.fieldOfView = 23;
  // From a height of 2000, the clip distances of 100 and 2600 take in heights from 1900 down to
  // -600.
  cam.nearClip = 100;
  cam.farClip = 2600;
  cam.depth = 50;

  // The route as a bright line a little above the ground, the points as squares.
  auto& line = w.create("Route", &root).add<eng::MeshRenderer>();
  std::vector<eng::Vec3> lifted;
  for (eng::Vec3 p : d.route) lifted.push_back(p + eng::Vec3{0, 25, 0});
  line.mesh = eng::meshes::ribbon(lifted, 5, 0);
  line.material = flatColour("map route", content::map_key::kRoute);
  line.castShadows = false;
  // Traffic lanes under the route, thinner, in cyan.
  auto lane = flatColour("map traffic", content::map_key::kTraffic);
  // The level was checked against the level list only, so the traffic list must keep an entry for
  // each level in the same order.
  for (const content::TrafficVehicle& v : content::shippedTraffic()[size_t(level - 1)].traffic.vehicles) {
    std::vector<eng::Vec3> path;
    for (eng::Vec3 p : v.path) path.push_back(p + eng::Vec3{0, 22, 0});
    auto& r = w.create("TrafficLane", &root).add<eng::MeshRenderer>();
    r.mesh = eng::meshes::ribbon(path, 2.5f, 0);
    r.material = lane;
    r.castShadows = false;
  }
  marker(w, root, d.start.position, 14, flatColour("map start", content::map_key::kStart));
  marker(w, root, d.loading.position, 16, flatColour("map loading", content::map_key::kLoading));
  marker(w, root, d.delivery.position, 16, flatColour("map delivery", content::map_key::kDelivery));
  marker(w, root, d.finish.position, 14, flatColour("map finish", content::map_key::kFinish));
  auto danger = flatColour("map hazard", content::map_key::kHazard);
  // These positions come from the scene, so hazards appear only if the gameplay scene for this
  // level is loaded first.
  for (const char* tag : {"failed", "water"})
    for (eng::Object* h : w.findAllWithTag(tag))
      if (auto* box = h->get<eng::BoxCollider>()) {
        auto& r = w.create("Hazard", &root).add<eng::MeshRenderer>();
        // Each side is at least 3 so that a thin volume can still be seen from this height: 0.5 by
        // 12 is drawn as 3 by 12.
        r.mesh = eng::meshes::box({std::max(box->size.x, 3.0f), 0.5f, std::max(box->size.z, 3.0f)});
        r.material = danger;
        r.castShadows = false;
        r.transform().setPosition(h->transform().position() + eng::Vec3{0, 20, 0});
        r.transform().setRotation(h->transform().rotation());
      }
}

}  // namespace app
