// The inside of the font engine: a face is a glyph source (FreeType or the built-in
// face) plus the cell it is placed in, its metrics, and a cache of the 256 ANSI
// characters' masks, each rendered the first time it is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/font_engine.h"

namespace gdi::font {

// Pixel sizes beyond this are clamped: a glyph mask is size squared bytes.
constexpr int kMaxPixels = 1024;

// A glyph as a source renders it: one byte (0 or 1) per pixel, rows top-down, placed
// relative to the pen position on the baseline (top = rows above the baseline).
struct Mask {
  int left = 0, top = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
};

// Synthesized styles, applied to masks by the sources that need them: bold by drawing
// each mask again one pixel to the right (advance one wider), italic by shifting rows
// right by a quarter pixel per row above the baseline.
void SmearBold(Mask& mask);
void ShearItalic(Mask& mask);

// The vertical placement of a source in its cell, and what a face reports about itself.
struct CellLayout {
  int ascent = 0;   // cell rows above the baseline
  int descent = 0;  // cell rows from the baseline down
  int internalLeading = 0;
  int externalLeading = 0;
  int weight = 400;
  bool italic = false;
  uint8_t family = 0;   // FF_ bits
  bool vector = false;  // an outline face (TMPF_VECTOR | TMPF_TRUETYPE)
  // Outline faces: the em square, the cell and the average width in design units.
  int emUnits = 0, cellUnits = 0, aveWidthUnits = 0;
  char face[32] = {};
  // As in Metrics; a thickness of 0 asks for SetRasterLines' placement.
  int underlineTop = 0, underlineHeight = 0;
  int strikeoutTop = 0, strikeoutHeight = 0;
};

// Fills in the lines that a layout leaves at thickness 0, as a raster face has them: a
// one-pixel underline on the second row under the baseline (the first when the cell
// has only one), a one-pixel strikeout a third of the ascent above the baseline.
void SetRasterLines(CellLayout& layout);

class GlyphSource {
 public:
  static constexpr uint32_t kNoGlyph = 0xFFFFFFFF;

  virtual ~GlyphSource() = default;
  // The glyph of a Unicode character, or kNoGlyph when the source has none.
  virtual uint32_t GlyphOf(char32_t c) = 0;
  // The glyph drawn for characters that have none of their own.
  virtual uint32_t DefaultGlyph() = 0;
  virtual int Advance(uint32_t glyph) = 0;
  virtual Mask Render(uint32_t glyph) = 0;
};

class Face {
 public:
  Face(std::unique_ptr<GlyphSource> source, const CellLayout& layout, const Request& request);
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const Metrics& metrics() const { return metrics_; }
  int advance(unsigned char ch) const { return advances_[ch]; }
  const Glyph& glyph(unsigned char ch) const;

 private:
  Glyph Place(Mask mask, std::vector<uint8_t>& store) const;

  Metrics metrics_;
  std::array<uint32_t, 256> glyphIds_{};
  std::array<int, 256> advances_{};
  std::unique_ptr<GlyphSource> source_;

  // The glyph cache fills on demand behind a const face: a face's glyphs are a pure
  // function of the face, so caching them changes nothing a caller can observe.
  mutable std::array<Glyph, 256> glyphs_{};
  mutable std::array<bool, 256> rendered_{};
  mutable std::array<std::vector<uint8_t>, 256> bits_{};
  mutable std::vector<uint8_t> defaultBits_;
  mutable Glyph defaultGlyph_{};
  mutable bool defaultRendered_ = false;
};

// The Unicode character of a Windows-1252 byte; 0 for the five bytes it leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t Cp1252ToUnicode(unsigned char ch);

constexpr int kBuiltinCellHeight = 15;

// The face compiled into the engine: 8 x 15, fixed pitch, printable ASCII only. Text
// still draws when no font file can be found. `name` is the face name it reports.
std::unique_ptr<Face> MakeBuiltinFace(const Request& request, const char* name);

}  // namespace gdi::font
