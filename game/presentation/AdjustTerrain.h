// Chooses the terrain's ground layer by level: summer levels show layer 0's place
// filled by layer 1, winter levels the other way round.
#pragma once

#include "engine/core/object.h"
#include "engine/render/render_components.h"

class AdjustTerrain : public eng::Component {
  HR_COMPONENT(AdjustTerrain)
 public:
  eng::ObjectRef EnvTerrain;  // an object whose renderer has the terrain material

  void start() override;
  void update() override;
  // Moves the weight of layer `from` onto layer `to` (the larger of the two) in every
  // cell of the splat map; `from` ends at 0. Channel i of the map is layer i.
  static void UpdateTerrainTexture(eng::Texture& splatMap, int textureNumberFrom, int textureNumberTo);

 private:
  eng::Texture* splat() const;
};
