// Tests that pass through the start scene leave its background threads making the world
// the levels share; what those threads read is destroyed once main returns, so the test
// binary waits for them after the last test, as the game does at the end of app::run.
#include <gtest/gtest.h>

#include "content/gameplay/level_prewarm.h"

namespace {

class BackgroundThreadsFinish : public testing::Environment {
 public:
  void TearDown() override { content::gameplay::waitForLevels(); }
};

const testing::Environment* const kBackgroundThreadsFinish =
    testing::AddGlobalTestEnvironment(new BackgroundThreadsFinish);

}  // namespace
