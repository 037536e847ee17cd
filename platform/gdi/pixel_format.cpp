// Pixel formats: channel layouts, palettes, colour conversion and runs of raw pixels.
#include "gdi/pixel_format.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

// Nearest palette entries of recent colours, direct-mapped by a hash of the colour.
struct NearestCache {
  static constexpr int kSize = 1024;
  uint32_t key[kSize];
  uint8_t value[kSize];
  // Keys looked up are 24-bit colours, so all ones can never match and marks an empty slot.
  NearestCache() { std::fill(std::begin(key), std::end(key), 0xFFFFFFFFu); }
};

namespace {

// A mask of 0xF800 gives shift 11 and width 5. For a mask with holes, bits above the first gap are
// not counted in the width.
void DescribeMask(uint32_t mask, uint8_t* shift, uint8_t* width) {
  if (mask == 0) {
    *shift = 0;
    *width = 0;
    // Returning early keeps a zero mask from giving a shift of 32, which would be undefined in the
    // shift below.
    return;
  }
  *shift = static_cast<uint8_t>(std::countr_zero(mask));
  // Only the contiguous run from the lowest set bit counts.
  uint32_t run = mask >> *shift;
  *width = static_cast<uint8_t>(std::countr_one(run));
}

// An n-bit channel value widened to 8 bits by repeating its bits, so that the
// largest value becomes 255.
uint32_t Widen(uint32_t v, int n) {
  // Channels wider than 8 bits keep their top 8.
  if (n >= 8) return v >> (n - 8);
  if (n == 0) return 0;
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    // For 5 bits, 16 (10000) is repeated to 1000010000, and dropping the two surplus bits gives
    // 10000100, or 132; 31 gives 255.
    out = (out << n) | v;
    filled += n;
  }
  return out >> (filled - 8);
}

// Up to 8 bits the low bits are simply cut off, and a width of 0 gives 0. Wider channels are
// scaled with rounding instead, so that 255 reaches the channel's largest value: for 10 bits, 255
// becomes 1023 and 128 becomes 514.
uint32_t Narrow(uint32_t v8, int n) {
  if (n > 8) {
    uint64_t top = (uint64_t{1} << n) - 1;
    return static_cast<uint32_t>((v8 * top + 127) / 255);
  }
  return v8 >> (8 - n);
}

// Distance is the unweighted sum of squared channel differences, at most 195075, so the starting
// value always loses to the first entry. The strict comparison makes the lowest index win among
// equal distances, and an exact match ends the search.
uint32_t Nearest(const PixelFormat& f, uint32_t rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < f.paletteSize; i++) {
    uint32_t p = f.palette[i];
    int dr = static_cast<int>((p >> 16) & 0xFF) - r;
    int dg = static_cast<int>((p >> 8) & 0xFF) - g;
    int db = static_cast<int>(p & 0xFF) - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint32_t>(best);
}

constexpr uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                               0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

// DefaultPaletteFormat splits this list in half, so the order matters: entries 0-9 go to the start
// of the 8-bit palette and 10-19 to its end.
const std::array<uint32_t, 20>& StaticColours() {
  static const std::array<uint32_t, 20> colours = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                                   0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
                                                   0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return colours;
}

PixelFormat MakeDirectFormat(int bpp, uint32_t red, uint32_t green, uint32_t blue, bool bitfields) {
  PixelFormat f;
  f.bpp = bpp;
  // 24-bit pixels have one fixed layout, so the caller's masks are replaced; RgbFromRaw,
  // RawFromRgb and SameLayout rely on this when they skip the masks for 24 bits.
  if (bpp == 24) {
    red = 0x00FF0000;
    green = 0x0000FF00;
    blue = 0x000000FF;
    bitfields = false;
  }
  f.masks[0] = red;
  f.masks[1] = green;
  f.masks[2] = blue;
  for (int c = 0; c < 3; c++) DescribeMask(f.masks[c], &f.shifts[c], &f.widths[c]);
  f.bitfields = bitfields;
  f.valueMask = red | green | blue;
  return f;
}

PixelFormat MakePaletteFormat(int bpp, const uint32_t* colours, int count) {
  PixelFormat f;
  f.bpp = bpp;
  f.paletteSize = 1 << bpp;
  f.masks[0] = f.masks[1] = f.masks[2] = 0;
  // Surplus colours are ignored; with too few, the remaining entries keep PixelFormat's initial
  // values but still count as palette entries in the nearest search.
  count = std::clamp(count, 0, f.paletteSize);
  for (int i = 0; i < count; i++) f.palette[i] = colours[i] & 0x00FFFFFF;
  f.valueMask = static_cast<uint32_t>(f.paletteSize - 1);
  // The cache is held by shared pointer, so copies of this format share it. Its entries are
  // indices into this palette and hold only as long as the colours stay the same.
  f.nearest = std::make_shared<NearestCache>();
  return f;
}

PixelFormat DefaultPaletteFormat(int bpp) {
  if (bpp == 1) {
    const uint32_t bw[2] = {0x000000, 0xFFFFFF};
    return MakePaletteFormat(1, bw, 2);
  }
  if (bpp == 4) return MakePaletteFormat(4, kVga, 16);
  // 8 bits: the first and last ten static colours at both ends, a 6 x 6 x 6 colour
  // cube and a ramp of greys between them.
  uint32_t colours[256];
  // The parts add up to exactly 256 entries: 10 statics, 216 cube colours, 20 greys from 8 to 236
  // in steps of 12, and 10 statics.
  const auto& statics = StaticColours();
  int n = 0;
  for (int i = 0; i < 10; i++) colours[n++] = statics[i];
  for (int r = 0; r < 6; r++)
    for (int g = 0; g < 6; g++)
      for (int b = 0; b < 6; b++) colours[n++] = (r * 51u << 16) | (g * 51u << 8) | (b * 51u);
  for (int i = 0; i < 20; i++) {
    uint32_t v = static_cast<uint32_t>(8 + i * 12);
    colours[n++] = (v << 16) | (v << 8) | v;
  }
  for (int i = 10; i < 20; i++) colours[n++] = statics[i];
  return MakePaletteFormat(8, colours, n);
}

const PixelFormat& DisplayFormat() {
  static const PixelFormat format = MakeDirectFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, false);
  return format;
}

const PixelFormat& MonoFormat() {
  static const PixelFormat format = [] {
    PixelFormat f = DefaultPaletteFormat(1);
    // The flag is all that separates this format from an ordinary black and white 1-bit palette,
    // and SameLayout treats the two as different because of it.
    f.mono = true;
    return f;
  }();
  return format;
}

bool SameLayout(const PixelFormat& a, const PixelFormat& b) {
  if (&a == &b) return true;
  if (a.bpp != b.bpp || a.mono != b.mono) return false;
  // Equal depths mean equal palette sizes here, so comparing a's entries covers both palettes.
  if (a.IsPalette()) return std::equal(a.palette.begin(), a.palette.begin() + a.paletteSize, b.palette.begin());
  if (a.bpp == 24) return true;
  return a.masks[0] == b.masks[0] && a.masks[1] == b.masks[1] && a.masks[2] == b.masks[2];
}

uint32_t RgbFromRaw(const PixelFormat& f, uint32_t raw) {
  // The mask drops bits above the pixel's depth, so the index stays within the palette.
  if (f.IsPalette()) return f.palette[raw & static_cast<uint32_t>(f.paletteSize - 1)];
  if (f.bpp == 24) return raw & 0x00FFFFFF;
  if (f.bpp == 32 && f.masks[0] == 0x00FF0000 && f.masks[1] == 0x0000FF00 && f.masks[2] == 0x000000FF)
    return raw & 0x00FFFFFF;
  uint32_t out = 0;
  // Channels run red, green, blue, each pushing the earlier ones up by 8 bits, which leaves red on
  // top. For 5-6-5 masks, raw 0xF800 becomes 0xFF0000.
  for (int c = 0; c < 3; c++) {
    uint32_t v = (raw & f.masks[c]) >> f.shifts[c];
    out = (out << 8) | Widen(v, f.widths[c]);
  }
  return out;
}

uint32_t RawFromRgb(const PixelFormat& f, uint32_t rgb) {
  rgb &= 0x00FFFFFF;
  if (f.IsPalette()) {
    if (!f.nearest) return Nearest(f, rgb);
    NearestCache& cache = *f.nearest;
    // The multiplication wraps at 32 bits and the shift keeps the top 10, giving slots 0 to 1023.
    // The shift therefore goes with kSize; changing one needs the other changed too.
    uint32_t slot = ((rgb * 2654435761u) >> 22) & (NearestCache::kSize - 1);
    // A colour that hashes to an occupied slot replaces its entry, so a collision costs a new
    // search but never returns another colour's index.
    if (cache.key[slot] != rgb) {
      cache.key[slot] = rgb;
      cache.value[slot] = static_cast<uint8_t>(Nearest(f, rgb));
    }
    return cache.value[slot];
  }
  if (f.bpp == 24) return rgb;
  if (f.bpp == 32 && f.masks[0] == 0x00FF0000 && f.masks[1] == 0x0000FF00 && f.masks[2] == 0x000000FF) return rgb;
  uint32_t out = 0;
  for (int c = 0; c < 3; c++) {
    uint32_t v8 = (rgb >> (16 - 8 * c)) & 0xFF;
    // The mask keeps a channel from spilling into its neighbours' bits.
    out |= (Narrow(v8, f.widths[c]) << f.shifts[c]) & f.masks[c];
  }
  return out;
}

// DIB rows are padded to 4 bytes and DDB rows to 2: five 8-bit pixels take 8 bytes in the first
// and 6 in the second. The 64-bit width keeps the product with bpp from overflowing an int.
int64_t DibRowBytes(int64_t width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
int64_t DdbRowBytes(int64_t width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// Values come out raw, one per uint32_t, with no colour conversion; x and n count pixels, not
// bytes. The caller keeps the range inside the row.
void ReadRawRow(const uint8_t* row, int x, int n, int bpp, uint32_t* out) {
  switch (bpp) {
    case 8:
      for (int i = 0; i < n; i++) out[i] = row[x + i];
      break;
    case 16:
      for (int i = 0; i < n; i++) {
        uint16_t v;
        // memcpy reads the pixel without asking for an aligned address.
        std::memcpy(&v, row + 2 * (x + i), 2);
        out[i] = v;
      }
      break;
    case 32:
      std::memcpy(out, row + 4 * x, 4 * static_cast<size_t>(n));
      break;
    default:
      for (int i = 0; i < n; i++) out[i] = ReadRaw(row, x + i, bpp);
      break;
  }
}

void WriteRawRow(uint8_t* row, int x, int n, int bpp, const uint32_t* in) {
  switch (bpp) {
    case 8:
      for (int i = 0; i < n; i++) row[x + i] = static_cast<uint8_t>(in[i]);
      break;
    case 16:
      for (int i = 0; i < n; i++) {
        uint16_t v = static_cast<uint16_t>(in[i]);
        std::memcpy(row + 2 * (x + i), &v, 2);
      }
      break;
    case 32:
      std::memcpy(row + 4 * x, in, 4 * static_cast<size_t>(n));
      break;
    default:
      for (int i = 0; i < n; i++) WriteRaw(row, x + i, bpp, in[i]);
      break;
  }
}

namespace {

// n copies of a 16- or 32-bit value from p (aligned to its size): aligned 16-byte
// stores for the bulk, as a memset does.
template <class T>
void FillWords(T* p, size_t n, T value) {
#if defined(__SSE2__)
  // Single values are written until p reaches a 16-byte boundary, since the aligned stores below
  // fault on other addresses.
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
    *p++ = value;
    n--;
  }
  const __m128i v =
      sizeof(T) == 4 ? _mm_set1_epi32(static_cast<int>(value)) : _mm_set1_epi16(static_cast<short>(value));
  constexpr size_t kPerStore = 16 / sizeof(T);
  // Four stores at a time, 64 bytes, then single stores, then the plain loop for what is left.
  // Filling 37 aligned 32-bit values takes two rounds of 16, one store of 4 and one single value.
  for (; n >= 4 * kPerStore; n -= 4 * kPerStore, p += 4 * kPerStore) {
    auto* q = reinterpret_cast<__m128i*>(p);
    _mm_store_si128(q, v);
    _mm_store_si128(q + 1, v);
    _mm_store_si128(q + 2, v);
    _mm_store_si128(q + 3, v);
  }
  for (; n >= kPerStore; n -= kPerStore, p += kPerStore) _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
#endif
  while (n-- > 0) *p++ = value;
}

}  // namespace

// An empty or negative count must stop here, because the casts to size_t below would turn a
// negative one into a huge length.
void FillRawRow(uint8_t* row, int x, int n, int bpp, uint32_t raw) {
  if (n <= 0) return;
  switch (bpp) {
    case 32:
      FillWords(reinterpret_cast<uint32_t*>(row) + x, static_cast<size_t>(n), raw);
      break;
    case 16: {
      // Rows of 16-bit DIBs start on 4-byte boundaries, so a pixel is 2-byte aligned.
      FillWords(reinterpret_cast<uint16_t*>(row) + x, static_cast<size_t>(n), static_cast<uint16_t>(raw));
      break;
    }
    case 8:
      std::memset(row + x, static_cast<int>(raw & 0xFF), static_cast<size_t>(n));
      break;
    case 24: {
      uint8_t* p = row + 3 * x;
      // The lowest byte goes first in memory: raw 0x112233 is stored as 33 22 11.
      uint8_t b0 = static_cast<uint8_t>(raw), b1 = static_cast<uint8_t>(raw >> 8), b2 = static_cast<uint8_t>(raw >> 16);
      for (int i = 0; i < n; i++, p += 3) {
        p[0] = b0;
        p[1] = b1;
        p[2] = b2;
      }
      break;
    }
    default: {
      // 1 and 4 bits: pixels up to the first whole byte, whole bytes, then the rest.
      int perByte = 8 / bpp;
      int end = x + n;
      while (x < end && x % perByte != 0) WriteRaw(row, x++, bpp, raw);
      // With 4-bit pixels, x = 3 and n = 6, pixel 3 is written alone, pixels 4-7 as two whole
      // bytes, and pixel 8 alone. A run that ends before a byte boundary gives 0 here.
      int wholeBytes = (end - x) / perByte;
      if (wholeBytes > 0) {
        // One byte holds the pixel value repeated: a 1-bit value fills all eight bits, and a 4-bit
        // value such as 0xA becomes 0xAA.
        uint8_t pattern = bpp == 1 ? ((raw & 1) ? 0xFF : 0x00) : static_cast<uint8_t>((raw & 0x0F) * 0x11);
        std::memset(row + x / perByte, pattern, static_cast<size_t>(wholeBytes));
        x += wholeBytes * perByte;
      }
      while (x < end) WriteRaw(row, x++, bpp, raw);
      break;
    }
  }
}

}  // namespace gdi
