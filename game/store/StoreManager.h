// The truck store of the menu scene, and the coin operations other scenes call.
//
// (The declarations below are the ones other parts of the game call; the store part owns
// this file and adds the rest.)
#pragma once

#include "engine/core/object.h"

class StoreManager : public eng::Component {
  HR_COMPONENT(StoreManager)
 public:
  static inline eng::Ref<StoreManager> instance;
  static inline int truckcolor = 0;  // paint of the repaintable truck, process-wide

  void UpdateCash();
  void RewardForWatchVideo();
  void RewardForWatchVideo2();
  void UnLockAllLevels();
  void UnlockAllTruck();
};
