// Small fixtures for the GDI tests: memory DCs on DIB sections of any format, and
// pixel sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "support/pixel_compare.h"
#include "w32x/gdi_debug.h"
#include "win32.h"

namespace gditest {

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

// A BITMAPINFO with room for a full colour table or three masks.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// A header of width x height (negative height: top-down) and bpp bits; palette
// formats get a grey ramp, BI_BITFIELDS takes masks.
inline DibInfo MakeDibInfo(int width, int height, int bpp, bool bitfields = false, uint32_t red = 0,
                           uint32_t green = 0, uint32_t blue = 0) {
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

// A memory DC holding a DIB section, filled with one colour. 32 bits top-down unless
// told otherwise.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(0, 0, 0), int bpp = 32, bool topDown = true)
      : Canvas(MakeDibInfo(width, topDown ? -height : height, bpp), background) {}

  Canvas(const DibInfo& info, COLORREF background) : width_(info.header.biWidth) {
    height_ = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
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

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Selects an object for one scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A pen or brush deleted at the end of the scope.
template <class H>
class Owned {
 public:
  explicit Owned(H handle) : handle_(handle) {}
  ~Owned() { DeleteObject(handle_); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  operator H() const { return handle_; }

 private:
  H handle_;
};

// Runs a test body with fast paths on and with them off.
class BothPaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { w32x::SetGdiFastPaths(GetParam()); }
  void TearDown() override { w32x::SetGdiFastPaths(true); }
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fast" : "General"; }

}  // namespace gditest
