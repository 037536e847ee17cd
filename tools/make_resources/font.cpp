/*
 * Holds a small bitmap font and paints its letters onto a canvas as scaled blocks of palette
 * indices. DrawGlyph looks a letter up through Glyph and turns its set bits into rectangles.
 */
#include "canvas.h"

namespace make_resources {
namespace {

struct GlyphRows {
  char letter;
  // A row's bits read left to right as drawn, so the leftmost pixel is the highest of the
  // kGlyphWidth bits.
  uint8_t rows[kGlyphHeight];
};

// The letters the pictures use.
constexpr GlyphRows kFont[] = {
    {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
};

}  // namespace

const uint8_t* Glyph(char letter) {
  for (const GlyphRows& glyph : kFont) {
    if (glyph.letter == letter) return glyph.rows;
  }
  // A letter outside the table gives null, which DrawGlyph takes as nothing to draw.
  return nullptr;
}

void DrawGlyph(Canvas& canvas, char letter, int x, int y, int scaleX, int scaleY,
               const std::array<uint8_t, kGlyphHeight>& rowIndex) {
  const uint8_t* rows = Glyph(letter);
  if (!rows) return;
  for (int gy = 0; gy < kGlyphHeight; ++gy) {
    for (int gx = 0; gx < kGlyphWidth; ++gx) {
      if (!((rows[gy] >> (kGlyphWidth - 1 - gx)) & 1)) continue;
      for (int py = y + gy * scaleY; py < y + (gy + 1) * scaleY; ++py) {
        for (int px = x + gx * scaleX; px < x + (gx + 1) * scaleX; ++px) {
          // Clipping per pixel lets a glyph hang over an edge; rowIndex[gy] colours by glyph row,
          // as Banner's shading needs.
          if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height) canvas.At(px, py) = rowIndex[gy];
        }
      }
    }
  }
}

}  // namespace make_resources
