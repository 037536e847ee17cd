// Region objects for the window system: the update regions and window regions that
// it keeps are Regions (region.h), and the HRGNs that programs hand to its calls
// (InvalidateRgn, GetUpdateRgn, SetWindowRgn, ...) are read and filled here, without
// the recordings that the public region calls make.
#pragma once

#include "gdi/region.h"
#include "win32/gdi.h"

namespace gdi {

// The region of a region object; null for a null, stale or other handle.
const Region* RegionOfHandle(HRGN h);

// Replaces a region object's region; false (and nothing changed) for anything but a
// region object.
bool SetRegionOfHandle(HRGN h, const Region& region);

}  // namespace gdi
