// Checked conversions from parsed numbers to integers. Converting a float that is out of
// range, infinite or NaN to an int is undefined behaviour, so every place where outside
// input becomes an integer goes through here.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace eng {

// The integer `v` names when it is finite, whole and within [lo, hi]; nullopt otherwise.
inline std::optional<int> toInt(double v, int lo = std::numeric_limits<int>::min(),
                                int hi = std::numeric_limits<int>::max()) {
  if (!std::isfinite(v) || v != std::trunc(v) || v < double(lo) || v > double(hi)) return std::nullopt;
  return int(v);
}

// Like toInt, but rounds to the nearest integer first (frame counts from seconds).
inline std::optional<long> roundToLong(double v, long lo = 0, long hi = std::numeric_limits<int>::max()) {
  if (!std::isfinite(v)) return std::nullopt;
  double r = std::round(v);
  if (r < double(lo) || r > double(hi)) return std::nullopt;
  return long(r);
}

}  // namespace eng
