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
  };
  std::vector<Edge> edges;
  int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (const auto& poly : polygons) {
    const size_t n = poly.size();
    for (size_t i = 0; n >= 2 && i < n; i++) {
      const Point64 &a = poly[i], &b = poly[(i + 1) % n];
      if (a.y == b.y) continue;
      edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
      ymin = std::min({ymin, a.y, b.y});
      ymax = std::max({ymax, a.y, b.y});
    }
  }
  if (edges.empty()) return;
  // Edges sorted by their top, so each row looks only at those that have begun.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.ay < r.ay; });
  const int64_t y0 = std::max(ymin, rowFirst), y1 = std::min(ymax, rowLast);
  std::vector<std::pair<int64_t, int>> crossings;
  std::vector<const Edge*> active;
  size_t next = 0;
  for (int64_t y = y0; y < y1; y++) {
    // The row's centre line is y + 1/2: an edge crosses it when ay <= y + 1/2 < by.
    while (next < edges.size() && 2 * edges[next].ay <= 2 * y + 1) active.push_back(&edges[next++]);
    crossings.clear();
    size_t keep = 0;
    for (const Edge* e : active) {
      if (2 * y + 1 >= 2 * e->by) continue;
      active[keep++] = e;
      // Crossing x = N / D; the first pixel whose centre is at or right of it is
      // ceil((2N - D) / 2D).
      const __int128 d = 2 * static_cast<__int128>(e->by - e->ay);
      const __int128 num = 2 * static_cast<__int128>(e->ax) * (e->by - e->ay) +
                           static_cast<__int128>(2 * y + 1 - 2 * e->ay) * (e->bx - e->ax);
      const __int128 top = 2 * num - d, bottom = 2 * d;
      __int128 q = top / bottom;
      if (top % bottom != 0 && top > 0) q++;
      crossings.push_back({static_cast<int64_t>(q), e->dir});
    }
    active.resize(keep);
    std::sort(crossings.begin(), crossings.end());
    int64_t start = 0, last = INT64_MIN;
    int winding = 0;
    bool in = false;
    for (size_t c = 0; c < crossings.size(); c++) {
      winding += crossings[c].second;
      const bool now = fillMode == WINDING ? winding != 0 : (c % 2 == 0);
      if (now && !in) {
        start = std::max(crossings[c].first, last);
      } else if (!now && in && crossings[c].first > start) {
        span(y, start, crossings[c].first);
        last = crossings[c].first;
      }
      in = now;
    }
  }
}

}  // namespace gdi
