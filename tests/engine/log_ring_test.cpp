// The log's rings: they keep the newest lines in order, a mark survives the wrap, and a
// game that logs every frame allocates nothing for it.
#include <gtest/gtest.h>

#include <string>

#include "app/perf_counters.h"
#include "engine/core/log.h"

namespace {

std::string text(int i) { return "a line long enough for the heap " + std::to_string(i); }

TEST(LogRingTest, KeepsTheNewestLinesInOrderAndTheMarkAcrossTheWrap) {
  struct Case { size_t capacity; int written, markAfter; size_t kept, markIndex; } cases[] = {
      {4, 3, 1, 3, 1},    // not full yet
      {4, 10, 7, 4, 1},   // wrapped: 6..9 kept, the mark at 7
      {4, 10, 2, 4, 0},   // the marked line is gone: everything kept counts
      {1, 5, 5, 1, 1},    // a mark after the last line
  };
  for (const Case& c : cases) {
    eng::Log log;
    log.setCapacity(c.capacity);
    for (int i = 0; i < c.written; ++i) {
      if (i == c.markAfter) log.mark();
      log.write(text(i));
    }
    if (c.markAfter == c.written) log.mark();
    ASSERT_EQ(log.lines().size(), c.kept) << c.capacity << "/" << c.written;
    int i = c.written - int(c.kept);
    for (const eng::LogLine& l : log.lines()) EXPECT_EQ(l.text, text(i++));
    EXPECT_EQ(log.markIndex(), c.markIndex) << c.capacity << "/" << c.written;
    EXPECT_EQ(log.containsSinceMark(text(c.written - 1)), c.markAfter < c.written);
    EXPECT_FALSE(log.containsSinceMark(text(c.written - int(c.kept) - 1)));  // overwritten
  }
}

TEST(LogRingTest, WritesWithoutAllocatingOnceMade) {
  eng::Log log;
  log.setCapacity(16, 512);
  log.write(text(0));
  uint64_t before = app::allocationCount();
  for (int i = 0; i < 100; ++i) log.write("Counter now  = 0, and more text");
  EXPECT_EQ(app::allocationCount() - before, 0u);
}

}  // namespace

namespace {

// Text memory is the tighter bound when lines are long: the oldest lines make room, and
// every kept line still reads back whole, also across the wrap of the text ring.
TEST(LogRingTest, LongLinesWrapTheTextRingAndStayWhole) {
  eng::Log log;
  log.setCapacity(1000, 256);
  for (int i = 0; i < 200; ++i) log.write(i % 7 == 0 ? "" : text(i) + std::string(size_t(i % 23), '.'));
  ASSERT_GT(log.lines().size(), 3u);
  ASSERT_LT(log.lines().size(), 20u);
  int i = 200 - int(log.lines().size());
  for (const eng::LogLine& l : log.lines()) {
    EXPECT_EQ(l.text, i % 7 == 0 ? "" : text(i) + std::string(size_t(i % 23), '.')) << i;
    ++i;
  }
}

}  // namespace
