/*
 * Holds process-wide values; the handles stay null until EntryRoutine and RegisterAppClass fetch
 * them.
 */
#include "core/process_context.h"

HINSTANCE AppInstance = nullptr;
LPSTR CommandLine = nullptr;
HANDLE StdOutput = nullptr;
HANDLE StdInput = nullptr;
HANDLE StdError = nullptr;
HICON AppIcon = nullptr;
const char ApplicationTitle[8] = "veldraw";
