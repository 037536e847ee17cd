// A stand-in for the run-time's FatalError in tests that run in-process: instead of
// the message box and the exit it throws, so a test can see the index and look at
// what the failing operation left behind.
#pragma once

#include <cstdint>

struct FatalErrorRaised {
  int32_t index;
};
