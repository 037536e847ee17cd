// The program's one window class. Every form, and every record that names no class of
// its own, is a window of this class, and AppWindowProc is its window procedure.
#pragma once

#include "win32.h"

// "Velnorix5743".
extern const char AppClassName[13];

// The class record: size, the style CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS (0x0B), no
// extra bytes, the background COLOR_BTNFACE + 1 (a system colour index, not a brush)
// and no menu are fixed; RegisterAppClass fills in the rest.
extern WNDCLASSEXA ClassRecord;

// Completes the record (window procedure, instance, class name, icon and small icon
// from the given icon name, arrow cursor), registers it, then fetches DefaultFont,
// the stock ANSI_VAR_FONT. No result is examined: a missing icon leaves AppIcon null.
void RegisterAppClass(WNDCLASSEXA& record, LPCSTR iconName);
