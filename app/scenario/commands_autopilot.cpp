#include "app/scenario/runner.h"

namespace scenario {

void registerAutopilotCommands() {}

}  // namespace scenario
