// Device contexts. A DC draws either on the bitmap selected into it (a memory DC,
// OBJ_MEMDC) or on a window surface (OBJ_DC, made by the window system through
// surface_dc.h). Display DCs and information contexts (CreateDCA, CreateICA) are
// OBJ_DC with no pixels of their own. All of its drawing state is one DcState;
// SaveDC keeps copies of it.
//
// Coordinates: logical, mapped to device by the DC's mapping (mapping.h); device + DC
// origin (the window's client origin in its surface; 0 for memory DCs) = target, the
// pixel memory's own coordinates, which the clip list and the primitives use.
#pragma once

#include <string>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/clip.h"
#include "gdi/objects.h"
#include "gdi/path.h"
#include "gdi/region.h"

namespace gdi {

struct DcState {
  PenObj* pen = nullptr;
  BrushObj* brush = nullptr;
  FontObj* font = nullptr;
  BitmapObj* bitmap = nullptr;  // memory DCs only
  PaletteObj* palette = nullptr;
  COLORREF bkColor = 0x00FFFFFF;
  COLORREF textColor = 0;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  COLORREF dcBrushColor = 0x00FFFFFF;
  COLORREF dcPenColor = 0;
  POINT position{0, 0};  // logical
  // Where a styled pen's pattern has got to (pen_style.h); MoveToEx starts it again.
  int64_t penStyleStep = 0;
  int polyFillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  // Geometric pens' miter joins (SetMiterLimit).
  FLOAT miterLimit = 10.0f;
  // How StretchBlt and StretchDIBits shrink (SetStretchBltMode).
  int stretchBltMode = BLACKONWHITE;
  // Where pattern brushes start their tiles, in device coordinates.
  POINT brushOrg{0, 0};
  // The mapping (mapping.h): mode, window and viewport, graphics mode, world transform.
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  int graphicsMode = GM_COMPATIBLE;
  XFORM world{1, 0, 0, 1, 0, 0};
  // Text spacing (text.cpp). charExtra: SetTextCharacterExtra's extra advance of every
  // character, logical units. The justification of SetTextJustification, in device
  // pixels: the extra of the whole line, the break characters it is shared among, and
  // the error term, the pixels of extra % count not yet handed out.
  int charExtra = 0;
  int breakExtra = 0;
  int breakCount = 0;
  int breakError = 0;
  // The DC's own clip (IntersectClipRect, ExcludeClipRect, SelectClipRgn, ...), in
  // device coordinates; without one the DC draws wherever the window system lets it.
  bool hasClip = false;
  Region clip;
  // The path of BeginPath and EndPath (path.h), in device coordinates.
  PathData path;
};

struct DcObj : Object {
  static constexpr Kind kKind = Kind::Dc;
  DcObj() : Object(kKind) {}
  ~DcObj() override;

  bool surface = false;
  // CreateDCA("DISPLAY") and CreateICA: the screen is the window system's, so these
  // see none of it; an information context also refuses to draw.
  bool display = false;
  bool info = false;
  bool Memory() const { return !surface && !display; }
  DcState state;
  std::vector<DcState> saved;

  // Surface DCs: the surface, the window's client origin in it, the rectangles the
  // window system lets it draw in (target coordinates), and what drawing touched.
  // Display DCs look their pixels up at each use (DisplayPixels), as the window system
  // may replace them.
  mutable Target surfaceTarget;
  POINT origin{0, 0};
  // Where the surface's corner is on the screen (GetDCOrgEx).
  POINT surfaceOnScreen{0, 0};
  RectList systemClip;
  DirtyRects dirty;

  // The effective clip in target coordinates, recomputed after any change.
  RectList clip;
  Rect clipBox;
  mutable bool clipValid = false;

  // Recording of the calls this DC receives (record.h), or null.
  std::vector<std::string>* recording = nullptr;

  // The pixel memory drawn on; null when there is none to draw on.
  const Target* target() const;
  const RectList& Clip();
  const Rect& ClipBox() {
    Clip();
    return clipBox;
  }
  void InvalidateClip() { clipValid = false; }
  // Marks target pixels as drawn, for the window system's presentation.
  void Touch(const Rect& r) {
    if (surface) dirty.Add(r);
  }
};

DcObj* LookupDc(HDC hdc);
// The same for the calls that draw: null for information contexts, which do not.
DcObj* LookupDrawingDc(HDC hdc);
inline HDC HandleOf(const DcObj* dc) { return static_cast<HDC>(dc->handle); }

// The state of a new DC: white background, black text, OPAQUE, SYSTEM_FONT,
// WHITE_BRUSH, BLACK_PEN, R2_COPYPEN, position (0, 0); memory DCs hold the stock
// 1 x 1 monochrome bitmap.
DcState DefaultState(bool memoryDc);

// Counts the objects of a state as selected into the DC (a bitmap becomes the DC's),
// and undoes that.
void HoldObjects(DcObj& dc, const DcState& state);
void DropObjects(DcObj& dc, const DcState& state);

// Drops saved states and the current one and puts the DC in the state of a new DC.
void ResetToDefault(DcObj& dc);

// The colours a DC's pen and brush draw in (DC_PEN, DC_BRUSH follow the DC).
COLORREF PenColor(const DcObj& dc);
COLORREF BrushColor(const DcObj& dc);

}  // namespace gdi
