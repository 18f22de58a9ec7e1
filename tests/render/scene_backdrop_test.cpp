// The menu's backdrop (sky, fog, ambient) is its own, whatever scene came before it.
#include <gtest/gtest.h>

#include "content/game_setup.h"
#include "content/menu/menu_settings.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_components.h"
#include "game/menu/SelectLevel.h"

namespace {

// Equality is exact for each field, and the sky is compared by address, so the reloaded menu must
// use the very same material object.
struct Backdrop {
  const eng::Material* sky;
  bool fog;
  float fogR, fogG, fogB, ambR, ambG, ambB;
  float fogStart, fogEnd;
  bool operator==(const Backdrop&) const = default;
};

// One frame runs before the settings are read, and the colours are copied out, so a later load
// can't alter an earlier result.
Backdrop backdropAfterLoading(eng::World& w, int scene) {
  w.loadSceneNow(scene);
  w.input().beginFrame();
  w.step(1.0f / 60.0f);
  const eng::RenderSettings& rs = eng::renderSettings(w);
  return {rs.skybox.get(), rs.fog, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b,
          rs.ambient.r, rs.ambient.g, rs.ambient.b, rs.fogStart, rs.fogEnd};
}

TEST(SceneBackdrop, MenuLooksTheSameAfterALevel) {
  for (int level : {1, 16}) {
    SCOPED_TRACE(level);
    eng::World w;
    w.setPrefs(std::make_unique<eng::PrefStore>());
    content::installGame(w, content::Settings{});
    // Taken before a level has been loaded in this world, so it is the reference for the second
    // menu load.
    Backdrop first = backdropAfterLoading(w, 1);
    SelectLevel::CurrentLevel = level;
    Backdrop gameplay = backdropAfterLoading(w, 2);
    EXPECT_NE(gameplay.sky, nullptr);  // the level has a sky of its own
    EXPECT_EQ(backdropAfterLoading(w, 1), first);
  }
}

}  // namespace
