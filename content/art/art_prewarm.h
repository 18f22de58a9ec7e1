// The level art that takes time to make (the ground and road textures, the music, the
// engine's hum) is made on a thread of its own while the start scene waits, so the first
// level's load finds it ready. Each piece is made once, by whichever thread asks first;
// a load that comes before the thread is done waits for what it needs. What it makes is
// kept for the whole process and never destroyed, so a process may end while the thread
// still runs.
#pragma once

namespace content::art {

// Main thread. Starts the background thread; later calls do nothing.
void prewarmLevelArt();
// Main thread. Waits until the background thread is done (at once when it never started).
void waitForLevelArt();

}  // namespace content::art
