// Arc, ArcTo, AngleArc, Chord and Pie, and the arc direction.
//
// Pixel rules. The box is Ellipse's: corners mapped and sorted, the right and bottom
// edges included in GM_ADVANCED, shrunk by one pixel on the right and at the bottom
// for a filled figure with the null pen. The radials run from the box's centre through
// the two given points; the sweep goes from the first radial to the second in the
// DC's arc direction (AD_COUNTERCLOCKWISE as seen on the device), and radials of one
// direction sweep the whole ellipse. A pixel belongs to the sweep when its centre lies
// in it.
// - Arc: the pixels of Ellipse's pen ring (for the pen width) in the sweep.
// - Pie: the ellipse's pixels in the sweep; Chord: those on the arc's side of the line
//   joining the radials' points on the ellipse (the line's own pixels included).
//   The pen draws their pixels outside both the inside of Ellipse's ring and the
//   figure's side eroded pen-width times (a pixel stays when its four neighbours do),
//   the brush the rest. That is for one-pixel and PS_INSIDEFRAME pens: geometric pens
//   (pen_style.h) are centred on the arc through the centres of the box's outermost
//   pixels (with the radials' lines to the centre for Pie, the chord for Chord), and
//   the brush fills the figure's pixels they leave.
// - ArcTo and AngleArc draw the pen's line from the current position to the arc's
//   start, then the arc, and leave the current position at the arc's end. AngleArc's
//   angles are degrees counterclockwise on the device from the x axis, a negative
//   sweep going clockwise, sweeps of 360 degrees or more the whole circle.
// Figures under rotating or shearing world transforms are refused (FALSE).
#include <algorithm>
#include <cmath>

#include "gdi/figures.h"
#include "gdi/paint.h"
#include "gdi/pen_line.h"
#include "gdi/pen_style.h"
#include "gdi/stroke.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

enum class ArcKind { Arc, Chord, Pie };

// Directions in doubled target coordinates from the box's centre.
struct Sweep {
  double sx = 1, sy = 0, ex = 1, ey = 0;
  bool full = true;
};

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Sweeps go counterclockwise on the device, where y grows downwards: from a to b
// counterclockwise makes Cross(a, b) negative.
Sweep MakeSweep(double sx, double sy, double ex, double ey, bool clockwise) {
  Sweep s;
  if (clockwise) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  s.sx = sx;
  s.sy = sy;
  s.ex = ex;
  s.ey = ey;
  const bool degenerate = (sx == 0 && sy == 0) || (ex == 0 && ey == 0);
  s.full = degenerate || (Cross(sx, sy, ex, ey) == 0 && sx * ex + sy * ey > 0);
  return s;
}

bool InSweep(const Sweep& s, double vx, double vy) {
  if (s.full) return true;
  const bool afterStart = Cross(s.sx, s.sy, vx, vy) <= 0;
  const bool beforeEnd = Cross(vx, vy, s.ex, s.ey) <= 0;
  const double span = Cross(s.sx, s.sy, s.ex, s.ey);
  if (span < 0) return afterStart && beforeEnd;  // less than half a turn
  if (span > 0) return afterStart || beforeEnd;  // more than half a turn
  return afterStart;                             // exactly half
}

// The point of the box's ellipse on the ray from its centre along (dx, dy), target
// coordinates.
void OnEllipse(const Rect& box, double dx, double dy, double* x, double* y) {
  const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double n = std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
  *x = n > 0 ? cx + dx / n : cx + a;
  *y = n > 0 ? cy + dy / n : cy;
}

// The pixels of `visible` whose centres pass a test, as a region.
template <class Test>
Region Mask(const Rect& visible, Test test) {
  RegionRows rows;
  for (int y = visible.top; y < visible.bottom; y++) {
    int start = -1;
    for (int x = visible.left; x <= visible.right; x++) {
      const bool in = x < visible.right && test(x, y);
      if (in && start < 0) start = x;
      if (!in && start >= 0) {
        rows.Span(y, start, x);
        start = -1;
      }
    }
  }
  return rows.Finish();
}

Region Interior(const Region& shape) {
  Region inside = shape;
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    Region moved = shape;
    moved.Offset(dx, dy);
    Region::Combine(inside, moved, RegionOp::And, &inside);
  }
  return inside;
}

void FillShape(const Painter& p, const Region& shape, const Ink& ink) {
  for (const Rect& r : shape.Rects()) {
    if (!Intersect(r, p.clipBox()).Empty()) p.Fill(r, ink);
  }
}

int PenWidthOf(const DcObj& dc, const Painter& p) {
  const int width = dc.state.pen->log.lopnWidth.x;
  if (width <= 0) return 1;
  return static_cast<int>(std::clamp<int64_t>(p.mapping().Length(width), 1, 1 << 12));
}

// A figure's box in target coordinates (false: nothing to draw, or refused in *ok).
bool TargetBox(const DcObj& dc, const Painter& p, int left, int top, int right, int bottom, bool shrinkWithoutPen,
               Rect* box, BOOL* ok) {
  *ok = TRUE;
  if (!p.mapping().Separable()) {
    *ok = FALSE;
    return false;
  }
  int64_t l = p.X(left), r = p.X(right), t = p.Y(top), b = p.Y(bottom);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (dc.state.graphicsMode == GM_ADVANCED) {
    r++;
    b++;
  }
  if (shrinkWithoutPen && dc.state.pen->IsNull()) {
    r--;
    b--;
  }
  if (l >= r || t >= b) return false;
  if (r - l > kMaxFigureSide || b - t > kMaxFigureSide) {
    *ok = FALSE;
    return false;
  }
  *box = MakeRect(l, t, r, b);
  return true;
}

// The sweep of a box through two radial points in logical units.
Sweep SweepOf(const DcObj& dc, const Painter& p, const Rect& box, double x1, double y1, double x2, double y2,
              bool clockwise) {
  const double cx2 = static_cast<double>(box.left) + box.right, cy2 = static_cast<double>(box.top) + box.bottom;
  const double ox = static_cast<double>(p.X(0)), oy = static_cast<double>(p.Y(0));
  const double kx = static_cast<double>(p.X(1 << 20) - p.X(0)) / (1 << 20);
  const double ky = static_cast<double>(p.Y(1 << 20) - p.Y(0)) / (1 << 20);
  (void)dc;
  auto dir = [&](double x, double y, double* dx, double* dy) {
    *dx = 2 * (ox + kx * x) - cx2;
    *dy = 2 * (oy + ky * y) - cy2;
  };
  double sx, sy, ex, ey;
  dir(x1, y1, &sx, &sy);
  dir(x2, y2, &ex, &ey);
  return MakeSweep(sx, sy, ex, ey, clockwise);
}

// The pixels of a Chord or Pie within `visible`.
Region ArcFigure(const Rect& box, const Rect& visible, const Sweep& sweep, ArcKind kind, Region* side) {
  const double cx2 = static_cast<double>(box.left) + box.right, cy2 = static_cast<double>(box.top) + box.bottom;
  auto inSweep = [&](int x, int y) { return InSweep(sweep, 2.0 * x + 1 - cx2, 2.0 * y + 1 - cy2); };
  const Region ellipse = Region::Combine(EllipseFigure(box), Region(visible), RegionOp::And);
  if (kind == ArcKind::Pie) {
    *side = Mask(visible, inSweep);
  } else {
    double ax, ay, bx, by;
    OnEllipse(box, sweep.sx, sweep.sy, &ax, &ay);
    OnEllipse(box, sweep.ex, sweep.ey, &bx, &by);
    *side = Mask(visible,
                 [&](int x, int y) { return sweep.full || Cross(bx - ax, by - ay, x + 0.5 - ax, y + 0.5 - ay) >= 0; });
  }
  return Region::Combine(ellipse, *side, RegionOp::And);
}

// A geometric pen along the figure's outline, and the brush in what it leaves.
void DrawStrokedArc(DcObj& dc, const Painter& p, const Rect& box, const Sweep& sweep, ArcKind kind,
                    const StrokeStyle& stroke) {
  StrokeFigure outline;
  if (sweep.full) {
    outline = EllipseOutline(box);
  } else {
    // Ellipse parameters of the radials (stroke.h: y = cy - b sin t), the sweep
    // counterclockwise from the first to the second.
    const double a = std::max((box.right - box.left) / 2.0, 0.5), b = std::max((box.bottom - box.top) / 2.0, 0.5);
    const double from = std::atan2(-sweep.sy / b, sweep.sx / a), to = std::atan2(-sweep.ey / b, sweep.ex / a);
    const double turn = 2 * std::acos(-1.0);
    double span = std::fmod(to - from, turn);
    if (span <= 0) span += turn;
    outline = EllipseArcOutline(box, from, span);
    if (kind == ArcKind::Pie)
      outline.points.push_back(StrokePoint{(static_cast<double>(box.left) + box.right) / 2,
                                           (static_cast<double>(box.top) + box.bottom) / 2});
    outline.closed = kind != ArcKind::Arc;
  }
  Region fill;
  const bool hasBrush = kind != ArcKind::Arc && !dc.state.brush->IsNull();
  if (hasBrush) {
    const Rect visible = Intersect(box, p.clipBox());
    Region side;
    if (!visible.Empty()) fill = ArcFigure(box, visible, sweep, kind, &side);
  }
  DrawStroked(p, {outline}, stroke, hasBrush ? &fill : nullptr);
}

void DrawArcShape(DcObj& dc, const Painter& p, const Rect& box, const Sweep& sweep, ArcKind kind) {
  StrokeStyle stroke;
  if (!p.Empty() && GeometricPen(dc, p, true, &stroke)) {
    DrawStrokedArc(dc, p, box, sweep, kind, stroke);
    return;
  }
  if (Intersect(box, p.clipBox()).Empty() || p.Empty()) return;
  p.Touch(box);
  const double cx2 = static_cast<double>(box.left) + box.right, cy2 = static_cast<double>(box.top) + box.bottom;
  auto inSweep = [&](int x, int y) { return InSweep(sweep, 2.0 * x + 1 - cx2, 2.0 * y + 1 - cy2); };
  const bool hasPen = !dc.state.pen->IsNull();
  const int width = hasPen ? PenWidthOf(dc, p) : 0;
  // The figure where it is visible and a margin past the clip's edges, so the erosion
  // that finds the pen's pixels sees the figure's edges only.
  const Rect& c = p.clipBox();
  // A styled pen orders the whole outline of figures that are not too large, so that
  // the clip does not move its pattern.
  PenDash dash;
  const bool dashed = hasPen && PenDashOf(dc, p, width, &dash);
  const bool whole =
      dashed && box.right - box.left <= kMaxStyledFigureSide && box.bottom - box.top <= kMaxStyledFigureSide;
  const Rect visible = whole ? box
                             : Intersect(box, MakeRect(int64_t{c.left} - width - 1, int64_t{c.top} - width - 1,
                                                       int64_t{c.right} + width + 1, int64_t{c.bottom} + width + 1));
  // The pattern starts on the first radial, where the sweep does.
  const double a = std::max((box.right - box.left) / 2.0, 0.5), b = std::max((box.bottom - box.top) / 2.0, 0.5);
  const double start = sweep.full ? 0 : std::atan2(-sweep.sy / b, sweep.sx / a);
  const double cx = (static_cast<double>(box.left) + box.right) / 2,
               cy = (static_cast<double>(box.top) + box.bottom) / 2;
  auto pen = [&](const Region& pixels) {
    if (dashed) {
      DrawDashedRing(p, pixels, cx, cy, start, dash);
    } else {
      FillShape(p, pixels, p.PenInk());
    }
  };
  const Region ellipse = Region::Combine(EllipseFigure(box), Region(visible), RegionOp::And);
  if (kind == ArcKind::Arc) {
    if (!hasPen) return;
    const int64_t inset = width - 1;
    const Rect inner = MakeRect(box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
    const Region inside = inner.Empty() ? Region() : Interior(EllipseFigure(inner));
    const Region ring = Region::Combine(ellipse, inside, RegionOp::Diff);
    pen(Region::Combine(ring, Mask(visible, inSweep), RegionOp::And));
    return;
  }
  Region side;
  const Region shape = ArcFigure(box, visible, sweep, kind, &side);
  const bool hasBrush = !dc.state.brush->IsNull();
  if (!hasPen) {
    if (hasBrush) FillShape(p, shape, p.BrushInk());
    return;
  }
  // Inside the pen: inside Ellipse's ring, and pen-width pixels in from the straight
  // edges (the side eroded that many times).
  const int64_t inset = width - 1;
  const Rect inner = MakeRect(box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
  Region inside = inner.Empty() ? Region() : Interior(EllipseFigure(inner));
  for (int i = 0; i < width && !inside.Empty(); i++) side = Interior(side);
  Region::Combine(inside, side, RegionOp::And, &inside);
  pen(Region::Combine(shape, inside, RegionOp::Diff));
  if (hasBrush) FillShape(p, inside, p.BrushInk());
}

BOOL DrawArc(DcObj& dc, int left, int top, int right, int bottom, double x1, double y1, double x2, double y2,
             ArcKind kind, bool clockwise) {
  Painter p(dc);
  Rect box;
  BOOL ok;
  if (!TargetBox(dc, p, left, top, right, bottom, kind != ArcKind::Arc, &box, &ok)) return ok;
  DrawArcShape(dc, p, box, SweepOf(dc, p, box, x1, y1, x2, y2, clockwise), kind);
  return TRUE;
}

// The logical point where a radial through (x, y) meets the ellipse of a logical box.
POINT ArcPoint(int left, int top, int right, int bottom, double x, double y) {
  const Rect box = MakeRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  const double cx = (static_cast<double>(box.left) + box.right) / 2,
               cy = (static_cast<double>(box.top) + box.bottom) / 2;
  double px = cx, py = cy;
  if (box.right > box.left && box.bottom > box.top) OnEllipse(box, x - cx, y - cy, &px, &py);
  return POINT{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
}

bool Clockwise(const DcObj& dc) { return dc.state.arcDirection == AD_CLOCKWISE; }

std::string Args(int a, int b, int c, int d, int e, int f, int g, int h) {
  return rec::Printf("%d,%d,%d,%d,%d,%d,%d,%d", a, b, c, d, e, f, g, h);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathArcFigure(*dc, 0, x1, y1, x2, y2, x3, y3, x4, y4);
  const BOOL ok = DrawArc(*dc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Arc, Clockwise(*dc));
  if (rec::Active(*dc)) rec::Line(*dc, "Arc(" + Args(x1, y1, x2, y2, x3, y3, x4, y4) + ")" + (ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathArcFigure(*dc, 1, x1, y1, x2, y2, x3, y3, x4, y4);
  const BOOL ok = DrawArc(*dc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Chord, Clockwise(*dc));
  if (rec::Active(*dc)) rec::Line(*dc, "Chord(" + Args(x1, y1, x2, y2, x3, y3, x4, y4) + ")" + (ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathArcFigure(*dc, 2, left, top, right, bottom, xr1, yr1, xr2, yr2);
  const BOOL ok = DrawArc(*dc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Pie, Clockwise(*dc));
  if (rec::Active(*dc)) {
    rec::Line(*dc, "Pie(" + Args(left, top, right, bottom, xr1, yr1, xr2, yr2) + ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathArcTo(*dc, left, top, right, bottom, xr1, yr1, xr2, yr2);
  BOOL ok = FALSE;
  if (Painter(*dc).mapping().Separable()) {
    // The arc starts on the first radial in either direction.
    const POINT start = ArcPoint(left, top, right, bottom, xr1, yr1);
    const POINT end = ArcPoint(left, top, right, bottom, xr2, yr2);
    {
      Painter p(*dc);
      PenLine(*dc, p, dc->state.position.x, dc->state.position.y, start.x, start.y);
    }
    ok = DrawArc(*dc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Arc, Clockwise(*dc));
    if (ok) dc->state.position = end;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "ArcTo(" + Args(left, top, right, bottom, xr1, yr1, xr2, yr2) + ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathAngleArc(*dc, x, y, r, startAngle, sweepAngle);
  BOOL ok = FALSE;
  Painter p(*dc);
  if (r <= static_cast<DWORD>(kMaxFigureSide) && std::isfinite(startAngle) && std::isfinite(sweepAngle) &&
      p.mapping().Separable()) {
    const double radius = r, pi = std::acos(-1.0);
    const double a0 = startAngle * pi / 180, a1 = (double{startAngle} + sweepAngle) * pi / 180;
    // Counterclockwise on the device: logical y runs up on the device where the
    // mapping flips it.
    const double up = p.Y(1) > p.Y(0) ? -1 : 1;
    const double sx = x + radius * std::cos(a0), sy = y + up * radius * std::sin(a0);
    const double ex = x + radius * std::cos(a1), ey = y + up * radius * std::sin(a1);
    const POINT start{static_cast<LONG>(std::lround(sx)), static_cast<LONG>(std::lround(sy))};
    const POINT end{static_cast<LONG>(std::lround(ex)), static_cast<LONG>(std::lround(ey))};
    PenLine(*dc, p, dc->state.position.x, dc->state.position.y, start.x, start.y);
    const int64_t ri = r;
    Rect box;
    ok = TRUE;
    if (r > 0 && TargetBox(*dc, p, static_cast<int>(x - ri), static_cast<int>(y - ri), static_cast<int>(x + ri),
                           static_cast<int>(y + ri), false, &box, &ok)) {
      Sweep sweep = SweepOf(*dc, p, box, sx, sy, ex, ey, sweepAngle < 0);
      if (std::fabs(sweepAngle) >= 360) sweep.full = true;
      if (sweepAngle == 0) {
        // No sweep: the arc is its start point's ring pixels along that radial only.
        sweep.full = false;
        sweep.ex = sweep.sx;
        sweep.ey = sweep.sy;
      }
      if (!(sweepAngle == 0)) DrawArcShape(*dc, p, box, sweep, ArcKind::Arc);
    }
    if (ok) dc->state.position = end;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("AngleArc(%d,%d,%u,%g,%g)%s", x, y, r, static_cast<double>(startAngle),
                               static_cast<double>(sweepAngle), ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int SetArcDirection(HDC hdc, int dir) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE)) return 0;
  const int previous = dc->state.arcDirection;
  dc->state.arcDirection = dir;
  if (rec::Active(*dc))
    rec::Line(*dc, dir == AD_CLOCKWISE ? "SetArcDirection(AD_CLOCKWISE)" : "SetArcDirection(AD_COUNTERCLOCKWISE)");
  return previous;
}

int GetArcDirection(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  return dc ? dc->state.arcDirection : 0;
}
