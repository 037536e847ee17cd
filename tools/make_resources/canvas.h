// A small palette-indexed picture and the two figures the program's pictures are
// made of: discs and letters of a built-in 5 x 7 font, scaled up by whole pixels.
// Everything is integer arithmetic, so the output is the same on every machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace make_resources {

struct Rgb {
  uint8_t red, green, blue;
};

struct Canvas {
  int width;
  int height;
  std::vector<uint8_t> pixels;  // palette indices, top row first
  std::array<Rgb, 256> palette{};

  Canvas(int w, int h, uint8_t ground) : width(w), height(h), pixels(static_cast<size_t>(w) * h, ground) {}

  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Whether pixel (x, y) lies in the disc of radius r around the pixel corner
// (cx, cy): distance measured from the pixel's centre, so the disc is symmetric.
inline bool InDisc(int x, int y, int cx, int cy, int r) {
  const int dx = 2 * x + 1 - 2 * cx;
  const int dy = 2 * y + 1 - 2 * cy;
  return dx * dx + dy * dy <= 4 * r * r;
}

inline void FillDisc(Canvas& canvas, int cx, int cy, int r, uint8_t index) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (InDisc(x, y, cx, cy, r)) canvas.At(x, y) = index;
    }
  }
}

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// The rows of a capital letter, leftmost pixel in bit 4; null for a letter the
// font lacks.
const uint8_t* Glyph(char letter);

// Draws `letter` with its top-left corner at (x, y), each font pixel scale_x by
// scale_y pixels; row_index gives the palette index of each of the 7 font rows.
void DrawGlyph(Canvas& canvas, char letter, int x, int y, int scaleX, int scaleY,
               const std::array<uint8_t, kGlyphHeight>& rowIndex);

}  // namespace make_resources
