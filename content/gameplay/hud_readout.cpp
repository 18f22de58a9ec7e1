#include "content/gameplay/hud_readout.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "platform/vehicle/truck_controller.h"

namespace content {

void HudReadout::reflect(eng::TypeBuilder<HudReadout>& t) {
  t.field("speedText", &HudReadout::speedText);
  t.field("engineText", &HudReadout::engineText);
}

void HudReadout::lateUpdate() {
  eng::Object* player = world().findWithTag("Player");
  auto* truck = player ? player->get<platform::TruckController>() : nullptr;
  if (!truck) return;
  if (auto* t = speedText.get()) t->text = std::to_string(int(std::lround(std::fabs(truck->speedKmh())))) + " km/h";
  if (auto* t = engineText.get()) {
    switch (truck->engineState()) {
      case platform::EngineState::Running: t->text = "ENGINE ON"; break;
      case platform::EngineState::Starting: t->text = "STARTING"; break;
      case platform::EngineState::Stopped: t->text = "ENGINE OFF"; break;
    }
  }
}

}  // namespace content
