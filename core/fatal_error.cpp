#include "core/fatal_error.h"

#include <cstdio>

#include "core/process_context.h"
#include "win32.h"

const char FatalErrorTexts[4][20] = {
    "Library Not Found  ",
    "Function Not Found ",
    "Insufficient memory",
    "Array index error  ",
};
static_assert(sizeof(FatalErrorTexts) == 80);

void FatalError(int32_t index) {
  // An index outside the table is itself an array index error; it reads nothing
  // beyond the four texts.
  if (index < 0 || index > 3) index = 3;
  // A box that a quit message ends also returns 0; only a failure sets an error.
  SetLastError(ERROR_SUCCESS);
  if (MessageBoxA(nullptr, FatalErrorTexts[index], ApplicationTitle, MB_OK) == 0 && GetLastError() != ERROR_SUCCESS) {
    // No box could be shown (on a thread of its own, such as the timer's, the window
    // system shows none): the reason for the exit goes to standard error instead.
    std::fprintf(stderr, "%s: %s\n", ApplicationTitle, FatalErrorTexts[index]);
    std::fflush(stderr);
  }
  ExitProcess(static_cast<UINT>(index + 1));
}
