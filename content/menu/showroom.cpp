#include <cmath>
#include <memory>

#include "content/art/art.h"
#include "content/art/truck_paint.h"
#include "content/menu/menu_scene.h"
#include "content/menu/menu_settings.h"
#include "content/menu/yard_orbit.h"
#include "engine/core/world.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/render_list.h"
#include "engine/render/render_components.h"
#include "game/menu/MenuScene.h"
#include "game/presentation/CamMovement.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/RotateObject.h"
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
  if (body) art::wearBodyMaterial(visual, body);
  t.setActive(false);
  return t;
}

}  // namespace

void YardOrbit::reflect(eng::TypeBuilder<YardOrbit>& t) {
  t.field("degreesPerSecond", &YardOrbit::degreesPerSecond);
  t.field("yaw", &YardOrbit::yaw);
}

void YardOrbit::lateUpdate() {
  yaw += degreesPerSecond * world().time().unscaledDeltaTime;
  float r = yaw * eng::kDegToRad;
  eng::Vec3 pos = centre + eng::Vec3{std::sin(r) * distance, height, std::cos(r) * distance};
  transform().setPosition(pos);
  transform().setRotation(eng::cameraLookRotation(centre - pos));
}

// The truck yard both menu cameras look at: a lit floor with lane marks, a garage of
// three walls with roof beams, and two parked trucks that the menu camera circles.
void buildYard(eng::World& w) {
  eng::Object& yard = w.create("Yard");
  part(w, "Ground", yard, eng::meshes::plane(240, 240), colored("yard_ground", 0x6b7078ff), {0, -0.02f, 0});
  part(w, "Apron", yard, eng::meshes::plane(44, 44), colored("yard_apron", 0xa7adb5ff), {0, 0, 0});
  auto mark = colored("yard_mark", 0xf2c230ff);
  for (float x : {-11.0f, 11.0f}) part(w, "Lane", yard, eng::meshes::box({0.4f, 0.02f, 40}), mark, {x, 0.01f, 0});
  auto wall = colored("yard_wall", 0xc9ccd2ff), beam = colored("yard_beam", 0x3d6fb0ff);
  part(w, "BackWall", yard, eng::meshes::box({46, 12, 0.6f}), wall, {0, 6, 22});
  part(w, "LeftWall", yard, eng::meshes::box({0.6f, 12, 44}), wall, {-23, 6, 0});
  part(w, "RightWall", yard, eng::meshes::box({0.6f, 12, 44}), wall, {23, 6, 0});
  for (float z : {-14.0f, 0.0f, 14.0f}) part(w, "Beam", yard, eng::meshes::box({46, 0.8f, 0.8f}), beam, {0, 12, z});
  part(w, "Stripe", yard, eng::meshes::box({46, 1.2f, 0.2f}), beam, {0, 3, 21.6f});
  // Two parked trucks for the main menu.
  for (int i = 0; i < 2; ++i) {
    eng::Object& t = w.create(i == 0 ? "ParkedTruckLeft" : "ParkedTruckRight", &yard);
    art::buildTruckVisual(w, t, i + 1);
    t.transform().setPosition({i == 0 ? -15.5f : 15.5f, 0, 6});
    t.transform().setEulerAngles({0, i == 0 ? 200.0f : 160.0f, 0});
    // On show: each turns slowly in place, and a drag across the menu turns them by hand.
    t.add<RotateObject>().speed = i == 0 ? 6.0f : -6.0f;
  }
}

void buildShowroom(eng::World& w, MenuScene& menu, StoreManager& store) {
  buildYard(w);
  // The main menu's camera circles the yard slowly, looking at its centre.
  eng::Object& mainCam = w.create("MainCamera");
  mainCam.add<eng::Camera>().depth = 0;
  mainCam.add<YardOrbit>();
  menu.MainCam = &mainCam;

  eng::Object& sun = w.create("Sun");
  sun.add<eng::Light>();
  art::applyLook(w, false, &sun);
  // A bright, neutral garage light: every paint shows as chosen.
  eng::RenderSettings& rs = eng::renderSettings(w);
  rs.ambient = eng::Color::rgba(0xb4b8c0ff);
  rs.fog = false;
  if (auto* l = sun.get<eng::Light>()) {
    l->color = eng::Color::rgba(0xffffffff);
    l->intensity = 0.9f;
  }
  sun.transform().setEulerAngles({55, 200, 0});

  eng::Object& room = w.create("Showroom");
  room.setActive(false);
  menu.StoreElements = &room;
  part(w, "Turntable", room, eng::meshes::cylinder(7, 0.2f, 32), colored("turntable", 0x2f3540ff), {0, 0.1f, 0});
  room.findChild("Turntable")->transform().setEulerAngles({0, 0, 90});  // a disc on the floor

  // Truck 0 can be repainted: its body material takes the chosen paint's texture.
  store.truckmaterial = colored("truck0_body", 0xffffffff);
  for (size_t i = 0; i < kTruckPaints.size(); ++i)
    store.trucktextures.push_back(art::solidTexture("truck0_paint" + std::to_string(i), kTruckPaints[i]));
  store.truckmaterial->mainTexture = store.trucktextures[0];

  for (size_t i = 0; i < kStoreTrucks.size(); ++i) {
    const TruckOffer& offer = kStoreTrucks[i];
    eng::Object& model =
        truckModel(w, "Truck" + std::to_string(i), room, int(i) % art::kTruckModels, i == 0 ? store.truckmaterial : nullptr);
    model.add<RotateObject>().speed = 10;  // turns slowly on show; a finger turns it
    model.setTag("Player");  // the truck on show: what the showcase coin circles
    store.StoreElements.push_back(StoreElement{offer.name, offer.price, &model});
    if (i == 0) store.truck1 = &model;
  }

  // A gold coin circles the truck on show, clear of its ends (the trucks are 8 to 10 m
  // long, all on the turntable's centre).
  eng::Object& coin = w.create("ShowcaseCoin", &room);
  part(w, "Disc", coin, eng::meshes::cylinder(0.6f, 0.12f, 24), colored("showcase_coin", 0xffc83cff), {0, 0.6f, 0});
  coin.add<Rotate>().distance = 7;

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
  cam.yOffset = 0.6f;  // the truck stands high enough in the frame to clear the main button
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
