// The game in an SDL2 window with a GL ES 3 context: events into input, the world's
// frame, the 3D view and the UI, then the swap. Also used offscreen for screenshots
// and the render benchmark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/window/gl_renderer.h"

namespace eng { class World; class UiInputSystem; }

namespace app {

struct WindowConfig {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool offscreen = false;  // no visible window (screenshots, benchmarks)
  bool vsync = true;
};

// "1280x720" into a size; false for anything else.
bool parseWindowSize(const std::string& s, int& w, int& h);

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  // Opens the window and the GL context; on failure says why (no crash, nothing left open).
  bool open(const WindowConfig& cfg, std::string* error);
  // Installs the UI pointer system and the audio back end into the world.
  void attach(eng::World& w, bool withAudio);
  // Runs the frame's events into the world's input; false once the window was closed.
  bool pumpEvents(eng::World& w);
  // Drives the player's truck from keys and the pad (call between pumpEvents and step).
  void drive(eng::World& w);
  void render(eng::World& w);
  void present();
  // Asks the driver to wait for the display on each swap (or not); it may ignore it.
  void setVsync(bool on);
  // The refresh rate of the window's display, 0 when unknown; kept fresh as the window
  // moves between displays.
  double refreshHz() const { return refreshHz_; }
  bool minimized() const;
  // The last rendered frame, RGBA rows top to bottom.
  std::vector<uint8_t> readPixels(int& w, int& h);
  const FrameStats& stats() const { return stats_; }
  int width() const { return pixW_; }
  int height() const { return pixH_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
  int pixW_ = 0, pixH_ = 0;
  double refreshHz_ = 0;
  void readRefreshHz();
};

int runWindow(const Options& opts);

int runScreenshot(const Options& opts);

// The message for a machine with no display or no GL ES 3.
std::string noDisplayHelp(const std::string& why);

}  // namespace app
