// The platform's umbrella header under its usual name, for programs written against
// the C API: every declaration of the stand-in but the common controls (<commctrl.h>),
// the ANSI mapping of the unsuffixed names, and WinMain, the entry point such a
// program defines (our w32_winmain library supplies the main that calls it).
#pragma once

#include "win32/base.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/mmsystem.h"
#include "win32/user.h"
#include "win32/ansi.h"

W32_BEGIN_EXTERN_C
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
W32_END_EXTERN_C
