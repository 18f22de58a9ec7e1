// A marker component some scenes carry; it has no behaviour.
#pragma once

#include "engine/core/object.h"

class um_LevelManager : public eng::Component {
  HR_COMPONENT(um_LevelManager)
};
