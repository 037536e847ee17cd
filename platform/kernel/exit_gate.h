// The exit gate: once a thread is in ExitProcess, no other thread of the program runs
// program code. The platform ends the other threads at that moment; here they cannot
// be ended from outside, so each stops where it next enters the stand-in (to wait for
// or dispatch a message, to call a window procedure, to start a timer callback) and
// stays there until the process is gone.
#pragma once

namespace kernel {

// Marks the process as ending. Returns true for the first thread to do so, the one
// whose exit code the process ends with; false for any later one.
bool BeginProcessExit();

// Whether a thread other than the calling one is ending the process.
bool AnotherThreadExits();

// Blocks the calling thread until the process is gone.
[[noreturn]] void ParkForExit();

// Parks the calling thread if another thread is ending the process; returns at once
// otherwise.
inline void ParkIfAnotherThreadExits() {
  if (AnotherThreadExits()) ParkForExit();
}

}  // namespace kernel
