// DIB transfers: GetDIBits, SetDIBits, SetDIBitsToDevice and CreateDIBitmap.
//
// The caller's bits hold a band of scan lines: `lines` rows from scan line `start`,
// where scan lines count from the bottom of a bottom-up DIB (positive biHeight) and
// from the top of a top-down one. Pixels convert by colour (palette formats to the
// nearest entry; to and from monochrome bitmaps as black and white), never by the DC
// colour rules of BitBlt.
#include <algorithm>
#include <cstring>

#include "gdi/blit.h"
#include "gdi/paint.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

// The rows of a DIB of `height` rows that a band of scan lines covers, as rows of the
// image from its top: first row and count (0 when the band misses the image).
struct Band {
  int64_t firstRow = 0;
  int64_t rows = 0;
};

Band BandOf(const DibLayout& dib, int64_t start, int64_t lines) {
  Band band;
  if (start < 0 || start >= dib.height || lines <= 0) return band;
  band.rows = std::min<int64_t>(lines, dib.height - start);
  band.firstRow = dib.topDown ? start : dib.height - start - band.rows;
  return band;
}

// The band's rows of caller memory as a target of band.rows rows.
Target BandTarget(const DibLayout& dib, const Band& band, const void* bits) {
  DibLayout part = dib;
  part.height = static_cast<int>(band.rows);
  Target t = DibTarget(part, bits);
  t.format = &dib.format;
  return t;
}

void FillHeader(const BitmapObj& b, BITMAPINFOHEADER* h) {
  h->biWidth = b.width;
  h->biHeight = b.dibSection ? b.header.biHeight : b.height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<WORD>(b.format.bpp);
  h->biCompression = b.format.bitfields ? BI_BITFIELDS : BI_RGB;
  h->biSizeImage = static_cast<DWORD>(DibRowBytes(b.width, b.format.bpp) * b.height);
  h->biClrUsed = 0;
  h->biClrImportant = 0;
}

// The format GetDIBits writes for a requested header: the caller's depth and masks,
// and for palette depths the bitmap's own palette when it has that depth, else the
// default one. The palette is written out after the header.
bool OutputLayout(const BitmapObj& b, BITMAPINFO* info, DibLayout* layout) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  const int bpp = h.biBitCount;
  if (bpp <= 8 && h.biCompression == BI_RGB && (bpp == 1 || bpp == 4 || bpp == 8)) {
    // The colour table is output, not input: read the header with a neutral one.
    BITMAPINFOHEADER header = h;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biClrUsed = 0;
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } probe{header, {}};
    if (!ReadDibLayout(reinterpret_cast<const BITMAPINFO*>(&probe), DIB_RGB_COLORS, layout)) return false;
    layout->format = b.format.IsPalette() && b.format.bpp == bpp ? b.format : DefaultPaletteFormat(bpp);
    layout->format.mono = false;
    auto* colours = reinterpret_cast<uint8_t*>(info) + h.biSize;
    for (int i = 0; i < (1 << bpp); i++) {
      const uint32_t c = layout->format.palette[i];
      RGBQUAD q{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
      std::memcpy(colours + 4 * i, &q, sizeof q);
    }
    h.biClrUsed = 0;
    return true;
  }
  return ReadDibLayout(info, DIB_RGB_COLORS, layout);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) try {
  BitmapObj* b = LookupAs<BitmapObj>(hbm);
  // Colour tables of palette indices (DIB_PAL_COLORS) are not written here.
  if (!b || !lpbmi || usage != DIB_RGB_COLORS || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (hdc && !LookupDc(hdc)) return 0;
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  if (!lpvBits && h.biBitCount == 0) {
    FillHeader(*b, &h);
    return b->height;
  }
  DibLayout dib;
  if (!OutputLayout(*b, lpbmi, &dib)) return 0;
  h.biSizeImage = static_cast<DWORD>(dib.imageBytes);
  if (!lpvBits) return dib.height;
  const Band band = BandOf(dib, start, cLines);
  if (band.rows == 0) return 0;
  const Target to = BandTarget(dib, band, lpvBits);
  // Band rows 0.. are image rows firstRow..; bitmap rows beyond its height are left.
  const Rect area =
      Intersect(Rect{0, 0, to.width, to.height}, MakeRect(0, -band.firstRow, b->width, b->height - band.firstRow));
  CopyPixels(b->target, 0, band.firstRow, to, area);
  return static_cast<int>(band.rows);
}
W32_CATCH_OUT_OF_MEMORY(0)

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT usage) try {
  BitmapObj* b = LookupAs<BitmapObj>(hbm);
  DibLayout dib;
  if (!b || !lpBits || (hdc && !LookupDc(hdc)) || !ReadDibLayout(lpbmi, usage, &dib)) return 0;
  const Band band = BandOf(dib, start, cLines);
  if (band.rows == 0) return 0;
  const Target from = BandTarget(dib, band, lpBits);
  const Rect area =
      Intersect(Rect{0, 0, b->width, b->height}, MakeRect(0, band.firstRow, from.width, band.firstRow + band.rows));
  CopyPixels(from, 0, -band.firstRow, b->target, area);
  return static_cast<int>(band.rows);
}
W32_CATCH_OUT_OF_MEMORY(0)

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT colorUse) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return 0;
  DibLayout dib;
  int result = 0;
  if (lpvBits && ReadDibLayout(lpbmi, colorUse, &dib)) {
    const Band band = BandOf(dib, startScan, cLines);
    if (band.rows > 0) {
      const Target from = BandTarget(dib, band, lpvBits);
      // Destination row j shows scan line ySrc + h - 1 - j of a bottom-up DIB, ySrc + j
      // of a top-down one; as a band row that is j plus a constant either way.
      const int64_t width = std::min<int64_t>(w, INT32_MAX), height = std::min<int64_t>(h, INT32_MAX);
      const int64_t bandRowOfFirst =
          dib.topDown ? int64_t{ySrc} - startScan : int64_t{startScan} + band.rows - ySrc - height;
      // Scan lines of the band inside the source rectangle.
      const int64_t lo = std::max<int64_t>(startScan, ySrc),
                    hi = std::min<int64_t>(startScan + band.rows, ySrc + height);
      result = static_cast<int>(std::max<int64_t>(hi - lo, 0));
      Painter p(*dc);
      if (!p.Empty() && width > 0 && height > 0) {
        // Only the origin is mapped: the picture is copied pixel for pixel.
        const Point64 origin = p.Map(xDest, yDest);
        const int64_t x0 = origin.x, y0 = origin.y;
        const int64_t sdx = int64_t{xSrc} - x0, sdy = bandRowOfFirst - y0;
        Rect area = MakeRect(x0, y0, x0 + width, y0 + height);
        area = Intersect(area, MakeRect(-sdx, -sdy, from.width - sdx, from.height - sdy));
        if (!Intersect(area, p.clipBox()).Empty()) {
          p.Touch(area);
          for (const Rect& clip : p.clip()) CopyPixels(from, sdx, sdy, p.target(), Intersect(area, clip));
        }
      }
    }
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("SetDIBitsToDevice(%d,%d,%u,%u,%d,%d,%u,%u,%s) -> %d", xDest, yDest, w, h, xSrc, ySrc,
                               startScan, cLines,
                               lpbmi ? rec::Printf("%dx%dx%d", lpbmi->bmiHeader.biWidth, lpbmi->bmiHeader.biHeight,
                                                   lpbmi->bmiHeader.biBitCount)
                                           .c_str()
                                     : "NULL",
                               result));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(0)

// A bitmap of the DC's format (CreateCompatibleBitmap; without a DC the display's) of
// the header's size, its pixels translated from the DIB with CBM_INIT (SetDIBits). A
// DIB that cannot be read fails the call and leaves no bitmap.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO* pbmi,
                       UINT iUsage) try {
  HBITMAP result = nullptr;
  if (pbmih && pbmih->biWidth > 0 && pbmih->biHeight != 0 && pbmih->biHeight != INT32_MIN && (!hdc || LookupDc(hdc))) {
    const int height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    HDC screen = hdc ? nullptr : CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = hdc || screen ? CreateCompatibleBitmap(hdc ? hdc : screen, pbmih->biWidth, height) : nullptr;
    if (bitmap && (flInit & CBM_INIT)) {
      const int lines = pbmi ? std::abs(pbmi->bmiHeader.biHeight) : 0;
      if (!pjBits || !pbmi ||
          SetDIBits(hdc ? hdc : screen, bitmap, 0, static_cast<UINT>(lines), pjBits, pbmi, iUsage) == 0) {
        DeleteObject(bitmap);
        bitmap = nullptr;
      }
    }
    if (screen) DeleteDC(screen);
    result = bitmap;
  }
  if (rec::AnyActive()) {
    rec::Global(rec::Printf(
        "CreateDIBitmap(%s,%s,%s) -> %s", hdc ? rec::Object(hdc).c_str() : "NULL",
        pbmih ? rec::Printf("%dx%dx%d", pbmih->biWidth, pbmih->biHeight, pbmih->biBitCount).c_str() : "NULL",
        (flInit & CBM_INIT) ? "CBM_INIT" : "0", rec::Object(result).c_str()));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
