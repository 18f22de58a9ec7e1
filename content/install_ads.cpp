/*
 * Sets up the ad side of the world: the component types, one ad platform, the overlay for windowed
 * runs, and the start scene. The scene is only registered here; its builder gets the world again
 * when it is called.
 */
#include "content/areas.h"
#include "content/game_setup.h"
#include "content/text_files.h"
#include "content/start/ad_config.h"
#include "content/start/consent_popup.h"
#include "content/start/start_scene.h"
#include "engine/core/world.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTest.h"
#include "game/ads/DisplayNative.h"
#include "game/ads/RectangleBanner.h"
#include "game/ads/RewardUser.h"
#include "platform/ads/ad_overlay_view.h"
#include "platform/ads/ad_platform.h"

namespace content {

void installAds(eng::World& world, const Settings& settings) {
  (void)eng::typeOf<AdsManager>();
  (void)eng::typeOf<RewardUser>();
  (void)eng::typeOf<RectangleBanner>();
  (void)eng::typeOf<DisplayNative>();
  (void)eng::typeOf<AdsTest>();
  (void)eng::typeOf<ConsentPopup>();
  (void)eng::typeOf<StartSceneOnly>();
  (void)eng::typeOf<StartProgress>();
  // A platform already in the world stays as it is, and settings.ads is then not read. This lets a
  // caller put its own in first.
  if (!ads::AdPlatform::of(world)) {
    ads::PlatformConfig config = platformConfigFor(settings.ads, adConfig());
    if (!settings.headless) {
      // A player in a window closes ads with the close control; headless runs close
      // them by themselves so scripts never wait on a tap.
      config.primary.autoClose = config.video.autoClose = false;
    }
    world.addSystem(std::make_unique<ads::AdPlatform>(config));
  }
  if (!settings.headless) ads::addAdOverlay(world);
  // The language is settled before the build, so words looked up while building come out in it.
  world.scenes().add(kStartScene, kStartSceneName, [](eng::World& w) {
    followStoredLanguage(w);
    buildStartScene(w, adConfig());
  });
}

}  // namespace content
