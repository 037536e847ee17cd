// Device-independent bitmaps: BMP files, packed DIBs (bitmap resources) and the
// BITMAPINFO block that precedes the bits of either.
//
// The parsers are pure functions on a byte span. They check every size, count and
// offset against the input with 64-bit arithmetic and return a reason instead of a
// bitmap when something does not fit; they never read outside the span. A parsed
// Dib points into the caller's bytes and lives no longer than they do.
//
// Supported: BITMAPINFOHEADER and its V2 to V5 extensions (told apart by biSize);
// 1, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB, and BI_BITFIELDS at 16 and 32 bits;
// bottom-up and top-down rows. Run-length, JPEG and PNG compression, the OS/2 core
// header and colour profiles are not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace formats {

// Limits on what a parser accepts. At 32 bits per pixel the pixel cap is 256 MiB.
inline constexpr int32_t kMaxDibDimension = 32768;
inline constexpr uint64_t kMaxDibPixels = uint64_t{1} << 26;

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;

inline constexpr size_t kBmpFileHeaderSize = 14;
inline constexpr uint32_t kBitmapInfoHeaderSize = 40;

// One colour-table entry, in the byte order of RGBQUAD.
struct Rgbquad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

struct Dib {
  int32_t width = 0;
  int32_t height = 0;             // number of rows, always positive
  uint16_t bit_count = 0;         // 1, 4, 8, 16, 24 or 32
  uint32_t compression = kBiRgb;  // as stored: kBiRgb or kBiBitfields
  bool top_down = false;          // the first stored row is the top one (negative biHeight)
  uint32_t header_size = 0;       // biSize

  // At 16 and 32 bits, the masks that pick the channels out of a pixel: the stored
  // ones with BI_BITFIELDS, the BI_RGB defaults (5-5-5, 8-8-8) otherwise. Alpha is
  // only ever stored (V3 headers and later). All zero at 8 bits or fewer.
  uint32_t red_mask = 0;
  uint32_t green_mask = 0;
  uint32_t blue_mask = 0;
  uint32_t alpha_mask = 0;

  // The colour table at 8 bits or fewer; entries past palette_size stay black.
  uint32_t palette_size = 0;
  std::array<Rgbquad, 256> palette{};

  // The header, the masks and the colour table as stored: the bytes of a BITMAPINFO.
  std::span<const uint8_t> info;
  // stride * height bytes of rows in stored order; empty after ParseBitmapInfo.
  std::span<const uint8_t> bits;
  uint32_t stride = 0;  // bytes per row, a multiple of 4

  // Row y counted from the top of the picture, whatever the stored order.
  const uint8_t* Row(int32_t y) const {
    const int32_t stored = top_down ? y : height - 1 - y;
    return bits.data() + static_cast<size_t>(stored) * stride;
  }
  size_t ImageSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

// Bytes per row of a DIB: width * bit_count bits rounded up to whole 32-bit words.
inline uint64_t DibStride(int64_t width, uint32_t bitCount) {
  return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
}

// The header, masks and colour table at the start of `info` (a BITMAPINFO). Fills
// everything but `bits`; biHeight is taken as stored.
Result<Dib> ParseBitmapInfo(std::span<const uint8_t> info);

// A packed DIB, as held by a bitmap resource: the BITMAPINFO, then the bits right
// after the colour table.
Result<Dib> ParseDib(std::span<const uint8_t> packed);

// A BMP file: the 14-byte "BM" file header, then a packed DIB whose bits start at
// the header's bfOffBits. bfSize is not trusted (writers leave it 0 or wrong); the
// bits are checked against the real end of the input instead.
Result<Dib> ParseBmpFile(std::span<const uint8_t> file);

// Converts every pixel to 0x00RRGGBB, top row first, `out_pitch` pixels from one
// output row to the next. Channels narrower than 8 bits are widened by repeating
// their bits, so full intensity stays full (5-bit 31 becomes 255); alpha is dropped.
// The Dib must come with its bits (ParseDib, ParseBmpFile, ParseIconImage).
void ConvertToXrgb(const Dib& dib, uint32_t* out, size_t outPitch);
std::vector<uint32_t> ToXrgb(const Dib& dib);

}  // namespace formats
