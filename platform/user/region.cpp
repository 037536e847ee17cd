/*
 * Keeps an area as a gdi::Region while callers work in RECT, converting at each crossing. The
 * changing operations combine the held region with the argument and write the result back into it,
 * so each call builds on the last. Readers get copies as RECT values, which later changes do not
 * affect.
 */
#include "user/region.h"

#include <algorithm>

#include "win32/gdi.h"

namespace user {
namespace {

gdi::Rect ToGdi(const RECT& r) { return gdi::Rect{r.left, r.top, r.right, r.bottom}; }
RECT FromGdi(const gdi::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Rectangles that do not meet give crossed edges, zeroed here: (0, 0, 10, 10) and (20, 0, 30, 10)
// yield left 20 and right 10, so the result is (0, 0, 0, 0).
RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) r = RECT{};
  return r;
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

Region::Region(const RECT& r) : region_(ToGdi(r)) {}

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  out.reserve(region_.Rects().size());
  for (const gdi::Rect& r : region_.Rects()) out.push_back(FromGdi(r));
  return out;
}

RECT Region::Bounds() const { return Empty() ? RECT{} : FromGdi(region_.Bounds()); }

// The kind follows from the rectangle count: none, one, or several.
int Region::Type() const {
  if (Empty()) return NULLREGION;
  return region_.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Add(const RECT& r) {
  if (RectEmpty(r)) return;
  gdi::Region::Combine(region_, gdi::Region(ToGdi(r)), gdi::RegionOp::Or, &region_);
}

void Region::Add(const Region& other) { gdi::Region::Combine(region_, other.region_, gdi::RegionOp::Or, &region_); }

void Region::Subtract(const RECT& r) {
  if (RectEmpty(r) || Empty()) return;
  gdi::Region::Combine(region_, gdi::Region(ToGdi(r)), gdi::RegionOp::Diff, &region_);
}

void Region::Subtract(const Region& other) {
  gdi::Region::Combine(region_, other.region_, gdi::RegionOp::Diff, &region_);
}

// No early return for an empty rectangle, unlike Add and Subtract: skipping it would keep the old
// area instead of intersecting.
void Region::Intersect(const RECT& r) {
  gdi::Region::Combine(region_, gdi::Region(ToGdi(r)), gdi::RegionOp::And, &region_);
}

void Region::Intersect(const Region& other) {
  gdi::Region::Combine(region_, other.region_, gdi::RegionOp::And, &region_);
}

bool Region::Intersects(const RECT& r) const { return !RectEmpty(r) && region_.Intersects(ToGdi(r)); }

}  // namespace user
