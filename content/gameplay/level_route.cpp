/*
 * Exposes the number of route points to reflection as a computed property.
 */
#include "content/gameplay/level_route.h"

namespace content {

void LevelRoute::reflect(eng::TypeBuilder<LevelRoute>& t) {
  t.property("pointCount", [](const LevelRoute& r) { return eng::Value(int(r.points.size())); });
}

}  // namespace content
