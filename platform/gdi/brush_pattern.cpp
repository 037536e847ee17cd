// Brush pictures: hatch styles, copies of bitmaps and DIBs, and their resolution into
// the raw values of the pixel format drawn on.
#include "gdi/brush_pattern.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"

namespace gdi {

// The style is checked before anything is written, so a false return leaves the image as it was.
bool MakeHatchImage(int style, BrushImage* image) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return false;
  image->kind = BrushImage::Kind::Hatch;
  image->width = image->height = 8;
  image->pixels.assign(64, 0);
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 8; x++) {
      // Row 0 and column 0 carry the straight lines, so the tiled picture repeats a line every 8
      // pixels.
      const bool horizontal = y == 0, vertical = x == 0;
      // Forward diagonals run down from left to right, backward ones up.
      const bool forward = x == y, backward = (x + y) % 8 == 0;
      // The remainder gives the backward diagonal the corner pixel: (3, 5) sums to 8 and (0, 0) to
      // 0, and both leave 0, so the line runs on unbroken from tile to tile.
      bool line = false;
      switch (style) {
        case HS_HORIZONTAL:
          line = horizontal;
          break;
        case HS_VERTICAL:
          line = vertical;
          break;
        case HS_FDIAGONAL:
          line = forward;
          break;
        case HS_BDIAGONAL:
          line = backward;
          break;
        case HS_CROSS:
          line = horizontal || vertical;
          break;
        case HS_DIAGCROSS:
          line = forward || backward;
          break;
        default:
          break;
      }
      image->pixels[static_cast<size_t>(y * 8 + x)] = line ? 1 : 0;
    }
  }
  return true;
}

// A monochrome source keeps its bits, since their colours are known only when a DC draws; other
// formats become rgb at once, so the image no longer needs the source's format.
void CopyImage(const Target& source, BrushImage* image) {
  const PixelFormat& f = *source.format;
  image->kind = f.mono ? BrushImage::Kind::Mono : BrushImage::Kind::Colour;
  image->width = source.width;
  image->height = source.height;
  image->pixels.resize(static_cast<size_t>(source.width) * source.height);
  // Taken after the resize, which may move the storage.
  uint32_t* out = image->pixels.data();
  for (int y = 0; y < source.height; y++) {
    const uint8_t* row = source.Row(y);
    for (int x = 0; x < source.width; x++) {
      const uint32_t raw = ReadRaw(row, x, f.bpp);
      *out++ = f.mono ? (raw & 1) : RgbFromRaw(f, raw);
    }
  }
}

// Wraps the start point once, then steps through the row. With width 8, originX 3 and x 1, the
// column is -2 wrapped to 6, and the pixels read are 6, 7, 0, 1. The width and height must not be
// 0, as Wrap divides by them.
void BrushPattern::Read(int64_t y, int64_t x, int n, uint32_t* values, uint8_t* draws) const {
  const size_t rowStart = static_cast<size_t>(RowOf(y)) * width;
  int column = Column(x);
  for (int i = 0; i < n; i++) {
    values[i] = raw[rowStart + column];
    if (draws) draws[i] = drawn.empty() ? 1 : drawn[rowStart + column];
    if (++column == width) column = 0;
  }
}

void TileRow32(uint32_t* out, const uint32_t* tile, int width, int column, int n) {
  // One whole period, from `column` round to just before it.
  const int period = std::min(n, width);
  // When n ends before the tile row does, the head is all of it and the second copy moves 0 bytes.
  const int head = std::min(period, width - column);
  std::memcpy(out, tile + column, sizeof(uint32_t) * head);
  std::memcpy(out + head, tile, sizeof(uint32_t) * (period - head));
  // Each step copies whole periods, so the phase carries on.
  for (int filled = period; filled < n;) {
    // At most what is already filled, so source and destination never overlap, as memcpy requires.
    // Width 8, column 6, n 20: tile pixels 6-7 and 0-5 fill 8, then 8 more make 16, then the last
    // 4.
    const int chunk = std::min(filled - filled % width, n - filled);
    std::memcpy(out + filled, out, sizeof(uint32_t) * chunk);
    filled += chunk;
  }
}

// The DC's colours, mode and origin are read here and fixed in the result, so a change to them or
// to the format needs a new call.
bool ResolvePattern(const DcObj& dc, const BrushObj& brush, const PixelFormat& format, int64_t deviceX, int64_t deviceY,
                    BrushPattern* pattern) {
  const BrushImage* image = brush.image.get();
  if (!image) return false;
  pattern->width = image->width;
  pattern->height = image->height;
  pattern->originX = deviceX + dc.state.brushOrg.x;
  pattern->originY = deviceY + dc.state.brushOrg.y;
  const size_t count = image->pixels.size();
  pattern->raw.resize(count);
  // A reused pattern may still hold flags, and HasGaps goes by their presence; only a transparent
  // hatch fills them again.
  pattern->drawn.clear();
  switch (image->kind) {
    case BrushImage::Kind::Hatch: {
      // Lines in the brush colour; the gaps in the background colour when OPAQUE,
      // untouched when TRANSPARENT.
      const uint32_t line = RawFromRgb(format, RgbOf(brush.log.lbColor));
      const uint32_t gap = RawFromRgb(format, RgbOf(dc.state.bkColor));
      const bool transparent = dc.state.bkMode == TRANSPARENT;
      if (transparent) pattern->drawn.resize(count);
      for (size_t i = 0; i < count; i++) {
        const bool on = image->pixels[i] != 0;
        // Gaps get a raw value even in TRANSPARENT mode; the flag alone keeps them from drawing.
        pattern->raw[i] = on ? line : gap;
        if (transparent) pattern->drawn[i] = on ? 1 : 0;
      }
      break;
    }
    case BrushImage::Kind::Mono: {
      // 0 bits in the text colour, 1 bits in the background colour.
      const uint32_t zero = RawFromRgb(format, RgbOf(dc.state.textColor));
      const uint32_t one = RawFromRgb(format, RgbOf(dc.state.bkColor));
      for (size_t i = 0; i < count; i++) pattern->raw[i] = image->pixels[i] ? one : zero;
      break;
    }
    case BrushImage::Kind::Colour:
      for (size_t i = 0; i < count; i++) pattern->raw[i] = RawFromRgb(format, image->pixels[i]);
      break;
  }
  return true;
}

}  // namespace gdi
