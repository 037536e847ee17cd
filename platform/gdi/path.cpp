// Paths (path.h) and the Bézier calls: BeginPath, EndPath, AbortPath, CloseFigure,
// StrokePath, FillPath, StrokeAndFillPath, SelectClipPath, PathToRegion, FlattenPath,
// GetPath, PolyBezier and PolyBezierTo, and what each drawing call adds to an open path.
//
// What the calls add, in device coordinates:
// - Lines (LineTo, PolylineTo, PolyBezierTo, ArcTo, AngleArc) continue the current
//   figure, or start one at the current position (PT_MOVETO) after BeginPath,
//   MoveToEx, CloseFigure or a figure of its own; Polyline, PolyPolyline and
//   PolyBezier start a figure at their first point.
// - Polygons, Rectangle, RoundRect, Ellipse, Chord and Pie add closed figures of their
//   own; Arc an open one from the arc's start. Boxes are mapped and sorted; in
//   GM_COMPATIBLE their right and bottom edges move in by one pixel, so that a filled
//   rectangle's path covers what Rectangle with the null pen covers. Curves are cubic
//   Béziers, at most a quarter turn each, going round in the DC's arc direction as
//   seen on the device. Under a rotating or shearing world transform the box figures
//   are the transformed ones; the arcs are refused there, as when drawn.
// - Text adds the outlines of its glyph pixels (and of underline and strikeout): the
//   font engine's glyphs are pixel masks, so the text's ink pixels are taken as a
//   region, each of its rectangles a closed figure around its pixels, and filling the
//   path gives the glyph pixels exactly under either fill mode.
//
// The path's pixels: a filled path covers the pixels whose centres lie inside its
// flattened figures under the DC's fill mode, as Polygon fills them; a stroked one is
// the pen's lines along every flattened figure (closed figures back to their start),
// through the one function that draws the pen's lines; StrokeAndFillPath's fill leaves
// out the stroke's pixels, so that none is drawn twice. FillPath, StrokePath,
// StrokeAndFillPath, SelectClipPath and PathToRegion use up the path.
#include "gdi/path.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gdi/dc.h"
#include "gdi/font_engine.h"
#include "gdi/paint.h"
#include "gdi/pen_line.h"
#include "gdi/record.h"
#include "gdi/region_object.h"
#include "gdi/scan.h"
#include "kernel/out_of_memory.h"

namespace gdi {

bool InPathBracket(const DcObj& dc) { return dc.state.path.stage == PathData::Stage::Open; }

namespace {

using Stage = PathData::Stage;

// Most points one call may add, as for Polygon, and a path may hold.
constexpr int64_t kMaxCallPoints = 1 << 20;
constexpr size_t kMaxPathPoints = size_t{1} << 24;
// Largest box side of a curved figure, as the figures drawn have it.
constexpr int64_t kMaxSide = int64_t{1} << 24;
constexpr double kPi = 3.14159265358979323846;
// Most segments one Bézier flattens into, and how far a segment may stray from it.
constexpr int kMaxBezierSegments = 1024;
constexpr double kFlatness = 0.25;

// The figures of a path with curves turned into lines, each figure's points in order.
struct Figure {
  std::vector<Point64> points;
  bool closed = false;
};

void Discard(PathData& path) { path = PathData(); }

// Appends the lines that approximate the Bézier from `from` through c1, c2 to `to`,
// without its first point: uniform steps, as many as keep each chord within
// kFlatness of the curve.
void FlattenBezier(Point64 from, Point64 c1, Point64 c2, Point64 to, std::vector<Point64>* out) {
  const double x0 = static_cast<double>(from.x), y0 = static_cast<double>(from.y);
  const double x1 = static_cast<double>(c1.x), y1 = static_cast<double>(c1.y);
  const double x2 = static_cast<double>(c2.x), y2 = static_cast<double>(c2.y);
  const double x3 = static_cast<double>(to.x), y3 = static_cast<double>(to.y);
  const double d =
      std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
  const double wanted = std::ceil(std::sqrt(0.75 * d / kFlatness));
  const int n = static_cast<int>(
      std::clamp(std::isfinite(wanted) ? wanted : kMaxBezierSegments, 1.0, static_cast<double>(kMaxBezierSegments)));
  for (int i = 1; i <= n; i++) {
    if (i == n) {
      out->push_back(to);
      break;
    }
    const double t = static_cast<double>(i) / n, s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, e = t * t * t;
    const Point64 q{std::llround(a * x0 + b * x1 + c * x2 + e * x3), std::llround(a * y0 + b * y1 + c * y2 + e * y3)};
    if (q.x != out->back().x || q.y != out->back().y) out->push_back(q);
  }
}

std::vector<Figure> Flatten(const PathData& path) {
  std::vector<Figure> figures;
  const size_t n = path.points.size();
  for (size_t i = 0; i < n; i++) {
    const BYTE type = path.types[i];
    if ((type & ~PT_CLOSEFIGURE) == PT_MOVETO || figures.empty()) {
      figures.emplace_back();
      figures.back().points.push_back(path.points[i]);
    } else if ((type & ~PT_CLOSEFIGURE) == PT_BEZIERTO && i + 2 < n) {
      FlattenBezier(figures.back().points.back(), path.points[i], path.points[i + 1], path.points[i + 2],
                    &figures.back().points);
      i += 2;
    } else {
      figures.back().points.push_back(path.points[i]);
    }
    if (path.types[i] & PT_CLOSEFIGURE) figures.back().closed = true;
  }
  return figures;
}

std::vector<std::vector<Point64>> Polygons(const std::vector<Figure>& figures, int64_t dx, int64_t dy) {
  std::vector<std::vector<Point64>> polygons;
  for (const Figure& f : figures) {
    if (f.points.size() < 2) continue;
    polygons.emplace_back();
    for (const Point64& q : f.points) polygons.back().push_back(Point64{q.x + dx, q.y + dy});
  }
  return polygons;
}

Region PathRegion(const PathData& path, int mode) {
  RegionRows rows;
  ScanPolygons(Polygons(Flatten(path), 0, 0), mode, INT32_MIN, INT32_MAX, [&](int64_t y, int64_t x0, int64_t x1) {
    rows.Span(static_cast<int>(y), ClampToInt(x0), ClampToInt(x1));
  });
  return rows.Finish();
}

// The pixels a stroke leaves out of the fill (StrokeAndFillPath): a mask of `area`,
// target coordinates, row by row.
struct StrokeMask {
  Rect area;
  std::vector<uint8_t> covered;
  bool At(int64_t x, int64_t y) const {
    return covered[static_cast<size_t>(y - area.top) * (area.right - area.left) + (x - area.left)] != 0;
  }
};

// The bounds of the figures in target coordinates (empty without points).
Rect FigureBounds(const DcObj& dc, const std::vector<Figure>& figures) {
  int64_t xmin = INT64_MAX, xmax = INT64_MIN, ymin = INT64_MAX, ymax = INT64_MIN;
  for (const Figure& f : figures) {
    for (const Point64& q : f.points) {
      xmin = std::min(xmin, q.x);
      xmax = std::max(xmax, q.x);
      ymin = std::min(ymin, q.y);
      ymax = std::max(ymax, q.y);
    }
  }
  if (xmin > xmax) return Rect{};
  return MakeRect(xmin + dc.origin.x, ymin + dc.origin.y, xmax + dc.origin.x, ymax + dc.origin.y);
}

void FillFigures(DcObj& dc, const Painter& p, const std::vector<Figure>& figures, const StrokeMask* leaveOut) {
  if (dc.state.brush->IsNull() || p.Empty()) return;
  const Rect bounds = FigureBounds(dc, figures);
  if (bounds.left >= bounds.right && bounds.top >= bounds.bottom) return;
  p.Touch(bounds);
  const Ink ink = p.BrushInk();
  const Rect& clip = p.clipBox();
  ScanPolygons(Polygons(figures, dc.origin.x, dc.origin.y), dc.state.polyFillMode, clip.top, clip.bottom,
               [&](int64_t y, int64_t x0, int64_t x1) {
                 if (!leaveOut) {
                   p.Span(y, x0, x1, ink);
                   return;
                 }
                 // Only the visible part matters, and the mask covers all of it.
                 const Rect& a = leaveOut->area;
                 if (y < a.top || y >= a.bottom) return;
                 x0 = std::max<int64_t>(x0, a.left);
                 x1 = std::min<int64_t>(x1, a.right);
                 for (int64_t x = x0; x < x1;) {
                   while (x < x1 && leaveOut->At(x, y)) x++;
                   const int64_t start = x;
                   while (x < x1 && !leaveOut->At(x, y)) x++;
                   if (start < x) p.Span(y, start, x, ink);
                 }
               });
}

// Each figure as a polyline of the pen, from its start (where a styled pen's pattern
// starts again) and, when closed or when asked, back to it.
void StrokeFigures(DcObj& dc, const Painter& p, const std::vector<Figure>& figures, bool closeAll) {
  if (dc.state.pen->IsNull()) return;
  std::vector<Point64> line;
  for (const Figure& f : figures) {
    line.clear();
    for (const Point64& q : f.points) line.push_back(Point64{q.x + dc.origin.x, q.y + dc.origin.y});
    if ((f.closed || closeAll) && line.size() > 1) line.push_back(line.front());
    dc.state.penStyleStep = 0;
    if (line.size() > 1) PenPolylineTarget(dc, p, line.data(), line.size());
  }
}

// The pixels the pen's stroke of every figure (closed) covers inside the DC's clip box,
// found by stroking them with R2_WHITE onto a scratch surface over that area: a DC
// that copies the drawing state and draws there.
StrokeMask MaskOfStroke(DcObj& dc, const Painter& p, const std::vector<Figure>& figures) {
  StrokeMask mask;
  const int64_t margin =
      (dc.state.pen->log.lopnWidth.x > 0 ? p.mapping().Length(dc.state.pen->log.lopnWidth.x) : 1) + 2;
  const Rect bounds = FigureBounds(dc, figures);
  mask.area = Intersect(MakeRect(int64_t{bounds.left} - margin, int64_t{bounds.top} - margin,
                                 int64_t{bounds.right} + margin, int64_t{bounds.bottom} + margin),
                        p.clipBox());
  if (mask.area.Empty()) {
    mask.area = Rect{};
    return mask;
  }
  const int w = mask.area.right - mask.area.left, h = mask.area.bottom - mask.area.top;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
  DcObj scratch;
  scratch.surface = true;
  scratch.state = dc.state;
  scratch.state.path = PathData();
  scratch.state.rop2 = R2_WHITE;
  scratch.state.hasClip = false;
  scratch.surfaceTarget =
      Target{reinterpret_cast<uint8_t*>(pixels.data()), static_cast<ptrdiff_t>(w) * 4, w, h, &DisplayFormat()};
  scratch.origin = POINT{dc.origin.x - mask.area.left, dc.origin.y - mask.area.top};
  scratch.systemClip = RectList{Rect{0, 0, w, h}};
  {
    Painter sp(scratch);
    StrokeFigures(scratch, sp, figures, true);
  }
  mask.covered.resize(pixels.size());
  for (size_t i = 0; i < pixels.size(); i++) mask.covered[i] = pixels[i] != 0;
  return mask;
}

// A figure being built, in the coordinates of a frame that maps it to the device.
struct Frame {
  // device = origin + x * (xx, xy) + y * (yx, yy)
  double ox = 0, oy = 0, xx = 1, xy = 0, yx = 0, yy = 1;
  Point64 At(double x, double y) const {
    return Point64{std::llround(ox + x * xx + y * yx), std::llround(oy + x * xy + y * yy)};
  }
  // Whether the frame turns the device's counterclockwise the other way.
  bool Mirrors() const { return xx * yy - xy * yx < 0; }
};

struct Builder {
  Frame frame;
  std::vector<Point64> points;
  std::vector<BYTE> types;

  void Add(double x, double y, BYTE type) {
    points.push_back(frame.At(x, y));
    types.push_back(type);
  }
  void Move(double x, double y) { Add(x, y, PT_MOVETO); }
  void Line(double x, double y) {
    const Point64 q = frame.At(x, y);
    if (!points.empty() && q.x == points.back().x && q.y == points.back().y) return;
    points.push_back(q);
    types.push_back(PT_LINETO);
  }
  // The arc of the ellipse of centre (cx, cy) and radii rx, ry from angle a0 through
  // `sweep` radians (counterclockwise with y growing downwards), without its start.
  void Arc(double cx, double cy, double rx, double ry, double a0, double sweep) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / n, h = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; i++) {
      const double a = a0 + step * i, b = a0 + step * (i + 1);
      const double px = cx + rx * std::cos(a), py = cy - ry * std::sin(a);
      const double qx = cx + rx * std::cos(b), qy = cy - ry * std::sin(b);
      Add(px - h * rx * std::sin(a), py - h * ry * std::cos(a), PT_BEZIERTO);
      Add(qx + h * rx * std::sin(b), qy + h * ry * std::cos(b), PT_BEZIERTO);
      Add(qx, qy, PT_BEZIERTO);
    }
  }
};

// Appends a built figure to the path: continuing the current figure when it starts
// with a line, closed when asked. False when the path would grow past its limit.
bool Commit(DcObj& dc, const Builder& b, bool closed, bool endsFigure) {
  PathData& path = dc.state.path;
  if (b.points.empty()) return true;
  if (path.points.size() + b.points.size() + 1 > kMaxPathPoints) return false;
  path.points.insert(path.points.end(), b.points.begin(), b.points.end());
  path.types.insert(path.types.end(), b.types.begin(), b.types.end());
  if (closed) path.types.back() |= PT_CLOSEFIGURE;
  path.newFigure = endsFigure || closed;
  return true;
}

// A builder for lines from the current position: its figure's PT_MOVETO first when
// the path has no figure open.
Builder FromPosition(const DcObj& dc, const Mapping& m) {
  Builder b;
  if (dc.state.path.newFigure) {
    b.points.push_back(m.Map(dc.state.position.x, dc.state.position.y));
    b.types.push_back(PT_MOVETO);
  }
  return b;
}

// The box of a figure in the frame that takes it to the device: the mapped, sorted box
// (its right and bottom edges in by one in GM_COMPATIBLE) in device coordinates for
// mappings without rotation or shear, else the logical box in the world transform's
// frame. False for an empty box.
bool FigureBox(const DcObj& dc, const Mapping& m, int left, int top, int right, int bottom, Builder* b, double* l,
               double* t, double* r, double* bt) {
  if (left == right || top == bottom) return false;
  if (m.Separable()) {
    int64_t x0 = m.X(left), x1 = m.X(right), y0 = m.Y(top), y1 = m.Y(bottom);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x0 == x1 || y0 == y1) return false;
    if (dc.state.graphicsMode != GM_ADVANCED) {
      x1--;
      y1--;
    }
    *l = static_cast<double>(x0);
    *t = static_cast<double>(y0);
    *r = static_cast<double>(x1);
    *bt = static_cast<double>(y1);
    return true;
  }
  const int64_t x0 = std::min(left, right), x1 = std::max(left, right);
  const int64_t y0 = std::min(top, bottom), y1 = std::max(top, bottom);
  const Point64 o = m.Map(x0, y0), ax = m.Map(x1, y0), ay = m.Map(x0, y1);
  Frame& f = b->frame;
  f.xx = static_cast<double>(ax.x - o.x) / static_cast<double>(x1 - x0);
  f.xy = static_cast<double>(ax.y - o.y) / static_cast<double>(x1 - x0);
  f.yx = static_cast<double>(ay.x - o.x) / static_cast<double>(y1 - y0);
  f.yy = static_cast<double>(ay.y - o.y) / static_cast<double>(y1 - y0);
  f.ox = static_cast<double>(o.x);
  f.oy = static_cast<double>(o.y);
  *l = 0;
  *t = 0;
  *r = static_cast<double>(x1 - x0);
  *bt = static_cast<double>(y1 - y0);
  return true;
}

bool Counterclockwise(const DcObj& dc, const Builder& b) {
  return (dc.state.arcDirection == AD_COUNTERCLOCKWISE) != b.frame.Mirrors();
}

// Rectangle, RoundRect (corner ellipse cw x ch) and Ellipse as closed figures.
enum class BoxFigure { Rectangle, RoundRect, Ellipse };

BOOL AddBoxFigure(DcObj& dc, BoxFigure kind, int left, int top, int right, int bottom, int cw, int ch) {
  const Mapping m(dc.state);
  Builder b;
  double l, t, r, bt;
  if (!FigureBox(dc, m, left, top, right, bottom, &b, &l, &t, &r, &bt)) return TRUE;
  if (r - l > kMaxSide || bt - t > kMaxSide) return FALSE;
  const bool ccw = Counterclockwise(dc, b);
  double rx = 0, ry = 0;
  if (kind == BoxFigure::RoundRect) {
    double w = std::fabs(static_cast<double>(cw)), h = std::fabs(static_cast<double>(ch));
    if (m.Separable()) {
      w = static_cast<double>(std::llabs(m.X(cw) - m.X(0)));
      h = static_cast<double>(std::llabs(m.Y(ch) - m.Y(0)));
    }
    rx = std::min(w, r - l) / 2;
    ry = std::min(h, bt - t) / 2;
    if (rx <= 0 || ry <= 0) kind = BoxFigure::Rectangle;
  }
  if (kind == BoxFigure::Rectangle) {
    if (ccw) {
      b.Move(r, t);
      b.Line(l, t);
      b.Line(l, bt);
      b.Line(r, bt);
    } else {
      b.Move(l, t);
      b.Line(r, t);
      b.Line(r, bt);
      b.Line(l, bt);
    }
  } else if (kind == BoxFigure::Ellipse) {
    const double cx = (l + r) / 2, cy = (t + bt) / 2;
    b.Move(r, cy);
    b.Arc(cx, cy, (r - l) / 2, (bt - t) / 2, 0, ccw ? 2 * kPi : -2 * kPi);
  } else {
    // The four corners' centres, counterclockwise from the top right.
    const double cx[4] = {r - rx, l + rx, l + rx, r - rx}, cy[4] = {t + ry, t + ry, bt - ry, bt - ry};
    for (int i = 0; i < 4; i++) {
      const int k = ccw ? i : 3 - i;
      const double a = (ccw ? k : k + 1) * kPi / 2;
      const double x = cx[k] + rx * std::cos(a), y = cy[k] - ry * std::sin(a);
      if (i == 0) {
        b.Move(x, y);
      } else {
        b.Line(x, y);
      }
      b.Arc(cx[k], cy[k], rx, ry, a, ccw ? kPi / 2 : -kPi / 2);
    }
  }
  return Commit(dc, b, true, true);
}

// The parameter angle of the ellipse point on the ray from its centre along (dx, dy).
double AngleOf(double dx, double dy, double rx, double ry) {
  return rx > 0 && ry > 0 ? std::atan2(-dy / ry, dx / rx) : std::atan2(-dy, dx);
}

// The logical point where a radial through (x, y) meets the ellipse of a logical box,
// as ArcTo leaves the current position.
POINT ArcPoint(int left, int top, int right, int bottom, double x, double y) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  const double cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, bb = (b - t) / 2;
  double px = cx, py = cy;
  if (a > 0 && bb > 0) {
    const double dx = x - cx, dy = y - cy, n = std::sqrt((dx / a) * (dx / a) + (dy / bb) * (dy / bb));
    px = n > 0 ? cx + dx / n : cx + a;
    py = n > 0 ? cy + dy / n : cy;
  }
  return POINT{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
}

enum class ArcKind { Arc, Chord, Pie, ArcTo };

BOOL AddArc(DcObj& dc, ArcKind kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  const Mapping m(dc.state);
  if (!m.Separable()) return FALSE;
  Builder b = kind == ArcKind::ArcTo ? FromPosition(dc, m) : Builder();
  double l, t, r, bt;
  if (!FigureBox(dc, m, left, top, right, bottom, &b, &l, &t, &r, &bt)) {
    if (kind == ArcKind::ArcTo) dc.state.position = ArcPoint(left, top, right, bottom, x2, y2);
    return TRUE;
  }
  if (r - l > kMaxSide || bt - t > kMaxSide) return FALSE;
  const double cx = (l + r) / 2, cy = (t + bt) / 2, rx = (r - l) / 2, ry = (bt - t) / 2;
  const Point64 p1 = m.Map(x1, y1), p2 = m.Map(x2, y2);
  const double a0 = AngleOf(static_cast<double>(p1.x) - cx, static_cast<double>(p1.y) - cy, rx, ry);
  const double a1 = AngleOf(static_cast<double>(p2.x) - cx, static_cast<double>(p2.y) - cy, rx, ry);
  const bool ccw = Counterclockwise(dc, b);
  double sweep = std::fmod(ccw ? a1 - a0 : a0 - a1, 2 * kPi);
  if (sweep <= 0) sweep += 2 * kPi;
  if (!ccw) sweep = -sweep;
  const double sx = cx + rx * std::cos(a0), sy = cy - ry * std::sin(a0);
  if (kind == ArcKind::Pie) {
    b.Move(cx, cy);
    b.Line(sx, sy);
  } else if (kind == ArcKind::ArcTo) {
    b.Line(sx, sy);
  } else {
    b.Move(sx, sy);
  }
  b.Arc(cx, cy, rx, ry, a0, sweep);
  const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
  if (!Commit(dc, b, closed, kind != ArcKind::ArcTo)) return FALSE;
  if (kind == ArcKind::ArcTo) dc.state.position = ArcPoint(left, top, right, bottom, x2, y2);
  return TRUE;
}

// Points of a call: (x,y),(x,y),...
std::string Points(const POINT* points, int64_t count) {
  std::string out;
  for (int64_t i = 0; i < count; i++) {
    if (i) out += ',';
    out += rec::Printf("(%d,%d)", points[i].x, points[i].y);
  }
  return out;
}

// Lines through logical points, after the current figure or as a figure of their own.
BOOL AddLines(DcObj& dc, const POINT* points, int64_t count, bool fromPosition, bool closed, BYTE type) {
  const Mapping m(dc.state);
  Builder b = fromPosition ? FromPosition(dc, m) : Builder();
  for (int64_t i = 0; i < count; i++) {
    b.points.push_back(m.Map(points[i].x, points[i].y));
    b.types.push_back(!fromPosition && i == 0 ? PT_MOVETO : type);
  }
  if (!Commit(dc, b, closed, !fromPosition)) return FALSE;
  if (fromPosition && count > 0) dc.state.position = points[count - 1];
  return TRUE;
}

// The pen's lines along Béziers through logical points, from `from` (target
// coordinates) on.
void DrawBeziers(DcObj& dc, const Painter& p, Point64 from, const POINT* points, int64_t count) {
  std::vector<Point64> line{from};
  for (int64_t i = 0; i + 2 < count; i += 3) {
    FlattenBezier(line.back(), p.Map(points[i].x, points[i].y), p.Map(points[i + 1].x, points[i + 1].y),
                  p.Map(points[i + 2].x, points[i + 2].y), &line);
  }
  if (!dc.state.pen->IsNull() && line.size() > 1) PenPolylineTarget(dc, p, line.data(), line.size());
}

// The ink of a run of text as a region in device coordinates, laid out as TextOutA
// lays it out; moves the current position for TA_UPDATECP.
Region TextInk(DcObj& dc, int x, int y, const char* text, UINT count, const INT* dx) {
  const font::Face* face = dc.state.font->Face();
  const font::Metrics& metrics = font::GetMetrics(face);
  int64_t width = 0;
  for (UINT i = 0; i < count; i++)
    width += dx ? dx[i] : font::GetGlyph(face, static_cast<unsigned char>(text[i])).advance;
  const UINT align = dc.state.textAlign;
  const Mapping m(dc.state);
  const Point64 ref = (align & TA_UPDATECP) ? m.Map(dc.state.position.x, dc.state.position.y) : m.Map(x, y);
  int64_t left = ref.x, top = ref.y;
  if ((align & TA_CENTER) == TA_RIGHT) left = ref.x - width;
  if ((align & TA_CENTER) == TA_CENTER) left = ref.x - width / 2;
  if ((align & TA_BASELINE) == TA_BOTTOM) top = ref.y - metrics.height;
  if ((align & TA_BASELINE) == TA_BASELINE) top = ref.y - metrics.ascent;
  if (align & TA_UPDATECP && (align & TA_CENTER) != TA_CENTER) {
    const int64_t end = (align & TA_CENTER) == TA_LEFT ? ref.x + width : ref.x - width;
    Point64 logical;
    if (m.Unmap(end, ref.y, &logical)) dc.state.position.x = ClampToInt(logical.x);
  }
  std::vector<Rect> runs;
  int64_t penX = left;
  for (UINT i = 0; i < count; i++) {
    const font::Glyph& g = font::GetGlyph(face, static_cast<unsigned char>(text[i]));
    for (int row = 0; g.bits && row < g.height; row++) {
      const uint8_t* bits = g.bits + static_cast<ptrdiff_t>(row) * g.pitch;
      for (int col = 0; col < g.width;) {
        if (!bits[col]) {
          col++;
          continue;
        }
        const int start = col;
        while (col < g.width && bits[col]) col++;
        const int64_t gy = top + g.top + row;
        runs.push_back(MakeRect(penX + g.left + start, gy, penX + g.left + col, gy + 1));
      }
    }
    penX += dx ? dx[i] : g.advance;
  }
  const int64_t cellLeft = std::min(left, left + width), cellRight = std::max(left, left + width);
  if (metrics.underlined) {
    runs.push_back(MakeRect(cellLeft, top + metrics.underlineTop, cellRight,
                            top + metrics.underlineTop + metrics.underlineHeight));
  }
  if (metrics.struckOut) {
    runs.push_back(MakeRect(cellLeft, top + metrics.strikeoutTop, cellRight,
                            top + metrics.strikeoutTop + metrics.strikeoutHeight));
  }
  return Region::FromRects(runs);
}

// Text longer than this is refused, as when drawn.
constexpr UINT kMaxTextLength = 1u << 20;

}  // namespace

BOOL PathMoveTo(DcObj& dc, int x, int y, LPPOINT previous) {
  if (previous) *previous = dc.state.position;
  dc.state.position = POINT{x, y};
  dc.state.penStyleStep = 0;
  dc.state.path.newFigure = true;
  if (rec::Active(dc)) rec::Line(dc, rec::Printf("MoveToEx(%d,%d,%s)", x, y, previous ? "ptr" : "NULL"));
  return TRUE;
}

BOOL PathLineTo(DcObj& dc, int x, int y) try {
  const POINT to{x, y};
  const BOOL ok = AddLines(dc, &to, 1, true, false, PT_LINETO);
  if (rec::Active(dc)) rec::Line(dc, rec::Printf("LineTo(%d,%d)%s", x, y, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathPolyline(DcObj& dc, const POINT* points, int count) try {
  BOOL ok = points != nullptr && count >= 2 && count <= kMaxCallPoints;
  if (ok) ok = AddLines(dc, points, count, false, false, PT_LINETO);
  if (rec::Active(dc)) {
    rec::Line(dc, "Polyline(" + (ok ? Points(points, count) : rec::Printf("%s,%d", points ? "ptr" : "NULL", count)) +
                      ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathPolylineTo(DcObj& dc, const POINT* points, DWORD count) try {
  BOOL ok = points != nullptr && count >= 1 && count <= kMaxCallPoints;
  if (ok) ok = AddLines(dc, points, count, true, false, PT_LINETO);
  if (rec::Active(dc)) {
    rec::Line(dc, "PolylineTo(" + (ok ? Points(points, count) : rec::Printf("%s,%u", points ? "ptr" : "NULL", count)) +
                      ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathPolyPolyline(DcObj& dc, const POINT* points, const DWORD* counts, DWORD polylines) try {
  BOOL ok = points && counts && polylines > 0;
  int64_t total = 0;
  for (DWORD i = 0; ok && i < polylines; i++) {
    total += counts[i];
    ok = counts[i] >= 2 && total <= kMaxCallPoints;
  }
  const POINT* q = points;
  for (DWORD i = 0; ok && i < polylines; q += counts[i], i++) ok = AddLines(dc, q, counts[i], false, false, PT_LINETO);
  if (rec::Active(dc)) {
    rec::Line(dc, ok ? "PolyPolyline(" + Points(points, total) + rec::Printf(";%u)", polylines)
                     : rec::Printf("PolyPolyline(%s,%u) -> FALSE", points ? "ptr" : "NULL", polylines));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathPolygon(DcObj& dc, const POINT* points, int count) try {
  BOOL ok = points != nullptr && count >= 2 && count <= kMaxCallPoints;
  if (ok) ok = AddLines(dc, points, count, false, true, PT_LINETO);
  if (rec::Active(dc)) {
    rec::Line(dc, "Polygon(" + (ok ? Points(points, count) : rec::Printf("%s,%d", points ? "ptr" : "NULL", count)) +
                      ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathPolyPolygon(DcObj& dc, const POINT* points, const INT* counts, int polygons) try {
  BOOL ok = points && counts && polygons > 0;
  int64_t total = 0;
  for (int i = 0; ok && i < polygons; i++) {
    total += counts[i];
    ok = counts[i] >= 2 && total <= kMaxCallPoints;
  }
  const POINT* q = points;
  for (int i = 0; ok && i < polygons; q += counts[i], i++) ok = AddLines(dc, q, counts[i], false, true, PT_LINETO);
  if (rec::Active(dc)) {
    rec::Line(dc, ok ? "PolyPolygon(" + Points(points, total) + rec::Printf(";%d)", polygons)
                     : rec::Printf("PolyPolygon(%s,%d) -> FALSE", points ? "ptr" : "NULL", polygons));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathRectangle(DcObj& dc, int left, int top, int right, int bottom) try {
  const BOOL ok = AddBoxFigure(dc, BoxFigure::Rectangle, left, top, right, bottom, 0, 0);
  if (rec::Active(dc))
    rec::Line(dc, rec::Printf("Rectangle(%d,%d,%d,%d)%s", left, top, right, bottom, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathEllipse(DcObj& dc, int left, int top, int right, int bottom) try {
  const BOOL ok = AddBoxFigure(dc, BoxFigure::Ellipse, left, top, right, bottom, 0, 0);
  if (rec::Active(dc))
    rec::Line(dc, rec::Printf("Ellipse(%d,%d,%d,%d)%s", left, top, right, bottom, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathRoundRect(DcObj& dc, int left, int top, int right, int bottom, int width, int height) try {
  const BOOL ok = AddBoxFigure(dc, BoxFigure::RoundRect, left, top, right, bottom, width, height);
  if (rec::Active(dc)) {
    rec::Line(dc, rec::Printf("RoundRect(%d,%d,%d,%d,%d,%d)%s", left, top, right, bottom, width, height,
                              ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathArcFigure(DcObj& dc, int kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) try {
  static constexpr ArcKind kinds[] = {ArcKind::Arc, ArcKind::Chord, ArcKind::Pie};
  static const char* const names[] = {"Arc", "Chord", "Pie"};
  const BOOL ok = AddArc(dc, kinds[kind], left, top, right, bottom, x1, y1, x2, y2);
  if (rec::Active(dc)) {
    rec::Line(dc, rec::Printf("%s(%d,%d,%d,%d,%d,%d,%d,%d)%s", names[kind], left, top, right, bottom, x1, y1, x2, y2,
                              ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathArcTo(DcObj& dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) try {
  const BOOL ok = AddArc(dc, ArcKind::ArcTo, left, top, right, bottom, x1, y1, x2, y2);
  if (rec::Active(dc)) {
    rec::Line(dc, rec::Printf("ArcTo(%d,%d,%d,%d,%d,%d,%d,%d)%s", left, top, right, bottom, x1, y1, x2, y2,
                              ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathAngleArc(DcObj& dc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle) try {
  const Mapping m(dc.state);
  BOOL ok =
      r <= static_cast<DWORD>(kMaxSide) && std::isfinite(startAngle) && std::isfinite(sweepAngle) && m.Separable();
  if (ok) {
    // Degrees counterclockwise on the device; logical y runs up where the mapping
    // flips it. The current position ends at the arc's end.
    const double radius = r, a0 = startAngle * kPi / 180;
    const double sweep = std::clamp(static_cast<double>(sweepAngle), -360.0, 360.0) * kPi / 180;
    const double up = m.Y(1) > m.Y(0) ? -1 : 1;
    const Point64 centre = m.Map(x, y);
    const double rx = static_cast<double>(std::llabs(m.X(x + int64_t{r}) - m.X(x)));
    const double ry = static_cast<double>(std::llabs(m.Y(y + int64_t{r}) - m.Y(y)));
    const double cx = static_cast<double>(centre.x), cy = static_cast<double>(centre.y);
    Builder b = FromPosition(dc, m);
    b.Line(cx + rx * std::cos(a0), cy - ry * std::sin(a0));
    if (r > 0 && sweep != 0) b.Arc(cx, cy, rx, ry, a0, sweep);
    ok = Commit(dc, b, false, false);
    if (ok) {
      const double a1 = (double{startAngle} + sweepAngle) * kPi / 180;
      dc.state.position = POINT{static_cast<LONG>(std::lround(x + radius * std::cos(a1))),
                                static_cast<LONG>(std::lround(y + up * radius * std::sin(a1)))};
    }
  }
  if (rec::Active(dc)) {
    rec::Line(dc, rec::Printf("AngleArc(%d,%d,%u,%g,%g)%s", x, y, r, static_cast<double>(startAngle),
                              static_cast<double>(sweepAngle), ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PathTextOut(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count, const INT* dx,
                 bool extended) try {
  BOOL ok = count >= 0 && static_cast<UINT>(count) <= kMaxTextLength && (count == 0 || text);
  if (ok) {
    const Region ink = TextInk(dc, x, y, text, static_cast<UINT>(count), dx);
    Builder b;
    for (const Rect& r : ink.Rects()) {
      b.points.push_back(Point64{r.right, r.top});
      b.points.push_back(Point64{r.left, r.top});
      b.points.push_back(Point64{r.left, r.bottom});
      b.points.push_back(Point64{r.right, r.bottom});
      b.types.insert(b.types.end(), {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE});
    }
    ok = Commit(dc, b, !b.points.empty(), true);
  }
  if (rec::Active(dc)) {
    const std::string quoted = rec::Text(text, ok ? count : 0);
    if (!extended) {
      rec::Line(dc, rec::Printf("TextOutA(%d,%d,%s,%d)%s", x, y, quoted.c_str(), count, ok ? "" : " -> FALSE"));
    } else {
      rec::Line(dc, rec::ExtTextOut(x, y, options, rect, text, static_cast<UINT>(count), dx, ok));
    }
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

}  // namespace gdi

using namespace gdi;

namespace {

// The path of a DC once its bracket is closed, or null (recorded as failed).
PathData* ClosedPath(DcObj& dc) { return dc.state.path.stage == PathData::Stage::Closed ? &dc.state.path : nullptr; }

void Record(DcObj& dc, const char* call, BOOL ok) {
  if (rec::Active(dc)) rec::Line(dc, std::string(call) + "()" + (ok ? "" : " -> FALSE"));
}

}  // namespace

BOOL BeginPath(HDC hdc) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  Discard(dc->state.path);
  dc->state.path.stage = Stage::Open;
  Record(*dc, "BeginPath", TRUE);
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  const BOOL ok = InPathBracket(*dc);
  if (ok) dc->state.path.stage = Stage::Closed;
  Record(*dc, "EndPath", ok);
  return ok;
}

BOOL AbortPath(HDC hdc) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  Discard(dc->state.path);
  Record(*dc, "AbortPath", TRUE);
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData& path = dc->state.path;
  const BOOL ok = InPathBracket(*dc);
  if (ok && !path.newFigure && !path.types.empty()) {
    path.types.back() |= PT_CLOSEFIGURE;
    path.newFigure = true;
  }
  Record(*dc, "CloseFigure", ok);
  return ok;
}

BOOL FillPath(HDC hdc) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData* path = ClosedPath(*dc);
  if (path) {
    Painter p(*dc);
    FillFigures(*dc, p, Flatten(*path), nullptr);
    Discard(*path);
  }
  Record(*dc, "FillPath", path != nullptr);
  return path != nullptr;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL StrokePath(HDC hdc) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData* path = ClosedPath(*dc);
  if (path) {
    Painter p(*dc);
    StrokeFigures(*dc, p, Flatten(*path), false);
    Discard(*path);
  }
  Record(*dc, "StrokePath", path != nullptr);
  return path != nullptr;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL StrokeAndFillPath(HDC hdc) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData* path = ClosedPath(*dc);
  if (path) {
    Painter p(*dc);
    const std::vector<Figure> figures = Flatten(*path);
    // The fill leaves out what the stroke covers, so that no pixel is drawn twice.
    if (!dc->state.pen->IsNull() && !dc->state.brush->IsNull() && !p.Empty()) {
      const StrokeMask mask = MaskOfStroke(*dc, p, figures);
      FillFigures(*dc, p, figures, &mask);
    } else {
      FillFigures(*dc, p, figures, nullptr);
    }
    StrokeFigures(*dc, p, figures, true);
    Discard(*path);
  }
  Record(*dc, "StrokeAndFillPath", path != nullptr);
  return path != nullptr;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL FlattenPath(HDC hdc) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData* path = ClosedPath(*dc);
  if (path) {
    PathData flat;
    flat.stage = Stage::Closed;
    for (const Figure& f : Flatten(*path)) {
      for (size_t i = 0; i < f.points.size(); i++) {
        flat.points.push_back(f.points[i]);
        flat.types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
      }
      if (f.closed) flat.types.back() |= PT_CLOSEFIGURE;
    }
    *path = std::move(flat);
  }
  Record(*dc, "FlattenPath", path != nullptr);
  return path != nullptr;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return -1;
  const PathData* path = ClosedPath(*dc);
  int result = -1;
  if (path && cpt >= 0) {
    const int count = static_cast<int>(path->points.size());
    if (cpt == 0) {
      result = count;
    } else if (cpt >= count && apt && aj) {
      // Back to logical units through the inverse of the DC's mapping.
      const Mapping m(dc->state);
      result = count;
      for (int i = 0; i < count && result >= 0; i++) {
        Point64 q;
        if (!m.Unmap(path->points[i].x, path->points[i].y, &q)) {
          result = -1;
          break;
        }
        apt[i] = POINT{ClampToInt(q.x), ClampToInt(q.y)};
        aj[i] = path->types[i];
      }
    }
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("GetPath(%s,%s,%d) -> %d", apt ? "ptr" : "NULL", aj ? "ptr" : "NULL", cpt, result));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(-1)

HRGN PathToRegion(HDC hdc) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return nullptr;
  PathData* path = ClosedPath(*dc);
  HRGN h = nullptr;
  if (path) {
    auto object = std::make_unique<RegionObj>();
    object->region = PathRegion(*path, dc->state.polyFillMode);
    h = static_cast<HRGN>(Register(std::move(object)));
    Discard(*path);
  }
  // The new region is recorded in every running recording, as object creation is.
  if (h && rec::AnyActive()) {
    rec::Global("PathToRegion() -> " + rec::Object(h));
  } else if (!h && rec::Active(*dc)) {
    rec::Line(*dc, "PathToRegion() -> NULL");
  }
  return h;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL SelectClipPath(HDC hdc, int mode) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  PathData* path = ClosedPath(*dc);
  const BOOL ok = path && mode >= RGN_AND && mode <= RGN_COPY;
  if (ok) {
    DcState& s = dc->state;
    const Region region = PathRegion(*path, s.polyFillMode);
    if (mode == RGN_COPY) {
      s.clip = region;
    } else {
      // Without a clip of its own the DC may draw everywhere.
      const Region current = s.hasClip ? s.clip : Region(Rect{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4});
      static constexpr RegionOp ops[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff};
      s.clip = Region::Combine(current, region, ops[mode - RGN_AND]);
    }
    s.hasClip = true;
    dc->InvalidateClip();
    Discard(*path);
  }
  if (rec::Active(*dc)) {
    static const char* const names[] = {"RGN_AND", "RGN_OR", "RGN_XOR", "RGN_DIFF", "RGN_COPY"};
    const std::string name = mode >= RGN_AND && mode <= RGN_COPY ? names[mode - RGN_AND] : std::to_string(mode);
    rec::Line(*dc, "SelectClipPath(" + name + ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  // One start point and three points a curve.
  BOOL ok = apt != nullptr && cpt >= 4 && (cpt - 1) % 3 == 0 && cpt <= static_cast<DWORD>(kMaxCallPoints);
  if (ok && InPathBracket(*dc)) {
    // A figure of its own from the first point; the current position stays.
    const Mapping m(dc->state);
    Builder b;
    for (DWORD i = 0; i < cpt; i++) {
      b.points.push_back(m.Map(apt[i].x, apt[i].y));
      b.types.push_back(i == 0 ? PT_MOVETO : PT_BEZIERTO);
    }
    ok = Commit(*dc, b, false, true);
  } else if (ok) {
    Painter p(*dc);
    DrawBeziers(*dc, p, p.Map(apt[0].x, apt[0].y), apt + 1, cpt - 1);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "PolyBezier(" +
                       (ok ? Points(apt, cpt) : rec::Printf("%s,%u", apt ? "ptr" : "NULL", static_cast<UINT>(cpt))) +
                       ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  // Three points a curve, the first from the current position, which ends at the last.
  BOOL ok = apt != nullptr && cpt >= 3 && cpt % 3 == 0 && cpt <= static_cast<DWORD>(kMaxCallPoints);
  if (ok && InPathBracket(*dc)) {
    ok = AddLines(*dc, apt, cpt, true, false, PT_BEZIERTO);
  } else if (ok) {
    Painter p(*dc);
    DrawBeziers(*dc, p, p.Map(dc->state.position.x, dc->state.position.y), apt, cpt);
    dc->state.position = apt[cpt - 1];
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "PolyBezierTo(" +
                       (ok ? Points(apt, cpt) : rec::Printf("%s,%u", apt ? "ptr" : "NULL", static_cast<UINT>(cpt))) +
                       ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
