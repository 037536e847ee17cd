// Pen styles. Cosmetic pens (CreatePen's pens one pixel wide, ExtCreatePen's
// PS_COSMETIC) draw the dash patterns of PS_DASH, PS_DOT, PS_DASHDOT and
// PS_DASHDOTDOT as the platform's display does (dash 18 on 6 off, dot 3 on 3 off,
// dash-dot 9 6 3 6, dash-dot-dot 9 3 3 3 3 3), PS_ALTERNATE every other pixel and
// PS_USERSTYLE the caller's lengths in pixels. The gaps take the background colour in
// OPAQUE mode and are left alone in TRANSPARENT mode. CreatePen's wider pens of these
// styles draw solid, as the platform's do.
//
// The pattern runs on from one line to the next, through the segments of a polyline
// and across LineTo calls, and starts again at MoveToEx (choice).
//
// Geometric pens (CreatePen's pens wider than one pixel, ExtCreatePen's PS_GEOMETRIC)
// draw through stroke.h, centred on the figure's outline; their dashes are in units
// of the pen's width (dash 3, dot 1, gaps 1) or, for PS_USERSTYLE, logical units.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/paint.h"
#include "gdi/stroke.h"

namespace gdi {

struct PenDash {
  // Ends of the pattern's dashes and gaps in steps, from a dash.
  std::vector<int64_t> ends;
  int64_t period = 0;
  int64_t phase = 0;  // the pattern's step at the line's first pixel
  Ink pen;
  Ink gap;
  bool opaque = false;  // gaps drawn in the background colour

  bool At(int64_t step, const Ink** ink) const {
    const int64_t s = (phase + step) % period;
    size_t i = 0;
    while (ends[i] <= s) i++;
    if (i % 2 == 0) {
      *ink = &pen;
      return true;
    }
    *ink = &gap;
    return opaque;
  }
};

// The dash of the DC's pen drawn `width` pixels wide, or false for a solid line.
bool PenDashOf(const DcObj& dc, const Painter& p, int width, PenDash* dash);

// Largest side of a curved figure whose styled outline is ordered as a whole; larger
// ones order the part near the clip only, so their pattern may shift with the clip.
inline constexpr int64_t kMaxStyledFigureSide = 4096;

// The pixels of a figure that are not inside it (inside: all four neighbours in it):
// the outline a one-pixel pen draws.
Region RingOf(const Region& shape);

// Draws the outline pixels of a curved figure in a cosmetic pen's pattern, stepping
// through them in order of their angle round the centre (cx, cy), counterclockwise on
// the device from `startAngle` (radians, 0 along the x axis), nearer pixels first at
// one angle.
void DrawDashedRing(const Painter& p, const Region& ring, double cx, double cy, double startAngle, const PenDash& dash);

// Whether the DC's pen draws as a geometric pen, and how in target pixels. On figures
// drawn through a bounding box (`boxFigure`) PS_INSIDEFRAME pens keep inside the box
// and draw as before (false); elsewhere they are solid pens.
bool GeometricPen(const DcObj& dc, const Painter& p, bool boxFigure, StrokeStyle* style);

// Draws figures (stroke.h coordinates) with the DC's pen in `style`, and the brush
// over `fill` less the pen's pixels (null: no brush).
void DrawStroked(const Painter& p, const std::vector<StrokeFigure>& figures, const StrokeStyle& style,
                 const Region* fill);

}  // namespace gdi
