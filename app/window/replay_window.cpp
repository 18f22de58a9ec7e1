/*
 * Plays a recorded attempt in the window at a chosen speed and turns its verdict into an exit
 * code. Real time is converted to recorded frames owed; each pass of the loop runs the whole
 * frames due, then places the camera, updates the label, renders and lets the pacer wait. After
 * the last recorded frame the loop goes on drawing until the player leaves.
 */
#include "app/window/replay_window.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/frame_pacer.h"
#include "app/replay/free_camera.h"
#include "app/replay/player.h"
#include "app/replay/watch.h"
#include "app/session.h"
#include "app/window/game_window.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace app {
namespace {

constexpr int kMaxStepsPerFrame = 8;  // x4 on a slow frame; more would only stall

}  // namespace

int runReplayWindow(GameWindow& win, const Options& opts, replay::Replay r) {
  Session session(opts, false);  // a replay earns nothing
  eng::World& w = session.world();
  const int cap = fpsCapFor(opts.fpsCap, w.prefs(), std::cerr);
  win.setVsync(cap != kFpsCapOff);
  FramePacer pacer(cap, win.refreshHz());
  win.attach(w, true);
  replay::Playback play(w, std::move(r));
  eng::Text& label = replay::replayLabel(w);
  int speed = 1;
  bool paused = false, told = false;
  replay::FreeCamera camera;
  double owed = 0;  // recorded frames due, in frames
  auto last = std::chrono::steady_clock::now();
  while (!w.app().quitRequested()) {
    if (!win.pumpEvents(w)) break;
    const eng::Input& in = w.input();
    if (in.backKeyDown()) break;
    if (in.keyDown("p") || in.keyDown("space")) paused = !paused;
    for (int s : {1, 2, 4})
      if (in.keyDown(std::to_string(s))) speed = s;
    bool nextView = in.keyDown("c");
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // At x4 a pass of 1/60 s owes 4 frames; one of 0.1 s would owe 24, is cut to 8 and the rest is
    // dropped, so a stall is not caught up. A fraction below 1 carries over.
    if (!paused && !play.done()) owed = std::min(owed + dt * 60 * speed, double(kMaxStepsPerFrame));
    camera.steer(in, float(dt));
    // C goes into the first step only, so one press is not repeated when several steps run in a
    // pass.
    for (int i = 0; owed >= 1 && !play.done(); ++i, owed -= 1)
      play.stepFrame([&] { if (nextView && i == 0) w.input().pressKey("c"); });
    camera.place(w);
    if (play.done() && !told) {
      told = true;
      std::cout << play.verdict() << std::endl;
    }
    label.text = replay::replayLabelText(play, speed, paused);
    win.render(w);
    win.present();
    if (win.minimized()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pacer.setDisplayHz(win.refreshHz());
    if (auto until = pacer.afterSwap(std::chrono::steady_clock::now())) std::this_thread::sleep_until(*until);
  }
  // Leaving early counts as success; 1 means the replay ran to its end without matching.
  return play.matched() || !play.done() ? 0 : 1;
}

}  // namespace app
