/*
 * Each late update finds the object tagged Player, reads its truck and load, and carries speed,
 * engine state and load shift over to the widgets. Speed and engine state are compared with the
 * values last shown before their texts are rewritten, so the language check must come ahead of
 * both comparisons.
 */
#include "content/gameplay/hud_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "game/missions/LoadShift.h"
#include "platform/vehicle/truck_controller.h"

namespace content {

void HudReadout::reflect(eng::TypeBuilder<HudReadout>& t) {
  t.field("speedText", &HudReadout::speedText);
  t.field("engineText", &HudReadout::engineText);
  t.field("loadMeter", &HudReadout::loadMeter);
}

namespace {
// Green while the load sits well, amber as it slides, red just before it goes.
uint32_t meterColour(float share) {
  if (share < 0.4f) return 0x4cc06aff;
  if (share < 0.75f) return 0xf0b030ff;
  return 0xe04030ff;
}
}  // namespace

void HudReadout::lateUpdate() {
  eng::Object* player = player_.first(world());
  auto* truck = truck_.on(player);
  // With no truck, the widgets keep what they last showed.
  if (!truck) return;
  if (texts::version() != shownWords_) {
    shownWords_ = texts::version();
    shownSpeed_ = shownEngine_ = -1;
  }
  if (auto* t = speedText.get()) {
    // The sign is dropped, so reversing at -7.6 shows 8, and -1 stays free to mean that nothing is
    // shown yet.
    const int speed = int(std::lround(std::fabs(truck->speedKmh())));
    if (speed != shownSpeed_ || t->text.empty()) {
      char digits[16];
      texts::formatInto(t->text, "hud.speed", {{"speed", texts::number(speed, digits)}});
      shownSpeed_ = speed;
    }
  }
  auto* load = load_.on(player);
  if (eng::Object* meter = loadMeter.get()) {
    const bool carrying = load && load->carrying();
    if (meter->activeSelf() != carrying) meter->setActive(carrying);
    if (carrying) {
      // The anchor follows the shift but stops at 0.03, so a load that has not moved still leaves
      // a sliver; a shift of 0.5 puts it halfway, in amber.
      if (auto* fill = loadFill.get()) fill->anchorMax.x = std::max(0.03f, load->shift());
      if (auto* img = loadFillImage.get()) img->color = meterColour(load->shift());
    }
  }
  if (auto* t = engineText.get()) {
    const auto state = truck->engineState();
    if (int(state) != shownEngine_) {
      shownEngine_ = int(state);
      switch (state) {
        case platform::EngineState::Running: t->text = texts::get("hud.engine_on"); break;
        case platform::EngineState::Starting: t->text = texts::get("hud.engine_starting"); break;
        case platform::EngineState::Stopped: t->text = texts::get("hud.engine_off"); break;
      }
    }
  }
}

}  // namespace content
