#include <memory>

#include "content/art/art.h"
#include "content/menu/menu_scene.h"
#include "content/menu/menu_settings.h"
#include "engine/core/world.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_components.h"
#include "game/menu/MenuScene.h"
#include "game/presentation/CamMovement.h"
#include "game/presentation/look_adjusters.h"
#include "game/progress/QualitySelector.h"
#include "game/store/StoreManager.h"

namespace content {
namespace {

eng::MaterialPtr colored(const std::string& name, uint32_t rgba) {
  auto m = std::make_shared<eng::Material>();
  m->name = name;
  m->color = eng::Color::rgba(rgba);
  return m;
}

eng::TexturePtr solid(const std::string& name, uint32_t rgba) {
  auto t = std::make_shared<eng::Texture>();
  t->name = name;
  t->width = t->height = 4;
  t->pixels.resize(4 * 4 * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = uint8_t(rgba >> 24);
    t->pixels[i + 1] = uint8_t(rgba >> 16);
    t->pixels[i + 2] = uint8_t(rgba >> 8);
    t->pixels[i + 3] = uint8_t(rgba);
  }
  return t;
}

void part(eng::World& w, const std::string& name, eng::Object& parent, eng::MeshPtr mesh, eng::MaterialPtr mat,
          eng::Vec3 at) {
  eng::Object& o = w.create(name, &parent);
  o.transform().setLocalPosition(at);
  auto& r = o.add<eng::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(mat);
}

// A showroom truck from the game's truck art. The repaintable one gets `body` on every
// part painted like its cab, so the chosen paint texture covers the whole body.
eng::Object& truckModel(eng::World& w, const std::string& name, eng::Object& parent, int model,
                        const eng::MaterialPtr& body) {
  eng::Object& t = w.create(name, &parent);
  eng::Object& visual = art::buildTruckVisual(w, t, model);
  if (body) {
    eng::Object* cab = visual.findChild("Cab");
    auto* cabRenderer = cab ? cab->get<eng::MeshRenderer>() : nullptr;
    eng::MaterialPtr paint = cabRenderer ? cabRenderer->material : nullptr;
    for (auto* r : visual.getAllInChildren<eng::MeshRenderer>(true))
      if (paint && r->material == paint) r->material = body;
  }
  t.setActive(false);
  return t;
}

}  // namespace

void buildShowroom(eng::World& w, MenuScene& menu, StoreManager& store) {
  eng::Object& mainCam = w.create("MainCamera");
  mainCam.add<eng::Camera>().depth = 0;
  mainCam.transform().setPosition({0, 2, -8});
  mainCam.transform().setEulerAngles({-10, 180, 0});
  menu.MainCam = &mainCam;

  eng::Object& sun = w.create("Sun");
  sun.add<eng::Light>();
  art::applyLook(w, false, &sun);

  eng::Object& room = w.create("Showroom");
  room.setActive(false);
  menu.StoreElements = &room;
  part(w, "Floor", room, eng::meshes::plane(200, 200), colored("floor", 0x3a3f48ff), {0, 0, 0});

  // Truck 0 can be repainted: its body material takes the chosen paint's texture.
  store.truckmaterial = colored("truck0_body", 0xffffffff);
  for (size_t i = 0; i < kTruckPaints.size(); ++i)
    store.trucktextures.push_back(solid("truck0_paint" + std::to_string(i), kTruckPaints[i]));
  store.truckmaterial->mainTexture = store.trucktextures[0];

  for (size_t i = 0; i < kStoreTrucks.size(); ++i) {
    const TruckOffer& offer = kStoreTrucks[i];
    eng::Object& model =
        truckModel(w, "Truck" + std::to_string(i), room, int(i) % art::kTruckModels, i == 0 ? store.truckmaterial : nullptr);
    store.StoreElements.push_back(StoreElement{offer.name, offer.price, &model});
    if (i == 0) store.truck1 = &model;
  }

  eng::Object& orbit = w.create("Camera-4-Orbit", &room);
  orbit.add<eng::Camera>().depth = 1;
  orbit.transform().setPosition({0, 6, -12});
  orbit.transform().setEulerAngles({-20, 180, 0});  // looking down at the trucks along -Z
  // The trucks are 8 to 10 m long: the orbit keeps the whole truck in view.
  auto& cam = orbit.add<CamMovement>();
  cam.canDrag = true;
  cam.distance = 13;
  cam.minDistance = 9;
  cam.maxDistance = 16;
  cam.yOffset = 1.5f;
  cam.newXValue = 155;  // a three-quarter view of the truck's front
  store.Cam = &cam;

  // The quality levels act on the showroom's camera and sun.
  orbit.add<DistanceDrawByLayer>();
  if (auto* quality = menu.object().get<QualitySelector>()) {
    quality->cam = orbit.get<eng::Camera>();
    quality->directionalLight = sun.get<eng::Light>();
  }
}

}  // namespace content
