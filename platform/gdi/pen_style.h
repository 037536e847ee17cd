// Cosmetic pen styles: the dash patterns of PS_DASH, PS_DOT, PS_DASHDOT and
// PS_DASHDOTDOT for pens one pixel wide, as the platform's display draws them (dash 18
// on 6 off, dot 3 on 3 off, dash-dot 9 6 3 6, dash-dot-dot 9 3 3 3 3 3). The gaps take
// the background colour in OPAQUE mode and are left alone in TRANSPARENT mode. Wider
// pens of these styles draw solid, as the platform's do.
//
// The pattern runs on from one line to the next, through the segments of a polyline
// and across LineTo calls, and starts again at MoveToEx (choice).
#pragma once

#include <cstdint>

#include "gdi/paint.h"

namespace gdi {

struct PenDash {
  bool on[24] = {};  // per step of the period: pen (true) or gap
  int period = 0;
  int64_t phase = 0;  // the pattern's step at the line's first pixel
  Ink pen;
  Ink gap;
  bool opaque = false;  // gaps drawn in the background colour

  bool At(int64_t step, const Ink** ink) const {
    if (on[(phase + step) % period]) {
      *ink = &pen;
      return true;
    }
    *ink = &gap;
    return opaque;
  }
};

// The dash of the DC's pen drawn `width` pixels wide, or false for a solid line.
bool PenDashOf(const DcObj& dc, const Painter& p, int width, PenDash* dash);

}  // namespace gdi
