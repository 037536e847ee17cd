// The pen's line between two logical points, as LineTo draws it: mapped, in the pen's
// width and dash pattern (which runs on from the line before), through the clip.
#pragma once

#include "gdi/paint.h"

namespace gdi {

void PenLine(DcObj& dc, const Painter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// The pen's lines through points already in target coordinates (the flattened figures
// of paths and curves), one after the other as PenLine draws them.
void PenPolylineTarget(DcObj& dc, const Painter& p, const Point64* points, size_t count);

}  // namespace gdi
