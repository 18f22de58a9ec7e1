// A replay shown in the window: the recorded attempt at x1, x2 or x4 (keys 1, 2, 4),
// P or Space to pause, C for the next camera view, Esc to leave. The verdict goes to
// stdout when the last frame has run.
#pragma once

#include "app/cli.h"
#include "app/replay/replay_file.h"

namespace app {

class GameWindow;

int runReplayWindow(GameWindow& win, const Options& opts, replay::Replay r);

}  // namespace app
