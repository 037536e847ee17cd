// A region as a list of non-overlapping rectangles: the update regions of windows and
// the clip lists of window DCs. Small lists are the rule here (a handful of windows),
// so the operations are plain loops. Subtract and Intersect are exact; Add, used for
// update regions only, collapses a list that grows past kMaxRects to its bounding box,
// which only ever paints more, never less.
#pragma once

#include <vector>

#include "win32/base.h"

namespace user {

class Region {
 public:
  static constexpr size_t kMaxRects = 32;

  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;
  void Clear() { rects_.clear(); }

  void Add(const RECT& r);
  void Add(const Region& other);
  void Subtract(const RECT& r);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Offset(int dx, int dy);
  bool Intersects(const RECT& r) const;

 private:
  std::vector<RECT> rects_;
};

// Rectangle helpers shared by the window system (all treat right/bottom as exclusive).
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT IntersectRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, int dx, int dy);
inline bool RectContains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace user
