// Scan conversion of polygons, for filled polygons and polygon regions: a pixel is
// inside when its centre is, under the alternate (even-odd) or winding (non-zero)
// rule, so the right and bottom edges of a rectangle are left out as with Rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gdi/mapping.h"

namespace gdi {

// Calls span(y, x0, x1) for the pixels x0..x1-1 of each row y from top to bottom,
// spans of a row left to right and apart, for the rows rowFirst..rowLast-1 only.
// Each polygon closes on its own; fillMode is ALTERNATE or WINDING.
void ScanPolygons(const std::vector<std::vector<Point64>>& polygons, int fillMode, int64_t rowFirst, int64_t rowLast,
                  const std::function<void(int64_t, int64_t, int64_t)>& span);

}  // namespace gdi
