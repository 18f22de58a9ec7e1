/*
 * Starts building the shared world on its own thread, next to the level art's prewarming, and lets
 * callers wait for both.
 */
#include "content/gameplay/level_prewarm.h"

#include <future>
#include <mutex>

#include "content/art/art_prewarm.h"
#include "content/gameplay/gameplay_parts.h"

namespace content::gameplay {

namespace {
std::once_flag started;
std::shared_future<void> world;  // valid once started
}  // namespace

void prewarmLevels() {
  art::prewarmLevelArt();
  std::call_once(started, [] { world = std::async(std::launch::async, makeSharedWorld).share(); });
}

void waitForLevels() {
  art::waitForLevelArt();
  // The future is empty until prewarmLevels has run, and waiting on an empty one is undefined.
  if (world.valid()) world.wait();
}

}  // namespace content::gameplay
