// The window system's regions (update regions, window regions, the clip lists of window
// DCs) in RECTs: a thin face over GDI's region engine (gdi/region.h), so that one
// region implementation serves HRGNs and windows alike. Every operation is exact;
// regions with holes and many rectangles keep their shape.
#pragma once

#include <vector>

#include "gdi/region.h"
#include "win32/base.h"

namespace user {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);
  explicit Region(const gdi::Region& r) : region_(r) {}

  bool Empty() const { return region_.Empty(); }
  // The region's rectangles, banded top to bottom, left to right.
  std::vector<RECT> Rects() const;
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Type() const;
  void Clear() { region_ = gdi::Region(); }
  const gdi::Region& Gdi() const { return region_; }

  void Add(const RECT& r);
  void Add(const Region& other);
  void Subtract(const RECT& r);
  void Subtract(const Region& other);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Offset(int dx, int dy) { region_.Offset(dx, dy); }
  bool Intersects(const RECT& r) const;
  bool Contains(POINT p) const { return region_.Contains(p.x, p.y); }
  bool operator==(const Region& other) const { return region_ == other.region_; }

 private:
  gdi::Region region_;
};

// Rectangle helpers shared by the window system (all treat right/bottom as exclusive).
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT IntersectRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, int dx, int dy);
inline bool RectContains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace user
