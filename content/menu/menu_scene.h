// The menu scene (build index 1, "MainMenu"), built in pieces: the controller object, the
// 2D panels, the 3D showroom and the popup service.
#pragma once

namespace eng { class World; class Object; }
class MenuScene;
class SelectLevel;
class StoreManager;

namespace content {

constexpr int kMenuScene = 1;
constexpr const char* kMenuSceneName = "MainMenu";

void buildMenuScene(eng::World& world);

// The panels of the menu and every reference the controller's components need to them.
void buildMenuUi(eng::World& world, eng::Object& controller, MenuScene& menu, SelectLevel& levels,
                 StoreManager& store);
// Screen positions of the panels' widgets.
void layoutMenuUi(eng::Object& canvas);
// The showroom behind the store: trucks, floor, the orbit camera; and the menu camera.
void buildShowroom(eng::World& world, MenuScene& menu, StoreManager& store);
// The popup service, unless one already lives (it survives scene loads).
void ensurePopupService(eng::World& world);

}  // namespace content
