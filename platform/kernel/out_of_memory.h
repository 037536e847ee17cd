// Allocation failures at the boundary of an API call.
//
// Inside the stand-in, new and the standard containers report a failed allocation by
// throwing std::bad_alloc (std::length_error for a size no container can hold). A call
// of the platform reports it by its documented failure result with
// ERROR_NOT_ENOUGH_MEMORY, and nothing thrown ever leaves it: each entry point that
// allocates is a function-try-block closed by W32_CATCH_OUT_OF_MEMORY,
//
//   HBITMAP CreateBitmap(...) try {
//     ...
//   }
//   W32_CATCH_OUT_OF_MEMORY(nullptr)
//
// and the calls that run window procedures catch around the procedure.
#pragma once

#include <new>
#include <stdexcept>

#include "win32/kernel.h"

namespace kernel {

// Sets the out-of-memory error and gives `failure` back, for a call's return.
template <class Result>
Result OutOfMemory(Result failure) noexcept {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return failure;
}

}  // namespace kernel

#define W32_CATCH_OUT_OF_MEMORY(failure)   \
  catch (const std::bad_alloc&) {          \
    return ::kernel::OutOfMemory(failure); \
  }                                        \
  catch (const std::length_error&) {       \
    return ::kernel::OutOfMemory(failure); \
  }
