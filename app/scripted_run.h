// Running the draw test on the headless host under a script, for the snapshot tool
// and the whole-program tests. Not part of veldraw itself.
//
// The run is deterministic: the virtual clock starts at the given tick count (which
// start-up reads for its seed), and every step runs only when all messages, paints
// and due timer callbacks have been handled.
#pragma once

#include <cstdint>
#include <vector>

#include "w32x/testing.h"

namespace drawtest {

// Installs the headless host and the virtual clock at `tickCount`, sets up the
// process context as the entry routine does (module handle, command line, the
// floating-point state of the GUI thread), runs MainRoutine with the script and
// returns its result: 0 once the main form has been closed, w32x::kScriptExhausted
// when the steps ran out with the program still running. Once per process.
int32_t RunScripted(uint32_t tickCount, std::vector<w32x::ScriptStep> steps);

// The start-up message box ("CANVAS is transparent", captioned "veldraw"), or null
// while it is not up.
HWND FindProbeBox();

// Answers the start-up message box with Return. False when it is not up.
bool DismissProbeBox();

// Clicks the toggle button in its middle. False when it has no window to click.
bool ClickToggle();

// The period of the program's timer, in ms.
inline constexpr uint32_t TickPeriodMs = 100;

}  // namespace drawtest
