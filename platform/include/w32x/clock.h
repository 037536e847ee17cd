// Our own extension, not Win32: the virtual clock for tests and the snapshot tool.
//
// Under the virtual clock, time passes only when someone lets it pass: with
// AdvanceVirtualClock, or with Sleep, which advances it by its argument. GetTickCount,
// timeGetTime, the multimedia timer and the headless host's waits all follow it, so a
// scripted run never waits for real time and always comes out the same.
#pragma once

#include <cstdint>

namespace w32x {

// Switches the process to the virtual clock, reading `startTickMs` (GetTickCount's
// value). Meant to be called before anything reads the clock; calling it again
// restarts virtual time at the given tick.
void UseVirtualClock(uint32_t startTickMs);

// Moves virtual time forward by `ms`. Returns once every multimedia timer callback
// that falls due up to the new time has run to completion on the timer thread, in due
// order, each one seeing GetTickCount() at its own deadline.
//
// Called from inside a timer callback, it stands for work that takes `ms`: time moves
// at once, and the callbacks that fell due meanwhile run after the current one returns.
// Calling it without UseVirtualClock is a programming error and aborts.
void AdvanceVirtualClock(uint32_t ms);

}  // namespace w32x
