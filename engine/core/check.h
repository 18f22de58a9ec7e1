// Checks for programmer errors: a dead handle dereferenced, World::current() with no
// world, an index past a table. A failed check logs where it failed; debug builds stop
// there, release builds go on with whatever safe value the caller returns.
//
//   HR_CHECK(index < table.size(), "level index past the table");
//   HR_CHECK_OR_RETURN(world, "no live world", nullptr);
#pragma once

#include <cstdio>
#include <cstdlib>

namespace eng {

inline void checkFailed(const char* condition, const char* message, const char* file, int line,
                        const char* function) {
  std::fprintf(stderr, "%s:%d: %s: check failed: %s (%s)\n", file, line, function, condition, message);
#ifndef NDEBUG
  std::abort();
#endif
}

}  // namespace eng

#define HR_CHECK(condition, message) \
  ((condition) ? (void)0 : ::eng::checkFailed(#condition, message, __FILE__, __LINE__, __func__))

#define HR_CHECK_OR_RETURN(condition, message, value)                        \
  do {                                                                        \
    if (!(condition)) {                                                       \
      ::eng::checkFailed(#condition, message, __FILE__, __LINE__, __func__); \
      return value;                                                           \
    }                                                                         \
  } while (0)
