// Off-screen bitmaps held in a memory DC, and their blit onto the canvas being painted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/object_pointers.h"
#include "core/event_context.h"
#include "graphics/drawing.h"
#include "win32.h"

// The header comes first so that the record's start is a BITMAPINFO without a colour
// table. Application code creates MemoryDc with CreateCompatibleDC(NULL) before the
// first MakeBitmap. The blit fields may be changed at any time, also from the timer's
// thread; such writes must store the whole word (std::atomic_ref, relaxed), and the
// blit reads them the same way.
struct BitmapObject {
  BITMAPINFOHEADER Header = {sizeof(BITMAPINFOHEADER), 64, 64, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  HDC MemoryDc = nullptr;
  HBITMAP Bitmap = nullptr;   // the bitmap selected into MemoryDc
  uint8_t* Pixels = nullptr;  // pixel memory of a DIB section, else null
  int32_t SourceX = 0;
  int32_t SourceY = 0;
  int32_t BlitWidth = 64;
  int32_t BlitHeight = 64;
  uint32_t RasterOp = SRCCOPY;
  HBITMAP FormatSection = nullptr;  // gives MemoryDc the header's colour format
  // Size in bytes of the memory at Pixels, known whenever Pixels is set, so that
  // ClearBitmap never writes past it even when Header has changed since.
  uint32_t PixelBytes = 0;
};
static_assert(offsetof(BitmapObject, Header) == 0);

// The DIBSECTION that QueryBitmap asks the system to fill; shared by all bitmap
// objects, so the bitmap operations are not re-entrant.
extern DIBSECTION BitmapQueryScratch;

// On the BitmapObject of CurrentObject. Makes FormatSection (a DIB section of Header)
// the first time, then a bitmap of Header's size compatible with MemoryDc, selected
// into it as Bitmap; the bitmap that it deselects is abandoned, not deleted. Returns
// the new bitmap.
HBITMAP MakeBitmap();

// On the BitmapObject of CurrentObject: Bitmap := bitmap; Pixels and Header from the
// system's description of it (for a bitmap that is not a DIB section, Pixels 0 and a
// Header of biSize 40 and zeros). Returns the bitmap.
HBITMAP QueryBitmap(HBITMAP bitmap);

// On the BitmapObject of CurrentObject: the program's bitmap resource of that name
// replaces Bitmap in MemoryDc, the previous one is deleted, Pixels := 0.
void LoadBitmapResource(LPCSTR name);

// On the BitmapObject of CurrentObject: zeroes the pixel memory of a DIB of Header
// (|biHeight| rows of 4-byte-padded width), if Pixels is not 0; never more than the
// memory at Pixels holds.
void ClearBitmap();

// The body of DrawBitmap; assumes CanvasDc is not 0.
void BlitBitmap(BitmapObject& bitmap, int32_t x, int32_t y);

// Blits BlitWidth x BlitHeight pixels from (SourceX, SourceY) of the bitmap's MemoryDc
// to (x, y) of CanvasDc with RasterOp. A drawing statement: it makes the canvas
// CurrentObject and, when CanvasDc is 0, evaluates neither x nor y.
#define DrawBitmap(canvas, bitmap, x, y)                             \
  VELDRAW_DRAW_STATEMENT_(canvas, {                                  \
    const int32_t veldraw_blit_x_ = ::drawing_detail::Coordinate(x); \
    const int32_t veldraw_blit_y_ = ::drawing_detail::Coordinate(y); \
    BlitBitmap((bitmap), veldraw_blit_x_, veldraw_blit_y_);          \
  })
