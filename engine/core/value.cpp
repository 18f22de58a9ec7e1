/*
 * Prints, type-checks and compares the values that operations take and fields yield, each function
 * choosing by the alternative a Value currently holds.
 */
#include "engine/core/value.h"

#include <cmath>
#include <cstdio>

namespace eng {

std::string valueToString(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", double(f));
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(V{}, v);
}

// Nothing is converted: an int does not fit a Float operation, whose std::get<float> would throw
// on it.
bool valueFits(ArgKind k, const Value& v) {
  switch (k) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(v);
    case ArgKind::Bool: return std::holds_alternative<bool>(v);
    case ArgKind::Int: return std::holds_alternative<int>(v);
    case ArgKind::Float: return std::holds_alternative<float>(v);
    case ArgKind::String: return std::holds_alternative<std::string>(v);
  }
  return false;
}

bool valuesEqual(const Value& a, const Value& b) {
  auto num = [](const Value& v, double& out) {
    if (auto i = std::get_if<int>(&v)) { out = *i; return true; }
    if (auto f = std::get_if<float>(&v)) { out = *f; return true; }
    return false;
  };
  double x, y;
  if (num(a, x) && num(b, y)) {
    if (std::holds_alternative<int>(a) && std::holds_alternative<int>(b)) return x == y;
    // Leaves room for float rounding: int 1 equals float 1.0005 but not 1.01, and NaN equals
    // nothing.
    return std::fabs(x - y) <= 0.001;
  }
  // A bool is no number here, so true and int 1 differ as alternatives.
  return a == b;
}

}  // namespace eng
