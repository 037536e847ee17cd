// The region engine (region.h): banded rectangles, and the one band sweep that
// combines two regions with any of the four operations.
#include "gdi/region.h"

#include <algorithm>

namespace gdi {

namespace {

// The end of the band starting at rectangle i. Tops never decrease, so when the
// rectangle 8 on shares the top, so do all before it: the scan strides over them.
size_t BandEnd(const Rect* r, size_t n, size_t i) {
  const int top = r[i].top;
  while (i + 8 < n && r[i + 8].top == top) i += 8;
  while (i < n && r[i].top == top) i++;
  return i;
}

template <RegionOp kOp>
constexpr bool Keep(bool a, bool b) {
  if constexpr (kOp == RegionOp::And) return a && b;
  if constexpr (kOp == RegionOp::Or) return a || b;
  if constexpr (kOp == RegionOp::Xor) return a != b;
  return a && !b;
}

// Writes the spans of one band of each region, combined, as rectangles of rows
// top..bottom-1 from o on, and returns how many: a sweep over both lists of edges, one
// copy for each operation. Like the loops below, it writes at most na + nb.
template <RegionOp kOp>
size_t CombineSpans(const Rect* a, size_t na, const Rect* b, size_t nb, int top, int bottom, Rect* o) {
  size_t i = 0, j = 0, n = 0;
  bool inA = false, inB = false, in = false;
  int start = 0;
  while (i < 2 * na || j < 2 * nb) {
    // The next edge: of A's span i/2 (left when i is even), or of B's.
    const int ea = i < 2 * na ? ((i & 1) == 0 ? a[i >> 1].left : a[i >> 1].right) : INT32_MAX;
    const int eb = j < 2 * nb ? ((j & 1) == 0 ? b[j >> 1].left : b[j >> 1].right) : INT32_MAX;
    const int x = std::min(ea, eb);
    if (ea == x) {
      inA = (i & 1) == 0;
      i++;
    }
    if (eb == x) {
      inB = (j & 1) == 0;
      j++;
    }
    const bool now = Keep<kOp>(inA, inB);
    if (now && !in) start = x;
    if (!now && in && x > start) {
      // Spans that meet join into one.
      if (n > 0 && o[n - 1].right == start) {
        o[n - 1].right = x;
      } else {
        o[n++] = Rect{start, top, x, bottom};
      }
    }
    in = now;
  }
  return n;
}

}  // namespace

Region::Region(const Rect& r) {
  if (!r.Empty()) {
    rects_.push_back(r);
    bounds_ = r;
  }
}

Region Region::FromRects(const std::vector<Rect>& rects) {
  // Sorted by top, the rectangles are joined in a balanced order so the work stays
  // near n log n for the few hundred rectangles clip lists hold.
  std::vector<Region> parts;
  parts.reserve(rects.size());
  for (const Rect& r : rects) {
    if (!r.Empty()) parts.emplace_back(r);
  }
  if (parts.empty()) return Region();
  while (parts.size() > 1) {
    std::vector<Region> next;
    next.reserve((parts.size() + 1) / 2);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(Combine(parts[i], parts[i + 1], RegionOp::Or));
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts = std::move(next);
  }
  return std::move(parts[0]);
}

bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); i++) {
    const Rect &a = rects_[i], &b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

bool Region::Contains(int64_t x, int64_t y) const {
  if (!bounds_.Contains(static_cast<int>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                        static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)))) {
    return false;
  }
  // The first rectangle whose band reaches below y, then along that band.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), y, [](int64_t v, const Rect& r) { return v < r.bottom; });
  for (; it != rects_.end() && it->top <= y; ++it) {
    if (x >= it->left && x < it->right) return true;
  }
  return false;
}

bool Region::Intersects(const Rect& r) const {
  if (Intersect(bounds_, r).Empty()) return false;
  // From the first band that reaches below the rectangle's top; within a band, from
  // the first rectangle that ends right of its left edge.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), r.top, [](int v, const Rect& a) { return v < a.bottom; });
  while (it != rects_.end() && it->top < r.bottom) {
    const int bandTop = it->top;
    const auto bandEnd = std::upper_bound(it, rects_.end(), bandTop, [](int v, const Rect& a) { return v < a.top; });
    auto at = std::upper_bound(it, bandEnd, r.left, [](int v, const Rect& a) { return v < a.right; });
    if (at != bandEnd && at->left < r.right) return true;
    it = bandEnd;
  }
  return false;
}

void Region::Offset(int64_t dx, int64_t dy) {
  for (Rect& r : rects_) r = gdi::Offset(r, dx, dy);
  bounds_ = gdi::Offset(bounds_, dx, dy);
}

namespace {
// Tighter loops than the edge sweep for the three common operations.
size_t AndSpans(const Rect* a, size_t na, const Rect* b, size_t nb, int top, int bottom, Rect* o) {
  size_t i = 0, j = 0, n = 0;
  while (i < na && j < nb) {
    const int l = std::max(a[i].left, b[j].left), r = std::min(a[i].right, b[j].right);
    if (l < r) o[n++] = Rect{l, top, r, bottom};
    if (a[i].right < b[j].right) {
      i++;
    } else {
      j++;
    }
  }
  return n;
}

// The two lists merged by their left edges, spans that meet or overlap joined. Whether
// a span starts a new output span is decided by selection rather than by branching
// (writing the open span every step and keeping it only when a gap follows); which
// list the next span comes from stays a branch, which keeps the loads of the two
// lists out of one chain of dependent steps.
size_t OrSpans(const Rect* a, size_t na, const Rect* b, size_t nb, int top, int bottom, Rect* o) {
  size_t i = 0, j = 0, n = 0;
  const bool firstA = nb == 0 || (na > 0 && a[0].left <= b[0].left);
  int l = firstA ? a[0].left : b[0].left, r = firstA ? a[0].right : b[0].right;
  i += firstA;
  j += !firstA;
  const auto step = [&](int nl, int nr) {
    const bool gap = nl > r;
    o[n] = Rect{l, top, r, bottom};
    n += gap;
    l = gap ? nl : l;
    r = gap ? nr : std::max(r, nr);
  };
  while (i < na && j < nb) {
    if (a[i].left <= b[j].left) {
      step(a[i].left, a[i].right);
      i++;
    } else {
      step(b[j].left, b[j].right);
      j++;
    }
  }
  for (; i < na; i++) step(a[i].left, a[i].right);
  for (; j < nb; j++) step(b[j].left, b[j].right);
  o[n++] = Rect{l, top, r, bottom};
  return n;
}

size_t DiffSpans(const Rect* a, size_t na, const Rect* b, size_t nb, int top, int bottom, Rect* o) {
  size_t j = 0, n = 0;
  for (size_t i = 0; i < na; i++) {
    int l = a[i].left;
    const int r = a[i].right;
    // Spans of b wholly left of this one matter to no later one either.
    while (j < nb && b[j].right <= l) j++;
    size_t k = j;
    while (k < nb && b[k].left < r) {
      if (b[k].left > l) o[n++] = Rect{l, top, b[k].left, bottom};
      l = std::max(l, b[k].right);
      if (b[k].right >= r) break;
      k++;
    }
    if (l < r) o[n++] = Rect{l, top, r, bottom};
  }
  return n;
}

}  // namespace

namespace {

template <RegionOp kOp>
inline size_t SpansOf(const Rect* a, size_t na, const Rect* b, size_t nb, int top, int bottom, Rect* o) {
  if constexpr (kOp == RegionOp::And) {
    return AndSpans(a, na, b, nb, top, bottom, o);
  } else if constexpr (kOp == RegionOp::Or) {
    return OrSpans(a, na, b, nb, top, bottom, o);
  } else if constexpr (kOp == RegionOp::Diff) {
    return DiffSpans(a, na, b, nb, top, bottom, o);
  } else {
    return CombineSpans<kOp>(a, na, b, nb, top, bottom, o);
  }
}

}  // namespace

// The band sweep, one copy for each operation so that the span loop is inlined.
template <RegionOp kOp>
void Region::CombineWith(const Region& a, const Region& b, Region* result) {
  const Rect* ra = a.rects_.data();
  const Rect* rb = b.rects_.data();
  const size_t na = a.rects_.size(), nb = b.rects_.size();
  // The rectangles go over those the result already holds, the vector growing only
  // when a band might not fit: a region used again is not refilled with zeros.
  std::vector<Rect>& out = result->rects_;
  size_t size = 0;
  const auto room = [&](size_t more) {
    if (size + more > out.size()) out.resize(std::max(size + more, 2 * out.size()));
    return out.data() + size;
  };
  result->bounds_ = Rect{};
  // Bands of a alone survive OR, XOR and DIFF; bands of b alone OR and XOR.
  constexpr bool keepA = kOp != RegionOp::And, keepB = kOp == RegionOp::Or || kOp == RegionOp::Xor;
  // The current band of each side (top INT32_MAX when done), and the last band out.
  size_t ia = 0, ib = 0;
  size_t ea = BandEnd(ra, na, 0), eb = BandEnd(rb, nb, 0);
  int aTop = ra[0].top, aBottom = ra[0].bottom, bTop = rb[0].top, bBottom = rb[0].bottom;
  size_t previous = SIZE_MAX, previousCount = 0;
  int previousBottom = INT32_MIN;
  int y = std::min(aTop, bTop);
  while (aTop != INT32_MAX || bTop != INT32_MAX) {
    const bool aOn = aTop <= y, bOn = bTop <= y;
    const int next = std::min(aOn ? aBottom : aTop, bOn ? bBottom : bTop);
    const size_t start = size;
    if (aOn && bOn) {
      size += SpansOf<kOp>(ra + ia, ea - ia, rb + ib, eb - ib, y, next, room(ea - ia + eb - ib));
    } else if (aOn && keepA) {
      Rect* o = room(ea - ia);
      for (size_t k = ia; k < ea; k++) *o++ = Rect{ra[k].left, y, ra[k].right, next};
      size += ea - ia;
    } else if (bOn && keepB) {
      Rect* o = room(eb - ib);
      for (size_t k = ib; k < eb; k++) *o++ = Rect{rb[k].left, y, rb[k].right, next};
      size += eb - ib;
    }
    const size_t count = size - start;
    if (count > 0) {
      // Merged into the band above when that one ends here and holds the same spans.
      bool same = previousBottom == y && previousCount == count;
      for (size_t k = 0; same && k < count; k++) {
        same = out[previous + k].left == out[start + k].left && out[previous + k].right == out[start + k].right;
      }
      if (same) {
        for (size_t k = 0; k < count; k++) out[previous + k].bottom = next;
        size = start;
      } else {
        previous = start;
        previousCount = count;
      }
      previousBottom = next;
    }
    y = next;
    if (aOn && aBottom == y) {
      ia = ea;
      if (ia < na) {
        ea = BandEnd(ra, na, ia);
        aTop = ra[ia].top;
        aBottom = ra[ia].bottom;
      } else {
        aTop = INT32_MAX;
      }
    }
    if (bOn && bBottom == y) {
      ib = eb;
      if (ib < nb) {
        eb = BandEnd(rb, nb, ib);
        bTop = rb[ib].top;
        bBottom = rb[ib].bottom;
      } else {
        bTop = INT32_MAX;
      }
    }
  }
  out.resize(size);
  if constexpr (kOp == RegionOp::Or) {
    // A union spans both sides' boxes exactly.
    result->bounds_ = Union(a.bounds_, b.bounds_);
  } else if (!out.empty()) {
    int left = INT32_MAX, right = INT32_MIN;
    for (const Rect& r : out) {
      left = std::min(left, r.left);
      right = std::max(right, r.right);
    }
    result->bounds_ = Rect{left, out.front().top, right, out.back().bottom};
  }
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
  Region result;
  Combine(a, b, op, &result);
  return result;
}

void Region::Combine(const Region& a, const Region& b, RegionOp op, Region* out) {
  if (out == &a || out == &b) {
    // The sweep reads both while it writes: into a new region.
    *out = Combine(a, b, op);
    return;
  }
  // Short cuts where one side decides everything.
  if (a.Empty() || b.Empty()) {
    if (op == RegionOp::And) {
      *out = Region();
    } else if (op == RegionOp::Diff) {
      *out = a;
    } else {
      *out = a.Empty() ? b : a;
    }
    return;
  }
  if (Intersect(a.bounds_, b.bounds_).Empty() && (op == RegionOp::And || op == RegionOp::Diff)) {
    *out = op == RegionOp::And ? Region() : a;
    return;
  }
  switch (op) {
    case RegionOp::And:
      return CombineWith<RegionOp::And>(a, b, out);
    case RegionOp::Or:
      return CombineWith<RegionOp::Or>(a, b, out);
    case RegionOp::Xor:
      return CombineWith<RegionOp::Xor>(a, b, out);
    case RegionOp::Diff:
      break;
  }
  CombineWith<RegionOp::Diff>(a, b, out);
}

void RegionRows::Span(int y, int x0, int x1) {
  if (x0 >= x1) return;
  if (inRow_ && y != row_) EndRow();
  row_ = y;
  inRow_ = true;
  // Spans that meet or overlap join.
  if (!current_.empty() && x0 <= current_.back().right) {
    current_.back().right = std::max(current_.back().right, x1);
  } else {
    current_.push_back(Rect{x0, y, x1, y + 1});
  }
}

void RegionRows::EndRow() {
  if (!inRow_) return;
  // Coalesce with the band above when it ends on this row and holds the same spans.
  std::vector<Rect>& r = region_.rects_;
  size_t start = r.size();
  while (start > 0 && r[start - 1].top == (r.empty() ? 0 : r.back().top)) start--;
  bool same = !r.empty() && r.back().bottom == row_ && r.size() - start == current_.size();
  for (size_t i = 0; same && i < current_.size(); i++) {
    same = r[start + i].left == current_[i].left && r[start + i].right == current_[i].right;
  }
  if (same) {
    for (size_t i = start; i < r.size(); i++) r[i].bottom = row_ + 1;
  } else {
    r.insert(r.end(), current_.begin(), current_.end());
  }
  current_.clear();
  inRow_ = false;
}

Region RegionRows::Finish() {
  EndRow();
  Rect box;
  for (const Rect& r : region_.rects_) box = Union(box, r);
  region_.bounds_ = box;
  return std::move(region_);
}

}  // namespace gdi
