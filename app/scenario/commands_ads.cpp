#include "app/scenario/runner.h"

namespace scenario {

void registerAdCommands() {}

}  // namespace scenario
