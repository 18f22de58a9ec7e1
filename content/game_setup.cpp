#include "content/game_setup.h"

#include "content/areas.h"
#include "content/sandbox_scene.h"
#include "content/text_files.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"

namespace content {

void installGame(eng::World& world, const Settings& settings) {
  world.app().setHeadless(settings.headless);
  world.app().setApplicationId(settings.applicationId);
  eng::registerEngineTypes();
  loadStoredTexts(world);  // before any scene builds its words
  world.scenes().add(kSandboxScene, "Sandbox", buildSandboxScene);
  // Each area adds its systems and scenes: 0 start, 1 "MainMenu", 2 gameplay, and sandboxes.
  installPhysics(world, settings);
  installPresentation(world, settings);
  installAds(world, settings);
  installMenu(world, settings);
  installGameplay(world, settings);
}

}  // namespace content
