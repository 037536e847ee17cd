// The pixel sets of the curved figures as regions, shared by the region calls and the
// shapes: the digital ellipse of a box (ellipse.h) and a box with its corners cut
// along the ellipse of cw x ch.
#pragma once

#include "gdi/region.h"

namespace gdi {

// Largest side of a figure drawn through a region (RoundRect).
inline constexpr int64_t kMaxFigureSide = int64_t{1} << 24;

Region EllipseFigure(const Rect& box);
Region RoundRectFigure(const Rect& box, int64_t cw, int64_t ch);

}  // namespace gdi
