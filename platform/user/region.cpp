#include "user/region.h"

#include <algorithm>

namespace user {
namespace {

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Appends the parts of `r` outside `cut` (at most four bands) to `out`.
void SubtractInto(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  const RECT i = IntersectRects(r, cut);
  if (RectEmpty(i)) {
    out.push_back(r);
    return;
  }
  if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
  if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
  if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
  if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
}

}  // namespace

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) r = RECT{};
  return r;
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{};
  RECT b = rects_[0];
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

void Region::Add(const RECT& r) {
  if (RectEmpty(r)) return;
  // Rectangles that the new one covers go; the new one keeps only what is not yet in.
  std::erase_if(rects_, [&](const RECT& old) { return Contains(r, old); });
  std::vector<RECT> pieces{r};
  for (const RECT& old : rects_) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) SubtractInto(p, old, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  if (rects_.size() > kMaxRects) {
    const RECT b = Bounds();
    rects_.assign(1, b);
  }
}

void Region::Add(const Region& other) {
  for (const RECT& r : other.rects_) Add(r);
}

void Region::Subtract(const RECT& r) {
  if (RectEmpty(r) || rects_.empty()) return;
  std::vector<RECT> next;
  for (const RECT& old : rects_) SubtractInto(old, r, next);
  rects_.swap(next);
}

void Region::Intersect(const RECT& r) {
  std::vector<RECT> next;
  for (const RECT& old : rects_) {
    const RECT i = IntersectRects(old, r);
    if (!RectEmpty(i)) next.push_back(i);
  }
  rects_.swap(next);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> next;
  for (const RECT& a : rects_) {
    for (const RECT& b : other.rects_) {
      const RECT i = IntersectRects(a, b);
      if (!RectEmpty(i)) next.push_back(i);
    }
  }
  // Both lists are free of overlaps, so the pairwise intersections are too.
  rects_.swap(next);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = OffsetRectBy(r, dx, dy);
}

bool Region::Intersects(const RECT& r) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& a) { return !RectEmpty(IntersectRects(a, r)); });
}

}  // namespace user
