#include "app/scenario/extensions.h"

#include "app/scenario/runner.h"

namespace scenario {

void registerVehicleCommands();    // commands_vehicle.cpp: drive, place
void registerAutopilotCommands();  // commands_autopilot.cpp: autopilot
void registerAdCommands();         // commands_ads.cpp: ad, expect ads, expect banner, expect ad-request

namespace {

void planned(const char* name, int words, int minArgs, int maxArgs, const char* usage, bool expectation,
             const char* why) {
  Extension e;
  e.name = name;
  e.words = words;
  e.minArgs = minArgs;
  e.maxArgs = maxArgs;
  e.usage = usage;
  e.isExpectation = expectation;
  e.unavailable = why;
  Runner::addExtension(std::move(e));
}

}  // namespace

void registerExtensions() {
  planned("drive", 1, 3, 3, "drive THROTTLE STEER SECONDS", false, "the truck's controls are not built yet");
  planned("place", 1, 3, 3, "place D1 at D2", false, "physics is not built yet");
  planned("autopilot", 1, 1, 2, "autopilot D [SECONDS]", false, "the autopilot is not built yet");
  planned("ad", 1, 2, 3, "ad primary|video init|fill|ready on|off, ad primary|video latency S, ad reward finish|skip|fail",
          false, "the ad networks are not built yet");
  planned("expect ads", 2, 2, 2, "expect ads KIND N", true, "the ad networks are not built yet");
  planned("expect banner", 2, 1, 1, "expect banner POSITION|none", true, "the ad networks are not built yet");
  planned("expect ad-request", 2, 2, 2, "expect ad-request KIND keyword|npa", true, "the ad networks are not built yet");
  // The real commands, registered after the planned ones so they replace them.
  registerVehicleCommands();
  registerAutopilotCommands();
  registerAdCommands();
}

}  // namespace scenario
