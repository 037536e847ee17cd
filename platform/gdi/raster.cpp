// Shapes: Rectangle, Ellipse, lines, the polylines and the polygons.
//
// Pixel rules. A box (l, t, r, b), corners sorted first, covers x in l..r-1 and y in
// t..b-1; a box of zero width or height draws nothing. The pen draws a ring of its
// width inside that area (width 0 is one pixel; wider pens stay inside the box, as
// PS_INSIDEFRAME does) and the brush fills what the ring encloses. With the null pen
// the figure is that of the box shrunk by one pixel on the right and at the bottom.
// Pen and brush both draw through the DC's binary raster operation, and every pixel of
// a figure is drawn once.
//
// Lines run from the current position up to, not including, the end point: Bresenham,
// the minor coordinate rounded to nearest with ties toward the end point. Wide lines
// put a run of pen-width pixels across the line at each point (vertical runs for
// lines closer to horizontal, horizontal runs otherwise), when they are PS_INSIDEFRAME
// pens on Rectangle and Ellipse. Other pens wider than one pixel are geometric
// (pen_style.h): centred on the outline through the box's outermost pixels (or the
// line through its points' pixels) with their caps and joins, polylines and polygons
// as one figure each, and the brush fills the figure's pixels the pen leaves. Styled
// pens one pixel wide draw their pattern along lines, the edges of polygons and the
// outlines of rectangles and ellipses.
//
// Polygons fill under the DC's fill mode (SetPolyFillMode), a pixel being inside when
// its centre is (scan.h); the pen then traces every edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/ellipse.h"
#include "gdi/paint.h"
#include "gdi/pen_line.h"
#include "gdi/pen_style.h"
#include "gdi/record.h"
#include "gdi/scan.h"
#include "gdi/stroke.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

using u128 = unsigned __int128;
// Most points a polygon may have (Polygon fails beyond).
constexpr int kMaxPolygonPoints = 1 << 20;

struct Box {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

Box SortedBox(int64_t l, int64_t t, int64_t r, int64_t b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return Box{l, t, r, b};
}

// Rectangle in target coordinates (sorted, not empty): a ring of `penWidth` (0: no
// pen) as four bands, and the inside.
// Touches what it fills: a frame around a small change leaves its inside unpresented.
void DrawBoxShape(const Painter& p, const Box& box, int penWidth, const Ink* pen, const Ink* brush) {
  const auto fill = [&p](const Rect& r, const Ink& ink) {
    p.Touch(r);
    p.Fill(r, ink);
  };
  if (penWidth == 0) {
    fill(MakeRect(box.left, box.top, box.right, box.bottom), *brush);
    return;
  }
  const int64_t w = penWidth;
  const int64_t innerLeft = std::min(box.left + w, box.right);
  const int64_t innerRight = std::max(box.right - w, innerLeft);
  const int64_t innerTop = std::min(box.top + w, box.bottom);
  const int64_t innerBottom = std::max(box.bottom - w, innerTop);
  fill(MakeRect(box.left, box.top, box.right, innerTop), *pen);
  fill(MakeRect(box.left, innerBottom, box.right, box.bottom), *pen);
  fill(MakeRect(box.left, innerTop, innerLeft, innerBottom), *pen);
  fill(MakeRect(innerRight, innerTop, box.right, innerBottom), *pen);
  if (brush) fill(MakeRect(innerLeft, innerTop, innerRight, innerBottom), *brush);
}

// Ellipse in target coordinates (sorted, not empty). The ring is the shape of the box
// minus the inside of the shape of the box inset by penWidth - 1; the inside of a
// shape is its pixels whose four neighbours all belong to it. Rows come in mirrored
// pairs (j from the top, j from the bottom), computed once for both.
void DrawEllipseShape(const Painter& p, const Box& box, int penWidth, const Ink* pen, const Ink* brush) {
  const Rect& clip = p.clipBox();
  const int64_t height = box.Height();
  const EllipseRows outer(box.Width(), height);
  const int64_t inset = penWidth > 0 ? penWidth - 1 : 0;
  const int64_t innerW = box.Width() - 2 * inset, innerH = height - 2 * inset;
  const EllipseRows inner(std::max<int64_t>(innerW, 0), std::max<int64_t>(innerH, 0));
  const bool hasInner = innerW > 0 && innerH > 0;

  // Rows j (upper half) whose row or mirror row is inside the clip.
  const int64_t half = (height + 1) / 2;
  const int64_t visibleTop = std::max<int64_t>(clip.top - box.top, 0);
  const int64_t visibleBottom = std::min<int64_t>(clip.bottom - box.top, height);  // rows visibleTop..visibleBottom-1
  if (visibleTop >= visibleBottom) return;
  const int64_t j0 = std::min(visibleTop, height - visibleBottom);
  const int64_t j1 = std::min(half, std::max(visibleBottom, height - visibleTop));

  for (int64_t j = std::max<int64_t>(j0, 0); j < j1; j++) {
    const int64_t yUp = box.top + j, yDown = box.bottom - 1 - j;
    const bool upVisible = yUp >= clip.top && yUp < clip.bottom;
    const bool downVisible = yDown != yUp && yDown >= clip.top && yDown < clip.bottom;
    if (!upVisible && !downVisible) continue;
    int64_t first, last;
    if (!outer.Row(j, &first, &last)) continue;
    const int64_t x0 = box.left + first, x1 = box.left + last + 1;
    auto emit = [&](int64_t y, int64_t in0, int64_t in1) {
      if (penWidth == 0) {
        p.Span(y, x0, x1, *brush);
      } else if (in0 > in1) {
        p.Span(y, x0, x1, *pen);
      } else {
        p.Span(y, x0, box.left + in0, *pen);
        if (brush) p.Span(y, box.left + in0, box.left + in1 + 1, *brush);
        p.Span(y, box.left + in1 + 1, x1, *pen);
      }
    };
    // Inside of the inset shape on this row, in box columns.
    int64_t in0 = 1, in1 = 0;
    const int64_t k = j - inset;
    int64_t f, l, fa, la, fb, lb;
    if (penWidth > 0 && hasInner && inner.Row(k, &f, &l) && inner.Row(k - 1, &fa, &la) && inner.Row(k + 1, &fb, &lb)) {
      in0 = std::max({f + 1, fa, fb}) + inset;
      in1 = std::min({l - 1, la, lb}) + inset;
      in0 = std::max(in0, first + 1);
      in1 = std::min(in1, last - 1);
    }
    if (upVisible) emit(yUp, in0, in1);
    if (downVisible) emit(yDown, in0, in1);
  }
}

enum class Figure { Box, Ellipse };

// The pixels of the digital ellipse of a box (target coordinates) within a rectangle.
Region EllipseIn(const Box& box, const Rect& within) {
  RegionRows rows;
  const EllipseRows ellipse(box.Width(), box.Height());
  const int64_t y0 = std::max<int64_t>(box.top, within.top), y1 = std::min<int64_t>(box.bottom, within.bottom);
  for (int64_t y = y0; y < y1; y++) {
    int64_t first, last;
    if (!ellipse.Row(y - box.top, &first, &last)) continue;
    const int64_t x0 = std::max<int64_t>(box.left + first, within.left);
    const int64_t x1 = std::min<int64_t>(box.left + last + 1, within.right);
    if (x0 < x1) rows.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
  }
  return rows.Finish();
}

// The pixels of polygons in target coordinates under a fill mode, within the clip.
Region PolygonRegion(const Painter& p, const std::vector<std::vector<Point64>>& polygons, int mode) {
  RegionRows rows;
  const Rect& clip = p.clipBox();
  ScanPolygons(polygons, mode, clip.top, clip.bottom, [&](int64_t y, int64_t x0, int64_t x1) {
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, clip.right);
    if (x0 < x1) rows.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
  });
  return rows.Finish();
}

// A pixel's centre, for stroke.h.
StrokePoint Centre(const Point64& at) {
  return StrokePoint{static_cast<double>(at.x) + 0.5, static_cast<double>(at.y) + 0.5};
}

// The pen's width in pixels: width 0 is one pixel whatever the mapping; other widths
// are logical units, mapped.
int DevicePenWidth(const DcObj& dc, const Painter& p) {
  const int width = dc.state.pen->log.lopnWidth.x;
  if (width <= 0) return 1;
  return static_cast<int>(std::clamp<int64_t>(p.mapping().Length(width), 1, 1 << 16));
}

BOOL DrawTransformedFigure(DcObj& dc, const Painter& p, int left, int top, int right, int bottom, Figure figure);

void DrawLine(const Painter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, const Ink& ink,
              const PenDash* dash = nullptr);

BOOL DrawFigure(DcObj& dc, int left, int top, int right, int bottom, Figure figure) {
  Painter p(dc);
  if (!p.mapping().Separable()) return DrawTransformedFigure(dc, p, left, top, right, bottom, figure);
  // Mapped corners, sorted: the figure is that of the device box.
  Box box = SortedBox(p.X(left), p.Y(top), p.X(right), p.Y(bottom));
  if (dc.state.graphicsMode == GM_ADVANCED) {
    box.right++;
    box.bottom++;
  }
  if (box.Width() == 0 || box.Height() == 0) return TRUE;
  const bool hasPen = !dc.state.pen->IsNull();
  const bool hasBrush = !dc.state.brush->IsNull();
  if (!hasPen) {
    box.right--;
    box.bottom--;
    if (box.Width() <= 0 || box.Height() <= 0) return TRUE;
  }
  if (figure == Figure::Ellipse && (box.Width() > kMaxEllipseSide || box.Height() > kMaxEllipseSide)) return FALSE;
  if (!hasPen && !hasBrush) return TRUE;

  if (p.Empty()) return TRUE;
  const Box target = box;
  const Rect bounds = MakeRect(target.left, target.top, target.right, target.bottom);
  StrokeStyle stroke;
  if (hasPen && GeometricPen(dc, p, true, &stroke)) {
    Region fill;
    if (hasBrush) {
      const Rect inside = Intersect(bounds, p.clipBox());
      if (figure == Figure::Ellipse) {
        fill = EllipseIn(target, p.clipBox());
      } else if (!inside.Empty()) {
        fill = Region(inside);
      }
    }
    DrawStroked(p, {figure == Figure::Box ? BoxOutline(bounds) : EllipseOutline(bounds)}, stroke,
                hasBrush ? &fill : nullptr);
    return TRUE;
  }
  if (Intersect(bounds, p.clipBox()).Empty()) return TRUE;

  const Ink penInk = hasPen ? p.PenInk() : Ink{};
  const Ink brushInk = hasBrush ? p.BrushInk() : Ink{};
  const int penWidth = hasPen ? DevicePenWidth(dc, p) : 0;
  const Ink* brush = hasBrush ? &brushInk : nullptr;
  PenDash dash;
  if (figure == Figure::Box && hasPen && target.Width() >= 2 && target.Height() >= 2 &&
      PenDashOf(dc, p, penWidth, &dash)) {
    // A styled frame: the inside, then the ring as four lines, clockwise from the
    // top-left corner, the pattern running round.
    if (brush)
      DrawBoxShape(p, Box{target.left + 1, target.top + 1, target.right - 1, target.bottom - 1}, 0, nullptr, brush);
    const int64_t l = target.left, t = target.top, r = target.right - 1, b = target.bottom - 1;
    const int64_t corners[5][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    for (int i = 0; i < 4; i++) {
      DrawLine(p, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], 1, penInk, &dash);
      dash.phase = (dash.phase + std::max(std::llabs(corners[i + 1][0] - corners[i][0]),
                                          std::llabs(corners[i + 1][1] - corners[i][1]))) %
                   dash.period;
    }
  } else if (figure == Figure::Ellipse && hasPen && PenDashOf(dc, p, penWidth, &dash)) {
    // A styled ellipse: the inside, then the ring in the pattern, counterclockwise from
    // the rightmost point.
    const bool whole = target.Width() <= kMaxStyledFigureSide && target.Height() <= kMaxStyledFigureSide;
    const Rect& c = p.clipBox();
    const Region shape = EllipseIn(
        target, whole ? bounds
                      : MakeRect(int64_t{c.left} - 1, int64_t{c.top} - 1, int64_t{c.right} + 1, int64_t{c.bottom} + 1));
    const Region ring = RingOf(shape);
    if (brush) {
      const Region inside = Region::Combine(shape, ring, RegionOp::Diff);
      p.Touch(bounds);
      for (const Rect& r : inside.Rects()) p.Fill(r, *brush);
    }
    DrawDashedRing(p, ring, (target.left + target.right) / 2.0, (target.top + target.bottom) / 2.0, 0, dash);
  } else if (figure == Figure::Box) {
    DrawBoxShape(p, target, penWidth, &penInk, brush);
  } else {
    p.Touch(bounds);
    DrawEllipseShape(p, target, penWidth, &penInk, brush);
  }
  return TRUE;
}

// A line in target coordinates, without its end point, clipped rectangle by
// rectangle.
// With a dash, each step takes the pen or the gap (or nothing) from the pattern.
void DrawLine(const Painter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, const Ink& ink,
              const PenDash* dash) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  const bool xMajor = adx >= ady;
  const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t before = (width - 1) / 2;  // run of `width` pixels from minor - before

  Rect bounds = xMajor ? MakeRect(std::min(x0, x1), std::min(y0, y1) - before, std::max(x0, x1) + 1,
                                  std::max(y0, y1) - before + width)
                       : MakeRect(std::min(x0, x1) - before, std::min(y0, y1), std::max(x0, x1) - before + width,
                                  std::max(y0, y1) + 1);
  if (Intersect(bounds, p.clipBox()).Empty()) return;
  p.Touch(bounds);

  for (const Rect& r : p.clip()) {
    const int64_t lo = xMajor ? r.left : r.top, hi = xMajor ? r.right : r.bottom;    // major range
    const int64_t mlo = xMajor ? r.top : r.left, mhi = xMajor ? r.bottom : r.right;  // minor range
    // Steps i in 0..major-1 whose major coordinate lies in lo..hi-1.
    int64_t i0, i1;
    if (majorStep > 0) {
      i0 = lo - majorStart;
      i1 = hi - 1 - majorStart;
    } else {
      i0 = majorStart - (hi - 1);
      i1 = majorStart - lo;
    }
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min<int64_t>(i1, major - 1);
    if (i0 > i1) continue;

    // Minor offset at step i: floor((2 i minor + major) / (2 major)), ties away from
    // the start, kept as an offset and a remainder.
    const u128 numerator = static_cast<u128>(2) * static_cast<u128>(i0) * static_cast<u128>(minor) + major;
    const u128 twoMajor = static_cast<u128>(2) * static_cast<u128>(major);
    int64_t offset = static_cast<int64_t>(numerator / twoMajor);
    int64_t remainder = static_cast<int64_t>(numerator % twoMajor);
    const int64_t step = 2 * minor, wrap = 2 * major;

    int64_t runStart = 0, runEnd = 0, runMinor = 0;
    bool run = false;
    auto flush = [&] {
      if (run) {
        FillRow(p.target(), static_cast<int>(runMinor), static_cast<int>(std::min(runStart, runEnd)),
                static_cast<int>(std::max(runStart, runEnd)) + 1, ink);
      }
      run = false;
    };
    for (int64_t i = i0; i <= i1; i++) {
      const int64_t a = majorStart + majorStep * i;
      const int64_t b = minorStart + minorStep * offset;
      const Ink* styled = nullptr;
      if (dash) {
        if (dash->At(i, &styled) && b >= mlo && b < mhi) {
          if (xMajor) {
            FillRow(p.target(), static_cast<int>(b), static_cast<int>(a), static_cast<int>(a) + 1, *styled);
          } else {
            FillRow(p.target(), static_cast<int>(a), static_cast<int>(b), static_cast<int>(b) + 1, *styled);
          }
        }
      } else if (width == 1 && xMajor) {
        // One pixel wide and closer to horizontal: consecutive pixels of a row form a run.
        if (b >= mlo && b < mhi) {
          if (run && b == runMinor) {
            runEnd = a;
          } else {
            flush();
            run = true;
            runStart = runEnd = a;
            runMinor = b;
          }
        } else {
          flush();
        }
      } else {
        const int64_t c0 = std::max(b - before, mlo), c1 = std::min(b - before + width, mhi);
        if (xMajor) {
          for (int64_t c = c0; c < c1; c++)
            FillRow(p.target(), static_cast<int>(c), static_cast<int>(a), static_cast<int>(a) + 1, ink);
        } else if (c0 < c1) {
          FillRow(p.target(), static_cast<int>(a), static_cast<int>(c0), static_cast<int>(c1), ink);
        }
      }
      remainder += step;
      if (remainder >= wrap) {
        remainder -= wrap;
        offset++;
      }
    }
    flush();
  }
}

}  // namespace

namespace {

void PenLineTarget(DcObj& dc, const Painter& p, const Point64& a, const Point64& b) {
  StrokeStyle stroke;
  if (GeometricPen(dc, p, false, &stroke)) {
    if (a.x != b.x || a.y != b.y) DrawStroked(p, {StrokeFigure{{Centre(a), Centre(b)}, false}}, stroke, nullptr);
    return;
  }
  const int width = DevicePenWidth(dc, p);
  PenDash dash;
  const bool dashed = PenDashOf(dc, p, width, &dash);
  if (!p.Empty()) DrawLine(p, a.x, a.y, b.x, b.y, width, p.PenInk(), dashed ? &dash : nullptr);
  // The pattern goes on where this line ends.
  if (dashed)
    dc.state.penStyleStep =
        (dc.state.penStyleStep + std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y))) % dash.period;
}

}  // namespace

void PenLine(DcObj& dc, const Painter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (dc.state.pen->IsNull()) return;
  PenLineTarget(dc, p, p.Map(x0, y0), p.Map(x1, y1));
}

void PenPolylineTarget(DcObj& dc, const Painter& p, const Point64* points, size_t count) {
  if (dc.state.pen->IsNull()) return;
  // A geometric pen strokes the whole line as one figure, joined at its corners, and
  // closed where it ends at its start (a closed figure of a path).
  StrokeStyle stroke;
  if (count >= 2 && GeometricPen(dc, p, false, &stroke)) {
    const bool closed = count > 2 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y;
    StrokeFigure figure{{}, closed};
    for (size_t i = 0; i < (closed ? count - 1 : count); i++) figure.points.push_back(Centre(points[i]));
    DrawStroked(p, {figure}, stroke, nullptr);
    return;
  }
  for (size_t i = 0; i + 1 < count; i++) PenLineTarget(dc, p, points[i], points[i + 1]);
}

namespace {

std::string Points(const POINT* points, int count) {
  std::string out;
  for (int i = 0; i < count; i++) {
    if (i) out += ',';
    out += rec::Printf("(%d,%d)", points[i].x, points[i].y);
  }
  return out;
}

// Open polylines in logical coordinates with a geometric pen, each one figure; false
// when the pen is not geometric.
bool StrokePolylines(DcObj& dc, const Painter& p, const POINT* points, const DWORD* counts, DWORD figures) {
  StrokeStyle stroke;
  if (dc.state.pen->IsNull() || !GeometricPen(dc, p, false, &stroke)) return false;
  std::vector<StrokeFigure> outlines(figures);
  for (DWORD i = 0; i < figures; i++) {
    for (DWORD k = 0; k < counts[i]; k++, points++) outlines[i].points.push_back(Centre(p.Map(points->x, points->y)));
  }
  DrawStroked(p, outlines, stroke, nullptr);
  return true;
}

// Fills polygons in target coordinates under a fill mode (scan.h: a pixel is inside
// when its centre is), cut to the clip.
void FillPolygons(const Painter& p, const std::vector<std::vector<Point64>>& polygons, int mode, const Ink& ink) {
  int64_t xmin = INT64_MAX, xmax = INT64_MIN, ymin = INT64_MAX, ymax = INT64_MIN;
  for (const auto& poly : polygons) {
    for (const Point64& q : poly) {
      xmin = std::min(xmin, q.x);
      xmax = std::max(xmax, q.x);
      ymin = std::min(ymin, q.y);
      ymax = std::max(ymax, q.y);
    }
  }
  if (xmin > xmax) return;
  p.Touch(MakeRect(xmin, ymin, xmax, ymax));
  const Rect& clip = p.clipBox();
  ScanPolygons(polygons, mode, clip.top, clip.bottom,
               [&](int64_t y, int64_t x0, int64_t x1) { p.Span(y, x0, x1, ink); });
}

void FillPolygon(const Painter& p, const std::vector<int64_t>& xs, const std::vector<int64_t>& ys, const Ink& ink) {
  std::vector<std::vector<Point64>> polygons(1);
  for (size_t i = 0; i < xs.size(); i++) polygons[0].push_back(Point64{xs[i], ys[i]});
  FillPolygons(p, polygons, ALTERNATE, ink);
}

// Polygons in logical coordinates, each closed: filled under the DC's fill mode, then
// outlined by the pen.
void DrawPolygons(DcObj& dc, const POINT* points, const INT* counts, int polygons) {
  Painter p(dc);
  if (p.Empty()) return;
  StrokeStyle stroke;
  if (GeometricPen(dc, p, false, &stroke)) {
    std::vector<std::vector<Point64>> mapped(static_cast<size_t>(polygons));
    std::vector<StrokeFigure> figures(static_cast<size_t>(polygons));
    const POINT* q = points;
    for (int i = 0; i < polygons; i++) {
      figures[i].closed = true;
      for (int k = 0; k < counts[i]; k++, q++) {
        mapped[i].push_back(p.Map(q->x, q->y));
        figures[i].points.push_back(Centre(mapped[i].back()));
      }
    }
    const bool hasBrush = !dc.state.brush->IsNull();
    Region fill;
    if (hasBrush) fill = PolygonRegion(p, mapped, dc.state.polyFillMode);
    DrawStroked(p, figures, stroke, hasBrush ? &fill : nullptr);
    return;
  }
  if (!dc.state.brush->IsNull()) {
    std::vector<std::vector<Point64>> mapped(static_cast<size_t>(polygons));
    const POINT* q = points;
    for (int i = 0; i < polygons; i++) {
      for (int k = 0; k < counts[i]; k++, q++) mapped[i].push_back(p.Map(q->x, q->y));
    }
    FillPolygons(p, mapped, dc.state.polyFillMode, p.BrushInk());
  }
  const POINT* q = points;
  for (int i = 0; i < polygons; i++) {
    for (int k = 0; k < counts[i]; k++) {
      const POINT& a = q[k];
      const POINT& b = q[(k + 1) % counts[i]];
      PenLine(dc, p, a.x, a.y, b.x, b.y);
    }
    q += counts[i];
  }
}

// Points of the figure of a box under a rotating or shearing mapping, in target
// coordinates: its four corners, or points along its ellipse.
void FigureOutline(const Painter& p, const Box& box, Figure figure, std::vector<int64_t>* xs,
                   std::vector<int64_t>* ys) {
  xs->clear();
  ys->clear();
  auto add = [&](double x, double y) {
    const Point64 at = p.Map(static_cast<int64_t>(std::llround(x)), static_cast<int64_t>(std::llround(y)));
    xs->push_back(at.x);
    ys->push_back(at.y);
  };
  if (figure == Figure::Box) {
    add(box.left, box.top);
    add(box.right, box.top);
    add(box.right, box.bottom);
    add(box.left, box.bottom);
    return;
  }
  // Enough points that no chord strays half a pixel from the curve.
  const Point64 a = p.Map(box.left, box.top), b = p.Map(box.right, box.bottom);
  const double size = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
  const int n = static_cast<int>(std::clamp(size * 2.0, 16.0, 4096.0));
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  for (int i = 0; i < n; i++) {
    const double t = 2 * M_PI * i / n;
    add(cx + rx * std::cos(t), cy + ry * std::sin(t));
  }
}

// Rotated or sheared figures: the outline polygon filled by the brush, then traced by
// the pen.
BOOL DrawTransformedFigure(DcObj& dc, const Painter& p, int left, int top, int right, int bottom, Figure figure) {
  const Box box = SortedBox(left, top, right, bottom);
  if (box.Width() == 0 || box.Height() == 0 || p.Empty()) return TRUE;
  std::vector<int64_t> xs, ys;
  FigureOutline(p, box, figure, &xs, &ys);
  StrokeStyle stroke;
  if (!dc.state.pen->IsNull() && GeometricPen(dc, p, true, &stroke)) {
    std::vector<std::vector<Point64>> polygon(1);
    StrokeFigure outline{{}, true};
    for (size_t i = 0; i < xs.size(); i++) {
      polygon[0].push_back(Point64{xs[i], ys[i]});
      outline.points.push_back(Centre(polygon[0].back()));
    }
    const bool hasBrush = !dc.state.brush->IsNull();
    Region fill;
    if (hasBrush) fill = PolygonRegion(p, polygon, ALTERNATE);
    DrawStroked(p, {outline}, stroke, hasBrush ? &fill : nullptr);
    return TRUE;
  }
  if (!dc.state.brush->IsNull()) FillPolygon(p, xs, ys, p.BrushInk());
  if (!dc.state.pen->IsNull()) {
    const int width = DevicePenWidth(dc, p);
    const Ink ink = p.PenInk();
    for (size_t i = 0; i < xs.size(); i++) {
      const size_t k = (i + 1) % xs.size();
      DrawLine(p, xs[i], ys[i], xs[k], ys[k], width, ink);
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathRectangle(*dc, left, top, right, bottom);
  BOOL ok = DrawFigure(*dc, left, top, right, bottom, Figure::Box);
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("Rectangle(%d,%d,%d,%d)%s", left, top, right, bottom, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathEllipse(*dc, left, top, right, bottom);
  BOOL ok = DrawFigure(*dc, left, top, right, bottom, Figure::Ellipse);
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("Ellipse(%d,%d,%d,%d)%s", left, top, right, bottom, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathMoveTo(*dc, x, y, lppt);
  if (lppt) *lppt = dc->state.position;
  dc->state.position = POINT{x, y};
  dc->state.penStyleStep = 0;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("MoveToEx(%d,%d,%s)", x, y, lppt ? "ptr" : "NULL"));
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathLineTo(*dc, x, y);
  POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  Painter p(*dc);
  PenLine(*dc, p, from.x, from.y, x, y);
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("LineTo(%d,%d)", x, y));
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathPolyline(*dc, apt, cpt);
  BOOL ok = apt != nullptr && cpt >= 2;
  if (ok) {
    Painter p(*dc);
    const DWORD count = static_cast<DWORD>(cpt);
    if (!StrokePolylines(*dc, p, apt, &count, 1)) {
      for (int i = 0; i + 1 < cpt; i++) PenLine(*dc, p, apt[i].x, apt[i].y, apt[i + 1].x, apt[i + 1].y);
    }
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "Polyline(" + (ok ? Points(apt, cpt) : rec::Printf("%s,%d", apt ? "ptr" : "NULL", cpt)) + ")" +
                       (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathPolygon(*dc, apt, cpt);
  BOOL ok = apt != nullptr && cpt >= 2 && cpt <= kMaxPolygonPoints;
  if (ok) {
    const INT count = cpt;
    DrawPolygons(*dc, apt, &count, 1);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "Polygon(" + (ok ? Points(apt, cpt) : rec::Printf("%s,%d", apt ? "ptr" : "NULL", cpt)) + ")" +
                       (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathPolyPolygon(*dc, apt, asz, csz);
  // Every polygon needs two points at least; the total is bounded as for Polygon.
  BOOL ok = apt && asz && csz > 0;
  int64_t total = 0;
  for (int i = 0; ok && i < csz; i++) {
    total += asz[i];
    ok = asz[i] >= 2 && total <= kMaxPolygonPoints;
  }
  if (ok) DrawPolygons(*dc, apt, asz, csz);
  if (rec::Active(*dc)) {
    rec::Line(*dc, (ok ? "PolyPolygon(" + Points(apt, static_cast<int>(total)) + rec::Printf(";%d)", csz)
                       : rec::Printf("PolyPolygon(%s,%d) -> FALSE", apt ? "ptr" : "NULL", csz)));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathPolylineTo(*dc, apt, cpt);
  // From the current position through every point; the last becomes the position.
  BOOL ok = apt != nullptr && cpt >= 1 && cpt <= static_cast<DWORD>(kMaxPolygonPoints);
  if (ok) {
    Painter p(*dc);
    std::vector<POINT> figure(apt, apt + cpt);
    figure.insert(figure.begin(), dc->state.position);
    const DWORD count = cpt + 1;
    if (!StrokePolylines(*dc, p, figure.data(), &count, 1)) {
      for (DWORD i = 0; i < cpt; i++) PenLine(*dc, p, figure[i].x, figure[i].y, figure[i + 1].x, figure[i + 1].y);
    }
    dc->state.position = apt[cpt - 1];
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "PolylineTo(" +
                       (ok ? Points(apt, static_cast<int>(cpt)) : rec::Printf("%s,%u", apt ? "ptr" : "NULL", cpt)) +
                       ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathPolyPolyline(*dc, apt, asz, csz);
  BOOL ok = apt && asz && csz > 0;
  uint64_t total = 0;
  for (DWORD i = 0; ok && i < csz; i++) {
    total += asz[i];
    ok = asz[i] >= 2 && total <= static_cast<uint64_t>(kMaxPolygonPoints);
  }
  if (ok) {
    Painter p(*dc);
    const POINT* q = apt;
    if (!StrokePolylines(*dc, p, apt, asz, csz)) {
      for (DWORD i = 0; i < csz; i++) {
        for (DWORD k = 0; k + 1 < asz[i]; k++) PenLine(*dc, p, q[k].x, q[k].y, q[k + 1].x, q[k + 1].y);
        q += asz[i];
      }
    }
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, (ok ? "PolyPolyline(" + Points(apt, static_cast<int>(total)) + rec::Printf(";%u)", csz)
                       : rec::Printf("PolyPolyline(%s,%u) -> FALSE", apt ? "ptr" : "NULL", csz)));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int SetPolyFillMode(HDC hdc, int mode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const bool valid = mode == ALTERNATE || mode == WINDING;
  int previous = 0;
  if (valid) {
    previous = dc->state.polyFillMode;
    dc->state.polyFillMode = mode;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, valid ? std::string("SetPolyFillMode(") + (mode == WINDING ? "WINDING" : "ALTERNATE") + ")"
                         : rec::Printf("SetPolyFillMode(%d) -> 0", mode));
  }
  return previous;
}

int GetPolyFillMode(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (rec::Active(*dc))
    rec::Line(*dc,
              dc->state.polyFillMode == WINDING ? "GetPolyFillMode() -> WINDING" : "GetPolyFillMode() -> ALTERNATE");
  return dc->state.polyFillMode;
}
