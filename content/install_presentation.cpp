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
#include "content/presentation/truck_camera.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace content {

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
  (void)eng::typeOf<eng::AudioSource>();
  (void)eng::typeOf<eng::RectTransform>();
  art::registerUiSprites();
  eng::audio(world);  // the null back end until a window brings a device
  world.scenes().add(kRenderSandboxScene, "RenderSandbox", buildRenderSandbox);
}

}  // namespace content
