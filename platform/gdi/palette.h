// Logical palettes on a true-colour display: they keep their entries and map colours
// by them (GetNearestPaletteIndex), but selecting or realizing one changes no pixel,
// as the display has no hardware palette to load.
#pragma once

#include <vector>

#include "win32/gdi.h"

namespace gdi {

// The 20 static colours of the default palette, in the platform's order.
std::vector<PALETTEENTRY> DefaultPaletteEntries();

}  // namespace gdi
