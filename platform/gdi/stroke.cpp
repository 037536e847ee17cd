// The outline of geometric pens (stroke.h): every segment's band, the caps, the joins
// and the dashes are convex pieces; each piece gives one interval per pixel row, and
// the rows' intervals are merged into a region.
#include "gdi/stroke.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gdi {
namespace {

// Turns outlines into a region by filling simple shapes row by row. StrokeFigures sends a figure
// to StrokeOne, or first through StrokeDashed, which cuts it into open pieces for StrokeOne.
// StrokeOne breaks the outline into convex polygons and discs, and Rows records the columns they
// cover. Pieces may overlap freely, because Rows::Finish merges the intervals once all figures are
// in. The outline functions at the end build the point lists for boxes, ellipses and rounded
// boxes.
constexpr double kPi = 3.14159265358979323846;

// Intervals of pixel columns per row of the limit, merged at the end.
class Rows {
 public:
  // The limit must not be empty or inverted, since a negative height would become a huge size_t.
  // StrokeFigures returns early for an empty limit.
  explicit Rows(const Rect& limit) : limit_(limit), rows_(static_cast<size_t>(limit.bottom - limit.top)) {}

  // The pixels of row y whose centres lie in xa..xb (xb left out).
  void Span(int64_t y, double xa, double xb) {
    // Clamped as doubles first, so that the casts below cannot overflow on far-off coordinates.
    // The negated comparison also rejects NaN.
    xa = std::max(xa, static_cast<double>(limit_.left));
    xb = std::min(xb, static_cast<double>(limit_.right) + 1);
    if (!(xa < xb)) return;
    // ceil(x - 0.5) is the first pixel whose centre is at or right of x. For 2.6..5.5 it gives 3
    // and 5, so columns 3 and 4 are covered.
    const int64_t x0 = std::max<int64_t>(static_cast<int64_t>(std::ceil(xa - 0.5)), limit_.left);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(std::ceil(xb - 0.5)), limit_.right);
    if (x0 < x1) rows_[static_cast<size_t>(y - limit_.top)].emplace_back(x0, x1);
  }

  // The rows whose centres lie in y0..y1 (y1 left out), within the limit.
  bool RowRange(double y0, double y1, int64_t* first, int64_t* last) const {
    // Clamped to one row beyond the limit, then rounded as in Span: 1.0..4.0 gives rows 1, 2 and
    // 3. The outputs are meaningful only when the result is true.
    y0 = std::max(y0, static_cast<double>(limit_.top) - 1);
    y1 = std::min(y1, static_cast<double>(limit_.bottom) + 1);
    if (!(y0 < y1)) return false;
    *first = std::max<int64_t>(static_cast<int64_t>(std::ceil(y0 - 0.5)), limit_.top);
    *last = std::min<int64_t>(static_cast<int64_t>(std::ceil(y1 - 0.5)), limit_.bottom);
    return *first < *last;
  }

  // The points must form a convex polygon, in either direction: each row is filled from its
  // leftmost to its rightmost edge crossing, which would also fill the notches of a concave shape.
  void Convex(const StrokePoint* points, int n) {
    double y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < n; i++) {
      y0 = std::min(y0, points[i].y);
      y1 = std::max(y1, points[i].y);
    }
    int64_t first, last;
    if (!RowRange(y0, y1, &first, &last)) return;
    for (int64_t y = first; y < last; y++) {
      const double yc = static_cast<double>(y) + 0.5;
      double xa = INFINITY, xb = -INFINITY;
      for (int i = 0; i < n; i++) {
        const StrokePoint& a = points[i];
        const StrokePoint& b = points[(i + 1) % n];
        // An edge includes its upper end and leaves out its lower one, so a row centre that falls
        // on a side vertex counts one edge there, not two. Horizontal edges never match, which
        // keeps the division below from dividing by zero.
        if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
          // For an edge from (0, 0) to (4, 8) and row centre 2.5, x is 0 + 2.5 * 4 / 8 = 1.25.
          const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
          xa = std::min(xa, x);
          xb = std::max(xb, x);
        }
      }
      if (xa < xb) Span(y, xa, xb);
    }
  }

  // Half the chord at a row comes from Pythagoras. With radius 1.5 about (5.5, 5.5), row 4 has dy
  // = -1 and s = 1.118, so it spans 4.38..6.62 and covers columns 4 to 6.
  void Disc(const StrokePoint& c, double r) {
    int64_t first, last;
    if (!RowRange(c.y - r, c.y + r, &first, &last)) return;
    for (int64_t y = first; y < last; y++) {
      const double dy = static_cast<double>(y) + 0.5 - c.y;
      const double s2 = r * r - dy * dy;
      if (s2 <= 0) continue;
      const double s = std::sqrt(s2);
      Span(y, c.x - s, c.x + s);
    }
  }

  Region Finish() {
    RegionRows out;
    for (size_t i = 0; i < rows_.size(); i++) {
      auto& spans = rows_[i];
      if (spans.empty()) continue;
      // Sorting by start lets one pass merge overlapping or touching spans: 2..5, 4..8 and 10..12
      // become 2..8 and 10..12. The region thus receives rows from top to bottom and spans from
      // left to right with gaps between them.
      std::sort(spans.begin(), spans.end());
      const int y = static_cast<int>(limit_.top + static_cast<int64_t>(i));
      int64_t start = spans[0].first, end = spans[0].second;
      for (size_t k = 1; k < spans.size(); k++) {
        if (spans[k].first <= end) {
          end = std::max(end, spans[k].second);
        } else {
          out.Span(y, static_cast<int>(start), static_cast<int>(end));
          start = spans[k].first;
          end = spans[k].second;
        }
      }
      out.Span(y, static_cast<int>(start), static_cast<int>(end));
    }
    return out.Finish();
  }

 private:
  Rect limit_;
  std::vector<std::vector<std::pair<int64_t, int64_t>>> rows_;
};

StrokePoint Add(StrokePoint a, StrokePoint b, double k = 1) { return StrokePoint{a.x + k * b.x, a.y + k * b.y}; }

// Exact on purpose: only segments of length zero must go, as they have no direction.
bool Same(const StrokePoint& a, const StrokePoint& b) { return a.x == b.x && a.y == b.y; }

// One figure, solid: bands, joins, caps.
void StrokeOne(Rows& rows, std::vector<StrokePoint> pts, bool closed, const StrokeStyle& style) {
  // Repeated points would give a length of 0 below and NaN directions.
  pts.erase(std::unique(pts.begin(), pts.end(), Same), pts.end());
  while (closed && pts.size() > 1 && Same(pts.front(), pts.back())) pts.pop_back();
  // Two points closed would run the same line there and back, so they are stroked as an open line
  // with caps.
  if (closed && pts.size() < 3) closed = false;
  const size_t n = pts.size();
  // A figure that shrinks to one point draws nothing, even with round caps.
  if (n < 2) return;
  const double h = style.width / 2;
  const size_t segments = closed ? n : n - 1;
  std::vector<StrokePoint> dirs(segments);
  for (size_t i = 0; i < segments; i++) {
    const StrokePoint& a = pts[i];
    const StrokePoint& b = pts[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    dirs[i] = StrokePoint{(b.x - a.x) / len, (b.y - a.y) / len};
  }
  for (size_t i = 0; i < segments; i++) {
    const StrokePoint d = dirs[i];
    const StrokePoint normal{-d.y, d.x};
    StrokePoint a = pts[i], b = pts[(i + 1) % n];
    // Square caps lengthen the first and last bands by half the width: a line from x = 10 to 20
    // with width 4 covers 8..22.
    if (!closed && style.cap == StrokeCap::Square) {
      if (i == 0) a = Add(a, d, -h);
      if (i + 1 == segments) b = Add(b, d, h);
    }
    const StrokePoint quad[4] = {Add(a, normal, h), Add(b, normal, h), Add(b, normal, -h), Add(a, normal, -h)};
    rows.Convex(quad, 4);
  }
  // Joins at the inner points, and at every point of a closed figure.
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); i++) {
    const StrokePoint& v = pts[i];
    // The directions into and out of the point. At point 0 of a closed figure the modulo picks the
    // closing segment as the incoming one.
    const StrokePoint d1 = dirs[(i + segments - 1) % segments], d2 = dirs[i % segments];
    if (style.join == StrokeJoin::Round) {
      rows.Disc(v, h);
      continue;
    }
    // The directions have length 1, so these are the sine and cosine of the turn.
    const double cross = d1.x * d2.y - d1.y * d2.x, dot = d1.x * d2.x + d1.y * d2.y;
    if (std::fabs(cross) < 1e-12) continue;  // straight on, or back along itself
    // The outer side is away from the turn.
    const double side = cross > 0 ? -1 : 1;
    // Going right and then down gives cross = 1 and side = -1, so the normals are (0, -1) and (1,
    // 0): up and right, the outside of the corner.
    const StrokePoint n1{-d1.y * side, d1.x * side}, n2{-d2.y * side, d2.x * side};
    const StrokePoint p1 = Add(v, n1, h), p2 = Add(v, n2, h);
    // sqrt((1 + dot) / 2) is the cosine of half the turn. A right angle has dot 0 and ratio 1.414,
    // so with h = 2 the tip lies 2.83 from the corner, at offset (2, -2) in the example above.
    const double ratio = 1 / std::sqrt((1 + dot) / 2);  // miter length / width
    if (style.join == StrokeJoin::Miter && ratio <= style.miterLimit) {
      const StrokePoint mid{n1.x + n2.x, n1.y + n2.y};
      const double m = std::hypot(mid.x, mid.y);
      const StrokePoint tip = Add(v, StrokePoint{mid.x / m, mid.y / m}, h * ratio);
      const StrokePoint piece[4] = {v, p1, tip, p2};
      rows.Convex(piece, 4);
    } else {
      // The bevel, also used when a miter exceeds its limit, fills the wedge between the outer
      // corners of the two bands.
      const StrokePoint piece[3] = {v, p1, p2};
      rows.Convex(piece, 3);
    }
  }
  if (!closed && style.cap == StrokeCap::Round) {
    rows.Disc(pts.front(), h);
    rows.Disc(pts.back(), h);
  }
}

// Cuts a figure into its dashes (open figures) and strokes each. Segments that cannot
// reach the limit only move the pattern on.
void StrokeDashed(Rows& rows, const StrokeFigure& figure, const StrokeStyle& style, const std::vector<double>& pattern,
                  double period, const Rect& reach) {
  std::vector<StrokePoint> pts = figure.points;
  // The closing side becomes an ordinary segment, so dashes run along it too. The dashes that meet
  // at the start point stay separate, with caps and no join.
  if (figure.closed && !pts.empty()) pts.push_back(pts.front());
  // Even entries are dashes and odd ones gaps. StrokeFigures makes the pattern's length even, so
  // this still holds when the index wraps.
  size_t index = 0;
  double left = pattern[0];  // of the current dash or gap
  std::vector<StrokePoint> dash;
  auto on = [&] { return index % 2 == 0; };
  // A dash keeps the corners it passes, so StrokeOne draws joins inside it and caps at its ends.
  auto flush = [&] {
    if (dash.size() >= 2) StrokeOne(rows, dash, false, style);
    dash.clear();
  };
  for (size_t i = 0; i + 1 < pts.size(); i++) {
    const StrokePoint a = pts[i], b = pts[i + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0) continue;
    const bool far = std::max(a.x, b.x) < reach.left || std::min(a.x, b.x) > reach.right ||
                     std::max(a.y, b.y) < reach.top || std::min(a.y, b.y) > reach.bottom;
    if (far) {
      // The dash under way is cut at this segment's start, which lies outside `reach`, so the cut
      // cannot show.
      flush();
      // Skip whole periods, then walk the rest.
      double rest = len - left;
      // The segment ends inside the current entry, which keeps its index and loses the segment's
      // length.
      if (rest < 0) {
        left = -rest;
        continue;
      }
      rest = std::fmod(rest, period);
      index = (index + 1) % pattern.size();
      left = pattern[index];
      while (rest >= left) {
        rest -= left;
        index = (index + 1) % pattern.size();
        left = pattern[index];
      }
      left -= rest;
      continue;
    }
    double at = 0;
    while (true) {
      const StrokePoint here = Add(a, StrokePoint{b.x - a.x, b.y - a.y}, at / len);
      // A dash carried over from the previous segment already ends at this point, so only a new
      // one needs its start added.
      if (on() && dash.empty()) dash.push_back(here);
      if (at + left > len) {
        left -= len - at;
        if (on()) dash.push_back(b);
        break;
      }
      at += left;
      const StrokePoint end = Add(a, StrokePoint{b.x - a.x, b.y - a.y}, at / len);
      if (on()) {
        // A dash of length 0 yields two equal points, which StrokeOne reduces to one and does not
        // draw.
        dash.push_back(end);
        flush();
      }
      index = (index + 1) % pattern.size();
      left = pattern[index];
    }
  }
  flush();
}

void AddArc(StrokeFigure* f, double cx, double cy, double a, double b, double from, double sweep) {
  // Enough points that no chord strays a tenth of a pixel from the curve.
  const double r = std::max({a, b, 1.0});
  // A chord over angle s strays r * (1 - cos(s / 2)) from the arc; this solves that for 0.1. A
  // radius of 50 gives a step of 0.1265, so a full circle takes 50 chords.
  const double step = 2 * std::acos(std::max(0.0, 1 - 0.1 / r));
  const int n = static_cast<int>(std::clamp(std::ceil(std::fabs(sweep) / step), 4.0, 65536.0));
  // Both ends are included, giving n + 1 points.
  for (int i = 0; i <= n; i++) {
    const double t = from + sweep * i / n;
    f->points.push_back(StrokePoint{cx + a * std::cos(t), cy - b * std::sin(t)});
  }
}

}  // namespace

Region StrokeFigures(const std::vector<StrokeFigure>& figures, const StrokeStyle& style, const Rect& limit) {
  if (limit.Empty() || !(style.width > 0)) return Region();
  Rows rows(limit);
  std::vector<double> pattern = style.dashes;
  double period = 0;
  for (double d : pattern) period += std::max(d, 0.0);
  // An odd pattern is doubled, so 3, 1, 2 becomes 3, 1, 2, 3, 1, 2 and the second run swaps dashes
  // and gaps. The copy comes from style.dashes because a vector must not insert a range of itself.
  if (pattern.size() % 2) pattern.insert(pattern.end(), style.dashes.begin(), style.dashes.end());
  // Patterns finer than a pixel draw solid.
  const bool dashed = !pattern.empty() && period >= 1;
  if (dashed) {
    // The period was summed over one run; the factor is 2 for a doubled pattern and 1 otherwise,
    // so StrokeDashed's fmod covers the whole pattern.
    period *= pattern.size() / style.dashes.size();
    for (double& d : pattern) d = std::max(d, 0.0);
  }
  // A miter tip reaches at most width * miterLimit / 2 from its point, so segments beyond this
  // margin cannot touch the limit.
  const double margin = style.width * std::max(style.miterLimit, 2.0) + 2;
  const Rect reach = MakeRect(static_cast<int64_t>(limit.left - margin), static_cast<int64_t>(limit.top - margin),
                              static_cast<int64_t>(limit.right + margin), static_cast<int64_t>(limit.bottom + margin));
  for (const StrokeFigure& figure : figures) {
    if (dashed) {
      StrokeDashed(rows, figure, style, pattern, period, reach);
    } else {
      StrokeOne(rows, figure.points, figure.closed, style);
    }
  }
  return rows.Finish();
}

StrokeFigure BoxOutline(const Rect& box) {
  const double l = box.left + 0.5, t = box.top + 0.5, r = box.right - 0.5, b = box.bottom - 0.5;
  return StrokeFigure{{{l, t}, {r, t}, {r, b}, {l, b}}, true};
}

StrokeFigure EllipseOutline(const Rect& box) {
  StrokeFigure f = EllipseArcOutline(box, 0, 2 * kPi);
  // The last point of a full turn repeats the first, possibly with a rounding difference that the
  // exact comparison in StrokeOne would miss.
  f.points.pop_back();
  f.closed = true;
  return f;
}

StrokeFigure EllipseArcOutline(const Rect& box, double from, double sweep) {
  StrokeFigure f;
  const double cx = (static_cast<double>(box.left) + box.right) / 2,
               cy = (static_cast<double>(box.top) + box.bottom) / 2;
  // One less than the box size, so the curve runs through pixel centres: a box 0..11 has centre
  // 5.5 and radius 5, reaching from 0.5 to 10.5.
  const double a = (static_cast<double>(box.right) - box.left - 1) / 2;
  const double b = (static_cast<double>(box.bottom) - box.top - 1) / 2;
  AddArc(&f, cx, cy, a, b, from, sweep);
  return f;
}

StrokeFigure RoundRectOutline(const Rect& box, int64_t cw, int64_t ch) {
  const double l = box.left + 0.5, t = box.top + 0.5, r = box.right - 0.5, b = box.bottom - 0.5;
  // cw is the full width of the corner ellipse, so 9 gives a radius of 4. The clamp stops opposite
  // corners from overlapping.
  const double a = std::clamp((static_cast<double>(cw) - 1) / 2, 0.0, (r - l) / 2);
  const double e = std::clamp((static_cast<double>(ch) - 1) / 2, 0.0, (b - t) / 2);
  StrokeFigure f;
  f.closed = true;
  if (a <= 0 || e <= 0) return BoxOutline(box);
  // Quarter arcs at top right, top left, bottom left and bottom right, in that order. The straight
  // sides need no points of their own, since they are the segments joining one arc to the next.
  AddArc(&f, r - a, t + e, a, e, 0, kPi / 2);
  AddArc(&f, l + a, t + e, a, e, kPi / 2, kPi / 2);
  AddArc(&f, l + a, b - e, a, e, kPi, kPi / 2);
  AddArc(&f, r - a, b - e, a, e, 3 * kPi / 2, kPi / 2);
  return f;
}

}  // namespace gdi
