// GetDeviceCaps: every DC here answers for the classic 96-dpi, 32-bit true-colour
// display (memory DCs are compatible with it, whatever bitmap they hold). The
// capability sets list what this GDI draws, and grow with it.
#include "gdi/devcaps.h"

#include <atomic>
#include <cmath>

#include "gdi/dc.h"
#include "gdi/record.h"
#include "gdi/surface_dc.h"

namespace gdi {
namespace {

std::atomic<int> g_displayWidth{1024};
std::atomic<int> g_displayHeight{768};

constexpr int kDpi = 96;

void DisplaySize(int* width, int* height) {
  *width = g_displayWidth.load(std::memory_order_relaxed);
  *height = g_displayHeight.load(std::memory_order_relaxed);
}

// Ellipse and RoundRect, with wide pens and a brush inside; circles are ellipses.
constexpr int kCurveCaps = CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_INTERIORS | CC_ROUNDRECT;
// Polyline and LineTo, with wide pens and styled (dashed) ones.
constexpr int kLineCaps = LC_POLYLINE | LC_WIDE | LC_STYLED;
// Polygon and PolyPolygon under both fill modes, Rectangle, filled a scan line at a
// time, with wide pens, styled frames and a brush inside.
constexpr int kPolygonalCaps =
    PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE | PC_STYLED | PC_INTERIORS | PC_POLYPOLYGON;
// Text drawn glyph by glyph from raster and scalable faces.
constexpr int kTextCaps = TC_OP_CHARACTER | TC_RA_ABLE;
// BitBlt and PatBlt, StretchBlt, GetDIBits and SetDIBits, SetDIBitsToDevice,
// StretchDIBits; bitmaps and fonts of any size.
constexpr int kRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | RC_BIGFONT;

// Millimetres across `pixels` at 96 pixels to the inch, rounded.
int Millimetres(int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / kDpi)); }

}  // namespace

int DisplayCapability(int index) {
  int width, height;
  DisplaySize(&width, &height);
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;  // choice: the version a display driver of the classic era reports
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      return Millimetres(width);
    case VERTSIZE:
      return Millimetres(height);
    case HORZRES:
    case DESKTOPHORZRES:
      return width;
    case VERTRES:
    case DESKTOPVERTRES:
      return height;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    // More colours than a table could hold: no device pens, brushes or colour table.
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case NUMMARKERS:
    case NUMFONTS:
    case PDEVICESIZE:
      return 0;
    case CURVECAPS:
      return kCurveCaps;
    case LINECAPS:
      return kLineCaps;
    case POLYGONALCAPS:
      return kPolygonalCaps;
    case TEXTCAPS:
      return kTextCaps;
    case CLIPCAPS:
      return CP_RECTANGLE;
    case RASTERCAPS:
      return kRasterCaps;
    // Square pixels: the platform's 36, 36 and 51 (36 times the square root of 2).
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kDpi;
    // Palette sizes mean something only on palette devices.
    case SIZEPALETTE:
    case NUMRESERVED:
      return 0;
    case COLORRES:
      return 24;  // 8 bits of each primary
    // Printer pages: nothing on a display.
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY:
      return 0;
    case VREFRESH:
      return 60;  // choice: the refresh rate of the classic display
    case BLTALIGNMENT:
      return 0;  // blits run as fast at any alignment
    case SHADEBLENDCAPS:
      return SB_NONE;
    case COLORMGMTCAPS:
      return CM_NONE;
    default:
      return 0;
  }
}

}  // namespace gdi

using namespace gdi;

void gdi::SetDisplaySize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  g_displayWidth.store(width, std::memory_order_relaxed);
  g_displayHeight.store(height, std::memory_order_relaxed);
}

int GetDeviceCaps(HDC hdc, int index) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const int value = DisplayCapability(index);
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetDeviceCaps(%d) -> %d", index, value));
  return value;
}
