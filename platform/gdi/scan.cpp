// Polygon scan conversion (scan.h): per row, the crossings of the row's centre line
// with every edge, with the edges' directions, sorted and paired by the fill rule.
#include "gdi/scan.h"

#include <algorithm>

namespace gdi {

void ScanPolygons(const std::vector<std::vector<Point64>>& polygons, int fillMode, int64_t rowFirst, int64_t rowLast,
                  const std::function<void(int64_t, int64_t, int64_t)>& span) {
  struct Edge {
    int64_t ax, ay, bx, by;  // ay < by
    int dir;
    // From row to row the numerator below grows by 4 (bx - ax) over the fixed 4 (by -
    // ay): edges of moderate size keep it as floor f and remainder m, 0 <= m < 4 (by -
    // ay), and step both, instead of dividing in 128 bits on every row.
    bool stepped = false;
    int64_t f = 0, m = 0, stepF = 0, stepM = 0, denominator = 0;
    // The first pixel at or right of the crossing on the current row.
    int64_t cx = 0;
  };
  // Edges up to this size step in 64 bits.
  constexpr int64_t kStepLimit = int64_t{1} << 40;
  std::vector<Edge> edges;
  int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (const auto& poly : polygons) {
    const size_t n = poly.size();
    for (size_t i = 0; n >= 2 && i < n; i++) {
      const Point64 &a = poly[i], &b = poly[(i + 1) % n];
      if (a.y == b.y) continue;
      Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
      const int64_t dx = e.bx - e.ax, dy = e.by - e.ay;
      if (dy < kStepLimit && dx < kStepLimit && dx > -kStepLimit) {
        e.stepped = true;
        e.denominator = 4 * dy;
        e.stepF = (4 * dx) / e.denominator;
        e.stepM = (4 * dx) % e.denominator;
        if (e.stepM < 0) {
          e.stepM += e.denominator;
          e.stepF--;
        }
      }
      edges.push_back(e);
      ymin = std::min({ymin, a.y, b.y});
      ymax = std::max({ymax, a.y, b.y});
    }
  }
  if (edges.empty()) return;
  // Edges sorted by their top, so each row looks only at those that have begun.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.ay < r.ay; });
  const int64_t y0 = std::max(ymin, rowFirst), y1 = std::min(ymax, rowLast);
  std::vector<Edge*> active;
  size_t next = 0;
  // The crossing's numerator over 2D = 4 (by - ay) at row y, in 128 bits.
  const auto numerator = [](const Edge& e, int64_t y) {
    const __int128 d = 2 * static_cast<__int128>(e.by - e.ay);
    const __int128 num =
        2 * static_cast<__int128>(e.ax) * (e.by - e.ay) + static_cast<__int128>(2 * y + 1 - 2 * e.ay) * (e.bx - e.ax);
    return 2 * num - d;
  };
  for (int64_t y = y0; y < y1; y++) {
    // The row's centre line is y + 1/2: an edge crosses it when ay <= y + 1/2 < by.
    while (next < edges.size() && 2 * edges[next].ay <= 2 * y + 1) {
      Edge& e = edges[next++];
      if (e.stepped) {
        // Floor and remainder at this row, the first the edge is used on.
        const __int128 top = numerator(e, y);
        __int128 q = top / e.denominator, r = top % e.denominator;
        if (r < 0) {
          r += e.denominator;
          q--;
        }
        e.f = static_cast<int64_t>(q);
        e.m = static_cast<int64_t>(r);
      }
      active.push_back(&e);
    }
    size_t keep = 0;
    for (Edge* e : active) {
      if (2 * y + 1 >= 2 * e->by) continue;
      active[keep++] = e;
      // Crossing x = N / D; the first pixel whose centre is at or right of it is
      // ceil((2N - D) / 2D).
      if (e->stepped) {
        e->cx = e->f + (e->m != 0);
        e->f += e->stepF;
        e->m += e->stepM;
        if (e->m >= e->denominator) {
          e->m -= e->denominator;
          e->f++;
        }
        continue;
      }
      const __int128 top = numerator(*e, y), bottom = 4 * static_cast<__int128>(e->by - e->ay);
      __int128 q = top / bottom;
      if (top % bottom != 0 && top > 0) q++;
      e->cx = static_cast<int64_t>(q);
    }
    active.resize(keep);
    // Crossings in order of x, then direction: an insertion sort, as the order changes
    // little from one row to the next.
    for (size_t i = 1; i < active.size(); i++) {
      Edge* e = active[i];
      size_t k = i;
      for (; k > 0 && (e->cx < active[k - 1]->cx || (e->cx == active[k - 1]->cx && e->dir < active[k - 1]->dir)); k--)
        active[k] = active[k - 1];
      active[k] = e;
    }
    int64_t start = 0, last = INT64_MIN;
    int winding = 0;
    bool in = false;
    for (size_t c = 0; c < active.size(); c++) {
      const int64_t x = active[c]->cx;
      winding += active[c]->dir;
      const bool now = fillMode == WINDING ? winding != 0 : (c % 2 == 0);
      if (now && !in) {
        start = std::max(x, last);
      } else if (!now && in && x > start) {
        span(y, start, x);
        last = x;
      }
      in = now;
    }
  }
}

}  // namespace gdi
