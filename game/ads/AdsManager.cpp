#include "game/ads/AdsManager.h"

// Placeholder bodies until the ad networks exist: every call is a no-op.
void AdsManager::reflect(eng::TypeBuilder<AdsManager>& t) { (void)t; }
void AdsManager::BannerLeft() {}
void AdsManager::RequestBanner() {}
void AdsManager::ShowPrimaryInterstetial() {}
void AdsManager::ShowVideoNetworkAd() {}
void AdsManager::ShowRewardedAd(std::string, int) {}
void AdsManager::OpenCrossPromoLink(int) {}
