// The invariant checks: a failed check stops the process with its place and its
// condition on standard error, in every build type; a debugging check only where every
// check is on.
#include "w32x/check.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The regular expression of the line a failed check at `line` of this file prints.
std::string FailureAt(int line, const std::string& condition) {
  return "check_test\\.cpp:" + std::to_string(line) + ": check failed: " + condition;
}

TEST_F(CheckTest, AFailedCheckAbortsNamingTheFileTheLineAndTheCondition) {
  const int rows = 4;
  const int line = __LINE__ + 1;
  EXPECT_EXIT(VELDRAW_CHECK(rows < 3), ::testing::KilledBySignal(SIGABRT), FailureAt(line, "rows < 3"));
}

TEST_F(CheckTest, AHoldingCheckEvaluatesItsConditionOnceAndGoesOn) {
  int evaluations = 0;
  VELDRAW_CHECK(++evaluations == 1);
  EXPECT_EQ(evaluations, 1);
}

#ifdef VELDRAW_ALL_CHECKS
TEST_F(CheckTest, WithEveryCheckOnADebuggingCheckAbortsLikeACheck) {
  int evaluations = 0;
  VELDRAW_DCHECK(++evaluations == 1);
  EXPECT_EQ(evaluations, 1);
  const int line = __LINE__ + 1;
  EXPECT_EXIT(VELDRAW_DCHECK(evaluations == 0), ::testing::KilledBySignal(SIGABRT),
              FailureAt(line, "evaluations == 0"));
}
#else
TEST_F(CheckTest, OtherwiseADebuggingCheckIsNotEvaluated) {
  int evaluations = 0;
  VELDRAW_DCHECK(++evaluations == 0);
  EXPECT_EQ(evaluations, 0);
}
#endif

}  // namespace
