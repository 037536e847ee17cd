// Test extension of the stand-in's global memory (not part of Win32): forced
// allocation failures and a view of the handle table for leak tests. Only test builds
// have it (the w32_memory_faults library, linked into every test executable and the
// programs the tests run); the programs that ship carry no fault hook.
//
// Failures can also be requested from outside a process: when the environment variable
// VELDRAW_FAIL_GLOBALALLOC holds a count N (decimal, 0 or more), the (N+1)-th
// allocation or reallocation of the process (counted from the start of main, static
// initialisers of other files possibly excepted) fails, once. The variable is read
// once, at the first allocation or reallocation counted.
#pragma once

#include <cstddef>

#include "win32/base.h"

namespace w32x {

// The (n+1)-th GlobalAlloc or GlobalReAlloc from now fails with
// ERROR_NOT_ENOUGH_MEMORY, once; n = 0 makes the very next one fail, -1 (or any
// negative n) cancels a pending failure. Calls refused for a bad handle or bad flags,
// and GMEM_MODIFY calls, allocate nothing and are not counted. Replaces whatever the
// environment variable asked for.
void FailGlobalAllocAfter(int n);

// Number of global memory objects allocated and not yet freed (discarded moveable
// objects included: their handles are still live).
std::size_t GlobalLiveBlockCount();

// The byte count passed to the GlobalAlloc or GlobalReAlloc that gave the object its
// present size (GlobalSize reports that count rounded up); 0 for an invalid handle.
SIZE_T GlobalRequestedSize(HGLOBAL hMem);

}  // namespace w32x
