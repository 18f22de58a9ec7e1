#include "app/scenario/runner.h"

namespace scenario {

void registerVehicleCommands() {}

}  // namespace scenario
