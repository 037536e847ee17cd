// Geometric pens: the pixels a pen of some width covers along figures (polylines,
// open or closed), with its end caps, joins and dashes. Lines, polygons, the curved
// figures and path stroking all hand their outlines here as point lists.
//
// Coordinates are continuous target coordinates, pixel (x, y) covering x..x+1 and
// y..y+1, so a figure through pixel centres passes through (x + 0.5, y + 0.5). A
// pixel is covered when its centre lies in the pen's shape: for each convex piece
// (a segment's band, a cap, a join) rows whose centre is in top..bottom-1 and columns
// whose centre is in left..right-1 of the piece, so a band of an even width covers
// exactly that many rows. The union is returned, each pixel once.
#pragma once

#include <vector>

#include "gdi/region.h"

namespace gdi {

struct StrokePoint {
  double x = 0, y = 0;
};

struct StrokeFigure {
  std::vector<StrokePoint> points;
  // Closed figures join their last point to the first and have no caps.
  bool closed = false;
};

enum class StrokeCap { Round, Square, Flat };
enum class StrokeJoin { Round, Bevel, Miter };

struct StrokeStyle {
  double width = 1;  // target pixels
  StrokeCap cap = StrokeCap::Round;
  StrokeJoin join = StrokeJoin::Round;
  // Longest miter, as a multiple of the width, before a miter join is bevelled.
  double miterLimit = 10;
  // Dash and gap lengths in target pixels, from a dash; an odd count runs twice per
  // period, the second time gaps first. Empty: solid.
  std::vector<double> dashes;
};

// The pixels the pen covers along the figures, limited to `limit` (the clip box).
Region StrokeFigures(const std::vector<StrokeFigure>& figures, const StrokeStyle& style, const Rect& limit);

// Outlines of the figures drawn through a bounding box, through the centres of the
// box's outermost pixels (target box l..r-1, t..b-1), as the one-pixel pen draws them.
StrokeFigure BoxOutline(const Rect& box);
// The ellipse of a box; with `sweep`, only from the start angle `from` over `sweep`
// radians (counterclockwise on the device for positive sweeps), parameters of the
// ellipse x = cx + a cos t, y = cy - b sin t.
StrokeFigure EllipseOutline(const Rect& box);
StrokeFigure EllipseArcOutline(const Rect& box, double from, double sweep);
// A box with its corners rounded along the ellipse of cw x ch pixels.
StrokeFigure RoundRectOutline(const Rect& box, int64_t cw, int64_t ch);

}  // namespace gdi
