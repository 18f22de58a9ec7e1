// The delivery point: holds the truck, runs the timed unloading scene and hands the truck
// back; the controls return five seconds after the release.
#pragma once

#include "engine/core/object.h"

class EndTrigger : public eng::Component {
  HR_COMPONENT(EndTrigger)
 public:
  eng::ObjectRef ObjectToLoad;
  eng::ObjectRef ObjectToUnLoad;  // not used by the delivery sequence
  eng::ObjectRef levelsData;
  eng::ObjectRef parkingData;
  eng::ObjectRef endScene;

  void onTriggerEnter(eng::Collider& other) override;

  void CarGoActive();
  void LevelsDataFals();
  void CarGoDeActive() {}
  void ParkingElements();
  void FadeCam();
  void ActivePlayer();
  void GAmePlayActive();
  void endPanelActive();
  void endPanelDeActive();

 private:
  eng::ObjectRef player;
};
