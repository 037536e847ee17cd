// Pixel formats and pixel memory: what every bitmap, DIB section and window surface
// is made of, as the drawing and blitting code sees it.
//
// A pixel's "raw" value is what the format stores, read as a little-endian integer:
// a palette index for 1, 4 and 8 bits per pixel, the masked channels for 16 and 32,
// 0x00RRGGBB for 24. Colours travel as "rgb", 0x00RRGGBB (the byte order of a 32-bit
// DIB and of the host's surfaces), not as COLORREF (0x00BBGGRR).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "w32x/check.h"
#include "win32/gdi.h"

namespace gdi {

constexpr uint32_t RgbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF ColorRefOf(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

struct NearestCache;

struct PixelFormat {
  int bpp = 32;
  // A monochrome device-dependent bitmap: blits to and from it follow the DCs' text
  // and background colours instead of its palette (which is black, white).
  bool mono = false;
  // Channel masks of 16 and 32 bits per pixel (24 is always 0x00RRGGBB).
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  uint8_t shifts[3] = {16, 8, 0};
  uint8_t widths[3] = {8, 8, 8};
  // The masks came with BI_BITFIELDS (kept for the DIB header GetObjectA reports).
  bool bitfields = false;
  int paletteSize = 0;                  // 1 << bpp for palette formats
  std::array<uint32_t, 256> palette{};  // rgb; entries past the table are black
  // The bits of a raw value that carry colour. Every operation except a copy between
  // identical formats writes the other bits (the X byte of 32-bit pixels, the top bit
  // of 5-5-5) as 0.
  uint32_t valueMask = 0x00FFFFFF;
  // Nearest-entry lookups of palette formats, shared by copies of the format.
  std::shared_ptr<NearestCache> nearest;

  bool IsPalette() const { return bpp <= 8; }
};

// 32 bits, 0x00RRGGBB: window surfaces, 32-bit DDBs and BI_RGB DIBs.
const PixelFormat& DisplayFormat();
// The 1 bpp monochrome DDB format.
const PixelFormat& MonoFormat();
// Direct-colour formats: bpp 16 or 32 with channel masks, or 24.
PixelFormat MakeDirectFormat(int bpp, uint32_t red, uint32_t green, uint32_t blue, bool bitfields);
// Palette formats: bpp 1, 4 or 8 with `count` colours (rgb); missing entries are black.
PixelFormat MakePaletteFormat(int bpp, const uint32_t* colours, int count);
// The palette GDI uses for a palette format when none is given: black and white for
// 1 bpp, the 16 VGA colours for 4, the 20 static colours around a colour cube for 8.
PixelFormat DefaultPaletteFormat(int bpp);
// The 20 static colours of the default palette (DEFAULT_PALETTE).
const std::array<uint32_t, 20>& StaticColours();

// True when raw values mean the same colours in both formats, so pixels can be
// copied as stored.
bool SameLayout(const PixelFormat& a, const PixelFormat& b);

// Colour of a raw value, and the raw value that shows a colour best (palette formats:
// the nearest entry, ties to the lowest index; monochrome: black or white).
uint32_t RgbFromRaw(const PixelFormat& format, uint32_t raw);
uint32_t RawFromRgb(const PixelFormat& format, uint32_t rgb);

// Bytes of one row of `width` pixels, padded to 4 bytes (DIB) or 2 bytes (DDB).
int64_t DibRowBytes(int64_t width, int bpp);
int64_t DdbRowBytes(int64_t width, int bpp);

// Pixel memory, row by row: row y starts at top + y * stride; stride is negative for
// bottom-up DIBs. Row checks y, as a row outside the pixels would be written blindly.
struct Target {
  uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  const PixelFormat* format = nullptr;

  uint8_t* Row(int y) const {
    VELDRAW_CHECK(y >= 0 && y < height);
    return top + static_cast<ptrdiff_t>(y) * stride;
  }
  bool Valid() const { return top != nullptr && format != nullptr && width > 0 && height > 0; }
};

// One pixel of a row, raw. The caller has checked x.
inline uint32_t ReadRaw(const uint8_t* row, int x, int bpp) {
  switch (bpp) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8:
      return row[x];
    case 16: {
      uint16_t v;
      std::memcpy(&v, row + 2 * x, 2);
      return v;
    }
    case 24: {
      const uint8_t* p = row + 3 * x;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    default: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
}

inline void WriteRaw(uint8_t* row, int x, int bpp, uint32_t v) {
  switch (bpp) {
    case 1: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = (v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (v & 0x0F))
                  : static_cast<uint8_t>((b & 0x0F) | ((v & 0x0F) << 4));
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(v);
      break;
    case 16: {
      uint16_t s = static_cast<uint16_t>(v);
      std::memcpy(row + 2 * x, &s, 2);
      break;
    }
    case 24: {
      uint8_t* p = row + 3 * x;
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    }
    default:
      std::memcpy(row + 4 * x, &v, 4);
      break;
  }
}

// Runs of pixels, raw, in and out of a row: n pixels from x. The caller has checked
// the range.
void ReadRawRow(const uint8_t* row, int x, int n, int bpp, uint32_t* out);
void WriteRawRow(uint8_t* row, int x, int n, int bpp, const uint32_t* in);
// Writes one raw value into n pixels from x, as memset does for bytes.
void FillRawRow(uint8_t* row, int x, int n, int bpp, uint32_t raw);

}  // namespace gdi
