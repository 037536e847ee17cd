// The stretching modes of StretchBlt and StretchDIBits when they shrink (AND, OR,
// deleting, averaging), and MaskBlt's two raster operations under a monochrome mask.
#include <string>
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Shrinks tiny rows of known pixels onto small canvases and compares the results with values
// worked out by hand, then does the same for masked blits. Red, green and blue sit in separate
// channels, so AND, OR, averaging and deleting give different answers and one pixel read back
// tells which rule ran. The stretching mode is state of the destination DC, so it is set there
// before the blit. The mask tests get a one-row mask from MaskRow, combine two operations with
// MAKEROP4, and delete the mask themselves. Recording is switched on around a call to check the
// text logged for it.
constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 100, 0), kBlue = RGB(0, 0, 50), kWhite = RGB(255, 255, 255);

void Paint(const Canvas& canvas, const std::vector<COLORREF>& row, int y = 0) {
  for (size_t x = 0; x < row.size(); x++) SetPixelV(canvas.dc(), static_cast<int>(x), y, row[x]);
}

// Four source pixels go into two, so each destination pixel stands for one pair: red with green,
// then blue with white.
TEST(StretchMode, ShrinkingCombinesTheEliminatedPixelsByTheMode) {
  struct Case {
    int mode;
    COLORREF first, second;  // red+green, blue+white
  };
  // Red (200,0,0) with green (0,100,0) gives 0 under AND, (200,100,0) under OR and (100,50,0) as
  // an average. Blue (0,0,50) with white averages to (127.5,127.5,152.5), which rounds up to
  // (128,128,153). Old and new names of a mode must give the same result.
  const Case cases[] = {
      {BLACKONWHITE, RGB(0, 0, 0), RGB(0, 0, 50)},
      {STRETCH_ANDSCANS, RGB(0, 0, 0), RGB(0, 0, 50)},
      {WHITEONBLACK, RGB(200, 100, 0), kWhite},
      {STRETCH_ORSCANS, RGB(200, 100, 0), kWhite},
      // Deleting keeps the nearest pixel: source columns 1 and 3.
      {COLORONCOLOR, kGreen, kWhite},
      {STRETCH_DELETESCANS, kGreen, kWhite},
      // Averages, halves rounded up.
      {HALFTONE, RGB(100, 50, 0), RGB(128, 128, 153)},
      {STRETCH_HALFTONE, RGB(100, 50, 0), RGB(128, 128, 153)},
  };
  for (int bpp : {24, 32}) {
    for (const Case& c : cases) {
      // The destination is wider than the two pixels written, and its fill colour matches none of
      // the expected results, so column 2 shows whether the stretch ran past its extent.
      Canvas src(4, 1, kWhite, bpp), dst(4, 1, RGB(1, 2, 3), bpp);
      Paint(src, {kRed, kGreen, kBlue, kWhite});
      // The call returns the previous mode, and 0 means failure, so a nonzero value shows the mode
      // was accepted.
      EXPECT_NE(SetStretchBltMode(dst.dc(), c.mode), 0);
      EXPECT_EQ(GetStretchBltMode(dst.dc()), c.mode);
      EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
      EXPECT_EQ(dst.At(0, 0), c.first) << "mode " << c.mode << " bpp " << bpp;
      EXPECT_EQ(dst.At(1, 0), c.second) << "mode " << c.mode << " bpp " << bpp;
      EXPECT_EQ(dst.At(2, 0), RGB(1, 2, 3));
    }
  }
}

TEST(StretchMode, BlackOnWhiteKeepsAThinBlackLineThatDeletingLoses) {
  for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
    // Halving both axes makes each destination pixel stand for a 2 x 2 block, so row 0 of the
    // result draws on source rows 0 and 1.
    Canvas src(8, 8, kWhite), dst(4, 4, RGB(9, 9, 9));
    // A black line along row 0, which the nearest rows (1, 3, 5, 7) never sample.
    for (int x = 0; x < 8; x++) SetPixelV(src.dc(), x, 0, RGB(0, 0, 0));
    SetStretchBltMode(dst.dc(), mode);
    StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 8, 8, SRCCOPY);
    for (int x = 0; x < 4; x++) EXPECT_EQ(dst.At(x, 0), mode == BLACKONWHITE ? RGB(0, 0, 0) : kWhite) << mode;
    // Pixel (1, 1) draws on source rows 2 and 3, which hold no black, so it stays white in both
    // modes. This catches a line that spreads too far.
    EXPECT_EQ(dst.At(1, 1), kWhite);
  }
}

// The four pixels sum to 100 red, 200 green and 40 blue; divided by 4 that is (25,50,10).
TEST(StretchMode, HalftoneAveragesBothAxesAndMirrorsWithTheExtents) {
  Canvas src(2, 2, kWhite), dst(3, 1, RGB(0, 0, 0));
  Paint(src, {RGB(0, 0, 0), RGB(100, 0, 0)}, 0);
  Paint(src, {RGB(0, 200, 0), RGB(0, 0, 40)}, 1);
  SetStretchBltMode(dst.dc(), HALFTONE);
  StretchBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(25, 50, 10));
  // Two wide to one, mirrored: the pair's average either way; rows one to one.
  Canvas wide(4, 1, kWhite);
  Paint(wide, {RGB(0, 0, 0), RGB(100, 0, 0), RGB(0, 0, 0), RGB(0, 0, 200)});
  // Start 2 with width -2 covers columns 1 and 0 in reverse. The first source pair lands in column
  // 1 as 100 / 2 = 50 red, the second in column 0 as 200 / 2 = 100 blue.
  StretchBlt(dst.dc(), 2, 0, -2, 1, wide.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dst.At(1, 0), RGB(50, 0, 0));
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 100));
}

TEST(StretchMode, EnlargingIsTheSameInEveryMode) {
  Canvas src(2, 1, kWhite);
  Paint(src, {kRed, kBlue});
  std::vector<COLORREF> first;
  for (int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE}) {
    Canvas dst(5, 1, RGB(0, 0, 0));
    SetStretchBltMode(dst.dc(), mode);
    StretchBlt(dst.dc(), 0, 0, 5, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    std::vector<COLORREF> row;
    for (int x = 0; x < 5; x++) row.push_back(dst.At(x, 0));
    // The first mode's row becomes the reference for the modes after it.
    if (first.empty()) first = row;
    EXPECT_EQ(row, first) << mode;
  }
  // Equal rows alone could all be wrong in the same way, so the two ends are tied to the source
  // colours.
  EXPECT_EQ(first.front(), kRed);
  EXPECT_EQ(first.back(), kBlue);
}

TEST(StretchMode, StretchDIBitsShrinksByTheModeToo) {
  // A 4 x 1 top-down DIB of 32 bits: blue, green, red, reserved bytes.
  const uint32_t pixels[4] = {0x00C80000, 0x00006400, 0x00000032, 0x00FFFFFF};
  DibInfo info = MakeDibInfo(4, -1, 32);
  Canvas dst(2, 1, RGB(0, 0, 0));
  // The result is the mode that was set before, here the default of a fresh DC.
  EXPECT_EQ(SetStretchBltMode(dst.dc(), WHITEONBLACK), BLACKONWHITE);
  // The height of -1 in the header marks the rows as top-down. The return value is the number of
  // scan lines, 1. OR of 0xC8 red and 0x64 green gives (200,100,0).
  EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 2, 1, 0, 0, 4, 1, pixels, info.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(dst.At(0, 0), RGB(200, 100, 0));
  EXPECT_EQ(dst.At(1, 0), kWhite);
}

TEST(StretchMode, SetAndGetAndTheirFailures) {
  Canvas canvas(2, 2);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(canvas.dc(), HALFTONE), BLACKONWHITE);
  // Values on both sides of the valid range 1 to 4 are refused with 0, and HALFTONE must survive
  // both attempts.
  EXPECT_EQ(SetStretchBltMode(canvas.dc(), 0), 0);
  EXPECT_EQ(SetStretchBltMode(canvas.dc(), 5), 0);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), HALFTONE);
  EXPECT_EQ(SetStretchBltMode(nullptr, HALFTONE), 0);
  EXPECT_EQ(GetStretchBltMode(nullptr), 0);
  // SaveDC keeps it.
  const int saved = SaveDC(canvas.dc());
  SetStretchBltMode(canvas.dc(), COLORONCOLOR);
  RestoreDC(canvas.dc(), saved);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), HALFTONE);
  w32x::StartDcRecording(canvas.dc());
  SetStretchBltMode(canvas.dc(), WHITEONBLACK);
  SetStretchBltMode(canvas.dc(), 9);
  // A refused call is logged too, with its result added; the successful one is logged without a
  // result.
  EXPECT_EQ(w32x::StopDcRecording(canvas.dc()),
            (std::vector<std::string>{"SetStretchBltMode(WHITEONBLACK)", "SetStretchBltMode(9) -> 0"}));
}

// A monochrome bitmap one row high from the bits of a byte (first pixel highest).
HBITMAP MaskRow(int width, uint8_t bits) {
  // Rows given to CreateBitmap are padded to 16 bits, so even a row of 8 pixels or fewer needs a
  // second byte. The caller owns the returned bitmap.
  const uint8_t rows[2] = {bits, 0};
  return CreateBitmap(width, 1, 1, 1, rows);
}

// The operation code 0xAA yields the destination itself, so as a background operation it leaves
// pixels under 0 bits alone.
constexpr DWORD kKeepDest = 0x00AA0029;

TEST(MaskBlt, OneBitsTakeTheForegroundAndZeroBitsTheBackground) {
  struct Case {
    const char* what;
    uint8_t bits;
    int xMask;
    std::vector<bool> fore;  // destination pixels 0..3 under the foreground operation
  };
  // 0xA0 is 1010 0000; starting at bit 1 it reads 0100, so only pixel 1 takes the foreground. 0x70
  // is 0111 0000 and from bit 1 reads 1110.
  const Case cases[] = {
      {"1010", 0xA0, 0, {true, false, true, false}},
      {"offset 1", 0xA0, 1, {false, true, false, false}},
      {"0111, offset 1", 0x70, 1, {true, true, true, false}},
  };
  for (int bpp : {8, 16, 24, 32}) {
    for (const Case& c : cases) {
      // The untouched twin has the same depth, so a fill colour that the format rounds is rounded
      // equally on both sides of the comparison.
      Canvas src(4, 1, kWhite, bpp), dst(4, 1, kBlue, bpp), before(4, 1, kBlue, bpp);
      Paint(src, {kRed, kRed, kRed, kRed});
      HBITMAP mask = MaskRow(8, c.bits);
      EXPECT_TRUE(MaskBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, mask, c.xMask, 0, MAKEROP4(SRCCOPY, kKeepDest)));
      for (int x = 0; x < 4; x++)
        EXPECT_EQ(dst.At(x, 0), c.fore[x] ? src.At(x, 0) : before.At(x, 0)) << c.what << " x " << x << " bpp " << bpp;
      DeleteObject(mask);
    }
  }
}

TEST(MaskBlt, BackgroundOperationsWithoutASourceAndWithTheBrush) {
  Canvas dst(4, 1, kBlue);
  HBITMAP mask = MaskRow(4, 0x90);  // 1001
  Owned<HBRUSH> brush(CreateSolidBrush(kGreen));
  Selected b(dst.dc(), brush);
  // Neither operation uses a source, so a null source DC is accepted. The middle pixels have 0
  // bits and are inverted: (0,0,50) becomes (255,255,205).
  EXPECT_TRUE(MaskBlt(dst.dc(), 0, 0, 4, 1, nullptr, 0, 0, mask, 0, 0, MAKEROP4(PATCOPY, DSTINVERT)));
  EXPECT_EQ(dst.At(0, 0), kGreen);
  EXPECT_EQ(dst.At(1, 0), RGB(255, 255, 205));
  EXPECT_EQ(dst.At(2, 0), RGB(255, 255, 205));
  EXPECT_EQ(dst.At(3, 0), kGreen);
  DeleteObject(mask);
}

TEST(MaskBlt, WithoutAMaskItIsBitBltWithTheForegroundOperation) {
  Canvas src(4, 2, kRed), a(4, 2, kBlue), b(4, 2, kBlue);
  // BLACKNESS as background would be easy to see if it were applied anywhere. The blit covers
  // columns 1 and 2 only, so the untouched columns are compared as well.
  EXPECT_TRUE(MaskBlt(a.dc(), 1, 0, 2, 2, src.dc(), 0, 0, nullptr, 0, 0, MAKEROP4(SRCINVERT, BLACKNESS)));
  EXPECT_TRUE(BitBlt(b.dc(), 1, 0, 2, 2, src.dc(), 0, 0, SRCINVERT));
  EXPECT_TRUE(testsupport::SameImage(a.Image(), b.Image()));
}

TEST(MaskBlt, RefusesMasksThatAreNotMonochromeOrTooSmall) {
  Canvas src(8, 2, kRed), dst(8, 2, kBlue), colour(8, 2, kWhite);
  HBITMAP mask = MaskRow(4, 0xF0);
  struct Case {
    const char* what;
    HBITMAP mask;
    int width, xMask, yMask;
    HDC source;
  };
  // The mask is 4 x 1 and the blit one row high. Width 5 exceeds it, offset 3 plus width 2 ends at
  // 5, and yMask 1 starts below its single row.
  const Case cases[] = {
      {"colour mask", colour.bitmap(), 2, 0, 0, src.dc()},
      {"wider than the mask", mask, 5, 0, 0, src.dc()},
      {"past the mask's right", mask, 2, 3, 0, src.dc()},
      {"negative offset", mask, 2, -1, 0, src.dc()},
      {"below the mask", mask, 2, 0, 1, src.dc()},
      {"no source", mask, 2, 0, 0, nullptr},
      {"not a bitmap", reinterpret_cast<HBITMAP>(GetStockObject(BLACK_PEN)), 2, 0, 0, src.dc()},
  };
  const testsupport::Image before = dst.Image();
  for (const Case& c : cases) {
    // Clearing the error first ensures that the code read below was set by this call and not left
    // by the previous case.
    SetLastError(0);
    EXPECT_FALSE(
        MaskBlt(dst.dc(), 0, 0, c.width, 1, c.source, 0, 0, c.mask, c.xMask, c.yMask, MAKEROP4(SRCCOPY, kKeepDest)))
        << c.what;
    // Without a source DC only the failure itself is checked, not the error code.
    if (c.source) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
    }
  }
  // A refused call must not have drawn part of the blit first.
  EXPECT_TRUE(testsupport::SameImage(dst.Image(), before));
  DeleteObject(mask);
}

TEST(MaskBlt, IsRecorded) {
  Canvas src(2, 1, kRed), dst(2, 1, kBlue);
  HBITMAP mask = MaskRow(2, 0x80);
  w32x::StartDcRecording(dst.dc());
  MaskBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, kKeepDest));
  const std::vector<std::string> lines = w32x::StopDcRecording(dst.dc());
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only there, so this is a prefix test. The text
  // between prefix and suffix is not compared.
  EXPECT_EQ(lines[0].rfind("MaskBlt(0,0,2,1,", 0), 0u) << lines[0];
  // MAKEROP4 puts the background code 0xAA in the top byte above SRCCOPY, 0x00CC0020, giving
  // 0xAACC0020.
  EXPECT_NE(lines[0].find(",0,0,0xAACC0020)"), std::string::npos) << lines[0];
  DeleteObject(mask);
}

}  // namespace
}  // namespace gditest
