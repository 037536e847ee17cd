// Brush creation beyond solid colours: hatched, bitmap and DIB pattern brushes, the
// LOGBRUSH form of each, and the DC's brush origin.
#include <cstring>
#include <memory>

#include "gdi/bitmap.h"
#include "gdi/brush_pattern.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

using namespace gdi;

namespace {

// The common end of all the makers: stores the LOGBRUSH fields as given, without checks, and hands
// the object to the handle table. The image is null for solid and null brushes, which is how
// ResolvePattern tells that there is no picture.
HBRUSH RegisterBrush(UINT style, COLORREF colour, ULONG_PTR hatch, std::shared_ptr<const BrushImage> image) {
  auto object = std::make_unique<BrushObj>();
  object->log.lbStyle = style;
  object->log.lbColor = colour;
  object->log.lbHatch = hatch;
  object->image = std::move(image);
  return static_cast<HBRUSH>(Register(std::move(object)));
}

HBRUSH MakeHatchBrush(int style, COLORREF colour) {
  auto image = std::make_shared<BrushImage>();
  // An unknown style ends here, before any handle exists; the image goes with its pointer.
  if (!MakeHatchImage(style, image.get())) return nullptr;
  return RegisterBrush(BS_HATCHED, colour, static_cast<ULONG_PTR>(style), std::move(image));
}

HBRUSH MakePatternBrush(HBITMAP bitmap) {
  const BitmapObj* b = LookupAs<BitmapObj>(bitmap);
  if (!b || !b->target.Valid()) return nullptr;
  // Multiplied in 64 bits, as the product could overflow an int. The limit itself passes: 8192 x
  // 8192 is exactly 1 << 26.
  if (int64_t{b->width} * b->height > kMaxPatternPixels) return nullptr;
  // The brush keeps a copy: the bitmap may change or go afterwards.
  auto image = std::make_shared<BrushImage>();
  CopyImage(b->target, image.get());
  // The handle is kept only as the LOGBRUSH value; drawing uses the copied picture. The colour is
  // 0 because a monochrome picture takes its colours from the DC.
  return RegisterBrush(BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap), std::move(image));
}

// A packed DIB: the header, the colour table or masks, then the rows.
HBRUSH MakeDibPatternBrush(const void* packed, UINT usage) {
  // Only a pointer comes in, so the block must hold as much as its header describes.
  if (!packed) return nullptr;
  const auto* info = static_cast<const BITMAPINFO*>(packed);
  DibLayout layout;
  if (!ReadDibLayout(info, usage, &layout)) return nullptr;
  if (int64_t{layout.width} * layout.height > kMaxPatternPixels) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  size_t offset = h.biSize;
  // Masks follow the header only in its plain 40-byte form; the larger headers contain them.
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) offset += 3 * sizeof(DWORD);
  const size_t entry = usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD);
  if (h.biBitCount <= 8) {
    const DWORD capacity = DWORD{1} << h.biBitCount;
    // A count of 0 or one too large means a full table. With a 40-byte header and 8 bits per
    // pixel, a count of 0 puts the rows at 40 + 256 * 4 = 1064, or at 40 + 256 * 2 = 552 with
    // DIB_PAL_COLORS.
    offset += entry * (h.biClrUsed == 0 || h.biClrUsed > capacity ? capacity : h.biClrUsed);
  } else if (h.biClrUsed <= 256) {
    // Direct-colour DIBs may carry a table for palette devices; the rows follow it.
    offset += sizeof(RGBQUAD) * h.biClrUsed;
  } else {
    return nullptr;
  }
  Target source = DibTarget(layout, static_cast<const uint8_t*>(packed) + offset);
  // Borrowed from the local layout, which outlives the target; the finished image keeps no pointer
  // to either.
  source.format = &layout.format;
  auto image = std::make_shared<BrushImage>();
  CopyImage(source, image.get());
  // A DIB's colours are its own, monochrome or not.
  image->kind = BrushImage::Kind::Colour;
  // CopyImage left bits for a monochrome format, but a Colour image must hold rgb, or
  // ResolvePattern would take 0 and 1 for colours. Each bit is therefore looked up in the DIB's
  // own palette.
  if (layout.format.mono) {
    for (uint32_t& v : image->pixels) v = layout.format.palette[v & 1];
  }
  // The usage goes in the colour field, where CreateBrushIndirect also reads it. The pixels are
  // copied by now, so the packed block is not needed for drawing.
  return RegisterBrush(BS_DIBPATTERNPT, usage, reinterpret_cast<ULONG_PTR>(packed), std::move(image));
}

std::string HatchName(int style) {
  // In the order of the HS_ values, which index it directly; the range check below keeps other
  // styles out.
  static const char* const names[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                      "HS_BDIAGONAL",  "HS_CROSS",    "HS_DIAGCROSS"};
  if (style >= HS_HORIZONTAL && style <= HS_DIAGCROSS) return names[style];
  return std::to_string(style);
}

}  // namespace

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) try {
  HBRUSH brush = MakeHatchBrush(iHatch, color);
  // Recorded after the attempt, so a refused style appears too, with its number and a null result.
  if (rec::AnyActive()) {
    rec::Global("CreateHatchBrush(" + HatchName(iHatch) + "," + rec::Colour(color) + ") -> " + rec::Object(brush));
  }
  return brush;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBRUSH CreatePatternBrush(HBITMAP hbm) try {
  HBRUSH brush = MakePatternBrush(hbm);
  if (rec::AnyActive()) rec::Global("CreatePatternBrush(" + rec::Object(hbm) + ") -> " + rec::Object(brush));
  return brush;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBRUSH CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage) try {
  HBRUSH brush = MakeDibPatternBrush(lpPackedDIB, iUsage);
  if (rec::AnyActive()) {
    std::string dib = "NULL";
    if (lpPackedDIB) {
      BITMAPINFOHEADER h;
      std::memcpy(&h, lpPackedDIB, sizeof h);
      // The height is printed as the header has it, so a top-down DIB shows a negative one.
      dib = rec::Printf("%dx%dx%d", h.biWidth, h.biHeight, h.biBitCount);
    }
    rec::Global(rec::Printf("CreateDIBPatternBrushPt(%s,%u) -> ", dib.c_str(), iUsage) + rec::Object(brush));
  }
  return brush;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) try {
  // Stays null for a null pointer or a style not accepted, and the call is still recorded below.
  HBRUSH brush = nullptr;
  if (plbrush) {
    switch (plbrush->lbStyle) {
      case BS_SOLID:
        brush = RegisterBrush(BS_SOLID, plbrush->lbColor, 0, nullptr);
        break;
      case BS_NULL:
        // The caller's colour and hatch are dropped, as a null brush draws nothing.
        brush = RegisterBrush(BS_NULL, 0, 0, nullptr);
        break;
      case BS_HATCHED:
        // Compared at full width before the cast: on a 64-bit build 0x100000002 would otherwise
        // narrow to 2 and pass for a valid style.
        brush = plbrush->lbHatch <= HS_DIAGCROSS ? MakeHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor)
                                                 : nullptr;
        break;
      case BS_PATTERN:
        brush = MakePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
        break;
      case BS_DIBPATTERNPT:
        // lbColor's low word says how the colour table reads.
        brush = MakeDibPatternBrush(reinterpret_cast<const void*>(plbrush->lbHatch), LOWORD(plbrush->lbColor));
        break;
      default:
        // BS_DIBPATTERN (a global memory handle), BS_INDEXED and the 8x8 forms are
        // not accepted.
        break;
    }
  }
  if (rec::AnyActive()) {
    std::string args = plbrush ? rec::Printf("%u,%s", plbrush->lbStyle, rec::Colour(plbrush->lbColor).c_str()) : "NULL";
    rec::Global("CreateBrushIndirect(" + args + ") -> " + rec::Object(brush));
  }
  return brush;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // Handed out before the new origin replaces it, so the caller can restore it later.
  if (lppt) *lppt = dc->state.brushOrg;
  // Belongs to the DC, not to a brush: ResolvePattern adds it to the device origin, so the next
  // pattern resolved for this DC shifts, whichever brush it comes from.
  dc->state.brushOrg = POINT{x, y};
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("SetBrushOrgEx(%d,%d)", x, y));
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  DcObj* dc = LookupDc(hdc);
  // Unlike in SetBrushOrgEx, the pointer is required, as the origin is the whole result.
  if (!dc || !lppt) return FALSE;
  *lppt = dc->state.brushOrg;
  return TRUE;
}
