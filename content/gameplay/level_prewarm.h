// What the first level's load would take long to make is made on background threads
// while the start scene waits its fixed seconds: the level art (art_prewarm.h) and the
// world every level shares (the level and traffic files, the road network, the terrain,
// the dressing, the ground materials). Each piece is made once, by whichever thread asks first; a load
// that comes before it is done waits for what it needs. Nothing made is ever destroyed,
// so a process may end while the threads still run.
#pragma once

namespace content::gameplay {

// Main thread. Starts the background threads; later calls do nothing.
void prewarmLevels();
// Main thread. Waits until the background threads are done (at once when never started).
void waitForLevels();

}  // namespace content::gameplay
