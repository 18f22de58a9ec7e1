/*
 * Makes the menu's component types known to the engine, among them the level list, level card,
 * store, settings and camera parts, and registers the menu scene. The scene's content is left to
 * buildMenuScene, called through the registered callback.
 */
#include "content/areas.h"
#include "content/game_setup.h"
#include "content/text_files.h"
#include "content/menu/level_card.h"
#include "content/menu/level_stars.h"
#include "content/menu/level_page.h"
#include "content/menu/lock_icon.h"
#include "content/menu/store_badge.h"
#include "content/menu/yard_orbit.h"
#include "content/menu/menu_scene.h"
#include "content/menu/settings_panel.h"
#include "content/menu/settings_readout.h"
#include "engine/core/world.h"
#include "game/menu/LevelScroller.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MenuScene.h"
#include "game/menu/SelectLevel.h"
#include "game/presentation/CamMovement.h"
#include "game/presentation/CameraDragger.h"
#include "game/store/BuyCoins.h"
#include "game/store/StoreManager.h"
#include "game/ui/GenericPopup.h"
#include "game/ui/text_effects.h"

namespace content {

// Each typeOf call is made for its effect and its result dropped. TyperWriter and Typewriter are
// two separate types despite the near-equal names, so neither line stands in for the other.
void installMenu(eng::World& world, const Settings& settings) {
  (void)settings;
  (void)eng::typeOf<MenuScene>();
  (void)eng::typeOf<SelectLevel>();
  (void)eng::typeOf<LevelScroller>();
  (void)eng::typeOf<LevelSelection>();
  (void)eng::typeOf<StoreManager>();
  (void)eng::typeOf<BuyCoins>();
  (void)eng::typeOf<CamMovement>();
  (void)eng::typeOf<CameraDragger>();
  (void)eng::typeOf<GenericPopup>();
  (void)eng::typeOf<LockIcon>();
  (void)eng::typeOf<LevelPage>();
  (void)eng::typeOf<PageSwipe>();
  (void)eng::typeOf<TyperWriter>();
  (void)eng::typeOf<Typewriter>();
  (void)eng::typeOf<EnableButtons>();
  (void)eng::typeOf<SettingsReadout>();
  (void)eng::typeOf<SettingsPanel>();
  (void)eng::typeOf<LevelStars>();
  (void)eng::typeOf<LevelCard>();
  (void)eng::typeOf<YardOrbit>();
  (void)eng::typeOf<StoreBadge>();
  // Captures nothing, so it holds no reference to settings. The language comes first because the
  // builder may look words up.
  world.scenes().add(kMenuScene, kMenuSceneName, [](eng::World& w) {
    followStoredLanguage(w);
    buildMenuScene(w);
  });
}

}  // namespace content
