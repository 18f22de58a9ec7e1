#include "content/gameplay/hud_readout.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "game/ui/texts.h"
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
  if (auto* t = speedText.get()) {
    char digits[16];
    texts::formatInto(t->text, "hud.speed", {{"speed", texts::number(int(std::lround(std::fabs(truck->speedKmh()))), digits)}});
  }
  if (auto* t = engineText.get()) {
    switch (truck->engineState()) {
      case platform::EngineState::Running: t->text = texts::get("hud.engine_on"); break;
      case platform::EngineState::Starting: t->text = texts::get("hud.engine_starting"); break;
      case platform::EngineState::Stopped: t->text = texts::get("hud.engine_off"); break;
    }
  }
}

}  // namespace content
