// The loading point: holds the truck, runs the timed loading scene, puts the cargo named
// by this point's own tag on the truck and hands the truck back ten seconds later.
#pragma once

#include "engine/core/object.h"

class StartTrigger : public eng::Component {
  HR_COMPONENT(StartTrigger)
 public:
  eng::ObjectRef ObjectToUnLoad;
  eng::ObjectRef FadeCamera;
  eng::ObjectRef levelsData;
  eng::ObjectRef parkingData;
  eng::ObjectRef waitinq;
  eng::ObjectRef cutscene;  // optional

  void onTriggerEnter(eng::Collider& other) override;

  void CarGoActive();
  void LevelsDataFals();
  void CarGoDeActive();
  void ParkingElements();
  void FadeCam();
  void GamePlayActivee();
  void ActivePlayer();
  void PanelActive() {}
  void PanelDeActive() {}

 private:
  eng::ObjectRef player;
};
