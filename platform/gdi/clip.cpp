// Clip lists and the clip functions of DCs. A DC's own clip (IntersectClipRect,
// ExcludeClipRect, given in logical units) is kept in device coordinates and combined
// with the bitmap's bounds (memory DCs) or the window system's rectangles (window DCs)
// when drawing starts.
#include "gdi/clip.h"

#include "gdi/dc.h"
#include "gdi/mapping.h"
#include "gdi/paint.h"
#include "gdi/record.h"
#include "gdi/region_object.h"
#include "kernel/out_of_memory.h"

namespace gdi {

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

Rect Bounds(const RectList& list) {
  Rect box;
  for (const Rect& r : list) box = Union(box, r);
  return box;
}

namespace {

int64_t Area(const Rect& r) { return r.Empty() ? 0 : int64_t{r.right - r.left} * (r.bottom - r.top); }

bool Encloses(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

void DirtyRects::Add(const Rect& r) {
  if (r.Empty()) return;
  Rect grown = r;
  // Joining may make the rectangle worth joining to another one: look again.
  for (int i = 0; i < count_;) {
    const Rect joined = Union(rects_[i], grown);
    if (Encloses(rects_[i], grown)) return;
    if (Area(joined) <= Area(rects_[i]) + Area(grown)) {
      grown = joined;
      rects_[i] = rects_[--count_];
      i = 0;
      continue;
    }
    ++i;
  }
  if (count_ < kMax) {
    rects_[count_++] = grown;
    return;
  }
  int best = 0;
  int64_t bestGrowth = INT64_MAX;
  for (int i = 0; i < count_; ++i) {
    const int64_t growth = Area(Union(rects_[i], grown)) - Area(rects_[i]);
    if (growth < bestGrowth) {
      bestGrowth = growth;
      best = i;
    }
  }
  rects_[best] = Union(rects_[best], grown);
}

Rect DirtyRects::Bounds() const {
  Rect box;
  for (int i = 0; i < count_; ++i) box = Union(box, rects_[i]);
  return box;
}

void IntersectList(const RectList& list, const Rect& r, RectList* out) {
  out->clear();
  for (const Rect& a : list) {
    Rect piece = Intersect(a, r);
    if (!piece.Empty()) out->push_back(piece);
  }
}

void IntersectLists(const RectList& a, const RectList& b, RectList* out) {
  out->clear();
  for (const Rect& ra : a) {
    for (const Rect& rb : b) {
      Rect piece = Intersect(ra, rb);
      if (!piece.Empty()) out->push_back(piece);
    }
  }
}

void SubtractFromList(const RectList& list, const Rect& r, RectList* out) {
  out->clear();
  for (const Rect& a : list) {
    Rect cut = Intersect(a, r);
    if (cut.Empty()) {
      out->push_back(a);
      continue;
    }
    // Full-width bands above and below the cut, then the parts left and right of it.
    if (a.top < cut.top) out->push_back(Rect{a.left, a.top, a.right, cut.top});
    if (a.left < cut.left) out->push_back(Rect{a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out->push_back(Rect{cut.right, cut.top, a.right, cut.bottom});
    if (cut.bottom < a.bottom) out->push_back(Rect{a.left, cut.bottom, a.right, a.bottom});
  }
}

}  // namespace gdi

namespace gdi {
namespace {

// What "no clip of its own" means when a rectangle is cut out of it.
constexpr Rect kEverything{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

int RegionType(const RectList& list) {
  if (list.empty()) return NULLREGION;
  return list.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A logical rectangle in device coordinates, corners sorted after mapping. A rotated
// or sheared mapping takes the bounds of the mapped rectangle.
Rect DeviceRect(const DcObj& dc, int left, int top, int right, int bottom) {
  const Mapping m(dc.state);
  const Point64 corners[] = {m.Map(left, top), m.Map(right, bottom), m.Map(right, top), m.Map(left, bottom)};
  const int n = m.Separable() ? 2 : 4;
  int64_t l = corners[0].x, r = l, t = corners[0].y, b = t;
  for (int i = 1; i < n; i++) {
    l = std::min(l, corners[i].x);
    r = std::max(r, corners[i].x);
    t = std::min(t, corners[i].y);
    b = std::max(b, corners[i].y);
  }
  return MakeRect(l, t, r, b);
}

int ChangeClip(HDC hdc, int left, int top, int right, int bottom, bool exclude) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  Rect r = DeviceRect(*dc, left, top, right, bottom);
  if (!dc->state.hasClip) {
    dc->state.clip = Region(kEverything);
    dc->state.hasClip = true;
  }
  dc->state.clip = Region::Combine(dc->state.clip, Region(r), exclude ? RegionOp::Diff : RegionOp::And);
  dc->InvalidateClip();
  int type = RegionType(dc->Clip());
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("%s(%d,%d,%d,%d) -> %s", exclude ? "ExcludeClipRect" : "IntersectClipRect", left, top,
                               right, bottom, RegionTypeName(type)));
  }
  return type;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  RegionObj* region = hrgn ? LookupRegion(hrgn) : nullptr;
  // Only RGN_COPY takes a null region: it removes the DC's clip.
  bool ok = mode >= RGN_AND && mode <= RGN_COPY && (region || (!hrgn && mode == RGN_COPY));
  if (ok) {
    DcState& s = dc->state;
    if (!region) {
      s.hasClip = false;
      s.clip = Region();
    } else if (mode == RGN_COPY) {
      s.clip = region->region;
      s.hasClip = true;
    } else {
      // Without a clip of its own the DC may draw everywhere.
      const Region current = s.hasClip ? s.clip : Region(kEverything);
      static constexpr RegionOp ops[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff};
      s.clip = Region::Combine(current, region->region, ops[mode - RGN_AND]);
      s.hasClip = true;
    }
    dc->InvalidateClip();
  }
  const int type = ok ? RegionType(dc->Clip()) : ERROR;
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("ExtSelectClipRgn(%s,%d) -> %s", rec::Object(hrgn).c_str(), mode, RegionTypeName(type)));
  return type;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int OffsetClipRgn(HDC hdc, int x, int y) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  // Logical units: the offset as the mapping scales it.
  const Mapping m(dc->state);
  const Point64 a = m.Map(0, 0), b = m.Map(x, y);
  if (dc->state.hasClip) {
    dc->state.clip.Offset(b.x - a.x, b.y - a.y);
    dc->InvalidateClip();
  }
  const int type = RegionType(dc->Clip());
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("OffsetClipRgn(%d,%d) -> %s", x, y, RegionTypeName(type)));
  return type;
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  DcObj* dc = LookupDc(hdc);
  RegionObj* region = LookupRegion(hrgn);
  if (!dc || !region) return -1;
  // The DC's own clip only, in device units; 0 when it has none.
  const int result = dc->state.hasClip ? 1 : 0;
  if (result) region->region = dc->state.clip;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetClipRgn(%s) -> %d", rec::Object(hrgn).c_str(), result));
  return result;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return -1;
  Painter p(*dc);
  const Point64 at = p.Map(x, y);
  BOOL visible = FALSE;
  for (const Rect& r : p.clip()) {
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) visible = TRUE;
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("PtVisible(%d,%d) -> %s", x, y, rec::Bool(visible).c_str()));
  return visible;
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lprect) return FALSE;
  const Rect area =
      Offset(DeviceRect(*dc, lprect->left, lprect->top, lprect->right, lprect->bottom), dc->origin.x, dc->origin.y);
  BOOL visible = FALSE;
  for (const Rect& r : dc->Clip()) {
    if (!Intersect(r, area).Empty()) visible = TRUE;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("RectVisible((%d,%d,%d,%d)) -> %s", lprect->left, lprect->top, lprect->right,
                               lprect->bottom, rec::Bool(visible).c_str()));
  }
  return visible;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) try {
  return ChangeClip(hdc, left, top, right, bottom, false);
}
W32_CATCH_OUT_OF_MEMORY(ERROR)

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) try {
  return ChangeClip(hdc, left, top, right, bottom, true);
}
W32_CATCH_OUT_OF_MEMORY(ERROR)

int GetClipBox(HDC hdc, LPRECT lprect) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lprect) return ERROR;
  const RectList& clip = dc->Clip();
  int type = RegionType(clip);
  if (type == NULLREGION) {
    *lprect = RECT{0, 0, 0, 0};
  } else {
    // The device box in logical units, corners in order again.
    const Rect box = Offset(dc->clipBox, -int64_t{dc->origin.x}, -int64_t{dc->origin.y});
    // Under a rotation the logical bounds of all four corners.
    const Mapping m(dc->state);
    const int64_t xs[] = {box.left, box.right, box.right, box.left}, ys[] = {box.top, box.top, box.bottom, box.bottom};
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, btm = INT64_MIN;
    bool ok = true;
    for (int i = 0; i < 4 && ok; i++) {
      Point64 q;
      ok = m.Unmap(xs[i], ys[i], &q);
      l = std::min(l, q.x);
      r = std::max(r, q.x);
      t = std::min(t, q.y);
      btm = std::max(btm, q.y);
    }
    *lprect = ok ? RECT{ClampToInt(l), ClampToInt(t), ClampToInt(r), ClampToInt(btm)}
                 : RECT{box.left, box.top, box.right, box.bottom};
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("GetClipBox() -> %s (%d,%d,%d,%d)", RegionTypeName(type), lprect->left, lprect->top,
                               lprect->right, lprect->bottom));
  }
  return type;
}
