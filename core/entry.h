// The process frame. A program's C++ main is the one line `EntryRoutine();`; the
// program defines MainRoutine, whose result becomes the process exit code.
#pragma once

#include <cstdint>

// Defined by the application: builds its windows and, as its last step, returns the
// result of RunMessageLoop.
int32_t MainRoutine();

// Fetches the process context, puts the floating-point unit into its known state,
// runs MainRoutine and ends the process with its result.
[[noreturn]] void EntryRoutine();
