#include "app/scenario/extensions.h"

namespace scenario {

void registerSceneCommands();      // commands_scene.cpp: boot, load, level, pref-*, frames, wait, click, call, key, log-mark
void registerExpectCommands();     // commands_expect.cpp: expect active|text|pref-*|field|log|count|near|url|...
void registerPrintCommands();      // commands_print.cpp: print prefs|tree|log|field
void registerVehicleCommands();    // commands_vehicle.cpp: drive, place
void registerAutopilotCommands();  // commands_autopilot.cpp: autopilot
void registerAdCommands();         // commands_ads.cpp: ad, expect ads, expect banner, expect ad-request

void registerExtensions() {
  registerSceneCommands();
  registerExpectCommands();
  registerPrintCommands();
  registerVehicleCommands();
  registerAutopilotCommands();
  registerAdCommands();
}

}  // namespace scenario
