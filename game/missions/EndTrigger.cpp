/*
 * Plays the unloading scene as a fixed timetable started by one trigger entry. The truck is made
 * kinematic and the gameplay panel hidden at once; delayed calls then swap the scenery, close the
 * unloading panel, release the truck and bring the panel back. Each step is a separate method that
 * checks its own reference, so an object left unset skips that step without stopping the others.
 * The entering truck is kept in player for the later steps.
 */
#include "game/missions/EndTrigger.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/Water.h"
#include "game/missions/truck_parts.h"
#include "game/play/Manager.h"
#include "game/ui/button_state.h"

void EndTrigger::reflect(eng::TypeBuilder<EndTrigger>& t) {
  t.method("CarGoActive", &EndTrigger::CarGoActive);
  t.method("LevelsDataFals", &EndTrigger::LevelsDataFals);
  t.method("CarGoDeActive", &EndTrigger::CarGoDeActive);
  t.method("ParkingElements", &EndTrigger::ParkingElements);
  t.method("FadeCam", &EndTrigger::FadeCam);
  t.method("ActivePlayer", &EndTrigger::ActivePlayer);
  t.method("GAmePlayActive", &EndTrigger::GAmePlayActive);
  t.method("endPanelActive", &EndTrigger::endPanelActive);
  t.method("endPanelDeActive", &EndTrigger::endPanelDeActive);
  t.field("ObjectToLoad", &EndTrigger::ObjectToLoad);
  t.field("ObjectToUnLoad", &EndTrigger::ObjectToUnLoad);
  t.field("levelsData", &EndTrigger::levelsData);
  t.field("parkingData", &EndTrigger::parkingData);
  t.field("endScene", &EndTrigger::endScene);
  t.field("player", &EndTrigger::player);
}

namespace {
// The member pointer lets one helper serve each Manager panel, and the instance is looked up at
// call time because the delayed steps run seconds after the entry.
void showPanel(eng::ObjectRef Manager::*panel, bool on) {
  if (Manager* m = Manager::instance.get()) ui::setActive(m->*panel, on);
}
}  // namespace

void EndTrigger::onTriggerEnter(eng::Collider& other) {
  eng::Object& truck = other.object();
  if (!truck.compareTag("Player")) return;
  world().log().write("TruckEnter");
  world().log().write(object().name());
  player = &truck;
  truck_parts::setKinematic(&truck, true);
  showPanel(&Manager::Truckunloading, true);
  showPanel(&Manager::GamePlayPanel, false);
  // The calls are not listed in time order. They run at 2 s (load shown), 4 s (level objects off,
  // parking objects on), 8 s (unloading panel off), 10 s (truck released) and 15 s (gameplay panel
  // on).
  invoke("CarGoActive", 2);
  invoke("FadeCam", 8);
  invoke("LevelsDataFals", 4);
  invoke("ActivePlayer", 10);
  invoke("CarGoDeActive", 4);
  invoke("ParkingElements", 4);
  invoke("GAmePlayActive", 15);
  if (endScene) endScene->setActive(true);
}

void EndTrigger::CarGoActive() {
  world().log().write("Tag This == " + object().tag());
  if (ObjectToLoad) ObjectToLoad->setActive(true);
}

void EndTrigger::LevelsDataFals() {
  if (levelsData) levelsData->setActive(false);
}

void EndTrigger::ParkingElements() {
  if (parkingData) parkingData->setActive(true);
}

void EndTrigger::FadeCam() { showPanel(&Manager::Truckunloading, false); }

void EndTrigger::ActivePlayer() {
  if (player)
    if (auto* w = player->get<Water>(); w && w->passengers) w->passengers->setActive(false);
  // The truck is found by tag at release time, while the passengers hidden above belong to the
  // truck that entered.
  truck_parts::setKinematic(world().findWithTag("Player"), false);
}

void EndTrigger::GAmePlayActive() { showPanel(&Manager::GamePlayPanel, true); }
void EndTrigger::endPanelActive() { showPanel(&Manager::LoadingText1, true); }
void EndTrigger::endPanelDeActive() { showPanel(&Manager::LoadingText1, false); }
