// Device contexts onto window surfaces: the part of GDI that only the window system
// uses. A window DC draws on the 32-bit surface of its top-level window, with the
// viewport origin at the window's client origin and clipped to a set of rectangles
// that the window system computes (client areas of the window and its ancestors,
// minus children or siblings where the styles ask for it, intersected with the
// update region while painting).
//
// All rectangles here are in surface coordinates. Called on the GUI thread only.
#pragma once

#include "host/host.h"
#include "win32/gdi.h"

namespace gdi {

// A DC of type OBJ_DC in the state of a new DC (platform-notes: white background,
// black text, OPAQUE, SYSTEM_FONT, WHITE_BRUSH, BLACK_PEN, R2_COPYPEN, position 0,0).
HDC CreateSurfaceDC(const host::PixelView& surface, POINT origin, const RECT* clip_rects, int clip_count);

// Points an existing surface DC at a (possibly reallocated) surface and new geometry.
// The DC's drawing state is left alone.
void SetSurfaceDCGeometry(HDC dc, const host::PixelView& surface, POINT origin, const RECT* clip_rects, int clip_count);

// Where the surface's top-left corner lies on the screen, for GetDCOrgEx.
void SetSurfaceDCScreenOrigin(HDC dc, POINT surfaceOnScreen);

// The screen's size, which GetDeviceCaps reports (1024 x 768 until set).
void SetDisplaySize(int width, int height);

// The pixels that display DCs (CreateDCA "DISPLAY") draw on: the window system gives
// those of the desktop, as GetDC(NULL) draws on.
using DisplayPixelsHook = host::PixelView (*)();
// Returns the hook it replaces.
DisplayPixelsHook SetDisplayPixelsHook(DisplayPixelsHook hook);

// Puts a surface DC back into the state of a new DC (objects deselected, colours,
// modes, position, viewport origin offset and the DC's own clip rectangles reset).
void ResetSurfaceDC(HDC dc);

// Deletes a surface DC (DeleteDC refuses these: they belong to the window system).
BOOL DeleteSurfaceDC(HDC dc);

// The union of rectangles that drawing through the DC has touched since the last
// call (in surface coordinates), then forgotten.
RECT TakeDirtyRect(HDC dc);

// The same as up to kMaxDirtyRects rectangles, which may overlap, in `out`; returns
// how many. The window system presents these.
inline constexpr int kMaxDirtyRects = 8;
int TakeDirtyRects(HDC dc, RECT* out);

}  // namespace gdi
