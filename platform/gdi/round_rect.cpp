// RoundRect: a box with its corners rounded along the ellipse of w x h.
//
// Pixel rules, as for Rectangle and Ellipse: the figure covers the box l..r-1, t..b-1
// (corners sorted after mapping) less the corners outside the corner ellipse; the pen
// draws the figure's pixels that are not inside the figure inset by the pen width
// less one (inside: all four neighbours in it), the brush what the pen encloses. With
// the null pen the box shrinks by one pixel on the right and at the bottom. Corner
// sizes are logical units, mapped; a corner wider than the box is the box's width.
// That is for one-pixel and PS_INSIDEFRAME pens: geometric pens (pen_style.h) are
// centred on the outline through the centres of the figure's outermost pixels.
#include <algorithm>

#include "gdi/figures.h"
#include "gdi/paint.h"
#include "gdi/pen_style.h"
#include "gdi/stroke.h"
#include "gdi/record.h"

namespace gdi {
namespace {

// The pixels of a region whose four neighbours all belong to it.
Region Interior(const Region& shape) {
  Region inside = shape;
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    Region moved = shape;
    moved.Offset(dx, dy);
    inside = Region::Combine(inside, moved, RegionOp::And);
  }
  return inside;
}

void FillShape(const Painter& p, const Region& shape, const Ink& ink) {
  for (const Rect& r : shape.Rects()) {
    if (Intersect(r, p.clipBox()).Empty()) continue;
    p.Fill(r, ink);
  }
}

int DevicePenWidth(const DcObj& dc, const Painter& p) {
  const int width = dc.state.pen->log.lopnWidth.x;
  if (width <= 0) return 1;
  return static_cast<int>(std::clamp<int64_t>(p.mapping().Length(width), 1, 1 << 16));
}

BOOL DrawRoundRect(DcObj& dc, int left, int top, int right, int bottom, int width, int height) {
  Painter p(dc);
  int64_t l = p.X(left), r = p.X(right), t = p.Y(top), b = p.Y(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (dc.state.graphicsMode == GM_ADVANCED) {
    r++;
    b++;
  }
  const bool hasPen = !dc.state.pen->IsNull(), hasBrush = !dc.state.brush->IsNull();
  if (!hasPen) {
    r--;
    b--;
  }
  if (l >= r || t >= b || (!hasPen && !hasBrush) || p.Empty()) return TRUE;
  if (r - l > kMaxFigureSide || b - t > kMaxFigureSide) return FALSE;
  const Rect box = MakeRect(l, t, r, b);
  const int64_t cw = std::llabs(p.X(width) - p.X(0)), ch = std::llabs(p.Y(height) - p.Y(0));
  StrokeStyle stroke;
  if (hasPen && GeometricPen(dc, p, true, &stroke)) {
    const Rect visible = Intersect(box, p.clipBox());
    Region fill;
    if (hasBrush && !visible.Empty())
      fill = Region::Combine(RoundRectFigure(box, cw, ch), Region(visible), RegionOp::And);
    DrawStroked(p, {RoundRectOutline(box, cw, ch)}, stroke, hasBrush ? &fill : nullptr);
    return TRUE;
  }
  if (Intersect(box, p.clipBox()).Empty()) return TRUE;
  const Region shape = RoundRectFigure(box, cw, ch);
  p.Touch(box);
  if (!hasPen) {
    FillShape(p, shape, p.BrushInk());
    return TRUE;
  }
  const int penWidth = DevicePenWidth(dc, p);
  const int64_t inset = penWidth - 1;
  const Rect innerBox = MakeRect(l + inset, t + inset, r - inset, b - inset);
  const Region inside =
      innerBox.Empty() ? Region() : Interior(RoundRectFigure(innerBox, cw - 2 * inset, ch - 2 * inset));
  PenDash dash;
  if (PenDashOf(dc, p, penWidth, &dash)) {
    // A styled outline, counterclockwise round the centre from the right side.
    DrawDashedRing(p, Region::Combine(shape, inside, RegionOp::Diff), (l + r) / 2.0, (t + b) / 2.0, 0, dash);
  } else {
    FillShape(p, Region::Combine(shape, inside, RegionOp::Diff), p.PenInk());
  }
  if (hasBrush) FillShape(p, inside, p.BrushInk());
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathRoundRect(*dc, left, top, right, bottom, width, height);
  const BOOL ok = DrawRoundRect(*dc, left, top, right, bottom, width, height);
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("RoundRect(%d,%d,%d,%d,%d,%d)%s", left, top, right, bottom, width, height,
                               ok ? "" : " -> FALSE"));
  }
  return ok;
}
