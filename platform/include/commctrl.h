// The common controls under their usual header name, with the ANSI mapping.
#pragma once

#include "windows.h"
#include "win32/commctrl.h"
#include "win32/ansi.h"
