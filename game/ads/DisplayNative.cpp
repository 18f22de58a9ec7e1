/*
 * Enabling sets the time scale to 1 whether or not an ad facade exists; disabling destroys the
 * banner view but leaves the time scale alone.
 */
#include "game/ads/DisplayNative.h"

#include "engine/core/world.h"
#include "game/ads/AdsManager.h"

void DisplayNative::reflect(eng::TypeBuilder<DisplayNative>& t) { (void)t; }

void DisplayNative::onEnable() {
  world().setTimeScale(1);
  if (AdsManager* ads = AdsManager::Instance.get()) ads->RequestBanner_2();
}

void DisplayNative::onDisable() {
  AdsManager* ads = AdsManager::Instance.get();
  // The view is tested too, because the pointer is empty until a banner exists. It is not reset
  // here, so the facade still holds it afterwards.
  if (ads && ads->bannerView_2) ads->bannerView_2->destroy();
}
