/*
 * Forwards the event without arguments, so the type and amount granted come from the facade's own
 * state.
 */
#include "game/ads/RewardUser.h"

#include "game/ads/AdsManager.h"

void RewardUser::reflect(eng::TypeBuilder<RewardUser>& t) {
  t.method("PrimaryRewardUserCalled", &RewardUser::PrimaryRewardUserCalled);
}

void RewardUser::PrimaryRewardUserCalled() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->RewardUser();
}
