// A bitmap's bits in the device-dependent layout (GetBitmapBits, SetBitmapBits: rows
// top-down, padded to 2 bytes, in the bitmap's own pixel format), CreateBitmapIndirect
// and the bitmap dimension of SetBitmapDimensionEx. A DIB section's rows are read and
// written through that layout too.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/record.h"

namespace gdi {
namespace {

BitmapObj* LookupBitmap(HBITMAP h) { return LookupAs<BitmapObj>(h); }

// Bytes of one row, and of all of them, in the device-dependent layout.
int64_t LayoutRowBytes(const BitmapObj& b) { return DdbRowBytes(b.width, b.format.bpp); }

// Copies whole and partial rows between the layout (`bytes` bytes at `layout`) and the
// bitmap; returns how many bytes of the layout were used.
int64_t Transfer(BitmapObj& b, uint8_t* layout, int64_t bytes, bool toBitmap) {
  const int64_t row = LayoutRowBytes(b);
  const int64_t total = std::min<int64_t>(bytes, row * b.height);
  for (int64_t done = 0, y = 0; done < total; y++) {
    const int64_t n = std::min(row, total - done);
    // The bitmap's own row may be longer (a DIB section's 4-byte padding), never
    // shorter: both hold the same pixels.
    uint8_t* pixels = b.target.Row(static_cast<int>(y));
    if (toBitmap) {
      std::memcpy(pixels, layout + done, static_cast<size_t>(n));
    } else {
      std::memcpy(layout + done, pixels, static_cast<size_t>(n));
    }
    done += n;
  }
  return total;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) return nullptr;
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
  BitmapObj* b = LookupBitmap(hbit);
  if (!b || cb < 0) return 0;
  const int64_t size = LayoutRowBytes(*b) * b->height;
  // Without a buffer: the bytes the whole bitmap takes.
  if (!lpvBits) return static_cast<LONG>(std::min<int64_t>(size, INT32_MAX));
  return static_cast<LONG>(Transfer(*b, static_cast<uint8_t*>(lpvBits), cb, false));
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
  BitmapObj* b = LookupBitmap(hbm);
  // The stock bitmap of new memory DCs is shared and stays as it is.
  if (!b || !pvBits || b->stock) return 0;
  const LONG used =
      static_cast<LONG>(Transfer(*b, static_cast<uint8_t*>(const_cast<void*>(pvBits)), static_cast<int64_t>(cb), true));
  if (rec::AnyActive()) rec::Global(rec::Printf("SetBitmapBits(%s,%u,ptr) -> %d", rec::Object(hbm).c_str(), cb, used));
  return used;
}

BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize) {
  BitmapObj* b = LookupBitmap(hbit);
  if (!b || !lpsize) return FALSE;
  *lpsize = b->dimension;
  return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP hbm, int w, int h, LPSIZE lpsz) {
  BitmapObj* b = LookupBitmap(hbm);
  if (!b || b->stock) return FALSE;
  if (lpsz) *lpsz = b->dimension;
  b->dimension = SIZE{w, h};
  return TRUE;
}
