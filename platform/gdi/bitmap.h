// Bitmap objects: device-dependent bitmaps (monochrome or in the display's format,
// rows padded to 2 bytes, top-down) and DIB sections (any DIB format, rows padded to
// 4 bytes, bottom-up or top-down as their header says), and the reading of DIB
// headers shared by CreateDIBSection, GetDIBits, SetDIBits and SetDIBitsToDevice.
#pragma once

#include <cstdint>

#include "gdi/handles.h"
#include "gdi/pixel_format.h"

namespace gdi {

struct DcObj;

struct BitmapObj : Object {
  static constexpr Kind kKind = Kind::Bitmap;
  BitmapObj() : Object(kKind) {}
  ~BitmapObj() override;

  PixelFormat format;
  int width = 0;
  int height = 0;
  int64_t rowBytes = 0;
  uint8_t* bits = nullptr;  // lowest address of the pixel memory, owned
  size_t size = 0;
  bool dibSection = false;
  bool topDown = true;
  // The header of a DIB section as GetObjectA reports it (dsBmih).
  BITMAPINFOHEADER header{};
  Target target;
  // The memory DC it is selected into (stock bitmaps: none, they may be in many).
  DcObj* owner = nullptr;
  // SetBitmapDimensionEx's size, in 0.1 mm; GDI itself makes no use of it.
  SIZE dimension{0, 0};
};

// Largest accepted side and pixel memory of a bitmap.
constexpr int64_t kMaxBitmapSide = 1 << 28;
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

// New bitmaps, registered in the handle table, pixels zeroed; null when the size is
// out of range, memory runs out or the table is full. A DIB section's height is
// signed as in its header: negative means top-down.
BitmapObj* NewDdb(int width, int height, const PixelFormat& format);
BitmapObj* NewDibSection(int width, int height, const PixelFormat& format);

// What a BITMAPINFO describes, checked: sizes in range, a supported depth and
// compression, masks that are contiguous and disjoint.
struct DibLayout {
  int width = 0;
  int height = 0;  // rows, positive
  bool topDown = false;
  uint32_t compression = BI_RGB;
  int64_t rowBytes = 0;
  int64_t imageBytes = 0;
  PixelFormat format;
};

// False for a header that cannot be used. The colour table (palette formats) or the
// BI_BITFIELDS masks are read from after the header; with DIB_PAL_COLORS the table
// holds 16-bit indices into the default palette.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout* layout);

// Rows of caller memory laid out as a DIB.
Target DibTarget(const DibLayout& layout, const void* bits);

}  // namespace gdi
