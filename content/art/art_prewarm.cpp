/*
 * Makes the slow art once on a background task and lets a caller block until it is finished.
 */
#include "content/art/art_prewarm.h"

#include <future>
#include <mutex>

#include "content/art/art.h"
#include "content/art/sounds.h"

namespace content::art {

namespace {
std::once_flag started;
std::shared_future<void> done;  // valid once started
}  // namespace

void prewarmLevelArt() {
  std::call_once(started, [] {
    done = std::async(std::launch::async, [] {
      (void)musicTracks();
      (void)engineHumClip();
      (void)groundTexture(0);
      (void)roadTexture(false);
    }).share();
  });
}

void waitForLevelArt() {
  // Waiting on a future with no task behind it is undefined, hence the check.
  if (done.valid()) done.wait();
}

}  // namespace content::art
