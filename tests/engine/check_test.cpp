// Programmer-error checks: a failed check names where it failed; debug builds stop there,
// release builds log and go on with the caller's safe value.
#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "engine/core/world.h"

namespace {

int tableAt(const std::vector<int>& table, size_t i) {
  HR_CHECK_OR_RETURN(i < table.size(), "index past the table", -1);
  return table[i];
}

TEST(Check, AFailedCheckNamesTheFileLineAndFunction) {
  const std::vector<int> table = {7};
  EXPECT_EQ(tableAt(table, 0), 7);
#ifdef NDEBUG
  testing::internal::CaptureStderr();
  EXPECT_EQ(tableAt(table, 3), -1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("check_test.cpp:"), std::string::npos) << said;
  EXPECT_NE(said.find("tableAt: check failed: i < table.size() (index past the table)"), std::string::npos) << said;
#else
  EXPECT_DEATH(tableAt(table, 3), "tableAt: check failed: i < table.size\\(\\) \\(index past the table\\)");
#endif
}

TEST(Check, ADeadHandleDereferencedIsCaught) {
  eng::World w;
  eng::ObjectRef ref = &w.create("Gone");
  w.destroy(ref);
  w.step(1.0f / 60.0f);  // destroyed at the end of the frame
  ASSERT_FALSE(ref);
#ifdef NDEBUG
  testing::internal::CaptureStderr();
  EXPECT_EQ(ref.operator->(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("a dead or empty handle dereferenced"), std::string::npos);
#else
  EXPECT_DEATH((void)ref->name(), "a dead or empty handle dereferenced");
#endif
}

}  // namespace
