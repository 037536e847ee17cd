// StretchDIBits: a DIB in memory stretched onto a DC, rows of bottom-up DIBs counted
// from the bottom, mirroring by negative extents, the DC's mapping, and failures.
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// A 3 x 2 picture, 32 bits: top row red green blue, bottom row white black grey.
struct Picture {
  explicit Picture(bool bottomUp) : info(MakeDibInfo(3, bottomUp ? 2 : -2, 32)) {
    const uint32_t top[] = {0x00FF0000, 0x0000FF00, 0x000000FF}, bottom[] = {0x00FFFFFF, 0x00000000, 0x00808080};
    const uint32_t* first = bottomUp ? bottom : top;
    const uint32_t* second = bottomUp ? top : bottom;
    pixels.assign(first, first + 3);
    pixels.insert(pixels.end(), second, second + 3);
  }
  DibInfo info;
  std::vector<uint32_t> pixels;
};

TEST(StretchDib, BothOrientationsShowTheSamePicture) {
  for (bool bottomUp : {true, false}) {
    Picture pic(bottomUp);
    Canvas canvas(6, 4, RGB(1, 1, 1));
    EXPECT_EQ(
        StretchDIBits(canvas.dc(), 0, 0, 6, 4, 0, 0, 3, 2, pic.pixels.data(), pic.info.info(), DIB_RGB_COLORS, SRCCOPY),
        2);
    const COLORREF expected[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                     {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 6; x++)
        ASSERT_EQ(canvas.At(x, y), expected[y / 2][x / 2]) << (bottomUp ? "bottom-up " : "top-down ") << x << "," << y;
  }
}

TEST(StretchDib, SourceRowsOfABottomUpDibCountFromTheBottom) {
  Picture pic(true);
  Canvas canvas(3, 1, RGB(1, 1, 1));
  // ySrc 0 with one row: the bottom row of the picture.
  EXPECT_EQ(
      StretchDIBits(canvas.dc(), 0, 0, 3, 1, 0, 0, 3, 1, pic.pixels.data(), pic.info.info(), DIB_RGB_COLORS, SRCCOPY),
      1);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(2, 0), RGB(128, 128, 128));
  // A negative width mirrors.
  EXPECT_EQ(
      StretchDIBits(canvas.dc(), 0, 0, 3, 1, 3, 1, -3, 1, pic.pixels.data(), pic.info.info(), DIB_RGB_COLORS, SRCCOPY),
      1);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(2, 0), RGB(255, 0, 0));
}

TEST(StretchDib, MappingAndFailures) {
  Picture pic(false);
  Canvas canvas(6, 4, RGB(1, 1, 1));
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(canvas.dc(), 2, 2, nullptr);  // two pixels to the unit
  EXPECT_EQ(
      StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, pic.pixels.data(), pic.info.info(), DIB_RGB_COLORS, SRCCOPY),
      2);
  SetMapMode(canvas.dc(), MM_TEXT);
  EXPECT_EQ(canvas.At(5, 3), RGB(128, 128, 128));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, nullptr, pic.info.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, pic.pixels.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 3, 2, 0, 0, 3, 2, pic.pixels.data(), pic.info.info(), DIB_RGB_COLORS, SRCCOPY),
            0);
  // A raster operation without a source paints with the brush only.
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 3, 2, nullptr, nullptr, DIB_RGB_COLORS, PATCOPY), 2);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
}

}  // namespace
}  // namespace gditest
