// Keys the player rebound reach the game under their action's default name, the key
// they left stops acting, and every key also arrives as "key:NAME" for the settings.
#include <gtest/gtest.h>

#if defined(HAULROAD_HAS_WINDOW)
#include "app/window/sdl_input.h"
#include "engine/prefs/pref_store.h"

namespace {

TEST(KeyBindings, BoundKeysArriveUnderTheirActionsName) {
  eng::PrefStore prefs;
  controls::bind(prefs, controls::Action::Drive, "i");
  controls::bind(prefs, controls::Action::Camera, "e");  // swapped: engine now on "c"
  const controls::Bindings b = controls::readBindings(prefs, nullptr);
  struct Case {
    SDL_Keycode key;
    const char* raw;
    const char* game;  // "" = nothing for the game
  };
  const Case cases[] = {{SDLK_i, "i", "w"}, {SDLK_w, "w", ""}, {SDLK_e, "e", "c"},
                        {SDLK_c, "c", "e"}, {SDLK_s, "s", "s"}, {SDLK_x, "x", "x"},
                        {SDLK_UP, "up", "up"}, {SDLK_ESCAPE, "back", "back"}};
  for (const Case& c : cases) {
    EXPECT_EQ(app::boundKeyName(c.raw, b), c.game) << c.raw;
    app::SdlInput sdl;
    sdl.setBindings(b);
    eng::Input in;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.key;
    sdl.beginFrame(in);
    sdl.handle(e, in);
    EXPECT_TRUE(in.keyDown(std::string("key:") + c.raw)) << c.raw;
    EXPECT_EQ(*c.game != 0, in.keyHeld(c.game)) << c.raw;
    EXPECT_EQ(in.keysDown().size(), *c.game ? 2u : 1u) << c.raw;
    e.type = SDL_KEYUP;
    sdl.beginFrame(in);
    sdl.handle(e, in);
    EXPECT_FALSE(in.keyHeld(c.game)) << c.raw;
    EXPECT_FALSE(in.keyHeld(std::string("key:") + c.raw)) << c.raw;
  }
}

}  // namespace
#endif
