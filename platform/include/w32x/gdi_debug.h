// Our own extensions of GDI, not Win32: object counts for leak tests, the switch
// between fast and general drawing paths, the recording of the calls a DC receives,
// pixel read-back and PNG export. Tests, tools and the window system use them.
//
// The recording format
// --------------------
// One line per call, in the order the calls arrive: the function's Win32 name, its
// arguments in parentheses without spaces, and " -> result" where the call returns
// an object or a value asked for. Calls that only report success show a result only
// when they fail (" -> FALSE"), except DeleteObject and DeleteDC, which always show
// it; setters that return the previous setting show none.
//
//   integers         decimal:                      Rectangle(101,171,200,220)
//   colours          COLORREF, 0x%08X:             SetBkColor(0x00DDFFFF)
//   text             quoted with C escapes (\" \\ \n \t \xHH), then the count as given:
//                                                  TextOutA(110,118,"Vel! Norix",10)
//   raster ops       the gdi.h name, else 0x%08X:  BitBlt(0,0,80,80,memdc,5,0,SRCCOPY)
//   modes            names: SetBkMode(TRANSPARENT), SetROP2(R2_XORPEN)
//   points, rects    (x,y) and (l,t,r,b):          Polyline((0,0),(5,5))
//   null pointers    NULL:                         MoveToEx(10,100,NULL)
//   objects          by kind and attributes:
//     stock objects      stock NAME, NAME the GetStockObject constant (stock NULL_BRUSH,
//                        stock SYSTEM_FONT); system colour brushes by their index
//                        (stock COLOR_BTNFACE); the bitmap of a new memory DC
//                        (stock DEFAULT_BITMAP)
//     pens               pen STYLE WIDTH COLOUR, STYLE one of solid dash dot dashdot
//                        dashdotdot null insideframe:   pen solid 0 0x00FFFFFF
//     brushes            brush solid COLOUR, brush null: brush solid 0x00FFA040
//     fonts              font "FACE" HEIGHT WEIGHT, then italic, underline, strikeout
//                        when set:                      font "FixedSys" 0 400
//     bitmaps            bitmap WxHxBPP (DDBs), dibsection WxHxBPP (DIB sections)
//     palettes           palette ENTRIES:               palette 16
//     regions            region RECTANGLES (banded):    region 3
//     DCs                memdc, dc (window surfaces, display DCs, information
//                        contexts)
//     other handles      NULL, or invalid for a handle that names no object
//
// Examples: an outlined box drawn the way the run-time's drawing statements draw it,
// on a DC that holds the default pen and brush:
//
//   CreatePen(PS_SOLID,0,0x00FFFFFF) -> pen solid 0 0x00FFFFFF
//   SelectObject(pen solid 0 0x00FFFFFF) -> stock BLACK_PEN
//   SelectObject(stock NULL_BRUSH) -> stock WHITE_BRUSH
//   Rectangle(10,10,90,90)
//   SelectObject(stock WHITE_BRUSH) -> stock NULL_BRUSH
//   SelectObject(stock BLACK_PEN) -> pen solid 0 0x00FFFFFF
//   DeleteObject(pen solid 0 0x00FFFFFF) -> TRUE
//
// Every GDI call that takes the recorded DC is recorded, queries included (GetPixel,
// GetTextExtentPoint32A, ...); the calls a DC receives as the source of a blit are
// recorded for it too. Object creation and deletion (Create*, DeleteObject) are
// recorded in every running recording, whichever DC they concern. GetStockObject is
// not recorded. The window system's drawing helpers (FillRect, DrawTextA and others)
// reach the DC through these same calls; they may add lines of their own in the same
// format through platform/gdi/record.h (gdi::rec::RecordCall).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/gdi.h"

// A block of a host surface's pixels (the host interface's host/host.h); only the
// test driver and the window system make one.
namespace host {
struct PixelView;
}

namespace w32x {

// Live GDI objects that are not stock objects: of one OBJ_ kind (OBJ_DC and
// OBJ_MEMDC both count every DC), or of every kind with 0.
int GdiLiveObjectCount(UINT objType = 0);

// Fast paths (solid 32-bit fills, copies between equal formats, 8-bit palette to 32
// bits, ...) are on by default. With them off, everything goes through the general
// path, which gives the same pixels; tests run both.
void SetGdiFastPaths(bool enabled);
bool GdiFastPaths();

// Starts recording the calls that `dc` receives, forgetting what an earlier recording
// of it held. A null dc records the calls of every DC in one list.
void StartDcRecording(HDC dc);
// The lines recorded so far; the recording goes on, empty.
std::vector<std::string> TakeDcRecording(HDC dc);
// The lines recorded, and the end of the recording. A DC deleted while recorded can
// still be asked for by its old handle.
std::vector<std::string> StopDcRecording(HDC dc);

// Pixels as 0x00RRGGBB, rows top-down.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The pixels of a bitmap of any format (monochrome: black and white), of the bitmap
// selected into a memory DC, or of the whole surface of a window DC. False for a bad
// handle.
bool ReadPixels(HBITMAP bitmap, PixelImage* image);
bool ReadPixels(HDC dc, PixelImage* image);

// PNG files (8-bit RGB) of the same pixels, or of a block of host pixels.
bool SaveBitmapPng(HBITMAP bitmap, const char* path);
bool SaveBitmapPng(HDC dc, const char* path);
bool SavePixelsPng(const host::PixelView& pixels, const char* path);
bool SaveImagePng(const PixelImage& image, const char* path);

}  // namespace w32x
