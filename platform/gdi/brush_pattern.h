// Hatched and pattern brushes: the picture a brush keeps from its creation, and that
// picture resolved for one DC and pixel format, tiled from the brush origin.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/pixel_format.h"

namespace gdi {

struct DcObj;
struct BrushObj;

// A brush's picture, as made. Hatches and monochrome bitmaps keep bits (0 or 1) and
// take their colours from the DC they draw on; colour bitmaps and DIBs keep rgb.
struct BrushImage {
  enum class Kind { Hatch, Mono, Colour };
  Kind kind = Kind::Colour;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row from the top
};

// Largest picture a pattern brush keeps, in pixels.
constexpr int64_t kMaxPatternPixels = int64_t{1} << 26;

// The 8 x 8 picture of a hatch style (HS_*); false for an unknown style. Lines are 1
// bits and pass through the pattern's corner pixel.
bool MakeHatchImage(int style, BrushImage* image);
// The pixels of a target (a bitmap's or a DIB's), as a monochrome picture when the
// format is the monochrome DDB's.
void CopyImage(const Target& source, BrushImage* image);

// A picture resolved for drawing: raw values of the target's format and which pixels
// draw at all (a hatch in TRANSPARENT mode leaves its gaps), tiled so that pattern
// pixel (0, 0) lies on target point (originX, originY) and its repeats.
struct BrushPattern {
  int width = 0;
  int height = 0;
  int64_t originX = 0, originY = 0;
  std::vector<uint32_t> raw;
  std::vector<uint8_t> drawn;  // empty: every pixel draws
  bool HasGaps() const { return !drawn.empty(); }
  int Column(int64_t x) const { return Wrap(x - originX, width); }
  int RowOf(int64_t y) const { return Wrap(y - originY, height); }
  // Raw values and drawn flags of n pixels of target row y from x.
  void Read(int64_t y, int64_t x, int n, uint32_t* values, uint8_t* draws) const;

 private:
  static int Wrap(int64_t v, int n) {
    const int64_t m = v % n;
    return static_cast<int>(m < 0 ? m + n : m);
  }
};

// n 32-bit pixels from a tile row of `width` starting at `column`: the tile copied
// once, then the filled part copied onto the rest in doubling steps.
void TileRow32(uint32_t* out, const uint32_t* tile, int width, int column, int n);

// The pattern of `brush` on `format` for `dc`'s colours and background mode, its
// origin the DC's brush origin in device coordinates plus (deviceX, deviceY), the
// device origin in target coordinates. False for brushes without a picture.
bool ResolvePattern(const DcObj& dc, const BrushObj& brush, const PixelFormat& format, int64_t deviceX, int64_t deviceY,
                    BrushPattern* pattern);

}  // namespace gdi
