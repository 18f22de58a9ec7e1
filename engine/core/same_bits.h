// Whether two values are the same in every bit (a zero's sign and a NaN count): for
// shortcuts that must give what the full work gives, to the bit.
#pragma once

#include <cstring>

namespace eng {

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace eng
