/*
 * Turns script words into typed values for the command checks, and values back into text for
 * messages. The readers report a misfit through their return value, and the numeric ones must use
 * up the whole word, so 12x is no number.
 */
#include "app/scenario/command.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/number_convert.h"

namespace scenario {

std::string quote(const std::string& s) { return "\"" + s + "\""; }
std::string boolText(bool b) { return b ? "true" : "false"; }

std::optional<bool> readBool(const Token& t) {
  if (t.quoted) return std::nullopt;
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  return std::nullopt;
}

std::optional<double> readNumber(const Token& t) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  double out;
  auto r = std::from_chars(b, e, out);
  if (r.ec != std::errc() || r.ptr != e || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::optional<int> readInt(const Token& t, int lo, int hi) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  long long v;
  auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
  if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size() || v < lo || v > hi) return std::nullopt;
  return int(v);
}

// 1.5 gives 90 frames; 5000 would give 300000, over the cap of 216000.
std::optional<long> readSecondsAsFrames(const Token& t) {
  auto s = readNumber(t);
  if (!s || *s < 0) return std::nullopt;
  return eng::roundToLong(*s * 60.0, 0, kMaxFrames);
}

std::optional<eng::Value> readValue(const Token& t, std::string* error) {
  if (t.quoted) return eng::Value(t.text);
  if (auto b = readBool(t)) return eng::Value(*b);
  // Tried before the float, so 3 becomes an int and 3.0 a float. A whole number too big for an
  // int, such as 3000000000, falls through to float.
  if (auto i = readInt(t)) return eng::Value(*i);
  // A float field cannot hold more than FLT_MAX.
  if (auto d = readNumber(t); d && std::fabs(*d) <= double(std::numeric_limits<float>::max())) return eng::Value(float(*d));
  *error = quote(t.text) + " is not a value (true/false, a number, or a \"quoted string\")";
  return std::nullopt;
}

bool splitTypeMember(const std::string& s, std::string& type, std::string& member) {
  // Splits at the first dot: A.b.c gives A and b.c. On false the outputs are left untouched.
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
  type = s.substr(0, dot);
  member = s.substr(dot + 1);
  return true;
}

}  // namespace scenario
