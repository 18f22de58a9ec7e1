/*
 * Creates a fresh store object on each call, without looking for an existing one.
 */
#include "content/menu/store_in_scene.h"

#include "engine/core/world.h"
#include "game/store/StoreManager.h"

namespace content {

eng::Object& addStoreToScene(eng::World& world) {
  eng::Object& o = world.create("StoreManager");
  o.add<StoreManager>();
  return o;
}

}  // namespace content
