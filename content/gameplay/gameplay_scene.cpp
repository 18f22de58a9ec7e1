#include "content/gameplay/gameplay_scene.h"
#include "content/menu/menu_settings.h"
#include "content/menu/store_in_scene.h"

#include "content/art/sounds.h"
#include "content/gameplay/gameplay_parts.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/play/GameMangerExtra.h"
#include "game/play/LevelTimer.h"
#include "game/play/Manager.h"
#include "game/play/um_LevelManager.h"
#include "game/progress/AudioController.h"

namespace content {

void buildGameplayScene(eng::World& w) {
  using namespace gameplay;
  // The controller first, so that it wakes and starts before every other component.
  eng::Object& gc = w.create("GameController");
  gc.setTag("GameController");
  Manager& m = gc.add<Manager>();
  gc.add<GameMangerExtra>();
  gc.add<um_LevelManager>();
  auto& music = gc.add<eng::AudioSource>();
  music.loop = true;
  m.PlayAudio = &music;
  gc.add<AudioController>().BackGroundMusic = &music;
  m.MusicGroup = art::musicTracks();
  m.storePageUrl = menuLinks().appStore + "/store/apps/details?id=";  // one setting for every scene

  LevelTimer& timer = w.create("LevelTimer").add<LevelTimer>();
  buildUi(w, gc, m, timer);

  WorldLook look = buildWorld(w);
  bindCameraButton(w);
  m.env = {look.envSummer, look.envWinter};
  m.RoadMaterial = look.roadMaterials;
  m.NewTextures = look.roadTextures;
  m.skyboxes = look.skies;
  m.SnowParticles = look.snow;

  // The store's coin operations that the level's buttons reach (rewards, unlocks).
  addStoreToScene(w);

  Trucks trucks = buildTrucks(w);
  m.PlayerCars = trucks.playerCars;
  buildLevels(w, m, trucks);
  buildRouteGuide(w, m);
}

}  // namespace content
