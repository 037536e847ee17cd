// The multimedia timer's internal interface to the rest of the stand-in.
#pragma once

#include "win32/base.h"

namespace mm {

// The range of event delays that timeGetDevCaps reports and timeSetEvent accepts.
inline constexpr UINT kMinPeriod = 1;
inline constexpr UINT kMaxPeriod = 1000000;

// Ends the timer thread: no callback starts afterwards, and a callback that is running
// is waited for, unless the caller is that callback (then the thread ends when it
// returns) or the callback calls ExitProcess meanwhile (then it never returns).
// timeSetEvent fails from then on. It is the multimedia timer's exit hook
// (kernel/exit_hooks.h), registered when the timer queue is made, so ExitProcess runs
// it first, on every thread that enters it; it does nothing when no timer was ever set.
void StopTimerThread();

}  // namespace mm
