// Bitmap creation: CreateBitmap, CreateCompatibleBitmap, CreateDIBSection, and the
// reading of DIB headers.
#include "gdi/bitmap.h"
#include "gdi/bitmap_limits.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {

// The pixels come from calloc in Finish, so free is the matching release. It also runs for an
// object whose allocation failed, where bits is still null and free does nothing.
BitmapObj::~BitmapObj() { std::free(bits); }

namespace {

// Last step of both NewDdb and NewDibSection, which must have set width, height and format and
// checked the size. On failure the unique_ptr gives up the object, so callers have nothing to
// clean up.
BitmapObj* Finish(std::unique_ptr<BitmapObj> b, int64_t rowBytes, int64_t rows, bool topDown) {
  b->rowBytes = rowBytes;
  b->size = static_cast<size_t>(rowBytes * rows);
  b->bits = static_cast<uint8_t*>(std::calloc(b->size, 1));
  if (!b->bits) return nullptr;
  b->topDown = topDown;
  // The target starts at the top visible row and steps downwards. With 3 bottom-up rows of 8
  // bytes, top is bits + 16 and the step is -8, so rows 0, 1 and 2 lie at offsets 16, 8 and 0.
  uint8_t* top = topDown ? b->bits : b->bits + (rows - 1) * rowBytes;
  // The target points at this object's own format, so a BitmapObj copied to another address would
  // still refer to the old one.
  b->target = Target{top, topDown ? rowBytes : -rowBytes, b->width, b->height, &b->format};
  // Taken before the move, after which b can no longer be relied on to hold the object.
  BitmapObj* raw = b.get();
  return Register(std::move(b)) ? raw : nullptr;
}

bool SizeInRange(int64_t width, int64_t height, int64_t rowBytes) {
  // The sides are tested first, so the product is formed only from bounded values and stays well
  // inside 64 bits.
  return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         rowBytes * height <= kMaxBitmapBytes;
}

// A mask that is one run of bits.
bool Contiguous(uint32_t mask) {
  // Needed before the shift: countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined.
  if (mask == 0) return false;
  uint32_t run = mask >> std::countr_zero(mask);
  // A run of ones plus one shares no bit with itself: 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0.
  // With a gap, 0x0500 becomes 5, and 5 & 6 is 4, so it fails. For a full mask the addition wraps
  // to 0 and passes.
  return (run & (run + 1)) == 0;
}

PixelFormat DdbFormat(int bpp) {
  switch (bpp) {
    case 1:
      return MonoFormat();
    case 4:
    case 8:
      return DefaultPaletteFormat(bpp);
    case 16:
      return MakeDirectFormat(16, 0x7C00, 0x03E0, 0x001F, false);
    case 24:
      return MakeDirectFormat(24, 0, 0, 0, false);
    default:
      return DisplayFormat();
  }
}

// Accepts null because CreateDIBSection records failed calls too.
std::string Describe(const BITMAPINFO* info) {
  if (!info) return "NULL";
  const BITMAPINFOHEADER& h = info->bmiHeader;
  return rec::Printf("%dx%dx%d", h.biWidth, h.biHeight, h.biBitCount);
}

}  // namespace

bool BitmapSizeAccepted(int64_t width, int64_t height, int bitsPerPixel) {
  // Width is tested here as well because the row size is computed as an argument, before
  // SizeInRange can refuse anything.
  return width >= 1 && width <= kMaxBitmapSide && SizeInRange(width, height, DdbRowBytes(width, bitsPerPixel));
}

BitmapObj* NewDdb(int width, int height, const PixelFormat& format) {
  int64_t rowBytes = DdbRowBytes(width, format.bpp);
  if (!SizeInRange(width, height, rowBytes)) return nullptr;
  auto b = std::make_unique<BitmapObj>();
  b->format = format;
  b->width = width;
  b->height = height;
  return Finish(std::move(b), rowBytes, height, true);
}

BitmapObj* NewDibSection(int width, int height, const PixelFormat& format) {
  // Widened before negating, so even INT_MIN gives a valid positive count, which SizeInRange then
  // refuses.
  const int64_t rows = height < 0 ? -int64_t{height} : height;
  int64_t rowBytes = DibRowBytes(width, format.bpp);
  if (!SizeInRange(width, rows, rowBytes)) return nullptr;
  auto b = std::make_unique<BitmapObj>();
  b->format = format;
  b->width = width;
  b->height = static_cast<int>(rows);
  b->dibSection = true;
  BITMAPINFOHEADER& h = b->header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  // The header keeps the signed height, while the object's height field holds the positive row
  // count.
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(format.bpp);
  h.biCompression = format.bitfields ? BI_BITFIELDS : BI_RGB;
  h.biSizeImage = static_cast<DWORD>(rowBytes * rows);
  h.biClrUsed = format.IsPalette() ? static_cast<DWORD>(format.paletteSize) : 0;
  return Finish(std::move(b), rowBytes, rows, height < 0);
}

// Each refusal comes before the first write to layout, so a false result leaves it unchanged.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout* layout) {
  if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // BITMAPINFOHEADER and its longer successors (V2 to V5), which begin with it.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return false;
  if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const int64_t width = h.biWidth, height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
  const int64_t rowBytes = DibRowBytes(width, bpp);
  if (!SizeInRange(width, height, rowBytes)) return false;

  const uint8_t* afterHeader = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    if (bpp != 16 && bpp != 32) return false;
    // The masks follow a BITMAPINFOHEADER, and are part of the longer headers.
    const uint8_t* at =
        h.biSize == sizeof(BITMAPINFOHEADER) ? afterHeader : reinterpret_cast<const uint8_t*>(info) + 40;
    uint32_t m[3];
    std::memcpy(m, at, sizeof m);
    // At 16 bits per pixel, a mask reaching above bit 15 is refused.
    const uint32_t limit = bpp == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    for (uint32_t mask : m) {
      if (!Contiguous(mask) || (mask & ~limit)) return false;
    }
    // Masks 0x7C00, 0x03E0 and 0x001F pass; 0xFC00 with 0x07E0 shares 0x0400 and fails.
    if ((m[0] & m[1]) || (m[0] & m[2]) || (m[1] & m[2])) return false;
    layout->format = MakeDirectFormat(bpp, m[0], m[1], m[2], true);
  } else if (h.biCompression == BI_RGB) {
    if (bpp == 16) {
      layout->format = MakeDirectFormat(16, 0x7C00, 0x03E0, 0x001F, false);
    } else if (bpp >= 24) {
      layout->format = MakeDirectFormat(bpp, 0x00FF0000, 0x0000FF00, 0x000000FF, false);
    } else {
      const int capacity = 1 << bpp;
      // At 8 bits, biClrUsed of 0 or 300 gives 256 entries and 16 gives 16. The cap keeps the loop
      // inside colours, and the caller's table must really hold that many entries.
      const int count =
          h.biClrUsed == 0 || h.biClrUsed > static_cast<DWORD>(capacity) ? capacity : static_cast<int>(h.biClrUsed);
      uint32_t colours[256];
      const auto& statics = StaticColours();
      for (int i = 0; i < count; i++) {
        if (usage == DIB_RGB_COLORS) {
          RGBQUAD q;
          std::memcpy(&q, afterHeader + 4 * i, sizeof q);
          // Packed as 0x00RRGGBB: red 0x12, green 0x34, blue 0x56 give 0x00123456. The reserved
          // byte is dropped.
          colours[i] = (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
        } else {
          // Indices into the DC's logical palette, which here is always the default one.
          WORD index;
          std::memcpy(&index, afterHeader + 2 * i, sizeof index);
          // An index past the end of the static colours becomes 0, black.
          colours[i] = index < statics.size() ? statics[index] : 0;
        }
      }
      layout->format = MakePaletteFormat(bpp, colours, count);
    }
  } else {
    // Run-length compressed DIBs are decoded by the image loaders, not here.
    return false;
  }
  layout->width = static_cast<int>(width);
  layout->height = static_cast<int>(height);
  layout->topDown = h.biHeight < 0;
  layout->compression = h.biCompression;
  layout->rowBytes = rowBytes;
  layout->imageBytes = rowBytes * height;
  return true;
}

// The target borrows both the caller's memory and layout.format, so both must outlive it.
// Constness is cast away, so a target made over read-only bits must only be read.
Target DibTarget(const DibLayout& layout, const void* bits) {
  auto* base = static_cast<uint8_t*>(const_cast<void*>(bits));
  uint8_t* top = layout.topDown ? base : base + (layout.height - 1) * layout.rowBytes;
  return Target{top, layout.topDown ? layout.rowBytes : -layout.rowBytes, layout.width, layout.height, &layout.format};
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) try {
  BitmapObj* b = nullptr;
  const UINT bpp = nPlanes * nBitCount;
  // Tested first, so a zero side gives the 1x1 monochrome bitmap whatever the other arguments are,
  // and lpBits is ignored.
  if (nWidth == 0 || nHeight == 0) {
    b = NewDdb(1, 1, MonoFormat());
  } else if (nWidth > 0 && nHeight > 0 && nPlanes >= 1 &&
             (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) {
    // When given, lpBits must cover the whole padded image: 10x3 at 1 bit per pixel takes 2 bytes
    // a row, 6 in all.
    b = NewDdb(nWidth, nHeight, DdbFormat(static_cast<int>(bpp)));
    // The initial bits are rows of the DDB's own layout: top-down, padded to 2 bytes.
    if (b && lpBits) std::memcpy(b->bits, lpBits, b->size);
  }
  HBITMAP result = b ? static_cast<HBITMAP>(b->handle) : nullptr;
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CreateBitmap(%d,%d,%u,%u,%s) -> %s", nWidth, nHeight, nPlanes, nBitCount,
                            lpBits ? "ptr" : "NULL", rec::Object(result).c_str()));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) try {
  DcObj* dc = LookupDc(hdc);
  BitmapObj* b = nullptr;
  // Negative sides are refused before the zero case, so 0 by -5 fails here, though CreateBitmap
  // accepts it.
  if (dc && cx >= 0 && cy >= 0) {
    const BitmapObj* held = dc->state.bitmap;
    if (cx == 0 || cy == 0) {
      b = NewDdb(1, 1, MonoFormat());
    } else if (!held) {
      b = NewDdb(cx, cy, DisplayFormat());  // a window DC: the display's format
    } else if (held->dibSection) {
      // A DIB section of the same format and orientation, with memory of its own.
      b = NewDibSection(cx, held->topDown ? -cy : cy, held->format);
    } else {
      // The format follows the selected bitmap rather than the display, so a DC holding a
      // monochrome bitmap yields a monochrome one.
      b = NewDdb(cx, cy, held->format);
    }
  }
  HBITMAP result = b ? static_cast<HBITMAP>(b->handle) : nullptr;
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CreateCompatibleBitmap(%s,%d,%d) -> %s", rec::Object(hdc).c_str(), cx, cy,
                            rec::Object(result).c_str()));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD /*offset*/) try {
  // Cleared first, so the caller sees null on each failure path.
  if (ppvBits) *ppvBits = nullptr;
  BitmapObj* b = nullptr;
  DibLayout layout;
  // File-mapped sections are not supported: there are no file mappings here.
  if ((!hdc || LookupDc(hdc)) && !hSection && ReadDibLayout(pbmi, usage, &layout)) {
    // ReadDibLayout split the height into a count and a flag; the sign is put back because
    // NewDibSection takes orientation from it.
    b = NewDibSection(layout.width, layout.topDown ? -layout.height : layout.height, layout.format);
    if (b) {
      b->header.biXPelsPerMeter = pbmi->bmiHeader.biXPelsPerMeter;
      b->header.biYPelsPerMeter = pbmi->bmiHeader.biYPelsPerMeter;
      // Replaces the palette size NewDibSection stored, so a caller's 0 is kept as 0 even when the
      // full table was read.
      b->header.biClrUsed = pbmi->bmiHeader.biClrUsed;
      b->header.biClrImportant = pbmi->bmiHeader.biClrImportant;
      // This is the lowest address, hence the bottom row of a bottom-up section. The bitmap still
      // owns the memory, and the pointer dies with it.
      if (ppvBits) *ppvBits = b->bits;
    }
  }
  HBITMAP result = b ? static_cast<HBITMAP>(b->handle) : nullptr;
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CreateDIBSection(%s,%s,%u) -> %s", rec::Object(hdc).c_str(), Describe(pbmi).c_str(), usage,
                            rec::Object(result).c_str()));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
