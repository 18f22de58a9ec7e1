// `haulroad --benchmark [FIRST-LAST]`: the autopilot plays the levels headless, one after
// another in one process, and the run reports how fast the game goes (game seconds per
// wall second), instructions and heap allocations per frame, and the peak memory.
#pragma once

#include <ostream>

#include "app/cli.h"

namespace app {

int runBenchmark(const Options& options, std::ostream& out);

}  // namespace app
