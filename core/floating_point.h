// The floating-point state of the GUI thread and the one real-to-integer store.
//
// Application arithmetic is done in the run-time's real type, long double (the x87
// extended format on x86), and stored into 32-bit integers with rounding to nearest,
// ties to even.
#pragma once

#include <cstdint>

// Waits for pending operations, then puts the calling thread into: every exception
// masked, round to nearest with ties to even, and on x86 the x87 precision control at
// a 64-bit significand. Start-up calls it on the GUI thread; nothing changes the state
// afterwards, so every conversion made there rounds the same way.
void ResetFloatingPoint();

// Rounds in the thread's current rounding mode (to nearest, ties to even after
// ResetFloatingPoint: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2). A value whose rounded
// result lies outside the 32-bit range, and a NaN, give INT32_MIN (0x80000000), the
// value an x87 32-bit integer store produces for them.
int32_t RoundToInt32(long double value);
