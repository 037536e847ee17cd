// The strings' out-of-memory exit through the run-time's real FatalError: the failing
// operation runs in a freshly started copy of this binary on the headless host, where
// the fatal-error box is answered with Enter, and the process must end with exit code 3.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/strings.h"
#include "w32x/headless.h"
#include "w32x/memory_faults.h"
#include "win32.h"

namespace {

// Exit code of a child that met a box other than the fatal-error box.
constexpr int kUnexpectedBox = 99;

// Whenever the child is idle, its topmost surface is a box waiting for an answer: one
// captioned "veldraw" gets Enter, anything else ends the child with kUnexpectedBox.
void AnswerTheFatalErrorBox() {
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  host.SetIdleHandler([&host] {
    const auto surfaces = host.SurfacesTopFirst();
    if (surfaces.empty()) return;
    const w32x::HeadlessSurface* box = host.FindSurface(surfaces.front());
    if (box == nullptr || box->title != "veldraw") std::_Exit(kUnexpectedBox);
    host.InjectKey(box->id, VK_RETURN, true);
    host.InjectKey(box->id, VK_RETURN, false);
  });
}

class StringsFatal : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StringsFatal, FailedReserveExitsWithCode3) {
  EXPECT_EXIT(
      {
        AnswerTheFatalErrorBox();
        w32x::FailGlobalAllocAfter(0);
        NextTempString();
        ReserveString(*TempStringCursor, 10);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(StringsFatal, FailedGrowthExitsWithCode3) {
  EXPECT_EXIT(
      {
        AnswerTheFatalErrorBox();
        StringDescriptor s{};
        ReserveString(s, 0);
        w32x::FailGlobalAllocAfter(0);
        AppendBytes("more than twenty-four bytes", s, 27);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(StringsFatal, FailureRequestedThroughTheEnvironmentExitsWithCode3) {
  // The child's second allocation fails: the first reserve succeeds.
  setenv("VELDRAW_FAIL_GLOBALALLOC", "1", 1);
  EXPECT_EXIT(
      {
        AnswerTheFatalErrorBox();
        StringDescriptor first{};
        StringDescriptor second{};
        ReserveString(first, 0);
        ReserveString(second, 0);
      },
      ::testing::ExitedWithCode(3), "");
  unsetenv("VELDRAW_FAIL_GLOBALALLOC");
}

}  // namespace
