// Single pixels: SetPixel, SetPixelV and GetPixel. A pixel outside the clip (which
// for a memory DC never reaches past its bitmap) is neither set nor read.
#include "gdi/paint.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

// The clip rectangle holding a target point, or null.
const Rect* ClipAt(const Painter& p, int64_t x, int64_t y) {
  if (p.Empty()) return nullptr;
  for (const Rect& r : p.clip()) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return &r;
  }
  return nullptr;
}

// Sets a pixel as SetPixel does (the raster operation plays no part) and returns the
// colour it got, or CLR_INVALID.
COLORREF PutPixel(DcObj& dc, int x, int y, COLORREF colour) {
  Painter p(dc);
  const Point64 at = p.Map(x, y);
  const int64_t tx = at.x, ty = at.y;
  if (!ClipAt(p, tx, ty)) return CLR_INVALID;
  const uint32_t raw = p.Raw(colour);
  WriteRaw(p.target().Row(static_cast<int>(ty)), static_cast<int>(tx), p.format().bpp, raw);
  p.Touch(MakeRect(tx, ty, tx + 1, ty + 1));
  return ColorRefOf(RgbFromRaw(p.format(), raw));
}

}  // namespace
}  // namespace gdi

using namespace gdi;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF set = PutPixel(*dc, x, y, color);
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("SetPixel(%d,%d,%s) -> %s", x, y, rec::Colour(color).c_str(),
                               set == CLR_INVALID ? "-1" : rec::Colour(set).c_str()));
  }
  return set;
}
W32_CATCH_OUT_OF_MEMORY(CLR_INVALID)

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = PutPixel(*dc, x, y, color) != CLR_INVALID;
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("SetPixelV(%d,%d,%s)%s", x, y, rec::Colour(color).c_str(), ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  Painter p(*dc);
  const Point64 at = p.Map(x, y);
  const int64_t tx = at.x, ty = at.y;
  COLORREF colour = CLR_INVALID;
  if (ClipAt(p, tx, ty)) {
    uint32_t raw = ReadRaw(p.target().Row(static_cast<int>(ty)), static_cast<int>(tx), p.format().bpp);
    colour = ColorRefOf(RgbFromRaw(p.format(), raw));
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("GetPixel(%d,%d) -> %s", x, y,
                               colour == CLR_INVALID ? "CLR_INVALID" : rec::Colour(colour).c_str()));
  }
  return colour;
}
