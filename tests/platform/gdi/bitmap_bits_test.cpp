// Device-dependent bits: GetBitmapBits and SetBitmapBits in rows top-down padded to 2
// bytes, for DDBs and DIB sections alike, CreateBitmapIndirect, and the bitmap
// dimension.
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

TEST(BitmapBits, MonochromeRowsArePaddedToTwoBytes) {
  // 9 pixels across: two bytes a row, the first pixel in the top bit.
  const unsigned char rows[] = {0x80, 0x80, 0x00, 0x00, 0xFF, 0x80};
  BITMAP bm{0, 9, 3, 2, 1, 1, const_cast<unsigned char*>(rows)};
  HBITMAP bitmap = CreateBitmapIndirect(&bm);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 8, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(255, 255, 255));
  unsigned char out[8] = {};
  EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 6);
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof out, out), 6);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 6), std::vector<unsigned char>(rows, rows + 6));
  EXPECT_EQ(GetBitmapBits(bitmap, 3, out), 3) << "as many bytes as asked for";
  // SetBitmapBits writes the same layout; a short count changes only its bytes.
  const unsigned char top[] = {0x00, 0x00};
  EXPECT_EQ(SetBitmapBits(bitmap, 2, top), 2);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(CreateBitmapIndirect(nullptr), nullptr);
  EXPECT_EQ(GetBitmapBits(nullptr, 4, out), 0);
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetBitmapBits(static_cast<HBITMAP>(GetCurrentObject(fresh, OBJ_BITMAP)), 2, top), 0)
      << "the shared 1 x 1 bitmap stays black";
  DeleteDC(fresh);
}

TEST(BitmapBits, DibSectionsReadAndWriteTopDownWithoutTheirPadding) {
  // 24 bits, 3 x 2, bottom-up: DIB rows of 12 bytes, device rows of 10 (9 rounded up).
  Canvas canvas(MakeDibInfo(3, 2, 24), RGB(0, 0, 0));
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
  SetPixel(canvas.dc(), 2, 1, RGB(4, 5, 6));
  unsigned char bits[20] = {};
  ASSERT_EQ(GetBitmapBits(canvas.bitmap(), sizeof bits, bits), 20);
  // The top row first, blue green red.
  EXPECT_EQ(bits[0], 3);
  EXPECT_EQ(bits[1], 2);
  EXPECT_EQ(bits[2], 1);
  EXPECT_EQ(bits[10 + 6], 6);
  EXPECT_EQ(bits[10 + 8], 4);
  bits[10 + 0] = 0xFF;  // bottom row, first pixel: blue
  EXPECT_EQ(SetBitmapBits(canvas.bitmap(), sizeof bits, bits), 20);
  EXPECT_EQ(canvas.At(0, 1), RGB(0, 0, 0xFF));
  EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
}

TEST(BitmapBits, DimensionsAreKeptAndReturned) {
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  SIZE size{-1, -1};
  EXPECT_TRUE(GetBitmapDimensionEx(bitmap, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_TRUE(SetBitmapDimensionEx(bitmap, 250, 120, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_TRUE(GetBitmapDimensionEx(bitmap, &size));
  EXPECT_EQ(size.cx, 250);
  EXPECT_EQ(size.cy, 120);
  EXPECT_FALSE(GetBitmapDimensionEx(bitmap, nullptr));
  EXPECT_FALSE(SetBitmapDimensionEx(nullptr, 1, 1, nullptr));
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace gditest
