// The window procedure of the program's class: it finds the record that a message
// concerns and calls the handler in the slot that the message selects.
#pragma once

#include "win32.h"

LRESULT AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
