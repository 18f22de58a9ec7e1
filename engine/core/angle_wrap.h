// Wrapping angles into one turn, for hooks that do it every frame.
#pragma once

#include <cmath>

namespace eng {

// std::remainder(x, period), with the common case answered without the library call:
// within half a period the quotient rounds to 0 (a tie to the even 0), so the result is
// x itself, bit for bit. NaN and infinities take the call.
inline float remainderOf(float x, float period) {
  return std::fabs(x) <= 0.5f * period ? x : std::remainder(x, period);
}

}  // namespace eng
