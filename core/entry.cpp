// The entry routine. It lives in a file of its own so that only programs that call it
// need to define MainRoutine.
#include "core/entry.h"

#include "core/floating_point.h"
#include "core/process_context.h"

void EntryRoutine() {
  AppInstance = GetModuleHandleA(nullptr);
  CommandLine = GetCommandLineA();
  ResetFloatingPoint();
  StdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  StdInput = GetStdHandle(STD_INPUT_HANDLE);
  StdError = GetStdHandle(STD_ERROR_HANDLE);
  ExitProcess(static_cast<UINT>(MainRoutine()));
}
