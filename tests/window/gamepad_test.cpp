// A game controller's buttons reach the game as the keyboard's keys: X the engine, Y the
// camera, B and Start the back key (pause). A is the handbrake, held rather than pressed.
#include <gtest/gtest.h>

#if defined(HAULROAD_HAS_WINDOW)
#include "app/window/sdl_input.h"

namespace {

TEST(Gamepad, ButtonsPressAndReleaseTheirKeys) {
  struct Case {
    SDL_GameControllerButton button;
    const char* key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_X, "e"},
                        {SDL_CONTROLLER_BUTTON_Y, "c"},
                        {SDL_CONTROLLER_BUTTON_B, "back"},
                        {SDL_CONTROLLER_BUTTON_START, "back"},
                        {SDL_CONTROLLER_BUTTON_A, nullptr},
                        {SDL_CONTROLLER_BUTTON_DPAD_UP, nullptr}};
  for (const Case& c : cases) {
    app::SdlInput sdl;
    eng::Input in;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = Uint8(c.button);
    sdl.beginFrame(in);
    EXPECT_TRUE(sdl.handle(e, in));
    if (!c.key) {
      EXPECT_EQ(app::gamepadKey(c.button), nullptr) << int(c.button);
      continue;
    }
    EXPECT_TRUE(in.keyDown(c.key)) << c.key;
    e.type = SDL_CONTROLLERBUTTONUP;
    sdl.beginFrame(in);
    sdl.handle(e, in);
    EXPECT_FALSE(in.keyHeld(c.key)) << c.key;
  }
}

}  // namespace
#endif
