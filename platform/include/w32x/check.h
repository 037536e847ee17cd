// Our own extension, not Win32: checks of invariants that the stand-in and the
// run-time layer rely on.
//
// VELDRAW_CHECK is for an invariant whose breach would corrupt memory or state (an
// index past a table, a row outside the pixels, a handle issued twice): it is
// evaluated in every build type, and a failure prints the file, the line and the
// condition to standard error and aborts, before anything is written where it must
// not be. VELDRAW_DCHECK is for debugging aids too costly or too minor for every
// build: it is evaluated only when VELDRAW_ALL_CHECKS is defined (the sanitizer and
// fuzz builds), and otherwise compiles to nothing, its condition not evaluated.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace w32x {

// Out of line and cold, so that a check costs its test and a branch at the call site.
[[noreturn, gnu::cold, gnu::noinline]] inline void CheckFailed(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace w32x

#define VELDRAW_CHECK(condition) \
  (static_cast<bool>(condition) ? static_cast<void>(0) : ::w32x::CheckFailed(__FILE__, __LINE__, #condition))

#ifdef VELDRAW_ALL_CHECKS
#define VELDRAW_DCHECK(condition) VELDRAW_CHECK(condition)
#else
// The condition stays compiled, on a branch never taken, so that it keeps building and
// the names it uses count as used.
#define VELDRAW_DCHECK(condition) (true ? static_cast<void>(0) : static_cast<void>(static_cast<bool>(condition)))
#endif
