#include "content/areas.h"
#include "content/game_setup.h"
#include "content/start/ad_config.h"
#include "content/start/consent_popup.h"
#include "content/start/start_scene.h"
#include "engine/core/world.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTest.h"
#include "game/ads/DisplayNative.h"
#include "game/ads/RectangleBanner.h"
#include "game/ads/RewardUser.h"
#include "platform/ads/ad_platform.h"

namespace content {

void installAds(eng::World& world, const Settings& settings) {
  (void)eng::typeOf<AdsManager>();
  (void)eng::typeOf<RewardUser>();
  (void)eng::typeOf<RectangleBanner>();
  (void)eng::typeOf<DisplayNative>();
  (void)eng::typeOf<AdsTest>();
  (void)eng::typeOf<ConsentPopup>();
  if (!ads::AdPlatform::of(world))
    world.addSystem(std::make_unique<ads::AdPlatform>(platformConfigFor(settings.ads, adConfig())));
  world.scenes().add(kStartScene, kStartSceneName, [](eng::World& w) { buildStartScene(w, adConfig()); });
}

}  // namespace content
