#include "content/menu/menu_scene.h"

#include "content/menu/menu_settings.h"
#include "engine/core/world.h"
#include "game/menu/MenuScene.h"
#include "game/menu/SelectLevel.h"
#include "game/progress/AudioController.h"
#include "game/store/StoreManager.h"

namespace content {

void buildMenuScene(eng::World& w) {
  // One object carries the controller, the level selector and the store: they reach
  // each other as siblings.
  eng::Object& controller = w.create("MenuController");
  auto& menu = controller.add<MenuScene>();
  auto& levels = controller.add<SelectLevel>();
  auto& store = controller.add<StoreManager>();
  menu.links = menuLinks();

  buildMenuUi(w, controller, menu, levels, store);  // first: it adds the quality selector
  buildShowroom(w, menu, store);
  // The menu has no music of its own: the muting component rules its effects only.
  controller.add<AudioController>();
  ensurePopupService(w);
}

}  // namespace content
