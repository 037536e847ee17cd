/*
 * Drives the whole program from a script, with helpers by which steps can answer its message box
 * and click its button.
 */
#include "app/scripted_run.h"

#include "app/program.h"

namespace drawtest {

int32_t RunScripted(uint32_t tickCount, std::vector<w32x::ScriptStep> steps) {
  w32x::UseHeadlessTesting(tickCount);
  AppInstance = GetModuleHandleA(nullptr);
  CommandLine = GetCommandLineA();
  ResetFloatingPoint();
  // Queued before MainRoutine, which returns only when the message loop ends.
  w32x::RunScript(std::move(steps));
  return MainRoutine();
}

HWND FindProbeBox() { return w32x::FindTopLevelWindow(nullptr, ApplicationTitle); }

bool DismissProbeBox() {
  if (!FindProbeBox()) return false;
  w32x::PressKey(VK_RETURN, '\r');
  return true;
}

// For the 100 x 30 button this is (50, 15).
bool ClickToggle() { return w32x::Click(ToggleButton.Handle, ToggleButton.Width / 2, ToggleButton.Height / 2); }

}  // namespace drawtest
