// Faces: the character map, the metrics derived from a source's advances, and the
// lazily filled glyph cache that places each mask in the character cell.
#include "gdi/font_face.h"

#include <algorithm>
#include <cstring>

#include "win32/gdi.h"

namespace gdi::font {

namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

char32_t Cp1252ToUnicode(unsigned char ch) {
  // Windows-1252 differs from Latin-1 only in 0x80-0x9F.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
  };
  if (ch >= 0x80 && ch < 0xA0) return kHigh[ch - 0x80];
  return ch;
}

void SmearBold(Mask& mask) {
  if (mask.width == 0 || mask.height == 0) return;
  const int w = mask.width + 1;
  std::vector<uint8_t> out(size_t(w) * size_t(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    const uint8_t* src = &mask.bits[size_t(y) * size_t(mask.width)];
    uint8_t* dst = &out[size_t(y) * size_t(w)];
    for (int x = 0; x < mask.width; ++x) {
      dst[x] |= src[x];
      dst[x + 1] |= src[x];
    }
  }
  mask.width = w;
  mask.bits = std::move(out);
}

void ShearItalic(Mask& mask) {
  if (mask.width == 0 || mask.height == 0) return;
  // Row r lies `above` rows over the baseline (the first row under it has 0).
  auto shift = [&](int r) { return FloorDiv(mask.top - r + 1, 4); };
  const int maxShift = shift(0), minShift = shift(mask.height - 1);
  const int w = mask.width + maxShift - minShift;
  std::vector<uint8_t> out(size_t(w) * size_t(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    const int dx = shift(y) - minShift;
    std::memcpy(&out[size_t(y) * size_t(w) + size_t(dx)], &mask.bits[size_t(y) * size_t(mask.width)],
                size_t(mask.width));
  }
  mask.left += minShift;
  mask.width = w;
  mask.bits = std::move(out);
}

void SetRasterLines(CellLayout& layout) {
  const int lastRow = std::max(0, layout.ascent + layout.descent - 1);
  if (layout.underlineHeight <= 0) {
    layout.underlineHeight = 1;
    layout.underlineTop = std::clamp(layout.ascent + (layout.descent >= 2 ? 1 : 0), 0, lastRow);
  }
  if (layout.strikeoutHeight <= 0) {
    layout.strikeoutHeight = 1;
    layout.strikeoutTop = std::clamp(layout.ascent - (layout.ascent + 1) / 3, 0, lastRow);
  }
}

Face::Face(std::unique_ptr<GlyphSource> source, const CellLayout& layout, const Request& request)
    : source_(std::move(source)) {
  Metrics& m = metrics_;
  m.ascent = layout.ascent;
  m.descent = layout.descent;
  m.height = layout.ascent + layout.descent;
  m.internalLeading = layout.internalLeading;
  m.externalLeading = layout.externalLeading;
  m.weight = layout.weight;
  m.italic = layout.italic;
  m.underlined = request.underline;
  m.struckOut = request.strikeout;
  m.charset = ANSI_CHARSET;
  m.emUnits = layout.emUnits;
  m.cellUnits = layout.cellUnits;
  m.aveWidthUnits = layout.aveWidthUnits;
  std::memcpy(m.face, layout.face, sizeof m.face);
  m.face[sizeof m.face - 1] = 0;
  CellLayout lines = layout;
  SetRasterLines(lines);
  m.underlineTop = lines.underlineTop;
  m.underlineHeight = lines.underlineHeight;
  m.strikeoutTop = lines.strikeoutTop;
  m.strikeoutHeight = lines.strikeoutHeight;

  // The default character always shows the default glyph, even where the source has
  // a picture for its code point, so that the reported character and the picture agree.
  const int defaultAdvance = source_->Advance(source_->DefaultGlyph());
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t u = Cp1252ToUnicode(uint8_t(ch));
    const uint32_t id = (u == 0 || ch == m.defaultChar) ? GlyphSource::kNoGlyph : source_->GlyphOf(u);
    glyphIds_[ch] = id;
    advances_[ch] = id == GlyphSource::kNoGlyph ? defaultAdvance : source_->Advance(id);
  }

  m.aveCharWidth = advances_['x'];
  m.maxCharWidth = *std::max_element(advances_.begin(), advances_.end());
  m.fixedPitch =
      std::all_of(advances_.begin() + 0x20, advances_.begin() + 0x7F, [&](int a) { return a == advances_[0x20]; });
  m.pitchAndFamily = uint8_t(layout.family | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                             (layout.vector ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
}

const Glyph& Face::glyph(unsigned char ch) const {
  if (glyphIds_[ch] == GlyphSource::kNoGlyph) {
    if (!defaultRendered_) {
      defaultGlyph_ = Place(source_->Render(source_->DefaultGlyph()), defaultBits_);
      defaultGlyph_.advance = advances_[metrics_.defaultChar];
      defaultRendered_ = true;
    }
    return defaultGlyph_;
  }
  if (!rendered_[ch]) {
    glyphs_[ch] = Place(source_->Render(glyphIds_[ch]), bits_[ch]);
    glyphs_[ch].advance = advances_[ch];
    rendered_[ch] = true;
  }
  return glyphs_[ch];
}

// Moves a mask into the cell's coordinates, cutting off rows outside the cell: the
// cell's ascent and descent bound what text may paint, as they bound the opaque band.
Glyph Face::Place(Mask mask, std::vector<uint8_t>& store) const {
  Glyph g;
  const int cellTop = metrics_.ascent - mask.top;
  const int first = std::max(0, -cellTop);
  const int last = std::min(mask.height, metrics_.height - cellTop);
  if (mask.width <= 0 || first >= last) return g;

  store.assign(mask.bits.begin() + ptrdiff_t(first) * mask.width, mask.bits.begin() + ptrdiff_t(last) * mask.width);
  g.left = mask.left;
  g.top = cellTop + first;
  g.width = mask.width;
  g.height = last - first;
  g.pitch = mask.width;
  g.bits = store.data();
  return g;
}

}  // namespace gdi::font
