// The fatal exits as real processes: the box shows the fixed text, captioned
// "veldraw", and the process ends with the index + 1 once the box is answered.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"

namespace {

using Outcome = testsupport::ChildOutcome;

// FatalError ends the process it runs in, so each case needs a child of its own. The child returns
// 91 without arguments and 92 if it gets past the fatal call, neither of which matches an expected
// code.
Outcome RunFatalExit(const std::string& arguments) {
  return testsupport::RunChild(std::string(FATAL_EXIT_PROGRAM) + " " + arguments);
}

TEST(FatalError, ShowsTheTextInABoxCaptionedVeldrawAndExitsWithIndexPlusOne) {
  const char* texts[] = {"Library Not Found  ", "Function Not Found ", "Insufficient memory", "Array index error  "};
  for (int index = 0; index < 4; ++index) {
    const Outcome outcome = RunFatalExit("error " + std::to_string(index));
    EXPECT_EQ(outcome.exitCode, index + 1) << outcome.output;
    EXPECT_NE(outcome.output.find("caption: [veldraw]\n"), std::string::npos) << outcome.output;
    // The brackets make the trailing spaces part of the match, so a text that lost its padding
    // fails.
    EXPECT_NE(outcome.output.find(std::string("text: [") + texts[index] + "]\n"), std::string::npos) << outcome.output;
    EXPECT_EQ(std::string(texts[index]).size(), 19u);
  }
}

TEST(FatalError, AnIndexOutsideTheTableIsAnArrayIndexError) {
  // One past the last index, a negative and a far larger one all end as index 3, hence exit code 3
  // + 1 = 4.
  for (const char* index : {"4", "-1", "1000"}) {
    const Outcome outcome = RunFatalExit(std::string("error ") + index);
    EXPECT_EQ(outcome.exitCode, 4) << index;
    EXPECT_NE(outcome.output.find("text: [Array index error  ]\n"), std::string::npos) << outcome.output;
  }
}

TEST(ControlTable, ARegistrationBeyondTheCapacityStopsWithAnArrayIndexError) {
  const Outcome outcome = RunFatalExit("overflow");
  EXPECT_EQ(outcome.exitCode, 4);
  EXPECT_NE(outcome.output.find("registered 4095\n"), std::string::npos);
  // The child prints only after a registration returns, so this missing line shows that the one
  // too many never came back.
  EXPECT_EQ(outcome.output.find("registered 4096\n"), std::string::npos);
  EXPECT_NE(outcome.output.find("text: [Array index error  ]\n"), std::string::npos) << outcome.output;
}

}  // namespace
