// The value a by-name operation takes and an inspectable field shows.
#pragma once

#include <string>
#include <variant>

namespace eng {

// monostate = no argument / no value.
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

std::string valueToString(const Value& v);
// Whether v can be passed to an operation taking `k` (none takes only monostate).
bool valueFits(ArgKind k, const Value& v);
// Equality used by expectations: floats within 0.001, ints compare with floats numerically.
bool valuesEqual(const Value& a, const Value& b);

}  // namespace eng
