/*
 * Rewrites the terrain's splat map in place so that one of its first two channels takes over the
 * other's weight. start() picks the direction from the selected level, and update() repeats the
 * winter move when space is pressed. Both get the map from splat(), and a null there means nothing
 * is changed.
 */
#include "game/presentation/AdjustTerrain.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/menu/SelectLevel.h"

void AdjustTerrain::reflect(eng::TypeBuilder<AdjustTerrain>& t) { t.field("EnvTerrain", &AdjustTerrain::EnvTerrain); }

eng::Texture* AdjustTerrain::splat() const {
  eng::Object* o = EnvTerrain.get();
  auto* r = o ? o->get<eng::MeshRenderer>() : nullptr;
  return r && r->material && r->material->splatMap ? r->material->splatMap.get() : nullptr;
}

void AdjustTerrain::UpdateTerrainTexture(eng::Texture& map, int from, int to) {
  if (from < 0 || from > 3 || to < 0 || to > 3) return;
  size_t cells = size_t(map.width) * size_t(map.height);
  // A buffer with fewer than four bytes per cell is left alone, since the loop would run past its
  // end.
  if (map.pixels.size() < cells * 4) return;
  for (size_t c = 0; c < cells; ++c) {
    uint8_t* px = &map.pixels[c * 4];
    // Taking the larger value rather than the sum keeps the byte in range: 200 moved onto 100
    // gives 200.
    px[to] = std::max(px[from], px[to]);
    px[from] = 0;
  }
  ++map.version;
}

void AdjustTerrain::start() {
  world().log().write("enter in start");
  eng::Texture* map = splat();
  if (SelectLevel::CurrentLevel < 16) {
    if (map) UpdateTerrainTexture(*map, 1, 0);
  } else {
    if (map) UpdateTerrainTexture(*map, 0, 1);
    world().log().write("terain texture changed");
  }
}

void AdjustTerrain::update() {
  if (!world().input().keyDown("space")) return;
  if (eng::Texture* map = splat()) UpdateTerrainTexture(*map, 0, 1);
}
