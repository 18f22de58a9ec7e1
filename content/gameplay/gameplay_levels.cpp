// The per-level content of the gameplay scene, built from the level files: mission
// objects under LevelsData, start markers under playerpositions, checkpoints and
// counting volumes under RespawnPoints. Every level is built, hidden; the controller
// shows the one being played.
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "content/art/art.h"
#include "content/gameplay/gameplay_cutscenes.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/gameplay_traffic.h"
#include "content/gameplay/level_route.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/EndTrigger.h"
#include "game/missions/ObjectDestroyer.h"
#include "game/missions/RespawnBus.h"
#include "game/missions/SpotPoint.h"
#include "game/missions/StartTrigger.h"
#include "game/missions/cargo_slots.h"
#include "game/play/FinishLine.h"
#include "game/play/Manager.h"
#include "game/play/level_rules.h"

namespace content::gameplay {
namespace {

eng::MaterialPtr rockMaterial() {
  auto m = colourMaterial("rock wall", 0xd8d4ccff);
  m->mainTexture = art::groundTexture(3);
  return m;
}

// One instance is made per buildLevels call and handed to every level, so all 30 share these
// materials. The parking material has no default here; buildLevels must fill it before the first
// level is built.
struct Looks {
  eng::MaterialPtr beacon = colourMaterial("beacon", 0xffd23aa0);
  eng::MaterialPtr parking;  // a road material: snowy in winter
  eng::MaterialPtr pile = colourMaterial("cargo pile", 0x8a6a40ff);
  eng::MaterialPtr rock = rockMaterial();
  eng::MaterialPtr fence = colourMaterial("fence", 0xb07a3aff);
  eng::MaterialPtr finish = colourMaterial("finish", 0xf0f0f0ff);
  eng::MaterialPtr machine = colourMaterial("machine", 0xe08a1aff);
};

// A box whose faces tile the texture every 4 m instead of stretching it.
eng::MeshPtr tiledBox(eng::Vec3 size) {
  // Keyed by exact size and kept across scene rebuilds, so walls of equal size share one mesh.
  static std::map<std::tuple<float, float, float>, eng::MeshPtr> cache;
  auto& m = cache[{size.x, size.y, size.z}];
  if (m) return m;
  // Works on a copy: boxMesh hands out its own cached mesh, and changing the coordinates in place
  // would retile every plain box of this size.
  m = std::make_shared<eng::Mesh>(*boxMesh(size));
  for (size_t i = 0; i < m->positions.size(); ++i) {
    eng::Vec3 p = m->positions[i], n = m->normals[i];
    // Box normals lie along an axis, so 0.5 is enough to tell the faces apart: top and bottom map
    // by x and z, the x sides by z and y, the z sides by x and y.
    eng::Vec2 uv = std::fabs(n.y) > 0.5f ? eng::Vec2{p.x, p.z} : std::fabs(n.x) > 0.5f ? eng::Vec2{p.z, p.y} : eng::Vec2{p.x, p.y};
    // A quarter per metre: two corners 8 m apart get coordinates 2 apart, which is two tiles.
    m->uvs[i] = uv * 0.25f;
  }
  return m;
}

void place(eng::Object& o, const LevelPose& p) {
  o.transform().setPosition(p.position);
  o.transform().setRotation(eng::Quat::fromEulerDegrees({0, p.yaw, 0}));
}

eng::BoxCollider& trigger(eng::Object& o, eng::Vec3 size) {
  auto& c = o.add<eng::BoxCollider>();
  c.isTrigger = true;
  c.size = size;
  // Raised by half its height so that the volume stands on the object's origin: a height of 4
  // covers 0 to 4 m above it.
  c.center = {0, size.y / 2, 0};
  return c;
}

// The sign with flashing beacons over a point; its ground ring marks the stopping spot.
void pointSign(eng::World& w, eng::Object& phase, const LevelPose& at, float side, bool delivery) {
  eng::Object& beacon = w.create("Beacon", &phase);
  place(beacon, at);
  // The road edge is 4 m from the centre line, so 6 puts the sign 2 m outside it, on the side
  // given by the sign of `side`.
  art::buildPointSign(w, &beacon, {6 * side, 0, 0}, side > 0 ? -90.0f : 90.0f, delivery);
}

// The level's load waiting beside the road (or dropped there): the cargo model itself.
eng::Object& cargoPile(eng::World& w, const char* name, eng::Object& point, const std::string& cargoTag,
                       float side, const Looks& looks) {
  // A negative slot means that the tag names no cargo model; a plain box then stands in, so the
  // caller always gets an object to show or hide.
  const int slot = cargo::slotForTag(cargoTag);
  if (slot < 0) {
    eng::Object& box = boxObject(w, name, &point, {3, 1.6f, 6}, looks.pile);
    // 8 / 2 + 5 = 9 m from the centre line. The box is lifted by half its 1.6 m height to rest on
    // the ground, while the cargo model below is placed at height 0.
    box.transform().setLocalPosition({side * (kRoadWidth / 2 + 5), 0.8f, 0});
    return box;
  }
  eng::Object& pile = w.create(name, &point);
  pile.transform().setLocalPosition({side * (kRoadWidth / 2 + 5), 0, 0});
  art::buildCargoVisual(w, pile, slot);
  return pile;
}

// Builds one level as nested stages: StartPhase and LoadingPoint at the top, then DeliveryPhase
// with Parking inside it, both hidden. The two triggers are given the objects of the stage they
// end and of the one that follows.
void buildMissions(eng::World& w, eng::Object& level, const LevelData& d, const Looks& looks, bool winter) {
  eng::Object& startPhase = w.create("StartPhase", &level);
  pointSign(w, startPhase, d.loading, d.loadingSide, false);

  // buildRouteGuide looks this object up by name, and likewise DeliveryPhase, DeliveryPoint,
  // Parking and FinishLine, so a rename or a move to another parent has to be made there too.
  eng::Object& loading = w.create("LoadingPoint", &level);
  place(loading, d.loading);
  // The tag carries the cargo type; a cargo without a slot leaves the point untagged.
  if (cargo::slotForTag(d.cargo) >= 0) loading.setTag(d.cargo);
  trigger(loading, {kRoadWidth + 2, 4, 6});
  auto& st = loading.add<StartTrigger>();
  eng::Object& waiting = boxObject(w, "Waiting", &loading, {kRoadWidth, 0.08f, 6}, looks.beacon);
  waiting.transform().setLocalPosition({0, 0.05f, 0});
  eng::Object& pile = cargoPile(w, "CargoPile", loading, d.cargo, d.loadingSide, looks);
  st.ObjectToUnLoad = &pile;
  st.levelsData = &startPhase;
  st.waitinq = &waiting;
  buildLoadingScene(w, loading, st, d, winter);

  // From loading on: the way to the delivery point, then to the parking and finish line.
  eng::Object& deliveryPhase = w.create("DeliveryPhase", &level);
  deliveryPhase.setActive(false);
  st.parkingData = &deliveryPhase;
  eng::Object& toDelivery = w.create("ToDelivery", &deliveryPhase);
  pointSign(w, toDelivery, d.delivery, d.deliverySide, true);
  eng::Object& delivery = w.create("DeliveryPoint", &deliveryPhase);
  place(delivery, d.delivery);
  trigger(delivery, {kRoadWidth + 2, 4, 6});
  auto& et = delivery.add<EndTrigger>();
  addPassengersExit(delivery);
  eng::Object& dropped = cargoPile(w, "DeliveredCargo", delivery, d.cargo, d.deliverySide, looks);
  dropped.setActive(false);
  eng::Object& scene = buildUnloadingScene(w, delivery, d, winter);
  et.ObjectToLoad = &dropped;
  et.levelsData = &toDelivery;
  et.endScene = &scene;

  eng::Object& parking = w.create("Parking", &deliveryPhase);
  // Hidden on its own as well as through DeliveryPhase, so showing that phase does not yet reveal
  // the parking area and the finish line.
  parking.setActive(false);
  et.parkingData = &parking;
  eng::Object& area = w.create("ParkingArea", &parking);
  place(area, d.parking);
  auto& pad = area.add<eng::MeshRenderer>();
  pad.mesh = asphaltMesh({kRoadWidth + 4, 16});
  pad.material = looks.parking;
  pad.castShadows = false;
  // Overrides the position set by place() but keeps its yaw; the 7 cm lift keeps the pad from
  // lying in one plane with the surface below.
  area.transform().setPosition(d.parking.position + eng::Vec3{0, 0.07f, 0});
  eng::Object& finish = w.create("FinishLine", &parking);
  place(finish, d.finish);
  trigger(finish, {kRoadWidth + 2, 4, 2});
  finish.add<FinishLine>();
  // Hangs from 4.7 to 5.3 m, above the 4 m high trigger, and has no collider of its own.
  boxObject(w, "Banner", &finish, {kRoadWidth + 2, 0.6f, 0.3f}, looks.finish).transform().setLocalPosition({0, 5, 0});

  eng::Object& hazards = w.create("Hazards", &level);
  int n = 0;
  for (const LevelHazard& h : d.hazards) {
    char name[32];
    // The number runs on across the kinds, for example FailedGround0, Water1, Destroyer2. A kind
    // other than "failed" or "water" is built as a destroyer.
    std::snprintf(name, sizeof name, "%s%d", h.kind == "failed" ? "FailedGround" : h.kind == "water" ? "Water" : "Destroyer", n++);
    // The origin sits on the ground, so a truck put at the hazard stands inside it.
    eng::Object& o = w.create(name, &hazards);
    o.transform().setPosition(h.position);
    o.transform().setRotation(eng::Quat::fromEulerDegrees({0, h.yaw, 0}));
    // Water gets a volume but no mesh here.
    if (h.kind != "water") {
      eng::Object& lookObj = boxObject(w, "Look", &o, h.size, h.kind == "failed" ? looks.rock : looks.fence);
      lookObj.transform().setLocalPosition({0, h.size.y / 2, 0});
      // Replaces the stretched box mesh from boxObject; the fence look keeps that one.
      if (h.kind == "failed") lookObj.get<eng::MeshRenderer>()->mesh = tiledBox(h.size);
    }
    auto& c = o.add<eng::BoxCollider>();
    c.size = h.size;
    c.center = {0, h.size.y / 2, 0};
    // The only kind not made a trigger here; it is told by its tag, as water is, while a destroyer
    // carries a component instead.
    if (h.kind == "failed") {
      o.setTag("failed");
    } else if (h.kind == "water") {
      o.setTag("water");
      c.isTrigger = true;
    } else {
      c.isTrigger = true;
      o.add<ObjectDestroyer>();
    }
  }

  w.create("Route", &level).add<LevelRoute>().points = d.route;
}

// Fills a level's group with two separately numbered sets: checkpoints, which hold the truck
// templates, and counting volumes tagged "respawn".
void buildCheckpoints(eng::World& w, eng::Object& group, const LevelData& d, const Trucks& trucks) {
  int n = 0;
  for (const LevelPose& p : d.checkpoints) {
    eng::Object& cp = w.create("Checkpoint" + std::to_string(n++), &group);
    place(cp, p);
    trigger(cp, {kRoadWidth + 2, 4, 4});
    // The templates keep the order of buildTrucks, so entry k is truck model k.
    cp.add<SpotPoint>().playerPrefabs = trucks.templates;
  }
  n = 0;
  for (const LevelPose& p : d.respawnPoints) {
    eng::Object& rp = w.create("RespawnCounter" + std::to_string(n++), &group);
    place(rp, p);
    rp.setTag("respawn");
    trigger(rp, {kRoadWidth + 2, 4, 2});
    rp.add<RespawnBus>();
  }
}

}  // namespace

// Runs after buildTrucks, whose templates the checkpoints take, and after the manager has its road
// materials; buildRouteGuide in turn needs the LevelsData set at the end.
void buildLevels(eng::World& w, Manager& m, const Trucks& trucks) {
  Looks looks;
  // Entry 2 is the car park look; with fewer than three materials a plain grey takes its place.
  looks.parking = m.RoadMaterial.size() > 2 ? m.RoadMaterial[2] : colourMaterial("parking", 0x404448ff);
  eng::Object& levels = w.create("LevelsData");
  eng::Object& starts = w.create("playerpositions");
  eng::Object& respawns = w.create("RespawnPoints");
  const auto& files = shippedLevels();
  // Each pass adds one child to each of the three roots, so child i belongs to level i + 1 in all
  // of them. buildRouteGuide picks its level by this index, so a file must not be skipped.
  for (size_t i = 0; i < files.size(); ++i) {
    const LevelFile& f = files[i];
    // Errors are only logged; the level is still built from whatever data was read, which keeps
    // the indices in step.
    for (const std::string& e : f.errors) w.log().write("Level data: " + e);
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", int(i + 1));
    eng::Object& level = w.create(name, &levels);
    level.setActive(false);
    buildMissions(w, level, f.data, looks, level_rules::isWinter(int(i + 1)));
    buildLevelTraffic(w, level, int(i + 1));
    // name + 5 skips the five letters of "Level", so Level07 gives Start07; a different prefix
    // needs a different offset.
    eng::Object& start = w.create(std::string("Start") + (name + 5), &starts);
    place(start, f.data.start);
    // Has the same name as the level's object but sits under RespawnPoints, and is hidden
    // separately.
    eng::Object& group = w.create(name, &respawns);
    group.setActive(false);
    buildCheckpoints(w, group, f.data, trucks);
  }
  m.LevelsData = &levels;
  m.playerpositions = &starts;
  m.RespawnPoints = &respawns;
}

}  // namespace content::gameplay
