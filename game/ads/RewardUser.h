// The listener of the facade's earned-reward event: hands the grant to the facade.
#pragma once

#include "engine/core/object.h"

class RewardUser : public eng::Component {
  HR_COMPONENT(RewardUser)
 public:
  void PrimaryRewardUserCalled();
};
