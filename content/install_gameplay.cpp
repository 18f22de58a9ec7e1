/*
 * Names the component types that driving a level uses, from the level managers and triggers to
 * traffic, crossings and cutscenes, and registers the gameplay scene under its id. Nothing is
 * built here: the scene's objects come from buildGameplayScene when the registered callback runs.
 */
#include "content/areas.h"
#include "content/game_setup.h"
#include "content/text_files.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/level_crossing.h"
#include "content/gameplay/level_route.h"
#include "engine/core/world.h"
#include "game/missions/CargoWeight.h"
#include "game/missions/EndTrigger.h"
#include "game/missions/ObjectDestroyer.h"
#include "game/missions/RespawnBus.h"
#include "game/missions/SpotPoint.h"
#include "game/missions/StartTrigger.h"
#include "game/missions/TruckHazardWatch.h"
#include "game/missions/TruckLoadScript.h"
#include "game/missions/Water.h"
#include "game/missions/cutscenes.h"
#include "game/missions/traffic.h"
#include "game/play/FinishLine.h"
#include "game/play/GameMangerExtra.h"
#include "game/play/LevelTimer.h"
#include "game/play/LoadLevel.h"
#include "game/play/LevelBriefing.h"
#include "game/play/Manager.h"
#include "game/play/RouteGuide.h"
#include "game/play/um_LevelManager.h"

namespace content {

// The typeOf results are thrown away, since the calls matter only for making each type known to
// the engine. They come before the scene is registered, so the types are in place whenever its
// builder runs.
void installGameplay(eng::World& world, const Settings& settings) {
  (void)settings;
  (void)eng::typeOf<Manager>();
  (void)eng::typeOf<GameMangerExtra>();
  (void)eng::typeOf<um_LevelManager>();
  (void)eng::typeOf<LevelTimer>();
  (void)eng::typeOf<FinishLine>();
  (void)eng::typeOf<LoadLevel>();
  (void)eng::typeOf<StartTrigger>();
  (void)eng::typeOf<TruckHazardWatch>();
  (void)eng::typeOf<CargoWeight>();
  (void)eng::typeOf<RouteGuide>();
  (void)eng::typeOf<LevelBriefing>();
  (void)eng::typeOf<EndTrigger>();
  (void)eng::typeOf<TruckLoadScript>();
  (void)eng::typeOf<SpotPoint>();
  (void)eng::typeOf<Water>();
  (void)eng::typeOf<ObjectDestroyer>();
  (void)eng::typeOf<RespawnBus>();
  (void)eng::typeOf<LevelRoute>();
  (void)eng::typeOf<Traffic>();
  (void)eng::typeOf<JunctionGuard>();
  (void)eng::typeOf<LevelCrossing>();
  (void)eng::typeOf<CrossingTrain>();
  (void)eng::typeOf<ToDetect>();
  (void)eng::typeOf<StopZAxisRotation>();
  (void)eng::typeOf<TyreRotation>();
  (void)eng::typeOf<PauseTimeline>();
  (void)eng::typeOf<PassengersExit>();
  (void)eng::typeOf<SpawnTukTuk>();
  (void)eng::typeOf<ReverseTimeline>();
  (void)eng::typeOf<ChangePassengerAnimations>();
  (void)eng::typeOf<ChangeAnimation>();
  (void)eng::typeOf<AnimationEvents>();
  // The callback captures nothing and works on the world it is handed, so it can outlive this call
  // and its settings. followStoredLanguage has to stay ahead of the build for the builder's words
  // to be in the stored language.
  world.scenes().add(kGameplayScene, "Gameplay", [](eng::World& w) {
    followStoredLanguage(w);
    buildGameplayScene(w);
  });
}

}  // namespace content
