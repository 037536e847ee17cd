// The pen's line between two logical points, as LineTo draws it: mapped, in the pen's
// width and dash pattern (which runs on from the line before), through the clip.
#pragma once

#include "gdi/paint.h"

namespace gdi {

void PenLine(DcObj& dc, const Painter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

}  // namespace gdi
