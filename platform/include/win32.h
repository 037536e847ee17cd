// All declarations of the Win32 stand-in. Code above platform/ includes this header
// and nothing else of the platform (plus, in tests and tools, the w32x/ extensions).
#pragma once

#include "win32/base.h"
#include "win32/commctrl.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/mmsystem.h"
#include "win32/user.h"
