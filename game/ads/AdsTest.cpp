/*
 * Each handler reads the shared facade pointer once, tests it and forwards to a single facade
 * call, keeping no state of its own. With an empty AdsManager::Instance a press does nothing.
 */
#include "game/ads/AdsTest.h"

#include "game/ads/AdsManager.h"

// The registered names are plain strings, independent of the C++ identifiers: renaming a method
// leaves its string unchanged, and a new handler is not registered until it gets a line here.
void AdsTest::reflect(eng::TypeBuilder<AdsTest>& t) {
  t.method("OnClickPrimaryInterstetial", &AdsTest::OnClickPrimaryInterstetial);
  t.method("OnClickRewardedAd", &AdsTest::OnClickRewardedAd);
  t.method("OnClickVideoAd", &AdsTest::OnClickVideoAd);
  t.method("OnClickVideoRewardedAd", &AdsTest::OnClickVideoRewardedAd);
  t.method("RequestBanner", &AdsTest::RequestBanner);
  t.method("RequestBanner2", &AdsTest::RequestBanner2);
}

void AdsTest::OnClickPrimaryInterstetial() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowPrimaryInterstetial();
}
void AdsTest::OnClickRewardedAd() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowPrimaryInterstetial();
}
void AdsTest::OnClickVideoAd() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showVideoAd();
}
void AdsTest::OnClickVideoRewardedAd() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showVideoRewardedAd();
}
void AdsTest::RequestBanner() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->RequestBanner();
}
void AdsTest::RequestBanner2() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->RequestBanner_2();
}
