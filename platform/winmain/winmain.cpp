// The process entry of programs written against the C API: main hands WinMain the
// module, no previous instance, the command line after the program's name and
// SW_SHOWDEFAULT, and the process ends with WinMain's result, through ExitProcess
// so that the exit hooks run as they do for every other program.
#include "windows.h"

namespace {

// The program's name ends at the closing quote when it is quoted, otherwise at the
// first blank; the blanks after it are not part of the arguments.
LPSTR ArgumentsAfterProgramName(LPSTR line) {
  char* p = line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

int main() {
  const int result =
      WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsAfterProgramName(GetCommandLineA()), SW_SHOWDEFAULT);
  ExitProcess(static_cast<UINT>(result));
}
