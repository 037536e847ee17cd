// The process frame: start-up runs the program's main routine on a thread in the known
// floating-point state and exits with its result; closing the main window ends the
// program with exit code 0. Each case runs the entry routine in a child process on
// the headless host.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>

#include "core/runtime.h"
#include "w32x/headless.h"

namespace {

enum class Scenario { ReturnAt42, CheckContext, CloseMainWindow, CloseWithOnClose };
Scenario Current = Scenario::ReturnAt42;

ControlRecord Form;
int Closes = 0;
void CountClose() { ++Closes; }

int32_t CheckContext() {
  if (AppInstance == nullptr || AppInstance != GetModuleHandleA(nullptr)) return 10;
  if (CommandLine == nullptr) return 11;
  if (std::fegetround() != FE_TONEAREST || fegetexcept() != 0) return 12;
#if defined(__i386__) || defined(__x86_64__)
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  if ((control & 0x0F3F) != 0x033F) return 13;
#endif
  if (RoundToInt32(2.5L) != 2 || RoundToInt32(3.5L) != 4) return 14;
  return 0;
}

// Builds the main form and lets the idle script close it, once.
int32_t RunWithClose(bool withOnClose) {
  RegisterAppClass(ClassRecord, "AppIco");
  if (withOnClose) Form.OnClose = CountClose;
  CurrentObject = &Form;
  CreateForm();
  ShowAndUpdate();
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  static int idles = 0;
  host.SetIdleHandler([&host] {
    const auto surfaces = host.SurfacesTopFirst();
    if (++idles == 1 && !surfaces.empty()) {
      host.InjectClose(surfaces.front());
      return;
    }
    // Still idle after the close: the window stayed open.
    PostQuitMessage(IsWindow(Form.Handle) && Closes == 1 ? 6 : 7);
  });
  return RunMessageLoop();
}

}  // namespace

int32_t MainRoutine() {
  switch (Current) {
    case Scenario::ReturnAt42:
      return 42;
    case Scenario::CheckContext:
      return CheckContext();
    case Scenario::CloseMainWindow:
      return RunWithClose(false);
    case Scenario::CloseWithOnClose:
      return RunWithClose(true);
  }
  return 99;
}

namespace {

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    w32x::InstallHeadlessHost();
  }
  static void Run(Scenario scenario) {
    Current = scenario;
    // The state the entry routine must put right.
    std::fesetround(FE_UPWARD);
    EntryRoutine();
  }
};

TEST_F(EntryTest, TheMainRoutinesResultIsTheExitCode) {
  EXPECT_EXIT(Run(Scenario::ReturnAt42), ::testing::ExitedWithCode(42), "");
}

TEST_F(EntryTest, TheMainRoutineFindsTheProcessContextAndFloatingPointState) {
  EXPECT_EXIT(Run(Scenario::CheckContext), ::testing::ExitedWithCode(0), "");
}

TEST_F(EntryTest, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
  EXPECT_EXIT(Run(Scenario::CloseMainWindow), ::testing::ExitedWithCode(0), "");
}

TEST_F(EntryTest, OnCloseKeepsTheMainWindowOpen) {
  EXPECT_EXIT(Run(Scenario::CloseWithOnClose), ::testing::ExitedWithCode(6), "");
}

}  // namespace
