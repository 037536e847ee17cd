// The global memory's hooks for tests: a fault hook that can make an allocation fail,
// and a view of the handle table. The test driver's w32x/memory_faults.h is built on
// them; programs never register a hook.
#pragma once

#include <cstddef>

#include "win32/base.h"

namespace kernel {

// Asked once for every GlobalAlloc and GlobalReAlloc that is to allocate (not for
// calls refused for a bad handle or bad flags, nor GMEM_MODIFY calls); true makes that
// call fail with ERROR_NOT_ENOUGH_MEMORY. It runs with the handle table's lock held,
// on the allocating thread, and must not call global memory.
using GlobalAllocFaultHook = bool (*)();

// Installs `hook` in place of the previous one; null removes it.
void SetGlobalAllocFaultHook(GlobalAllocFaultHook hook);

// Global memory objects allocated and not yet freed (discarded moveable objects
// included: their handles are still live).
std::size_t GlobalObjectCount();

// The byte count passed to the GlobalAlloc or GlobalReAlloc that gave `hMem` its present
// size; 0 for an invalid handle.
SIZE_T GlobalObjectRequestedBytes(HGLOBAL hMem);

}  // namespace kernel
