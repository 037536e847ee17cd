// The font engine: turns a font request into a face with raster metrics and 1-bit
// glyph images, through fontconfig and FreeType, without anti-aliasing. GDI's font
// objects and text calls are built on it; it knows nothing of DCs or handles.
//
// Faces are resolved once per distinct request and kept until process exit, so the
// pointers it hands out stay valid. Every function here is called on the GUI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gdi::font {

struct Request {
  int height = 0;  // LOGFONTA lfHeight: >0 cell height, <0 character height, 0 default
  int width = 0;   // 0: the face's own
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  uint8_t charset = 1;
  uint8_t pitchAndFamily = 0;
  char face[32] = {};  // zero-terminated; matched without regard to case
};

// The raster metrics of a face, in pixels (the members of TEXTMETRICA).
struct Metrics {
  int height = 0;  // ascent + descent: the cell height
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  int overhang = 0;
  unsigned char firstChar = 0x20, lastChar = 0xFF, defaultChar = 0x1F, breakChar = 0x20;
  bool italic = false, underlined = false, struckOut = false;
  bool fixedPitch = false;
  uint8_t pitchAndFamily = 0;  // as TEXTMETRICA's tmPitchAndFamily
  uint8_t charset = 0;
  char face[32] = {};  // the face name that GetTextFaceA reports
  // Where the lines of underlined and struck-out text go: the top cell row and the
  // thickness of each, inside the cell. Not TEXTMETRICA members; for those who draw
  // the lines.
  int underlineTop = 0, underlineHeight = 1;
  int strikeoutTop = 0, strikeoutHeight = 1;
  // Outline faces: the em square, the cell and the average width in the font's
  // design units (NEWTEXTMETRICA's ntmSizeEM, ntmCellHeight, ntmAvgWidth); 0 else.
  int emUnits = 0, cellUnits = 0, aveWidthUnits = 0;
};

// The TEXTMETRICA members of a face's metrics, for TEXTMETRICA and NEWTEXTMETRICA
// alike: widths through `lx`, heights through `ly` (to logical units, or as they are).
// The descent is the height less the ascent, so that the three agree after rounding;
// the charset is the caller's to set.
template <class Tm, class Lx, class Ly>
void FillTextMetric(const Metrics& m, Lx lx, Ly ly, Tm* tm) {
  tm->tmHeight = ly(m.height);
  tm->tmAscent = ly(m.ascent);
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = ly(m.internalLeading);
  tm->tmExternalLeading = ly(m.externalLeading);
  tm->tmAveCharWidth = lx(m.aveCharWidth);
  tm->tmMaxCharWidth = lx(m.maxCharWidth);
  tm->tmWeight = m.weight;
  tm->tmOverhang = lx(m.overhang);
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = m.firstChar;
  tm->tmLastChar = m.lastChar;
  tm->tmDefaultChar = m.defaultChar;
  tm->tmBreakChar = m.breakChar;
  tm->tmItalic = m.italic ? 1 : 0;
  tm->tmUnderlined = m.underlined ? 1 : 0;
  tm->tmStruckOut = m.struckOut ? 1 : 0;
  tm->tmPitchAndFamily = m.pitchAndFamily;
}

// One character's image: a mask of width x height pixels, one byte per pixel (0 or
// 1), rows `pitch` bytes apart, placed at (left, top) relative to the top-left corner
// of the character's cell. The mask lies inside the cell's rows (0 <= top, top +
// height <= the cell height); it may reach past the advance sideways, as slanted and
// kerned-in letters do. A character without ink (the space) has width or height 0 and
// null bits.
struct Glyph {
  int advance = 0;
  int left = 0, top = 0;
  int width = 0, height = 0;
  int pitch = 0;
  const uint8_t* bits = nullptr;
};

class Face;

// Never null: a missing face falls back to the nearest family, and if fontconfig finds
// nothing at all, to a built-in fixed face.
const Face* Resolve(const Request& request);
// A null face stands for the system font in the calls below. The references stay
// valid until process exit.
const Metrics& GetMetrics(const Face* face);
// Characters are ANSI (Windows-1252) bytes; those without a glyph of their own (the
// control characters, the five bytes Windows-1252 leaves undefined, anything the font
// lacks) show the default character's glyph.
const Glyph& GetGlyph(const Face* face, unsigned char ch);
// One character's advance, without rendering its glyph.
int Advance(const Face* face, unsigned char ch);
// Sum of the advances of count characters; 0 when count <= 0 or text is null.
int MeasureRun(const Face* face, const char* text, int count);

// One font as the enumerations list it: a family and style and its metrics at its
// own size (bitmap files at their strike, outline files at the default cell of 13
// pixels). `covers` is whether it has every printable ASCII character.
struct InstalledFont {
  std::string family;
  bool outline = false;
  bool bold = false, italic = false;
  bool covers = true;
  Metrics metrics;
};

// The faces of the stock fonts (System, Fixedsys, Courier, Terminal, MS Sans Serif)
// first, then every family and style of the installed fonts, each once; made on first
// use and kept, the faces behind it not.
const std::vector<InstalledFont>& InstalledFonts();

// The requests behind the stock fonts of GetStockObject. DEVICE_DEFAULT_FONT is the
// system font on a display.
Request StockSystem();       // SYSTEM_FONT: bold proportional, 16-pixel cell
Request StockSystemFixed();  // SYSTEM_FIXED_FONT: the 8 x 15 fixed raster face
Request StockAnsiVar();      // ANSI_VAR_FONT: proportional sans of 8 points, 13-pixel cell
Request StockAnsiFixed();    // ANSI_FIXED_FONT: 8 x 13 fixed raster face
Request StockOemFixed();     // OEM_FIXED_FONT: 8 x 13 fixed raster face
Request StockDefaultGui();   // DEFAULT_GUI_FONT: sans of 8 points (character height 11)

}  // namespace gdi::font
