/*
 * Runs the loading yard as a timetable started when the truck enters. The truck is held and the
 * gameplay panel hidden at once, then delayed calls put the cargo on the bed, swap the scenery,
 * end the camera and cutscene, and let the truck go. The cargo kind comes from this trigger's own
 * tag, so one class serves every kind of yard.
 */
#include "game/missions/StartTrigger.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/Water.h"
#include "game/missions/cargo_slots.h"
#include "game/missions/truck_parts.h"
#include "game/play/Manager.h"

void StartTrigger::reflect(eng::TypeBuilder<StartTrigger>& t) {
  t.method("CarGoActive", &StartTrigger::CarGoActive);
  t.method("LevelsDataFals", &StartTrigger::LevelsDataFals);
  t.method("CarGoDeActive", &StartTrigger::CarGoDeActive);
  t.method("ParkingElements", &StartTrigger::ParkingElements);
  t.method("FadeCam", &StartTrigger::FadeCam);
  t.method("GamePlayActivee", &StartTrigger::GamePlayActivee);
  t.method("ActivePlayer", &StartTrigger::ActivePlayer);
  t.method("PanelActive", &StartTrigger::PanelActive);
  t.method("PanelDeActive", &StartTrigger::PanelDeActive);
  t.field("ObjectToUnLoad", &StartTrigger::ObjectToUnLoad);
  t.field("FadeCamera", &StartTrigger::FadeCamera);
  t.field("levelsData", &StartTrigger::levelsData);
  t.field("parkingData", &StartTrigger::parkingData);
  t.field("waitinq", &StartTrigger::waitinq);
  t.field("cutscene", &StartTrigger::cutscene);
  t.field("player", &StartTrigger::player);
}

void StartTrigger::onTriggerEnter(eng::Collider& other) {
  eng::Object& truck = other.object();
  if (!truck.compareTag("Player")) return;
  if (cutscene) cutscene->setActive(true);
  if (waitinq) waitinq->setActive(false);
  player = &truck;
  truck_parts::setKinematic(&truck, true);
  if (FadeCamera) FadeCamera->setActive(true);
  if (Manager::instance && Manager::instance->GamePlayPanel) Manager::instance->GamePlayPanel->setActive(false);
  // In time order: cargo at 2 s, scenery swapped at 4 s, fade camera off at 8 s, gameplay panel
  // back at 9 s, truck released at 10 s. The panel thus returns one second before the truck can
  // move.
  invoke("CarGoActive", 2);
  invoke("FadeCam", 8);
  invoke("LevelsDataFals", 4);
  invoke("ActivePlayer", 10);
  invoke("CarGoDeActive", 4);
  invoke("ParkingElements", 4);
  invoke("GamePlayActivee", 9);
}

void StartTrigger::CarGoActive() {
  world().log().write("Tag This == " + object().tag());
  if (!player) return;
  // This has to happen while the truck is still held: CargoWeight updates the body's mass only
  // while it is kinematic, so cargo shown after the release would add no weight.
  truck_parts::showCargo(player.get(), cargo::slotForTag(object().tag()));
}

void StartTrigger::LevelsDataFals() {
  if (levelsData) levelsData->setActive(false);
}

void StartTrigger::CarGoDeActive() {
  if (ObjectToUnLoad) ObjectToUnLoad->setActive(false);
}

void StartTrigger::ParkingElements() {
  if (parkingData) parkingData->setActive(true);
}

void StartTrigger::FadeCam() {
  if (FadeCamera) FadeCamera->setActive(false);
}

void StartTrigger::GamePlayActivee() {
  if (cutscene) cutscene->setActive(false);
  if (Manager::instance && Manager::instance->GamePlayPanel) Manager::instance->GamePlayPanel->setActive(true);
  // The passengers appear together with the returning panel, and only on a truck that has a Water
  // component with passengers set.
  if (player)
    if (auto* w = player->get<Water>(); w && w->passengers) w->passengers->setActive(true);
}

// Ends the hold begun in onTriggerEnter, on the object tagged Player at this moment and not on the
// stored player.
void StartTrigger::ActivePlayer() { truck_parts::setKinematic(world().findWithTag("Player"), false); }
