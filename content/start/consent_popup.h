// The consent popup of the start scene: its buttons close it after giving the answer
// (the facade only records the answer).
#pragma once

#include "engine/core/object.h"

namespace content {

class ConsentPopup : public eng::Component {
  HR_COMPONENT(ConsentPopup)
 public:
  void Close();
};

}  // namespace content
