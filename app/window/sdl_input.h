// SDL events into the engine's input: keys by lower-case name (Esc and the Android
// back key are "back"; a key the player bound to an action arrives under the action's
// default name, and every key also as "key:NAME" for the settings' rebinding), the mouse as finger 0 plus the "Mouse X", "Mouse Y" and
// "Mouse ScrollWheel" axes, touches with their phases, and the first game controller.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input/input.h"
#include "game/progress/control_settings.h"

namespace app {

// The key a game-controller button (SDL_GameControllerButton) stands for; nullptr for
// a button read as held instead (A, the handbrake) or not used.
const char* gamepadKey(int button);

// The name the game reads a pressed key under: the action's default name for a bound key,
// nothing ("") for a default key whose action moved elsewhere, else the key itself.
std::string boundKeyName(const std::string& key, const controls::Bindings& bindings);

struct GamepadState {
  bool connected = false;
  float throttle = 0, brake = 0, steer = 0;
  bool handbrake = false;
};

class SdlInput {
 public:
  ~SdlInput();
  // Starts a frame: forgets last frame's edges and ended touches.
  void beginFrame(eng::Input& in);
  // Handles one event; returns false for events it does not use.
  bool handle(const SDL_Event& e, eng::Input& in);
  // Ends the frame's event pass: hands the touches to the input.
  void endFrame(eng::Input& in);
  // Window size in points and drawable pixels (touches are in pixels, origin bottom-left).
  void setSizes(int winW, int winH, int pixW, int pixH) { winW_ = winW; winH_ = winH; pixW_ = pixW; pixH_ = pixH; }
  const GamepadState& gamepad() const { return pad_; }
  void setBindings(controls::Bindings b) { bindings_ = std::move(b); }

 private:
  eng::Vec2 toPixels(float x, float y) const;
  void touch(int id, eng::Vec2 p, eng::TouchPhase phase);
  void openAnyController();
  std::map<int, eng::Touch> touches_;
  // A finger that went down and up within one frame: it ends in the next frame, so the
  // game sees the press before the release (a quick tap still clicks).
  std::map<int, eng::TouchPhase> endNextFrame_;
  int winW_ = 1, winH_ = 1, pixW_ = 1, pixH_ = 1;
  SDL_GameController* controller_ = nullptr;
  GamepadState pad_;
  controls::Bindings bindings_ = controls::defaultBindings();
  void key(const std::string& name, bool down, eng::Input& in);
};

}  // namespace app
