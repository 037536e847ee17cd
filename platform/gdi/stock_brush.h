// Stock brushes made by the window system: its system colour brushes
// (GetSysColorBrush) are GDI objects that no one may delete.
#pragma once

#include "win32/gdi.h"

namespace gdi {

// A new solid brush of `colour` that is a stock object: shared, never deleted (as
// with any stock object, DeleteObject leaves it alone), named `name` in DC recordings
// ("stock <name>"). `name` must outlive the process.
HBRUSH MakeStockBrush(COLORREF colour, const char* name);

}  // namespace gdi
