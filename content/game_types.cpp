#include "content/game_types.h"

#include "engine/core/registry.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"

namespace content {

void registerGameTypes() {
  // Add each game component here when it is written.
  (void)eng::typeOf<SelectLevel>();
  (void)eng::typeOf<eng::Button>();
  (void)eng::typeOf<eng::Text>();
  (void)eng::typeOf<eng::Image>();
}

}  // namespace content
