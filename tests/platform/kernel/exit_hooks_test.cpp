// ExitProcess's exit hooks: each runs once, the latest registered first, before the
// process ends with the code given; an exit from inside a hook ends the process at
// once, running no hook again.
#include <gtest/gtest.h>

#include <cstdio>

#include "kernel/exit_hooks.h"
#include "win32/kernel.h"

namespace {

void First() { std::fputs("first\n", stderr); }
void Second() { std::fputs("second\n", stderr); }
void ExitsAgain() {
  std::fputs("again\n", stderr);
  ExitProcess(9);
}

TEST(ExitHooksDeathTest, RunOnceEachLatestFirst) {
  EXPECT_EXIT(
      {
        kernel::AddExitHook(&First);
        kernel::AddExitHook(&Second);
        kernel::AddExitHook(&First);
        ExitProcess(7);
      },
      testing::ExitedWithCode(7), "^second\nfirst\n$");
}

TEST(ExitHooksDeathTest, AnExitFromAHookRunsNoHookAgain) {
  EXPECT_EXIT(
      {
        kernel::AddExitHook(&First);
        kernel::AddExitHook(&ExitsAgain);
        ExitProcess(7);
      },
      testing::ExitedWithCode(9), "^again\n$");
}

}  // namespace
