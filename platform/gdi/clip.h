// Rectangles and clip lists. A clip list is a set of non-overlapping rectangles
// (usually one); every drawing primitive intersects its figure with it.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "w32x/check.h"

namespace gdi {

// Half-open: x in left..right-1, y in top..bottom-1.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

using RectList = std::vector<Rect>;

inline int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

inline Rect MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

inline Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

inline Rect Offset(const Rect& r, int64_t dx, int64_t dy) {
  return MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// The smallest rectangle holding both; an empty one counts as nothing.
Rect Union(const Rect& a, const Rect& b);
Rect Bounds(const RectList& list);

// What drawing through a DC touched: a few rectangles rather than their bounds, so
// that a frame drawn around a small change does not count all it encloses. A new
// rectangle joins one it costs no extra pixels to join (union no larger than the two
// apart); past kMax it joins the one whose union grows least.
class DirtyRects {
 public:
  static constexpr int kMax = 8;

  void Add(const Rect& r);
  bool Empty() const { return count_ == 0; }
  int size() const { return count_; }
  const Rect& operator[](int i) const {
    VELDRAW_CHECK(i >= 0 && i < count_);
    return rects_[i];
  }
  Rect Bounds() const;
  void Clear() { count_ = 0; }

 private:
  Rect rects_[kMax];
  int count_ = 0;
};

// out = list intersected with r (out may not be list).
void IntersectList(const RectList& list, const Rect& r, RectList* out);
// out = a intersected with b.
void IntersectLists(const RectList& a, const RectList& b, RectList* out);
// out = list with r cut out; each rectangle leaves up to four pieces.
void SubtractFromList(const RectList& list, const Rect& r, RectList* out);

}  // namespace gdi
