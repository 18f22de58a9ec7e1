/*
 * Checks which command lines become options and which are refused with a message. Each test hands
 * its arguments to parse, which puts a program name in front and calls app::parseArgs. The result
 * holds options on success and is empty on refusal, with the reason in the error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"

namespace {

std::optional<app::Options> parse(std::vector<std::string> args, std::string* error) {
  // The array points into args, which is held by value so that its strings are writable and live
  // through the call.
  std::vector<char*> argv{const_cast<char*>("haulroad")};
  for (auto& a : args) argv.push_back(a.data());
  return app::parseArgs(int(argv.size()), argv.data(), error);
}

TEST(CommandLine, ProveLevelsTakesAnOptionalRange) {
  const struct { std::vector<std::string> args; bool ok; int first, last; } cases[] = {
      {{"--headless", "--prove-levels"}, true, 1, 30},
      {{"--headless", "--prove-levels", "6-10"}, true, 6, 10},
      {{"--headless", "--prove-levels", "16"}, true, 16, 16},
      {{"--headless", "--prove-levels", "--verbose"}, true, 1, 30},
      {{"--headless", "--prove-levels", "0-3"}, false, 0, 0},
      {{"--headless", "--prove-levels", "12-31"}, false, 0, 0},
      {{"--headless", "--prove-levels", "9-4"}, false, 0, 0},
      {{"--headless", "--prove-levels", "x"}, false, 0, 0},
      {{"--prove-levels"}, false, 0, 0},  // it runs headless only
  };
  for (auto& c : cases) {
    std::string error;
    auto o = parse(c.args, &error);
    ASSERT_EQ(o.has_value(), c.ok) << c.args.back() << ": " << error;
    if (!c.ok) {
      // A refusal has to name the flag, also for a reversed range such as 9-4, so the user can
      // tell which argument was wrong.
      EXPECT_NE(error.find("--prove-levels"), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(o->proveLevels);
    EXPECT_EQ(o->proveFirst, c.first);
    EXPECT_EQ(o->proveLast, c.last);
  }
}

TEST(CommandLine, MapNeedsAScreenshotAndALevel) {
  std::string error;
  EXPECT_TRUE(parse({"--screenshot", "m.png", "--level", "5", "--map"}, &error).has_value()) << error;
  EXPECT_FALSE(parse({"--screenshot", "m.png", "--map"}, &error).has_value());
  EXPECT_NE(error.find("--map"), std::string::npos);
  EXPECT_FALSE(parse({"--level", "5", "--map"}, &error).has_value());
}

}  // namespace
