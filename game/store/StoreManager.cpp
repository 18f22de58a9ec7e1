#include "game/store/StoreManager.h"

// Placeholder bodies until the store exists.
void StoreManager::reflect(eng::TypeBuilder<StoreManager>& t) { (void)t; }
void StoreManager::UpdateCash() {}
void StoreManager::RewardForWatchVideo() {}
void StoreManager::RewardForWatchVideo2() {}
void StoreManager::UnLockAllLevels() {}
void StoreManager::UnlockAllTruck() {}
