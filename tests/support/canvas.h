// A memory DC holding a DIB section, for every test that draws into memory: the GDI
// tests, the window system's drawing helpers and image calls, and the run-time's
// drawing statements.
//
// Two views of its pixels: COLORREFs through GDI (At, Where, Clear; any format), and,
// on a 32-bit canvas, 0x00RRGGBB values read straight from the section's bits
// (XrgbAt, CountXrgb, FillXrgb, InkBox), which is what reached memory with nothing in
// between.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "support/pixel_compare.h"
#include "win32.h"

namespace testsupport {

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

// 0x00RRGGBB, the order of 32-bit DIB pixels, from a COLORREF.
inline uint32_t Xrgb(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }
inline uint32_t SysXrgb(int index) { return Xrgb(GetSysColor(index)); }
// The COLORREF of a 0x00RRGGBB value.
inline COLORREF ColorOf(uint32_t xrgb) { return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF); }

// A BITMAPINFO with room for a full colour table or three masks.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// A header of width x height (negative height: top-down) and bpp bits; palette
// formats get a grey ramp, BI_BITFIELDS takes masks.
inline DibInfo MakeDibInfo(int width, int height, int bpp, bool bitfields = false, uint32_t red = 0, uint32_t green = 0,
                           uint32_t blue = 0) {
  DibInfo d;
  d.header.biSize = sizeof(BITMAPINFOHEADER);
  d.header.biWidth = width;
  d.header.biHeight = height;
  d.header.biPlanes = 1;
  d.header.biBitCount = static_cast<WORD>(bpp);
  d.header.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
  if (bitfields) {
    DWORD masks[3] = {red, green, blue};
    std::memcpy(d.colours, masks, sizeof masks);
  } else if (bpp >= 1 && bpp <= 8) {
    int n = 1 << bpp;
    for (int i = 0; i < n; i++) {
      BYTE v = static_cast<BYTE>(i * 255 / (n - 1));
      d.colours[i] = RGBQUAD{v, v, v, 0};
    }
  }
  return d;
}

// The memory DC and its DIB section, filled with one colour. 32 bits top-down unless
// told otherwise.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(0, 0, 0), int bpp = 32, bool topDown = true)
      : Canvas(MakeDibInfo(width, topDown ? -height : height, bpp), background) {}

  Canvas(const DibInfo& info, COLORREF background) : width_(info.header.biWidth) {
    height_ = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
    topDown32_ = info.header.biBitCount == 32 && info.header.biHeight < 0;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, info.info(), DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    Clear(background);
  }

  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool ok() const { return dc_ && bitmap_ && bits_; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  void* bits() const { return bits_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    Rectangle(dc_, 0, 0, width_ + 1, height_ + 1);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  // Every pixel whose colour is `colour`, or (other) is not.
  PointSet Where(COLORREF colour, bool other = false) const {
    PointSet set;
    for (int y = 0; y < height_; y++)
      for (int x = 0; x < width_; x++)
        if ((GetPixel(dc_, x, y) == colour) != other) set.insert({x, y});
    return set;
  }

  testsupport::Image Image() const { return testsupport::Capture(bitmap_); }

  // The 32-bit view (a 32-bit top-down canvas only).
  void FillXrgb(uint32_t xrgb) {
    if (!Has32BitView()) return;
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i) static_cast<uint32_t*>(bits_)[i] = xrgb;
  }
  uint32_t XrgbAt(int x, int y) const {
    if (!Has32BitView()) return 0;
    GdiFlush();
    return static_cast<const uint32_t*>(bits_)[static_cast<size_t>(y) * width_ + x] & 0x00FFFFFF;
  }
  int CountXrgb(uint32_t xrgb) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += XrgbAt(x, y) == xrgb;
    }
    return n;
  }
  // The smallest rectangle holding every pixel that differs from `background`;
  // empty (all zero) when there is none.
  RECT InkBox(uint32_t background) const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (XrgbAt(x, y) == background) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
    if (box.right == 0) box = RECT{0, 0, 0, 0};
    return box;
  }

 private:
  // A view of another format would read the wrong bytes, or past the section.
  bool Has32BitView() const {
    if (!topDown32_ || !bits_) ADD_FAILURE() << "the 32-bit view of a canvas that is not 32-bit top-down";
    return topDown32_ && bits_;
  }

  int width_, height_;
  bool topDown32_ = false;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace testsupport
