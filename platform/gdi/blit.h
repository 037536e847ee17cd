// The pixel copy under the DIB transfers (GetDIBits, SetDIBits, SetDIBitsToDevice):
// a blit with SRCCOPY that converts by colour only, through the same general path
// and fast paths as BitBlt.
#pragma once

#include "gdi/clip.h"
#include "gdi/pixel_format.h"

namespace gdi {

// Copies the pixels of `area` (destination coordinates) from the source pixel at
// destination point + (sdx, sdy). Assumes both rectangles lie inside their targets
// and the targets do not share memory.
void CopyPixels(const Target& src, int64_t sdx, int64_t sdy, const Target& dst, const Rect& area);

}  // namespace gdi
