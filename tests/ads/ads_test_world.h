// A world with the ad networks and the start scene, run frame by frame as the app does.
#pragma once

#include <cmath>
#include <string>

#include "content/areas.h"
#include "content/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/ads/AdsManager.h"
#include "game/ui/GenericPopup.h"
#include "platform/ads/ad_platform.h"

namespace adstest {

// The same 60 frames per second that wait uses to turn seconds into frames; change both together.
constexpr float kFrame = 1.0f / 60.0f;

struct AdsWorld {
  eng::World world;

  // The manager's instance and reward fields are static and outlive a world, so they are reset
  // here to keep one test from affecting the next. Scene 1 is registered empty, so loading it
  // builds nothing.
  explicit AdsWorld(const std::string& adsMode = "") {
    AdsManager::Instance = nullptr;
    AdsManager::_rewardType.clear();
    AdsManager::_reward = 0;
    content::Settings s;
    s.ads = adsMode;
    content::installAds(world, s);
    world.scenes().add(1, "MainMenu", [](eng::World&) {});
  }

  void boot() {
    world.loadSceneNow(0);
    frames(1);
  }
  // Boots, answers nothing, and waits until every first ad has loaded.
  void bootAndLoad() {
    boot();
    wait(2);
  }
  void frames(long n) {
    for (long i = 0; i < n; ++i) world.step(kFrame);
  }
  // Rounds to whole frames: 4.9 seconds is 294 steps and a further 0.2 is 12, which puts an event
  // at 5 seconds between the two waits.
  void wait(double seconds) { frames(std::lround(seconds * 60)); }

  // Usable only after boot, because the constructor sets Instance to null.
  AdsManager& ads() { return *AdsManager::Instance.get(); }
  ads::AdPlatform& platform() { return *ads::AdPlatform::of(world); }
  int shown(ads::AdKind k) { return platform().record().shownCount(k); }
  int requests(ads::AdKind k) { return platform().record().requestCount(k); }
  eng::PrefStore& prefs() { return world.prefs(); }
  std::string status() { return ads().statusText ? ads().statusText->text : "<no status text>"; }

  // The popup service with its "complete" entry.
  struct Popups {
    eng::Text* heading = nullptr;
    eng::Text* description = nullptr;
    eng::Object* panel = nullptr;
  };
  // The entry is filled in before the build ends, so the service starts with it in place. The
  // returned pointers refer to objects owned by the world and must not outlive it.
  Popups addPopups() {
    Popups p;
    world.beginBuild();
    eng::Object& root = world.create("Popups");
    auto& service = root.add<GenericPopup>();
    Popup complete;
    complete.popupName = "complete";
    p.panel = &world.create("Complete", &root);
    complete.panel = p.panel;
    p.heading = &world.create("Heading", p.panel).add<eng::Text>();
    p.description = &world.create("Description", p.panel).add<eng::Text>();
    complete.heading = p.heading;
    complete.description = p.description;
    service.popups.push_back(std::move(complete));
    world.endBuild();
    return p;
  }
};

}  // namespace adstest
