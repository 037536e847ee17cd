// The process context: what start-up fetches once and the rest of the run-time reads.
#pragma once

#include <cstdint>

#include "win32.h"

// Handle of the program's own module: passed to every window creation, resource load
// and timer start.
extern HINSTANCE AppInstance;

// The command line as the system gives it; kept for the program, never parsed here.
extern LPSTR CommandLine;

// The standard handles, fetched even though the program is a windowed one (commonly
// null in a process without a console).
extern HANDLE StdOutput;
extern HANDLE StdInput;
extern HANDLE StdError;

// The application icon, loaded by RegisterAppClass.
extern HICON AppIcon;

// "veldraw": the caption of the fatal-error box and of every new form.
extern const char ApplicationTitle[8];
