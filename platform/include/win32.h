// All declarations of the Win32 stand-in. Code above platform/ includes this header
// and nothing else of the platform.
#pragma once

#include "win32/base.h"
#include "win32/kernel.h"
#include "win32/mmsystem.h"
