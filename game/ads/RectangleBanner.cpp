/*
 * Ties the facade's second banner to this component's lifetime: enabling requests it, disabling or
 * destroying the component removes it.
 */
#include "game/ads/RectangleBanner.h"

#include "game/ads/AdsManager.h"

void RectangleBanner::reflect(eng::TypeBuilder<RectangleBanner>& t) { (void)t; }

void RectangleBanner::onEnable() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->RequestBanner_2();
}

void RectangleBanner::onDisable() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->DestroyBannerAd_2();
}

// This repeats the disable step, so DestroyBannerAd_2 has to tolerate a second call in a row.
void RectangleBanner::onDestroy() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->DestroyBannerAd_2();
}
