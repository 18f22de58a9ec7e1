// The level number of a level file becomes an int: anything that is not a whole level
// number is reported, never converted (a float out of an int's range is undefined).
#include <gtest/gtest.h>

#include "content/gameplay/level_data.h"

namespace {

TEST(LevelFiles, LevelNumberOutOfRangeIsAnErrorNotAConversion) {
  const struct { const char* value; int want; bool ok; } cases[] = {
      {"7", 7, true},          {"30", 30, true},     {"1e10", 0, false}, {"-1e10", 0, false},
      {"1e300", 0, false},     {"2.5", 0, false},    {"0", 0, false},    {"31", 0, false},
      {"-2147483649", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string("{\"level\": ") + c.value + "}";
    content::LevelFile f = content::parseLevel(text, "level_07.json");
    bool reported = false;
    for (const auto& e : f.errors) reported = reported || e.find("\"level\" is not a level number") != std::string::npos;
    EXPECT_EQ(reported, !c.ok);
    if (c.ok) {
      EXPECT_EQ(f.data.level, c.want);
    }
  }
}

}  // namespace
