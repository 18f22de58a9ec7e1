// A lock drawn over a button for as long as the button is not interactable (a level
// that is not open yet).
#pragma once

#include "engine/core/object.h"

namespace content {

class LockIcon : public eng::Component {
  HR_COMPONENT(LockIcon)
 public:
  eng::ObjectRef icon;
  void lateUpdate() override;
};

}  // namespace content
