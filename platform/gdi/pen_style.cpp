// The dash patterns of cosmetic pens (pen_style.h).
#include "gdi/pen_style.h"

#include <initializer_list>

namespace gdi {

namespace {

void Fill(PenDash* dash, std::initializer_list<int> lengths) {
  bool on = true;
  dash->period = 0;
  for (int n : lengths) {
    for (int k = 0; k < n; k++) dash->on[dash->period++] = on;
    on = !on;
  }
}

}  // namespace

bool PenDashOf(const DcObj& dc, const Painter& p, int width, PenDash* dash) {
  if (width != 1) return false;
  switch (dc.state.pen->log.lopnStyle & PS_STYLE_MASK) {
    case PS_DASH:
      Fill(dash, {18, 6});
      break;
    case PS_DOT:
      Fill(dash, {3, 3});
      break;
    case PS_DASHDOT:
      Fill(dash, {9, 6, 3, 6});
      break;
    case PS_DASHDOTDOT:
      Fill(dash, {9, 3, 3, 3, 3, 3});
      break;
    default:
      return false;
  }
  dash->phase = dc.state.penStyleStep % dash->period;
  dash->pen = p.PenInk();
  dash->opaque = dc.state.bkMode == OPAQUE;
  dash->gap = p.ColourInk(dc.state.bkColor, dc.state.rop2);
  return true;
}

}  // namespace gdi
