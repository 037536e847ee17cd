// Small bitmaps and icons written byte by byte, for the format tests. The writer is
// deliberately plain (one field at a time, rows packed by hand) so that it shares
// nothing with the parsers it feeds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Colour-table entry i: blue i, green 255 - i, red 37 i (mod 256).
inline uint32_t PaletteXrgb(uint32_t i) { return ((i * 37) & 0xFF) << 16 | (255 - i) << 8 | i; }

struct DibSpec {
  int32_t width = 5;
  int32_t height = 3;
  bool top_down = false;
  uint16_t bit_count = 8;
  uint32_t compression = 0;
  uint32_t header_size = 40;
  uint32_t masks[4] = {};  // red, green, blue, alpha: written with BI_BITFIELDS
  uint32_t colours_used = 0;
  int32_t header_height = 0;  // biHeight to store instead of the picture's (icons double it)

  uint32_t TableEntries() const {
    if (colours_used) return colours_used;
    return bit_count <= 8 ? 1u << bit_count : 0;
  }
  uint32_t Stride() const { return (static_cast<uint32_t>(width) * bit_count + 31) / 32 * 4; }
};

// The header, the masks and the colour table.
inline Bytes Info(const DibSpec& s) {
  Bytes b;
  Put32(b, s.header_size);
  Put32(b, static_cast<uint32_t>(s.width));
  const int32_t height = s.header_height ? s.header_height : (s.top_down ? -s.height : s.height);
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, s.bit_count);
  Put32(b, s.compression);
  Put32(b, s.Stride() * static_cast<uint32_t>(s.height));
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, s.colours_used);
  Put32(b, 0);
  // V2 and later headers carry the masks themselves, then colour-space data that
  // stays zero here.
  const bool masksInHeader = s.header_size > 40;
  if (masksInHeader) {
    for (uint32_t m : s.masks) Put32(b, m);
    b.resize(s.header_size, 0);
  } else if (s.compression == 3) {
    for (int i = 0; i < 3; ++i) Put32(b, s.masks[i]);
  }
  for (uint32_t i = 0; i < s.TableEntries(); ++i) Put32(b, PaletteXrgb(i & 0xFF));
  return b;
}

// Rows of raw pixel values (palette indices, or packed pixels; 24-bit as
// 0xRRGGBB), given top row first, written in the stored order with 0xEE padding.
inline Bytes Rows(const DibSpec& s, const std::vector<uint32_t>& raw) {
  Bytes b;
  const uint32_t stride = s.Stride();
  for (int32_t r = 0; r < s.height; ++r) {
    const int32_t y = s.top_down ? r : s.height - 1 - r;
    Bytes row(stride, 0xEE);
    const size_t used = (static_cast<size_t>(s.width) * s.bit_count + 7) / 8;
    std::fill(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(used), 0);
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t v = raw[static_cast<size_t>(y) * s.width + x];
      switch (s.bit_count) {
        case 1:
        case 4: {
          const int perByte = 8 / s.bit_count;
          row[x / perByte] |= static_cast<uint8_t>(v << (8 - s.bit_count * (x % perByte + 1)));
          break;
        }
        case 8:
          row[x] = static_cast<uint8_t>(v);
          break;
        case 16:
          Set16(row, 2 * x, v);
          break;
        case 24:
          row[3 * x] = static_cast<uint8_t>(v);
          row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
          break;
        case 32:
          Set32(row, 4 * x, v);
          break;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

inline Bytes PackedDib(const DibSpec& s, const std::vector<uint32_t>& raw) {
  Bytes b = Info(s);
  const Bytes rows = Rows(s, raw);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// A BMP file; `gap` bytes of filler lie between the colour table and the bits.
inline Bytes BmpFile(const DibSpec& s, const std::vector<uint32_t>& raw, uint32_t gap = 0) {
  const Bytes info = Info(s);
  const Bytes rows = Rows(s, raw);
  Bytes b = {'B', 'M'};
  const uint32_t bitsOffset = 14 + static_cast<uint32_t>(info.size()) + gap;
  Put32(b, bitsOffset + static_cast<uint32_t>(rows.size()));
  Put32(b, 0);
  Put32(b, bitsOffset);
  b.insert(b.end(), info.begin(), info.end());
  b.resize(bitsOffset, 0x5A);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// Pixel (x, y) of a picture drawn from a short list of values.
inline std::vector<uint32_t> Picture(int32_t width, int32_t height, const std::vector<uint32_t>& values) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) out.push_back(values[static_cast<size_t>(x + 2 * y) % values.size()]);
  }
  return out;
}

// Whether pixel (x, y) of a fixture icon is transparent in its AND mask.
inline bool MaskPattern(int32_t x, int32_t y) { return (x + y) % 3 == 0; }

// An icon image: a DIB of doubled height, colour rows, then the AND mask rows
// following MaskPattern.
inline Bytes IconImage(int32_t size, uint16_t bitCount, const std::vector<uint32_t>& values) {
  DibSpec s;
  s.width = size;
  s.height = size;
  s.bit_count = bitCount;
  s.header_height = 2 * size;
  Bytes b = PackedDib(s, Picture(size, size, values));
  DibSpec mask = s;
  mask.bit_count = 1;
  std::vector<uint32_t> bits;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) bits.push_back(MaskPattern(x, y));
  }
  mask.header_height = 0;
  const Bytes rows = Rows(mask, bits);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// An ICO file holding square images; each entry states the image's own size.
inline Bytes IcoFile(const std::vector<std::pair<int32_t, Bytes>>& images) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const auto& [size, image] : images) {
    b.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));
    b.push_back(static_cast<uint8_t>(size == 256 ? 0 : size));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 0);  // planes and bit count left 0, as many writers do
    Put16(b, 0);
    Put32(b, static_cast<uint32_t>(image.size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(image.size());
  }
  for (const auto& [size, image] : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

// Compares two pictures of `width` columns and names the first differing pixel.
inline void ExpectPixels(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, int32_t width) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "first differing pixel (" << i % width << ", " << i / width << "): actual " << std::hex
                    << actual[i] << ", expected " << expected[i];
      return;
    }
  }
}

}  // namespace fixtures
