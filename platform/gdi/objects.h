// The logical GDI objects: pens, brushes, fonts and the default palette. Bitmaps are
// in bitmap.h, DCs in dc.h.
#pragma once

#include <memory>
#include <vector>

#include "gdi/brush_pattern.h"
#include "gdi/font_engine.h"
#include "gdi/handles.h"

namespace gdi {

struct BrushObj : Object {
  static constexpr Kind kKind = Kind::Brush;
  BrushObj() : Object(kKind) {}
  LOGBRUSH log{};
  // DC_BRUSH: paints in the DC's brush colour.
  bool dcBrush = false;
  bool IsNull() const { return log.lbStyle == BS_NULL; }
  // Hatched and pattern brushes: the picture they tile (brush_pattern.h).
  std::shared_ptr<const BrushImage> image;
};

struct PenObj : Object {
  static constexpr Kind kKind = Kind::Pen;
  PenObj() : Object(kKind) {}
  // Pens of ExtCreatePen keep the style's type, cap and join bits here too, and
  // log.lopnWidth.x is 0 for their cosmetic pens (one pixel in any mapping).
  LOGPEN log{};
  // DC_PEN: drawn in the DC's pen colour.
  bool dcPen = false;
  bool IsNull() const { return (log.lopnStyle & PS_STYLE_MASK) == PS_NULL || (brush && brush->IsNull()); }
  // Pixels across; width 0 is one pixel.
  int Width() const { return log.lopnWidth.x > 1 ? log.lopnWidth.x : 1; }

  // ExtCreatePen: its width as given, the style array of PS_USERSTYLE and, for
  // geometric pens, the brush they paint with (not in the handle table).
  bool ext = false;
  DWORD extWidth = 0;
  std::vector<DWORD> userStyle;
  std::unique_ptr<BrushObj> brush;
  bool Geometric() const { return ext && (log.lopnStyle & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct FontObj : Object {
  static constexpr Kind kKind = Kind::Font;
  FontObj() : Object(kKind) {}
  LOGFONTA log{};
  font::Request request;
  // Resolved on first use; faces live until process exit.
  const font::Face* face = nullptr;
  const font::Face* Face();
};

// A logical palette. The display is true colour, so a palette only keeps its entries:
// selecting and realizing one changes no pixel.
struct PaletteObj : Object {
  static constexpr Kind kKind = Kind::Palette;
  PaletteObj() : Object(kKind) {}
  std::vector<PALETTEENTRY> entries;
};

// The font engine's request for a LOGFONTA, and the LOGFONTA that describes a request.
font::Request RequestOf(const LOGFONTA& log);
LOGFONTA LogFontOf(const font::Request& request);

}  // namespace gdi
