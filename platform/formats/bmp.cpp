/*
 * Turns a stored BITMAPINFO into a Dib and a Dib's pixels into 32-bit XRGB. ParseDib and
 * ParseBmpFile both have ParseBitmapInfo read the header, masks and colour table, then have
 * AttachBits bound the pixel rows; they differ in where the pixel offset comes from. The colour
 * table is copied into the Dib, while info and bits stay views of the input. ConvertToXrgb leans
 * on what parsing established: a known bit depth, non-empty contiguous masks and a stride that
 * matches the width.
 */
#include "formats/bmp.h"

#include <bit>

#include "formats/bytes.h"
#include "w32x/check.h"

namespace formats {
namespace {

// biSize of the headers we read: BITMAPINFOHEADER, its V2 and V3 extensions (masks
// inside the header), BITMAPV4HEADER and BITMAPV5HEADER.
bool IsKnownHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// The mask must not be 0: countr_zero would give 32, and shifting a 32-bit value by 32 is
// undefined. Once shifted down, a single run of ones shares no bit with its successor: 0x7C00
// becomes 0x1F, and 0x1F & 0x20 is 0, while 0x5 & 0x6 leaves 0x4.
bool IsContiguous(uint32_t mask) {
  const uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

// Returns null when the masks are usable, otherwise the reason. Testing for an empty colour mask
// first also meets IsContiguous's precondition.
const char* CheckMasks(const Dib& dib) {
  const uint32_t colour[] = {dib.red_mask, dib.green_mask, dib.blue_mask};
  // Depth 32 is separate because 1u << 32 is undefined; depth 16 gives 0xFFFF.
  const uint32_t depthBits = dib.bit_count == 32 ? 0xFFFFFFFFu : (1u << dib.bit_count) - 1;
  uint32_t seen = 0;
  for (uint32_t mask : colour) {
    if (mask == 0) return "a colour mask is empty";
    if (!IsContiguous(mask)) return "a colour mask is not one run of bits";
    if (mask & seen) return "colour masks overlap";
    seen |= mask;
  }
  if (dib.alpha_mask != 0) {
    if (!IsContiguous(dib.alpha_mask)) return "the alpha mask is not one run of bits";
    if (dib.alpha_mask & seen) return "the alpha mask overlaps a colour mask";
    seen |= dib.alpha_mask;
  }
  if (seen & ~depthBits) return "a mask reaches past the pixel's bits";
  return nullptr;
}

// Points dib.bits at the image that starts `offset` bytes into `data`.
Result<Dib> AttachBits(Dib dib, std::span<const uint8_t> data, uint64_t offset) {
  const uint64_t imageSize = dib.ImageSize();
  // The offset is compared first so that the subtraction cannot wrap below zero.
  if (offset > data.size() || imageSize > data.size() - offset) return Failure{"pixel data past the end"};
  dib.bits = data.subspan(static_cast<size_t>(offset), static_cast<size_t>(imageSize));
  return dib;
}

// One channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
struct Channel {
  // The bit count equals the channel's width only because CheckMasks insists on one run of bits.
  // An empty mask gives width 0, which Extract turns into 0.
  uint32_t mask;
  int shift;
  int width;

  explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), width(std::popcount(m)) {}

  uint32_t Extract(uint32_t pixel) const {
    if (width == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    // A wide channel keeps its top 8 bits: 10-bit 1023 becomes 255.
    if (width >= 8) return v >> (width - 8);
    uint32_t out = 0;
    // Lays copies of v from bit 7 downwards until the next one would fall wholly below bit 0. With
    // width 5, s is 3 and then -2, so 16 becomes 128 | 4 = 132.
    for (int s = 8 - width; s > -width; s -= width) out |= s >= 0 ? v << s : v >> -s;
    return out & 0xFF;
  }
};

uint32_t XrgbOf(const Rgbquad& q) {
  return static_cast<uint32_t>(q.red) << 16 | static_cast<uint32_t>(q.green) << 8 | q.blue;
}

}  // namespace

Result<Dib> ParseBitmapInfo(std::span<const uint8_t> info) {
  if (info.size() < 4) return Failure{"bitmap header truncated"};
  const uint8_t* p = info.data();
  Dib dib;
  dib.header_size = LoadU32(p);
  if (dib.header_size == 12) return Failure{"OS/2 bitmap headers are not supported"};
  if (!IsKnownHeaderSize(dib.header_size)) return Failure{"unknown bitmap header size"};
  // Known sizes are at least 40, so past this check the fixed-offset loads below, up to byte 35,
  // stay inside the span.
  if (info.size() < dib.header_size) return Failure{"bitmap header truncated"};

  const int32_t width = LoadI32(p + 4);
  // Held in 64 bits because the lowest 32-bit value has no positive 32-bit counterpart; its
  // magnitude, 2147483648, is then refused by the dimension limit.
  const int64_t storedHeight = LoadI32(p + 8);
  const uint16_t planes = LoadU16(p + 12);
  dib.bit_count = LoadU16(p + 14);
  dib.compression = LoadU32(p + 16);
  const uint32_t coloursUsed = LoadU32(p + 32);

  if (width <= 0 || storedHeight == 0) return Failure{"bitmap has no pixels"};
  const int64_t rows = std::llabs(storedHeight);
  if (width > kMaxDibDimension || rows > kMaxDibDimension) return Failure{"bitmap dimensions too large"};
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) > kMaxDibPixels)
    return Failure{"bitmap has too many pixels"};
  dib.width = width;
  dib.height = static_cast<int32_t>(rows);
  dib.top_down = storedHeight < 0;
  if (planes != 1) return Failure{"bitmap plane count is not 1"};

  const uint16_t bpp = dib.bit_count;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Failure{"unsupported bits per pixel"};
  if (dib.compression == 1 || dib.compression == 2) return Failure{"run-length compressed bitmaps are not supported"};
  if (dib.compression != kBiRgb && dib.compression != kBiBitfields) return Failure{"unsupported bitmap compression"};
  if (dib.compression == kBiBitfields && bpp != 16 && bpp != 32)
    return Failure{"bit-field masks need 16 or 32 bits per pixel"};
  // Fits 32 bits because width is capped: 32768 pixels at 32 bits take 131072 bytes. Five 24-bit
  // pixels are 120 bits, rounded up to 16 bytes.
  dib.stride = static_cast<uint32_t>(DibStride(width, bpp));

  // The masks live in the header from the V2 header on, and as three words right
  // after a plain BITMAPINFOHEADER.
  uint64_t offset = dib.header_size;
  if (dib.compression == kBiBitfields) {
    // Both layouts place the red mask at byte 40, so one pointer serves; only the plain header has
    // to move the table's offset past the masks.
    const uint8_t* masks = p + 40;
    if (dib.header_size == kBitmapInfoHeaderSize) {
      if (info.size() - offset < 12) return Failure{"bit-field masks truncated"};
      offset += 12;
    }
    dib.red_mask = LoadU32(masks);
    dib.green_mask = LoadU32(masks + 4);
    dib.blue_mask = LoadU32(masks + 8);
    // A 52-byte header ends right after the blue mask, so an alpha mask exists only from 56 bytes
    // on.
    if (dib.header_size >= 56) dib.alpha_mask = LoadU32(masks + 12);
  } else if (bpp == 16) {
    dib.red_mask = 0x7C00;
    dib.green_mask = 0x03E0;
    dib.blue_mask = 0x001F;
  } else if (bpp == 32) {
    dib.red_mask = 0x00FF0000;
    dib.green_mask = 0x0000FF00;
    dib.blue_mask = 0x000000FF;
  }
  if (bpp == 16 || bpp == 32) {
    if (const char* reason = CheckMasks(dib)) return Failure{reason};
  }

  // Up to 8 bits the table has biClrUsed entries, 2^bpp when that is 0. Above, a
  // non-zero biClrUsed announces an optional table that only has to be skipped.
  uint64_t tableEntries = coloursUsed;
  if (bpp <= 8) {
    const uint32_t full = 1u << bpp;
    // Since full is at most 256, this also keeps the copy loop below inside the palette array.
    if (coloursUsed > full) return Failure{"colour table larger than the bit depth allows"};
    if (coloursUsed == 0) tableEntries = full;
  }
  // Needs 64 bits: above 8 bits per pixel the stored count is not capped, and four times a large
  // 32-bit count would wrap and pass the check.
  const uint64_t tableBytes = tableEntries * 4;
  if (tableBytes > info.size() - offset) return Failure{"colour table past the end"};
  if (bpp <= 8) {
    dib.palette_size = static_cast<uint32_t>(tableEntries);
    for (uint32_t i = 0; i < dib.palette_size; ++i) {
      const uint8_t* q = p + offset + 4 * i;
      dib.palette[i] = Rgbquad{q[0], q[1], q[2], q[3]};
    }
  }
  offset += tableBytes;
  // Ends exactly after the colour table; ParseDib takes this length as the offset of the pixels.
  dib.info = info.first(static_cast<size_t>(offset));
  return dib;
}

Result<Dib> ParseDib(std::span<const uint8_t> packed) {
  Result<Dib> dib = ParseBitmapInfo(packed);
  if (!dib) return dib;
  const uint64_t bitsOffset = dib->info.size();
  return AttachBits(std::move(*dib), packed, bitsOffset);
}

Result<Dib> ParseBmpFile(std::span<const uint8_t> file) {
  if (file.size() < kBmpFileHeaderSize) return Failure{"file header truncated"};
  if (file[0] != 'B' || file[1] != 'M') return Failure{"not a BMP file"};
  const uint32_t bitsOffset = LoadU32(file.data() + 10);
  Result<Dib> dib = ParseBitmapInfo(file.subspan(kBmpFileHeaderSize));
  if (!dib) return dib;
  // The stored offset counts from the start of the file, so the file header is added in. With a
  // 40-byte header and no masks or table, 54 is the lowest accepted value; a gap before the pixels
  // is allowed.
  if (bitsOffset < kBmpFileHeaderSize + dib->info.size()) return Failure{"pixel data overlaps the headers"};
  return AttachBits(std::move(*dib), file, bitsOffset);
}

// The caller provides room for height rows spaced outPitch pixels apart, and outPitch must be at
// least the width or rows overwrite each other.
void ConvertToXrgb(const Dib& dib, uint32_t* out, size_t outPitch) {
  // A Dib from ParseBitmapInfo alone has no bits: reading them would leave the input.
  VELDRAW_CHECK(dib.bits.size() >= dib.ImageSize());
  const int32_t width = dib.width;
  const uint16_t bpp = dib.bit_count;
  if (bpp <= 8) {
    uint32_t lut[256];
    // Fills all 256 slots, not just palette_size, so a pixel index beyond the stored table reads
    // black instead of an uninitialised value.
    for (int i = 0; i < 256; ++i) lut[i] = XrgbOf(dib.palette[i]);
    const int perByte = 8 / bpp;
    const uint32_t indexMask = (1u << bpp) - 1;
    for (int32_t y = 0; y < dib.height; ++y, out += outPitch) {
      const uint8_t* row = dib.Row(y);
      for (int32_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits the shifts run 4, 0; at 1 bit
        // they run 7 down to 0; at 8 bits the shift stays 0.
        const int shift = 8 - bpp * (x % perByte + 1);
        out[x] = lut[(row[x / perByte] >> shift) & indexMask];
      }
    }
    return;
  }
  if (bpp == 24) {
    for (int32_t y = 0; y < dib.height; ++y, out += outPitch) {
      const uint8_t* row = dib.Row(y);
      for (int32_t x = 0; x < width; ++x, row += 3)
        out[x] = static_cast<uint32_t>(row[2]) << 16 | static_cast<uint32_t>(row[1]) << 8 | row[0];
    }
    return;
  }
  // These masks already match the output layout, so clearing the top byte gives the same result as
  // three Extract calls per pixel.
  if (bpp == 32 && dib.red_mask == 0x00FF0000 && dib.green_mask == 0x0000FF00 && dib.blue_mask == 0x000000FF) {
    for (int32_t y = 0; y < dib.height; ++y, out += outPitch) {
      const uint8_t* row = dib.Row(y);
      for (int32_t x = 0; x < width; ++x) out[x] = LoadU32(row + 4 * x) & 0x00FFFFFF;
    }
    return;
  }
  const Channel red(dib.red_mask), green(dib.green_mask), blue(dib.blue_mask);
  for (int32_t y = 0; y < dib.height; ++y, out += outPitch) {
    const uint8_t* row = dib.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = bpp == 16 ? LoadU16(row + 2 * x) : LoadU32(row + 4 * x);
      out[x] = red.Extract(pixel) << 16 | green.Extract(pixel) << 8 | blue.Extract(pixel);
    }
  }
}

std::vector<uint32_t> ToXrgb(const Dib& dib) {
  std::vector<uint32_t> pixels(static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height));
  ConvertToXrgb(dib, pixels.data(), static_cast<size_t>(dib.width));
  return pixels;
}

}  // namespace formats
