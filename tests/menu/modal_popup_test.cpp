// The message popup is modal: while it shows, a pointer outside its panel presses
// nothing behind it (the menu's quit button would open a dialog the popup hides).
#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "content/menu/menu_settings.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widgets.h"
#include "game/progress/keys.h"
#include "game/ui/GenericPopup.h"

namespace {

TEST(ModalPopup, PointerOutsideThePopupPressesNothingBehindIt) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  w.prefs().setInt(keys::FirstQuality.name, 1);  // past the first-run quality dialog
  content::installGame(w, content::Settings{});
  w.loadSceneNow(1);
  w.input().beginFrame();
  w.step(1.0f / 60.0f);
  const eng::Vec2 screen{1280, 720};
  auto centre = [&](const char* path) {
    eng::UiFrame f;
    eng::layoutUi(w, screen, f);
    eng::Object* o = w.findPath(path);
    for (const eng::UiNode& n : f.nodes)
      if (n.object == o) return n.rect.center();
    ADD_FAILURE() << path << " is not laid out";
    return eng::Vec2{};
  };
  auto pressed = [&](eng::Vec2 p) {
    eng::UiFrame f;
    eng::layoutUi(w, screen, f);
    eng::Button* b = eng::hitTest(f, p);
    return b ? eng::objectPath(&b->object()) : std::string("nothing");
  };
  const eng::Vec2 quit = centre("Canvas/MenuPanel/QuitButton");
  EXPECT_EQ(pressed(quit), "Canvas/MenuPanel/QuitButton");
  ASSERT_TRUE(GenericPopup::instance->ShowPopup("complete", "CONGRATULATIONS", "Free Cash Rewarded Successfully", false));
  EXPECT_EQ(pressed(quit), "nothing");
  for (int i = 0; i < 70; ++i) w.step(1.0f / 60.0f);  // the confetti over the panel is gone after 1 s
  EXPECT_EQ(pressed(quit), "nothing");
  EXPECT_EQ(pressed(centre("PopupService/CompletePopup/OkButton")), "PopupService/CompletePopup/OkButton");
  eng::firstButton(w.findPath("PopupService/CompletePopup/OkButton"))->click();
  EXPECT_EQ(pressed(quit), "Canvas/MenuPanel/QuitButton");
}

}  // namespace
