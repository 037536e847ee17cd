// DCs onto window surfaces, for the window system (surface_dc.h).
#include "gdi/surface_dc.h"

#include "gdi/dc.h"
#include "gdi/record.h"

namespace gdi {
namespace {

// Manages device contexts that draw on window surfaces. The functions that take a handle go
// through this lookup, which yields null for a DC that is not a surface DC, so such handles change
// nothing. Place stores the surface, origin and clip both for a new DC and for later geometry
// changes. Drawing collects dirty rectangles in the DC, and the Take functions hand them over and
// clear them.
DcObj* LookupSurfaceDc(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  return dc && dc->surface ? dc : nullptr;
}

void Place(DcObj& dc, const host::PixelView& surface, POINT origin, const RECT* clipRects, int clipCount) {
  // A surface whose rows would overlap or lose the alignment of their pixels is not
  // drawn on at all.
  const bool usable = surface.pixels && surface.width > 0 && surface.height > 0 && surface.pitch % 4 == 0 &&
                      surface.pitch >= int64_t{surface.width} * 4;
  dc.surfaceTarget = usable ? Target{reinterpret_cast<uint8_t*>(surface.pixels), surface.pitch, surface.width,
                                     surface.height, &DisplayFormat()}
                            : Target{};
  dc.origin = origin;
  dc.systemClip.clear();
  // A null clipRects counts as an empty list whatever clipCount says, and empty rectangles are
  // dropped.
  for (int i = 0; clipRects && i < clipCount; i++) {
    const RECT& r = clipRects[i];
    Rect piece{r.left, r.top, r.right, r.bottom};
    if (!piece.Empty()) dc.systemClip.push_back(piece);
  }
  // Comes last, after the target, origin and system clip have all changed.
  dc.InvalidateClip();
}

}  // namespace

HDC CreateSurfaceDC(const host::PixelView& surface, POINT origin, const RECT* clipRects, int clipCount) {
  auto dc = std::make_unique<DcObj>();
  DcObj* raw = dc.get();
  raw->surface = true;
  raw->state = DefaultState(false);
  Place(*raw, surface, origin, clipRects, clipCount);
  HDC handle = static_cast<HDC>(Register(std::move(dc)));
  // Objects are held only once registration succeeds; on failure `raw` must not be used, as its
  // ownership has been given away.
  if (handle) HoldObjects(*raw, raw->state);
  return handle;
}

void SetSurfaceDCGeometry(HDC hdc, const host::PixelView& surface, POINT origin, const RECT* clipRects, int clipCount) {
  if (DcObj* dc = LookupSurfaceDc(hdc)) Place(*dc, surface, origin, clipRects, clipCount);
}

void ResetSurfaceDC(HDC hdc) {
  if (DcObj* dc = LookupSurfaceDc(hdc)) ResetToDefault(*dc);
}

BOOL DeleteSurfaceDC(HDC hdc) {
  DcObj* dc = LookupSurfaceDc(hdc);
  if (!dc) return FALSE;
  // States still on the save stack hold objects too, so they are dropped along with the current
  // one. All of this comes before Release, as it still uses the DC.
  for (const DcState& s : dc->saved) DropObjects(*dc, s);
  dc->saved.clear();
  DropObjects(*dc, dc->state);
  rec::Detach(*dc);
  Release(hdc);
  return TRUE;
}

RECT TakeDirtyRect(HDC hdc) {
  DcObj* dc = LookupSurfaceDc(hdc);
  if (!dc) return RECT{0, 0, 0, 0};
  // Read before Clear, which would empty it.
  const Rect d = dc->dirty.Bounds();
  dc->dirty.Clear();
  if (d.Empty()) return RECT{0, 0, 0, 0};
  return RECT{d.left, d.top, d.right, d.bottom};
}

// Callers size `out` by the header's constant, so it must match the most rectangles the DC can
// hold.
static_assert(kMaxDirtyRects == DirtyRects::kMax);

int TakeDirtyRects(HDC hdc, RECT* out) {
  DcObj* dc = LookupSurfaceDc(hdc);
  if (!dc) return 0;
  const int count = dc->dirty.size();
  for (int i = 0; i < count; ++i) {
    const Rect& r = dc->dirty[i];
    out[i] = RECT{r.left, r.top, r.right, r.bottom};
  }
  dc->dirty.Clear();
  return count;
}

}  // namespace gdi

void gdi::SetSurfaceDCScreenOrigin(HDC hdc, POINT surfaceOnScreen) {
  if (DcObj* dc = LookupSurfaceDc(hdc)) dc->surfaceOnScreen = surfaceOnScreen;
}
