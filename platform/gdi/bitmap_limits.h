// The largest bitmap that gdi makes, for the parts above it that must refuse a size
// before they set memory aside for its pixels (pictures scaled on loading).
#pragma once

#include <cstdint>

namespace gdi {

// Whether CreateBitmap accepts a bitmap of width x height pixels at bitsPerPixel.
bool BitmapSizeAccepted(int64_t width, int64_t height, int bitsPerPixel);

}  // namespace gdi
