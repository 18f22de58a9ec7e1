// Plays a replay file back headless: the gameplay scene for the recorded level and
// truck, each frame's presses and operations, then its controls, as a driver would.
// Ends with "replay: matched" when every state hash equals the recorded one, else
// "replay: diverged at frame N" (the first frame whose hash differs).
#pragma once

#include <iosfwd>
#include <string>

#include "app/replay/replay_file.h"

namespace eng { class World; }

namespace app::replay {

// Starts the attempt: the recorded truck and level, the gameplay scene loaded.
void beginPlayback(eng::World& w, const Replay& r);
// Applies frame `i`'s events and controls (call before the world's step). False with
// a reason when an event cannot be carried out (its button or operation is missing).
bool applyFrame(eng::World& w, const Replay& r, size_t i, std::string* why);

// 0 matched, 1 diverged, 2 a file that cannot be played.
int runHeadlessReplay(eng::World& w, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace app::replay
