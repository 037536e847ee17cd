// BitBlt, PatBlt and StretchBlt: format conversions, monochrome rules, clipping at
// every edge, sources past their bitmap, overlapping blits, raster operations. Every
// case runs with the fast paths and with the general path alone.
#include <limits>
#include <memory>
#include <string>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Draws known pixels through the blit calls, reads them back with GetPixel and compares each with
// a colour computed from the source coordinates or from the operation's bits. Surface wraps a
// memory DC and bitmap of one format, and kFormats supplies the formats to pair up. Where a format
// cannot hold a colour exactly, a one-pixel probe of that format supplies the expected value. The
// parameterised tests are instantiated at the end for both values of the path switch. One separate
// test draws the same scene under each setting and compares the images.
class Blits : public BothPaths {};

// A formats table: DIB sections of each depth (palette formats with a grey ramp), a
// 32-bit DDB and a monochrome DDB.
struct Format {
  // The name appears only in failure messages, to tell which format broke.
  const char* name;
  int bpp;                        // 0: monochrome DDB, -32: 32-bit DDB
  uint32_t masks[3] = {0, 0, 0};  // BI_BITFIELDS when set
};

// Tests refer to entries by index: 0 must stay the monochrome DDB, and the overlap test picks 1,
// 3, 6, 7 and 8. New formats belong at the end.
const Format kFormats[] = {
    {"mono DDB", 0},     {"1 bpp", 1},   {"4 bpp", 4},
    {"8 bpp", 8},        {"16 bpp", 16}, {"565", 16, {0xF800, 0x07E0, 0x001F}},
    {"24 bpp", 24},      {"32 bpp", 32}, {"32 bpp, blue high", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    {"32-bit DDB", -32},
};

// A memory DC holding a bitmap of one format.
class Surface {
 public:
  // The DC and the bitmap are both owned here. The bitmap depends on the format: the two special
  // values of bpp take CreateBitmap, the rest a DIB section.
  Surface(const Format& f, int w, int h) {
    dc_ = CreateCompatibleDC(nullptr);
    if (f.bpp == 0) {
      bitmap_ = CreateBitmap(w, h, 1, 1, nullptr);
    } else if (f.bpp == -32) {
      bitmap_ = CreateBitmap(w, h, 1, 32, nullptr);
    } else {
      // A nonzero first mask selects explicit channel masks; otherwise the depth's default layout
      // is used.
      DibInfo info =
          f.masks[0] ? MakeDibInfo(w, h, f.bpp, true, f.masks[0], f.masks[1], f.masks[2]) : MakeDibInfo(w, h, f.bpp);
      bitmap_ = CreateDIBSection(dc_, info.info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    }
    // The DC's initial bitmap is remembered so that the destructor can put it back.
    old_ = SelectObject(dc_, bitmap_);
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the initial one goes back first,
  // then the bitmap and the DC are deleted.
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A colour per pixel, different across the picture.
COLORREF PatternColour(int x, int y) {
  // Pixel (2, 1) gives (85, 63, 211). The different factors for x and y make a shifted or
  // transposed copy show up as wrong colours.
  return RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * 91 + y * 29) & 0xFF);
}

TEST_P(Blits, EveryFormatToEveryFormatConvertsByColour) {
  const int w = 13, h = 5;
  for (const Format& from : kFormats) {
    for (const Format& to : kFormats) {
      if (from.bpp == 0 || to.bpp == 0) continue;  // the monochrome rules have a test of their own
      // The destination has a margin around the copied area. The probe is a single pixel in the
      // destination format: SetPixel returns the colour it stored, which already includes rounding
      // or palette matching.
      Surface src(from, w, h), dst(to, w + 4, h + 2), probe(to, 1, 1);
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) SetPixelV(src.dc(), x, y, PatternColour(x, y));
      // The offset of 2, 1 puts source and destination pixels at different positions within a byte
      // for the formats below 8 bits, so whole-byte copying would not do.
      ASSERT_TRUE(BitBlt(dst.dc(), 2, 1, w, h, src.dc(), 0, 0, SRCCOPY));
      for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
          // What the destination format makes of the source pixel's colour.
          COLORREF expected = SetPixel(probe.dc(), 0, 0, GetPixel(src.dc(), x, y));
          // The source is read back rather than taken from PatternColour, because storing it may
          // already have changed the colour.
          ASSERT_EQ(GetPixel(dst.dc(), x + 2, y + 1), expected)
              << from.name << " to " << to.name << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_P(Blits, MonochromeSourcesTakeTheDestinationColours) {
  const uint8_t bits[] = {0xA0, 0x00};  // 1010 0000 ...
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ initial = SelectObject(src, mono);
  for (const Format& to : kFormats) {
    if (to.bpp == 0) continue;
    Surface dst(to, 4, 1), probe(to, 1, 1);
    // The colours are set on the destination DC, not on the source DC that holds the monochrome
    // bitmap. Red and blue are easy to tell apart from black and white.
    SetTextColor(dst.dc(), RGB(255, 0, 0));  // 0 bits
    SetBkColor(dst.dc(), RGB(0, 0, 255));    // 1 bits
    BitBlt(dst.dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    // Both colours pass through the probe because a 1 bpp or palette destination may store a
    // different colour than the one asked for.
    const COLORREF one = SetPixel(probe.dc(), 0, 0, RGB(0, 0, 255)), zero = SetPixel(probe.dc(), 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), one) << to.name;
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), zero) << to.name;
    EXPECT_EQ(GetPixel(dst.dc(), 2, 0), one) << to.name;
    EXPECT_EQ(GetPixel(dst.dc(), 3, 0), zero) << to.name;
  }
  // The bitmap has to leave the DC before it can be deleted.
  SelectObject(src, initial);
  DeleteObject(mono);
  DeleteDC(src);
}

// A pixel equal to the source DC's background colour becomes a 1 bit, shown as white, and other
// pixels become 0. With a black background, the row white, black, white turns into black, white,
// black.
TEST_P(Blits, ColourToMonochromeMarksTheSourceBackground) {
  for (const Format& from : kFormats) {
    if (from.bpp == 0) continue;
    Surface src(from, 3, 1), dst(kFormats[0], 3, 1);
    SetPixelV(src.dc(), 0, 0, RGB(255, 255, 255));
    SetPixelV(src.dc(), 1, 0, RGB(0, 0, 0));
    SetPixelV(src.dc(), 2, 0, RGB(255, 255, 255));
    // Against the source DC's background colour: black here.
    SetBkColor(src.dc(), RGB(0, 0, 0));
    BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(0, 0, 0)) << from.name;
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(255, 255, 255)) << from.name;
    EXPECT_EQ(GetPixel(dst.dc(), 2, 0), RGB(0, 0, 0)) << from.name;
  }
  // Monochrome to monochrome copies the bits.
  Surface a(kFormats[0], 2, 1), b(kFormats[0], 2, 1);
  SetPixelV(a.dc(), 1, 0, RGB(255, 255, 255));
  SetBkColor(a.dc(), RGB(255, 255, 255));
  BitBlt(b.dc(), 0, 0, 2, 1, a.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(b.dc(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(b.dc(), 1, 0), RGB(255, 255, 255));
}

// A 10 x 10 source blitted so that it crosses each edge of a 30 x 20 destination.
TEST_P(Blits, ClippedAtEveryDestinationEdge) {
  Canvas src(10, 10);
  // OR with 1 sets the lowest bit of red, so no source pixel is black. Pixel (0, 0) would
  // otherwise equal the empty canvas and hide a missing copy.
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 10; x++) SetPixelV(src.dc(), x, y, PatternColour(x, y) | 1);
  // The offsets cross the left, right, top and bottom edges, then two corners; the last lies
  // wholly to the left. At x = 25, columns 25 to 29 are drawn and five more are cut off.
  for (auto [dx, dy] : {std::pair{-5, 4}, {25, 4}, {10, -6}, {10, 15}, {-3, -3}, {27, 17}, {-20, 0}}) {
    Canvas dst(30, 20);
    // A blit that is clipped away completely still reports success.
    EXPECT_TRUE(BitBlt(dst.dc(), dx, dy, 10, 10, src.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < 20; y++) {
      for (int x = 0; x < 30; x++) {
        // The source coordinate must stay tied to the unclipped position: at dx = -5, destination
        // column 0 shows source column 5.
        bool covered = x >= dx && x < dx + 10 && y >= dy && y < dy + 10;
        COLORREF expected = covered ? GetPixel(src.dc(), x - dx, y - dy) : RGB(0, 0, 0);
        ASSERT_EQ(dst.At(x, y), expected) << dx << "," << dy << " at " << x << "," << y;
      }
    }
  }
}

TEST_P(Blits, ClippedToTheDestinationClip) {
  Canvas src(30, 30, RGB(200, 100, 50)), dst(30, 30);
  SaveDC(dst.dc());
  IntersectClipRect(dst.dc(), 5, 5, 25, 25);
  // The clip is now a 20 x 20 square with a 10 x 10 hole, so it can no longer be handled as a
  // single rectangle.
  ExcludeClipRect(dst.dc(), 10, 10, 20, 20);
  BitBlt(dst.dc(), 0, 0, 30, 30, src.dc(), 0, 0, SRCCOPY);
  // The clip has to go before reading back, since GetPixel fails for pixels outside it.
  RestoreDC(dst.dc(), -1);
  for (int y = 0; y < 30; y++) {
    for (int x = 0; x < 30; x++) {
      bool inside = x >= 5 && x < 25 && y >= 5 && y < 25 && !(x >= 10 && x < 20 && y >= 10 && y < 20);
      ASSERT_EQ(dst.At(x, y), inside ? RGB(200, 100, 50) : RGB(0, 0, 0)) << x << "," << y;
    }
  }
}

// Destination pixels whose source lies outside the source bitmap stay as they were,
// on each side of the source.
TEST_P(Blits, SourcePastTheBitmapLeavesTheDestinationUnchanged) {
  Canvas src(20, 10, RGB(255, 0, 0));
  // With sx = 15 the source has columns 15 to 19 left, so destination columns 0 to 4 turn red and
  // 5 to 9 stay blue. With sx = -30 no source pixel is reached, yet the call succeeds.
  for (auto [sx, sy] : {std::pair{15, 0}, {-6, 0}, {0, 7}, {0, -4}, {-30, 0}}) {
    Canvas dst(10, 10, RGB(0, 0, 255));
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 10, 10, src.dc(), sx, sy, SRCCOPY));
    for (int y = 0; y < 10; y++) {
      for (int x = 0; x < 10; x++) {
        bool inside = x + sx >= 0 && x + sx < 20 && y + sy >= 0 && y + sy < 10;
        ASSERT_EQ(dst.At(x, y), inside ? RGB(255, 0, 0) : RGB(0, 0, 255)) << sx << "," << sy << " at " << x << "," << y;
      }
    }
  }
}

// The banner: an 8-bit picture of 320 x 80 in the display's format, 80 x 80 of it from
// offset 300 onto the canvas: 20 columns of picture, 60 left as they were.
TEST_P(Blits, BannerBlitPastTheRightEdge) {
  DibInfo info = MakeDibInfo(320, 80, 8);
  // A width of 320 bytes is a multiple of 4, so the 8-bit rows need no padding. The rows are
  // identical, so their order in memory does not matter.
  std::vector<uint8_t> bits(320 * 80);
  for (int y = 0; y < 80; y++)
    for (int x = 0; x < 320; x++) bits[y * 320 + x] = static_cast<uint8_t>(x);
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP banner = CreateBitmap(320, 80, 1, 32, nullptr);
  // SetDIBits requires that the bitmap is not selected into a DC, so this comes before
  // SelectObject. It converts the grey indices to 32-bit colours.
  SetDIBits(memory, banner, 0, 80, bits.data(), info.info(), DIB_RGB_COLORS);
  HGDIOBJ initial = SelectObject(memory, banner);
  Canvas canvas(80, 80, RGB(212, 208, 200));
  BitBlt(canvas.dc(), 0, 0, 80, 80, memory, 300, 0, SRCCOPY);
  for (int x = 0; x < 80; x++) {
    // Columns 300 to 319 were stored as the low byte of x, 44 to 63, so column 0 of the canvas
    // must be grey 44.
    BYTE grey = static_cast<BYTE>((300 + x) & 0xFF);
    EXPECT_EQ(canvas.At(x, 40), x < 20 ? RGB(grey, grey, grey) : RGB(212, 208, 200)) << x;
  }
  SelectObject(memory, initial);
  DeleteObject(banner);
  DeleteDC(memory);
}

TEST_P(Blits, OverlappingBlitsWithinOneBitmapReadTheSourceAsItWas) {
  // These are the 1, 8, 24 and 32 bit sections and the 32-bit one with swapped channels.
  for (const Format& f : {kFormats[1], kFormats[3], kFormats[6], kFormats[7], kFormats[8]}) {
    // The shifts are smaller than the 14 x 8 block, so source and target overlap in each case.
    // Both signs are needed, because a fixed copying order overwrites unread pixels in one
    // direction only.
    for (auto [dx, dy] : {std::pair{3, 2}, {-3, -2}, {5, 0}, {-5, 0}, {0, 4}, {0, -4}, {1, -1}}) {
      Surface s(f, 24, 16), copy(f, 24, 16);
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++) SetPixelV(s.dc(), x, y, PatternColour(x, y));
      // This snapshot, taken before the overlapping blit, is where the expected colours come from.
      BitBlt(copy.dc(), 0, 0, 24, 16, s.dc(), 0, 0, SRCCOPY);
      // With a shift of 3, 2 pixel (7, 6) must show what (4, 4) held before. With dx = -5 the
      // target starts at column -1, so its first column is clipped.
      BitBlt(s.dc(), 4 + dx, 4 + dy, 14, 8, s.dc(), 4, 4, SRCCOPY);
      for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 24; x++) {
          bool moved = x >= 4 + dx && x < 18 + dx && y >= 4 + dy && y < 12 + dy;
          COLORREF expected = moved ? GetPixel(copy.dc(), x - dx, y - dy) : GetPixel(copy.dc(), x, y);
          ASSERT_EQ(GetPixel(s.dc(), x, y), expected) << f.name << " by " << dx << "," << dy << " at " << x << "," << y;
        }
      }
    }
  }
}

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, each bit of a
// result byte picks one entry of the operation's truth table: the result is the
// operation's code itself.
TEST_P(Blits, EveryTernaryRasterOperationFollowsItsTruthTable) {
  Canvas src(2, 1, RGB(0xCC, 0xCC, 0xCC));
  Owned<HBRUSH> brush(CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
  // Bit 7 stands for P, S and D all 1, bit 0 for all 0. Code 0x88 has bits 7 and 3, the two where
  // S and D are both 1, so it is S AND D: 0xCC & 0xAA = 0x88.
  for (int code = 0; code < 256; code++) {
    Canvas dst(2, 1, RGB(0xAA, 0xAA, 0xAA));
    Selected b(dst.dc(), brush);
    // Just the operation byte is filled in and the low word stays 0, so the result has to be
    // derived from that byte alone.
    BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, static_cast<DWORD>(code) << 16);
    ASSERT_EQ(dst.At(1, 0), RGB(code, code, code)) << "code " << code;
  }
}

TEST_P(Blits, NamedRasterOperations) {
  struct Case {
    DWORD rop;
    BYTE expected;  // with P, S, D 0xF0, 0xCC, 0xAA in each channel, as above
  };
  // MERGEPAINT is NOT S OR D: 0x33 | 0xAA = 0xBB. PATPAINT also ORs in the pattern: 0xF0 | 0xBB =
  // 0xFB. SRCERASE is S AND NOT D: 0xCC & 0x55 = 0x44.
  const Case cases[] = {
      {SRCCOPY, 0xCC},    {SRCPAINT, 0xEE},    {SRCAND, 0x88},    {SRCINVERT, 0x66},  {SRCERASE, 0x44},
      {NOTSRCCOPY, 0x33}, {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0}, {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0},
      {PATPAINT, 0xFB},   {PATINVERT, 0x5A},   {DSTINVERT, 0x55}, {BLACKNESS, 0x00},  {WHITENESS, 0xFF},
  };
  Canvas src(1, 1, RGB(0xCC, 0xCC, 0xCC));
  Owned<HBRUSH> brush(CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
  for (const Case& c : cases) {
    Canvas dst(1, 1, RGB(0xAA, 0xAA, 0xAA));
    Selected b(dst.dc(), brush);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop));
    BYTE v = static_cast<BYTE>(c.expected);
    EXPECT_EQ(dst.At(0, 0), RGB(v, v, v)) << std::hex << c.rop;
  }
}

TEST_P(Blits, OperationsWithoutSourceNeedNoSourceDc) {
  Canvas dst(4, 4, RGB(0x10, 0x20, 0x30));
  // DSTINVERT ignores the source, so null is accepted; SRCCOPY needs one and must fail both for
  // null and for a handle value that names no DC.
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, DSTINVERT));
  EXPECT_EQ(dst.At(1, 1), RGB(0xEF, 0xDF, 0xCF));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, reinterpret_cast<HDC>(uintptr_t{0x777}), 0, 0, SRCCOPY));
  // The inverted value from the first call is still there, so the failed calls wrote nothing.
  EXPECT_EQ(dst.At(1, 1), RGB(0xEF, 0xDF, 0xCF));
}

TEST_P(Blits, PatBlt) {
  Canvas dst(10, 10, RGB(0x10, 0x20, 0x30));
  Owned<HBRUSH> brush(CreateSolidBrush(RGB(0xFF, 0x00, 0x0F)));
  Selected b(dst.dc(), brush);
  EXPECT_TRUE(PatBlt(dst.dc(), 1, 1, 2, 2, PATCOPY));
  EXPECT_EQ(dst.At(2, 2), RGB(0xFF, 0x00, 0x0F));
  EXPECT_EQ(dst.At(3, 3), RGB(0x10, 0x20, 0x30));
  // A negative extent runs back from the start, which is itself excluded. XOR of (0x10,0x20,0x30)
  // with the brush (0xFF,0x00,0x0F) gives (0xEF,0x20,0x3F).
  EXPECT_TRUE(PatBlt(dst.dc(), 6, 6, -2, -2, PATINVERT));  // 4..5
  EXPECT_EQ(dst.At(4, 4), RGB(0xEF, 0x20, 0x3F));
  EXPECT_EQ(dst.At(6, 6), RGB(0x10, 0x20, 0x30));
  EXPECT_TRUE(PatBlt(dst.dc(), 0, 9, 10, 1, BLACKNESS));
  EXPECT_EQ(dst.At(5, 9), RGB(0, 0, 0));
  EXPECT_TRUE(PatBlt(dst.dc(), 9, 0, 1, 10, WHITENESS));
  EXPECT_EQ(dst.At(9, 5), RGB(255, 255, 255));
  EXPECT_TRUE(PatBlt(dst.dc(), 7, 0, 1, 1, DSTINVERT));
  EXPECT_EQ(dst.At(7, 0), RGB(0xEF, 0xDF, 0xCF));
  // PatBlt has no source, so an operation that needs one is refused.
  EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 1, 1, SRCCOPY));
  // With the null brush the call succeeds and paints nothing.
  SelectObject(dst.dc(), GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(dst.At(0, 0), RGB(0x10, 0x20, 0x30));
  SelectObject(dst.dc(), brush);
}

TEST_P(Blits, StretchBltNearestNeighbourAndMirror) {
  Canvas src(2, 2);
  SetPixelV(src.dc(), 0, 0, RGB(255, 0, 0));
  SetPixelV(src.dc(), 1, 0, RGB(0, 255, 0));
  SetPixelV(src.dc(), 0, 1, RGB(0, 0, 255));
  SetPixelV(src.dc(), 1, 1, RGB(255, 255, 255));
  // Each source pixel becomes a block 3 wide and 2 high, so dividing by 3 and 2 leads back to it.
  Canvas big(6, 4);
  EXPECT_TRUE(StretchBlt(big.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) ASSERT_EQ(big.At(x, y), GetPixel(src.dc(), x / 3, y / 2)) << x << "," << y;

  Canvas mirrored(4, 2);
  // Start 4 with width -4 covers columns 3 to 0, so the columns swap while the rows keep their
  // order. The top left shows source (1, 0), the bottom right source (0, 1).
  EXPECT_TRUE(StretchBlt(mirrored.dc(), 4, 0, -4, 2, src.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(mirrored.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(mirrored.At(3, 1), RGB(0, 0, 255));

  // Shrinking deletes the other pixels in COLORONCOLOR mode.
  Canvas small(1, 1);
  SetStretchBltMode(small.dc(), COLORONCOLOR);
  EXPECT_TRUE(StretchBlt(small.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(small.At(0, 0), RGB(255, 255, 255));  // the centre sample falls on (1, 1)
}

TEST_P(Blits, ExtremeCoordinatesAreClippedNotWrapped) {
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  Canvas src(2, 1), dst(20, 20, RGB(1, 2, 3));
  SetPixelV(src.dc(), 0, 0, RGB(255, 0, 0));
  SetPixelV(src.dc(), 1, 0, RGB(0, 255, 0));
  // hi - 5 + 100 does not fit in an int. If it wrapped to a negative right edge, the clipping
  // would compare against a meaningless rectangle.
  EXPECT_TRUE(BitBlt(dst.dc(), hi - 5, 0, 100, 100, src.dc(), 0, 0, SRCCOPY));
  // The source range starts at the lowest int and ends just below zero, so it misses the bitmap
  // and nothing is copied.
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, hi, hi, src.dc(), lo, lo, SRCCOPY));
  // Here the far edge, lo - 5, falls below the range of int.
  EXPECT_TRUE(PatBlt(dst.dc(), lo, lo, -5, -5, BLACKNESS));
  // The second argument inverts the search: an empty result means each pixel still has the fill
  // colour.
  EXPECT_TRUE(dst.Where(RGB(1, 2, 3), true).empty());
  // The left half of a stretch 2^30 pixels wide shows the first source pixel.
  EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 1 << 30, 1 << 30, src.dc(), 0, 0, 2, 1, SRCCOPY));
  // The canvas is 20 x 20, so 400 red pixels means it is covered completely.
  EXPECT_EQ(dst.Where(RGB(255, 0, 0)).size(), 400u);
}

// Identical pixels fast or general: a busy scene through every path, compared.
TEST(BlitPaths, FastAndGeneralPathsGiveTheSamePixels) {
  // The scene is rebuilt from nothing on each call, and returns an image, so the two runs share no
  // canvas or bitmap.
  auto scene = [] {
    auto canvas = std::make_unique<Canvas>(64, 48, RGB(1, 2, 3));
    DibInfo info = MakeDibInfo(40, 30, 8);
    std::vector<uint8_t> bits(40 * 30);
    for (size_t i = 0; i < bits.size(); i++) bits[i] = static_cast<uint8_t>(i * 7);
    HDC memory = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(memory, info.info(), DIB_RGB_COLORS, &pixels, nullptr, 0);
    // The pixels are written straight into the section's memory. Its 40-byte rows are already a
    // multiple of 4, so the tightly packed vector matches the layout.
    std::memcpy(pixels, bits.data(), bits.size());
    HGDIOBJ initial = SelectObject(memory, section);
    HBRUSH brush = CreateSolidBrush(RGB(90, 180, 45));
    HGDIOBJ oldBrush = SelectObject(canvas->dc(), brush);
    // The scene mixes converting blits that cross the left, top and right edges, pattern fills
    // with and without XOR, an overlapping copy within the canvas and an ellipse.
    BitBlt(canvas->dc(), -3, 5, 40, 30, memory, 0, 0, SRCCOPY);
    BitBlt(canvas->dc(), 30, -2, 40, 30, memory, 4, 4, SRCINVERT);
    PatBlt(canvas->dc(), 10, 10, 30, 20, PATINVERT);
    PatBlt(canvas->dc(), 50, 0, 10, 48, PATCOPY);
    BitBlt(canvas->dc(), 5, 5, 20, 20, canvas->dc(), 0, 0, SRCCOPY);
    Ellipse(canvas->dc(), 2, 2, 60, 40);
    SelectObject(canvas->dc(), oldBrush);
    DeleteObject(brush);
    SelectObject(memory, initial);
    DeleteObject(section);
    DeleteDC(memory);
    return canvas->Image();
  };
  w32x::SetGdiFastPaths(true);
  testsupport::Image fast = scene();
  w32x::SetGdiFastPaths(false);
  testsupport::Image general = scene();
  // The switch takes no DC, so the setting would carry over into later tests unless it is put
  // back.
  w32x::SetGdiFastPaths(true);
  EXPECT_TRUE(testsupport::SameImage(fast, general));
}

// Bool() yields false and true, so each TEST_P above runs twice. The plain TEST sets the switch
// itself and is not repeated.
INSTANTIATE_TEST_SUITE_P(Paths, Blits, ::testing::Bool(), PathName);

}  // namespace
}  // namespace gditest
