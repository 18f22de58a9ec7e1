#include "app/scenario/extensions.h"

#include "app/scenario/runner.h"

namespace scenario {

void registerVehicleCommands();    // commands_vehicle.cpp: drive, place
void registerAutopilotCommands();  // commands_autopilot.cpp: autopilot
void registerAdCommands();         // commands_ads.cpp: ad, expect ads, expect banner, expect ad-request

void registerExtensions() {
  // Every command of the grammar parses even before its part of the game exists.
  const char* noDriver = "the truck's controls are not built in";
  const char* noAds = "the ad networks are not built in";
  Runner::addCommand("drive", 3, 3, "drive THROTTLE STEER SECONDS", false, {}, noDriver);
  Runner::addCommand("place", 3, 3, "place D1 at D2", false, {}, "physics is not built in");
  Runner::addCommand("autopilot", 1, 2, "autopilot D [SECONDS]", false, {}, noDriver);
  Runner::addCommand("ad", 2, 3, kAdUsage, false, {}, noAds);
  Runner::addCommand("expect ads", 2, 2, "expect ads KIND N", true, {}, noAds);
  Runner::addCommand("expect banner", 1, 1, "expect banner POSITION|none", true, {}, noAds);
  Runner::addCommand("expect ad-request", 2, 2, "expect ad-request KIND keyword|npa", true, {}, noAds);
  // The real commands, registered after the planned ones so they replace them.
  registerVehicleCommands();
  registerAutopilotCommands();
  registerAdCommands();
}

}  // namespace scenario
