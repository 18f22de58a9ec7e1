/*
 * Prepares what the player sees and hears: it names the camera, readout, sound, touch control and
 * scenery component types, registers the UI sprites, brings up the world's audio and registers the
 * render sandbox scene.
 */
#include "content/areas.h"
#include "content/art/beacon.h"
#include "content/art/truck_wheels.h"
#include "content/art/ui_sprites.h"
#include "content/game_setup.h"
#include "content/gameplay/hud_readout.h"
#include "content/gameplay/level_quality.h"
#include "content/gameplay/result_readout.h"
#include "content/presentation/engine_sound.h"
#include "content/presentation/render_sandbox.h"
#include "content/presentation/touch_controls.h"
#include "content/presentation/truck_camera.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/presentation/AdjustTerrain.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/RotateObject.h"
#include "game/presentation/look_adjusters.h"
#include "game/presentation/um_EnvirementManager.h"
#include "content/presentation/driving_layout.h"
#include "game/progress/AudioController.h"
#include "game/progress/QualitySelector.h"

namespace content {

// The results are dropped; the calls are there to make the types known before a scene that uses
// them is built.
void installPresentation(eng::World& world, const Settings& settings) {
  (void)settings;
  (void)eng::typeOf<TruckCamera>();
  (void)eng::typeOf<HudReadout>();
  (void)eng::typeOf<LevelQuality>();
  (void)eng::typeOf<CompleteReadout>();
  (void)eng::typeOf<SandboxCruise>();
  (void)eng::typeOf<EngineSound>();
  (void)eng::typeOf<art::TruckWheels>();
  (void)eng::typeOf<art::Beacon>();
  (void)eng::typeOf<TouchDriveControls>();
  (void)eng::typeOf<DrivingLayout>();
  (void)eng::typeOf<QualitySelector>();
  (void)eng::typeOf<AudioController>();
  (void)eng::typeOf<Rotate>();
  (void)eng::typeOf<RotateObject>();
  (void)eng::typeOf<AdjustOffset>();
  (void)eng::typeOf<AdjustTerrain>();
  (void)eng::typeOf<DistanceDrawByLayer>();
  (void)eng::typeOf<SetLayer>();
  (void)eng::typeOf<SetMaterial>();
  (void)eng::typeOf<OffLock>();
  (void)eng::typeOf<DisableCanvas>();
  (void)eng::typeOf<EnableAnimator>();
  (void)eng::typeOf<um_EnvirementManager>();
  // Takes no world, so the sprites are registered apart from any one world's state. It runs here
  // so that they exist before a scene asks for them.
  art::registerUiSprites();
  eng::audio(world);  // the null back end until a window brings a device
  // The builder is passed as it is, with no followStoredLanguage step in front, unlike the start,
  // menu and gameplay scenes.
  world.scenes().add(kRenderSandboxScene, "RenderSandbox", buildRenderSandbox);
}

}  // namespace content
