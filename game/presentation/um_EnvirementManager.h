// Switches the world between a snow look and a forest look, every frame.
#pragma once

#include "engine/core/object.h"
#include "engine/render/render_components.h"

// The numbers matter outside the code too, as the look is reflected as an int.
enum class um_EName { Snow = 0, Forest = 1 };

class um_EnvirementManager : public eng::Component {
  HR_COMPONENT(um_EnvirementManager)
 public:
  // Read afresh by each update(), so writing it is enough to switch the look.
  um_EName EnvirementName = um_EName::Snow;
  eng::MaterialPtr SnowSkyBox, ForestSkyBox, Road, RoadSides;
  eng::TexturePtr SnowRoadTexture, SnowTexture, ForestRoadTexture, ForestSideTexture;
  eng::ObjectRef SnowFall, SnowEnvirementEelemets, ForestEnvirementElements;

  void start() override;
  void update() override;
  void onDisable() override;
  void SnowEnvirement();
  void ForestEnvirement();
  void hideSnowEniverment();
  // Only records the choice: 1 means Forest and any other number falls back to Snow.
  void SetLook(int look) { EnvirementName = look == 1 ? um_EName::Forest : um_EName::Snow; }
};
