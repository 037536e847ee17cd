// The run-time's one fatal-error exit.
#pragma once

#include <cstdint>

// Shows the fixed text of the given index (0 to 3) in a message box captioned with the
// application title, then ends the process with exit code index + 1.
[[noreturn]] void FatalError(int32_t index);

// The four texts, 19 characters each (trailing blanks included) and a zero: "Library
// Not Found  ", "Function Not Found ", "Insufficient memory", "Array index error  ".
extern const char FatalErrorTexts[4][20];
