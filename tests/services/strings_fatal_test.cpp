// The strings' out-of-memory exit through the run-time's real FatalError: the failing
// operation runs in a freshly started copy of this binary, which must end with exit
// code 3.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/strings.h"
#include "w32x/memory_faults.h"

namespace {

class StringsFatal : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StringsFatal, FailedReserveExitsWithCode3) {
  EXPECT_EXIT(
      {
        w32x::FailGlobalAllocAfter(0);
        NextTempString();
        ReserveString(*TempStringCursor, 10);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(StringsFatal, FailedGrowthExitsWithCode3) {
  EXPECT_EXIT(
      {
        StringDescriptor s{};
        ReserveString(s, 0);
        w32x::FailGlobalAllocAfter(0);
        AppendBytes("more than twenty-four bytes", s, 27);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(StringsFatal, FailureRequestedThroughTheEnvironmentExitsWithCode3) {
  // The second allocation of the child process fails: the first reserve succeeds.
  setenv("VELDRAW_FAIL_GLOBALALLOC", "1", 1);
  EXPECT_EXIT(
      {
        StringDescriptor first{};
        StringDescriptor second{};
        ReserveString(first, 0);
        ReserveString(second, 0);
      },
      ::testing::ExitedWithCode(3), "");
  unsetenv("VELDRAW_FAIL_GLOBALALLOC");
}

}  // namespace
