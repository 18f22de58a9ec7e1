// `--benchmark [FIRST-LAST]` on the command line: the range is optional, and a bad one is
// refused with a message naming the flag and what was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"

namespace {

std::optional<app::Options> parse(std::vector<std::string> args, std::string* error) {
  args.insert(args.begin(), "haulroad");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::parseArgs(int(argv.size()), argv.data(), error);
}

TEST(BenchmarkArgsTest, RangesAreReadAndBadOnesRefused) {
  struct Case { std::vector<std::string> args; bool ok; int first, last; } cases[] = {
      {{"--benchmark"}, true, 1, 30},
      {{"--benchmark", "3-5"}, true, 3, 5},
      {{"--benchmark", "7"}, true, 7, 7},
      {{"--benchmark", "--verbose"}, true, 1, 30},  // the next flag is not a range
      {{"--benchmark", "0-3"}, false, 0, 0},
      {{"--benchmark", "5-2"}, false, 0, 0},
      {{"--benchmark", "31"}, false, 0, 0},
      {{"--benchmark", "a-b"}, false, 0, 0},
      {{"--benchmark", "3-"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = parse(c.args, &error);
    std::string shown = c.args.size() > 1 ? c.args[1] : "";
    ASSERT_EQ(o.has_value(), c.ok) << shown << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--benchmark"), std::string::npos) << error;
      EXPECT_NE(error.find(shown), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(o->benchmark);
    EXPECT_EQ(o->benchmarkFirst, c.first) << shown;
    EXPECT_EQ(o->benchmarkLast, c.last) << shown;
  }
}

}  // namespace
