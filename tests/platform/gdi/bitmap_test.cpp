// Bitmaps: creation in every format, GetObjectA on DIB sections and DDBs, the
// formats of compatible bitmaps, and the DIB transfers.
#include "gdi_test_util.h"

namespace gditest {
namespace {

// The bitmap object's sequence: a memory DC, a 64 x 64 x 16 format section, a
// compatible bitmap of it, then a look at both with GetObjectA.
TEST(Bitmaps, CompatibleBitmapOfADcHoldingADibSectionIsADibSectionOfItsFormat) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 64;
  header.biHeight = 64;
  header.biPlanes = 1;
  header.biBitCount = 16;
  header.biCompression = BI_RGB;
  void* pixels = nullptr;
  // The bare header can pass as a BITMAPINFO because 16-bit BI_RGB has no colour table or masks
  // after it to be read.
  HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pixels, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(pixels, nullptr);
  // The DC's first bitmap is kept, both for the look below and to be selected back at the end,
  // since a bitmap can't be deleted while a DC holds it.
  HGDIOBJ initial = SelectObject(dc, section);
  BITMAP bm{};
  GetObjectA(initial, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);  // the 1 x 1 monochrome bitmap of a new DC

  // The format comes from the bitmap selected at this moment. With the initial one still in the DC
  // the result would be monochrome, so the section has to be selected first.
  HBITMAP made = CreateCompatibleBitmap(dc, 64, 64);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SelectObject(dc, made), section);

  DIBSECTION ds;
  std::memset(&ds, 0, sizeof ds);
  ds.dsBmih.biSize = 40;
  ASSERT_EQ(GetObjectA(made, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  // Only the format is taken over; the new bitmap has pixel memory of its own.
  EXPECT_NE(ds.dsBm.bmBits, pixels);
  EXPECT_EQ(ds.dsBm.bmWidth, 64);
  EXPECT_EQ(ds.dsBm.bmHeight, 64);
  // 64 pixels of 2 bytes make 128, already a multiple of 4, and 64 such rows give the 8192 of
  // biSizeImage.
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 128);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
  EXPECT_EQ(ds.dsBmih.biSize, 40u);
  EXPECT_EQ(ds.dsBmih.biWidth, 64);
  EXPECT_EQ(ds.dsBmih.biHeight, 64);
  EXPECT_EQ(ds.dsBmih.biPlanes, 1);
  EXPECT_EQ(ds.dsBmih.biBitCount, 16);
  EXPECT_EQ(ds.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(ds.dsBmih.biSizeImage, 8192u);
  // BI_RGB at 16 bits means five bits a channel with the top bit unused, and the masks are
  // reported although the caller gave none.
  EXPECT_EQ(ds.dsBitfields[0], 0x7C00u);
  EXPECT_EQ(ds.dsBitfields[1], 0x03E0u);
  EXPECT_EQ(ds.dsBitfields[2], 0x001Fu);
  EXPECT_EQ(ds.dshSection, nullptr);

  // Its memory is the bitmap: bottom-up, so the first row in memory is the last one.
  std::memset(ds.dsBm.bmBits, 0xFF, 2);
  // The two bytes set all five bits of each channel, which GetPixel widens from 31 to 255.
  EXPECT_EQ(GetPixel(dc, 0, 63), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));

  // Asked with the size of a BITMAP, only the BITMAP.
  BITMAP only{};
  EXPECT_EQ(GetObjectA(made, sizeof only, &only), static_cast<int>(sizeof only));
  EXPECT_EQ(only.bmBits, ds.dsBm.bmBits);
  // Without a buffer the call returns the size needed for the full answer.
  EXPECT_EQ(GetObjectA(made, 0, nullptr), static_cast<int>(sizeof(DIBSECTION)));
  // A buffer between the two sizes (84 bytes is the 32-bit platform's DIBSECTION) gets
  // the BITMAP only, and nothing is written past it.
  unsigned char short84[84];
  // The filler shows which bytes were written: the first one after the BITMAP and the last of the
  // buffer must still hold it.
  std::memset(short84, 0xAB, sizeof short84);
  EXPECT_EQ(GetObjectA(made, sizeof short84, short84), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(short84[sizeof(BITMAP)], 0xAB);
  EXPECT_EQ(short84[83], 0xAB);

  SelectObject(dc, initial);
  DeleteObject(made);
  DeleteObject(section);
  DeleteDC(dc);
}

TEST(Bitmaps, GetObjectOnADdbFillsOnlyTheBitmapPart) {
  HBITMAP ddb = CreateBitmap(80, 80, 1, 32, nullptr);
  DIBSECTION ds;
  std::memset(&ds, 0, sizeof ds);
  // Set beforehand to show that the header part stays as the caller left it: biSize is still 40
  // afterwards and the other fields are still 0.
  ds.dsBmih.biSize = 40;
  EXPECT_EQ(GetObjectA(ddb, sizeof ds, &ds), static_cast<int>(sizeof(BITMAP)));
  // A device-dependent bitmap gives out no pointer to its pixels.
  EXPECT_EQ(ds.dsBm.bmBits, nullptr);
  EXPECT_EQ(ds.dsBm.bmWidth, 80);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 320);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(ds.dsBmih.biSize, 40u);
  EXPECT_EQ(ds.dsBmih.biWidth, 0);
  EXPECT_EQ(ds.dsBmih.biBitCount, 0);
  EXPECT_EQ(GetObjectA(ddb, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  // One byte too few for a BITMAP gives 0, not a partly filled structure.
  EXPECT_EQ(GetObjectA(ddb, sizeof(BITMAP) - 1, &ds), 0);
  DeleteObject(ddb);
}

TEST(Bitmaps, CompatibleBitmapFormats) {
  // Each case pairs what the DC holds with the bitmap expected from it. The dib flag decides which
  // size GetObjectA must return and whether the header's height is checked.
  struct Case {
    const char* what;
    int heldBpp;  // 0: a fresh memory DC; 32: a 32-bit DDB; else a DIB section
    bool topDown;
    int cx, cy;
    int bpp, width, height;
    bool dib;
  };
  // A zero width or height gives a 1 x 1 monochrome bitmap whatever the DC holds: the "zero width"
  // case has an 8-bit section selected and still expects 1 bit and no DIB section.
  const Case cases[] = {
      {"fresh DC", 0, false, 10, 5, 1, 10, 5, false},     {"32-bit DDB", 32, false, 10, 5, 32, 10, 5, false},
      {"8-bit section", 8, false, 10, 5, 8, 10, 5, true}, {"24-bit top-down section", 24, true, 7, 3, 24, 7, 3, true},
      {"zero width", 8, false, 0, 5, 1, 1, 1, false},     {"zero height", 0, false, 5, 0, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP held = nullptr;
    if (c.heldBpp == 32) {
      held = CreateBitmap(4, 4, 1, 32, nullptr);
    } else if (c.heldBpp) {
      DibInfo info = MakeDibInfo(4, c.topDown ? -4 : 4, c.heldBpp);
      held = CreateDIBSection(dc, info.info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    }
    // A null initial marks the fresh DC, which keeps its own bitmap and needs nothing selected
    // back.
    HGDIOBJ initial = held ? SelectObject(dc, held) : nullptr;
    HBITMAP made = CreateCompatibleBitmap(dc, c.cx, c.cy);
    ASSERT_NE(made, nullptr) << c.what;
    DIBSECTION ds{};
    int size = GetObjectA(made, sizeof ds, &ds);
    EXPECT_EQ(size, static_cast<int>(c.dib ? sizeof(DIBSECTION) : sizeof(BITMAP))) << c.what;
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bpp) << c.what;
    EXPECT_EQ(ds.dsBm.bmWidth, c.width) << c.what;
    EXPECT_EQ(ds.dsBm.bmHeight, c.height) << c.what;
    if (c.dib) {
      // The sign carries the row order, which the new section takes over: the top-down case
      // reports -3 here, while bmHeight above is 3.
      EXPECT_EQ(ds.dsBmih.biHeight, c.topDown ? -c.height : c.height) << c.what;
    }
    DeleteObject(made);
    if (held) {
      SelectObject(dc, initial);
      DeleteObject(held);
    }
    DeleteDC(dc);
  }
  HDC dc = CreateCompatibleDC(nullptr);
  // Unlike zero, a negative size is refused, as is a null DC.
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
  DeleteDC(dc);
}

TEST(Bitmaps, CompatibleSectionOfAPaletteSectionKeepsThePalette) {
  DibInfo info = MakeDibInfo(4, 4, 8);
  // RGBQUAD lists blue, green, red, so this entry is RGB(30, 20, 10).
  info.colours[7] = RGBQUAD{10, 20, 30, 0};
  Canvas canvas(info, RGB(0, 0, 0));
  HBITMAP made = CreateCompatibleBitmap(canvas.dc(), 2, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ initial = SelectObject(dc, made);
  // SetPixel returns the colour really stored, the nearest in the palette. The exact colour can
  // come back only if the entry was copied with the bitmap, as this DC has no tie to the canvas.
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(30, 20, 10)), RGB(30, 20, 10));
  SelectObject(dc, initial);
  DeleteDC(dc);
  DeleteObject(made);
}

TEST(Bitmaps, DibSectionHeadersAreChecked) {
  struct Case {
    const char* what;
    DibInfo info;
    bool ok;
  };
  // Takes the DibInfo by value, so a case can spoil one header field of its own copy.
  auto with = [](DibInfo d, auto change) {
    change(d.header);
    return d;
  };
  // Masks are accepted at 16 bits but not at 24. A mask must be one run of bits: 0xF801 has bit 0
  // apart from bits 11 to 15. Masks may not share bits, as 0xFF0000 and 0xFFFF00 do, nor lie
  // outside the pixel, as 0x1F0000 does at 16 bits. A negative height is a valid top-down bitmap,
  // a negative width is not. The last case would need 2^42 bytes, a size that wraps to 0 in 32
  // bits.
  const Case cases[] = {
      {"1 bpp", MakeDibInfo(9, 3, 1), true},
      {"4 bpp", MakeDibInfo(9, 3, 4), true},
      {"8 bpp", MakeDibInfo(9, -3, 8), true},
      {"16 bpp", MakeDibInfo(9, 3, 16), true},
      {"24 bpp", MakeDibInfo(9, 3, 24), true},
      {"32 bpp", MakeDibInfo(9, 3, 32), true},
      {"565", MakeDibInfo(9, 3, 16, true, 0xF800, 0x07E0, 0x001F), true},
      {"2 bpp", MakeDibInfo(9, 3, 2), false},
      {"0 bpp", MakeDibInfo(9, 3, 0), false},
      {"bitfields at 24", MakeDibInfo(9, 3, 24, true, 0xFF0000, 0xFF00, 0xFF), false},
      {"gapped mask", MakeDibInfo(9, 3, 16, true, 0xF801, 0x07E0, 0x001E), false},
      {"overlapping masks", MakeDibInfo(9, 3, 32, true, 0xFF0000, 0xFFFF00, 0xFF), false},
      {"mask past 16 bits", MakeDibInfo(9, 3, 16, true, 0x1F0000, 0x07E0, 0x001F), false},
      {"zero width", MakeDibInfo(0, 3, 8), false},
      {"zero height", MakeDibInfo(9, 0, 8), false},
      {"negative width", MakeDibInfo(-9, 3, 8), false},
      {"core header", with(MakeDibInfo(9, 3, 8), [](BITMAPINFOHEADER& h) { h.biSize = 12; }), false},
      {"two planes", with(MakeDibInfo(9, 3, 8), [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }), false},
      {"RLE8", with(MakeDibInfo(9, 3, 8), [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }), false},
      {"too large", MakeDibInfo(1 << 20, 1 << 20, 32), false},
  };
  for (const Case& c : cases) {
    // Starts as a non-null value that is never dereferenced, so a refused header must be seen to
    // set the pointer to null.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP b = CreateDIBSection(nullptr, c.info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(b != nullptr, c.ok) << c.what;
    EXPECT_EQ(bits != nullptr, c.ok) << c.what;
    DeleteObject(b);
  }
  // A header that is valid by itself, so each failure below comes from the one bad argument: a
  // section handle, an unknown colour usage or no header.
  DibInfo ok = MakeDibInfo(4, 4, 8);
  void* bits = nullptr;
  int dummy;
  EXPECT_EQ(CreateDIBSection(nullptr, ok.info(), DIB_RGB_COLORS, &bits, &dummy, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, ok.info(), 7, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Bitmaps, RowsArePaddedToFourBytes) {
  DibInfo info = MakeDibInfo(3, 2, 16);
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  DIBSECTION ds{};
  GetObjectA(b, sizeof ds, &ds);
  // Three pixels of 2 bytes are 6, rounded up to 8; two rows make 16.
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
  EXPECT_EQ(ds.dsBmih.biSizeImage, 16u);
  DeleteObject(b);
}

TEST(Bitmaps, CreateBitmapTakesWordAlignedRows) {
  // 10 x 2 monochrome: rows of 2 bytes. Row 0: 1000 0000 01.. ; row 1: all set.
  const uint8_t bits[] = {0x80, 0x40, 0xFF, 0xFF};
  HBITMAP mono = CreateBitmap(10, 2, 1, 1, bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ initial = SelectObject(dc, mono);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  // Pixel 9 is the second bit of the second byte, set by 0x40. A set bit reads as white and a
  // clear one as black.
  EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 1), RGB(255, 255, 255));
  // The row's padding bits are set too, but x = 10 is past the width and must not be read as a
  // pixel.
  EXPECT_EQ(GetPixel(dc, 10, 1), CLR_INVALID);
  SelectObject(dc, initial);
  DeleteObject(mono);

  // 32-bit pixels hold red in bits 16 to 23, the reverse of a COLORREF, so 0x00405060 reads as
  // RGB(0x40, 0x50, 0x60).
  const uint32_t colour[] = {0x00102030, 0x00405060};
  HBITMAP ddb = CreateBitmap(2, 1, 1, 32, colour);
  SelectObject(dc, ddb);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x40, 0x50, 0x60));
  SelectObject(dc, initial);
  DeleteObject(ddb);
  DeleteDC(dc);

  // A zero size gives the 1 x 1 monochrome bitmap here too, even though 32 bits were asked for.
  HBITMAP empty = CreateBitmap(0, 7, 1, 32, nullptr);
  BITMAP bm{};
  GetObjectA(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(empty);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 3, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-4, 4, 1, 1, nullptr), nullptr);
}

// An 8-bit bottom-up DIB, as a bitmap resource holds it, turned into a display bitmap.
struct EightBitPicture {
  DibInfo info = MakeDibInfo(6, 4, 8);
  uint8_t bits[8 * 4]{};  // rows of 6 bytes padded to 8
  EightBitPicture() {
    info.colours[1] = RGBQUAD{0, 0, 255, 0};  // red
    info.colours[2] = RGBQUAD{0, 255, 0, 0};  // green
    info.colours[3] = RGBQUAD{255, 0, 0, 0};  // blue
    // Row 0 is the bottom one. The index changes with each step across or up, so a picture moved
    // by one row or column, or turned upside down, has other indices.
    for (int row = 0; row < 4; row++)
      for (int x = 0; x < 6; x++) bits[row * 8 + x] = static_cast<uint8_t>((row + x) % 4);
  }
  // The colour of picture pixel (x, y), y from the top.
  COLORREF At(int x, int y) const {
    // Turns y from the top into the stored row: (4, 2) lies in row 3 - 2 = 1 and has index (1 + 4)
    // % 4 = 1, red.
    const RGBQUAD& q = info.colours[bits[(3 - y) * 8 + x]];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
};

// A fixture type of its own, so the suite instantiated below runs each of these tests once with
// false and once with true.
class DibTransfers : public BothPaths {};

TEST_P(DibTransfers, SetDIBitsIntoADisplayBitmapAndBack) {
  EightBitPicture picture;
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP ddb = CreateBitmap(6, 4, 1, 32, nullptr);
  // The bitmap must not be selected into a DC during SetDIBits or GetDIBits, so it is selected
  // only for the pixel checks in between.
  EXPECT_EQ(SetDIBits(screen, ddb, 0, 4, picture.bits, picture.info.info(), DIB_RGB_COLORS), 4);
  HGDIOBJ initial = SelectObject(screen, ddb);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) EXPECT_EQ(GetPixel(screen, x, y), picture.At(x, y)) << x << "," << y;
  SelectObject(screen, initial);

  // Back as 32-bit top-down rows.
  DibInfo out = MakeDibInfo(6, -4, 32);
  uint32_t rows[6 * 4] = {};
  EXPECT_EQ(GetDIBits(screen, ddb, 0, 4, rows, out.info(), DIB_RGB_COLORS), 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) {
      COLORREF c = picture.At(x, y);
      // A COLORREF has red in its low byte and a 32-bit DIB pixel has blue there, so the channels
      // are put together in the other order.
      EXPECT_EQ(rows[y * 6 + x], (uint32_t{GetRValue(c)} << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }

  // A band: scan lines 1 and 2 of a bottom-up DIB are rows 2 and 1 from the top.
  DibInfo band = MakeDibInfo(6, 4, 32);
  uint32_t two[6 * 2] = {};
  EXPECT_EQ(GetDIBits(screen, ddb, 1, 2, two, band.info(), DIB_RGB_COLORS), 2);
  COLORREF c = picture.At(3, 2);
  EXPECT_EQ(two[3], (uint32_t{GetRValue(c)} << 16) | (GetGValue(c) << 8) | GetBValue(c));
  // The scan lines are 0 to 3, so a band starting at 4 copies nothing.
  EXPECT_EQ(GetDIBits(screen, ddb, 4, 1, two, band.info(), DIB_RGB_COLORS), 0);
  DeleteObject(ddb);
  DeleteDC(screen);
}

TEST_P(DibTransfers, GetDIBitsDescribesAndConvertsToPaletteDepths) {
  Canvas canvas(5, 3, RGB(255, 255, 255));
  SetPixelV(canvas.dc(), 1, 1, RGB(250, 0, 0));
  DibInfo query{};
  query.header.biSize = sizeof(BITMAPINFOHEADER);
  // With a bit count of 0 and no buffer the call only describes the bitmap. The height of -3 tells
  // that its rows run top-down, and 5 * 4 * 3 gives the 60 bytes.
  EXPECT_NE(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 0, nullptr, query.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.header.biWidth, 5);
  EXPECT_EQ(query.header.biHeight, -3);
  EXPECT_EQ(query.header.biBitCount, 32);
  EXPECT_EQ(query.header.biSizeImage, 60u);

  // As 4 bits per pixel, with the default 16 colours written out.
  DibInfo out = MakeDibInfo(5, -3, 4);
  // Cleared so that the colours checked below can only have been written by GetDIBits.
  std::memset(out.colours, 0, sizeof out.colours);
  uint8_t bits[4 * 3] = {};
  EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 3, bits, out.info(), DIB_RGB_COLORS), 3);
  EXPECT_EQ(out.colours[15].rgbRed, 255);  // white
  EXPECT_EQ(out.colours[9].rgbRed, 255);   // red
  EXPECT_EQ(out.colours[9].rgbGreen, 0);
  // The left pixel is in the high half of a byte. Five 4-bit pixels take 3 bytes, padded to 4, so
  // row 1 starts at byte 4 and pixel (1, 1) is its low half. Its red of 250 goes to the nearest
  // entry, the full red at 9.
  EXPECT_EQ(bits[0] >> 4, 15);
  EXPECT_EQ(bits[4] & 0x0F, 9);  // pixel (1, 1)
}

TEST_P(DibTransfers, MonochromeBitmapsTakeColoursAsBlackAndWhite) {
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
  DibInfo info = MakeDibInfo(4, 1, 32);
  // The two greys lie near either end, so each has a clear nearest colour: 0x20 turns black and
  // 0xE0 white, and the grey itself is lost when read back.
  const uint32_t colours[4] = {0x00FFFFFF, 0x00202020, 0x00E0E0E0, 0x00000000};
  EXPECT_EQ(SetDIBits(nullptr, mono, 0, 1, colours, info.info(), DIB_RGB_COLORS), 1);
  uint32_t back[4] = {};
  GetDIBits(nullptr, mono, 0, 1, back, info.info(), DIB_RGB_COLORS);
  EXPECT_EQ(back[0], 0x00FFFFFFu);
  EXPECT_EQ(back[1], 0u);
  EXPECT_EQ(back[2], 0x00FFFFFFu);
  EXPECT_EQ(back[3], 0u);
  DeleteObject(mono);
}

TEST_P(DibTransfers, SetDIBitsToDeviceDrawsTheSourceRectangleInsideTheClip) {
  EightBitPicture picture;
  Canvas canvas(20, 20, RGB(9, 9, 9));
  // The clip lasts only for the transfer; restoring the DC removes it before the pixels are
  // checked.
  SaveDC(canvas.dc());
  IntersectClipRect(canvas.dc(), 0, 0, 12, 20);
  // Source x 2..5, y (from the bottom) 1..3; drawn at (9, 5).
  int lines = SetDIBitsToDevice(canvas.dc(), 9, 5, 4, 3, 2, 1, 0, 4, picture.bits, picture.info.info(), DIB_RGB_COLORS);
  RestoreDC(canvas.dc(), -1);
  // The result counts the 3 rows of the source rectangle, not the 4 scan lines handed over.
  EXPECT_EQ(lines, 3);
  // Destination row 0 shows scan line 1 + 3 - 1 = 3 from the bottom: picture row 0.
  EXPECT_EQ(canvas.At(9, 5), picture.At(2, 0));
  // Two columns and two rows into the rectangle: source x is 2 + 2 = 4 and the scan line is 3 - 2
  // = 1, picture row 2.
  EXPECT_EQ(canvas.At(11, 7), picture.At(4, 2));
  EXPECT_EQ(canvas.At(12, 5), RGB(9, 9, 9));  // clipped
  EXPECT_EQ(canvas.At(9, 8), RGB(9, 9, 9));   // below the source rectangle
  // The rectangle has 4 x 3 = 12 pixels, and the clip takes the 3 in column 12. The background
  // must be a colour that the picture doesn't use, or the count would be short.
  EXPECT_EQ(canvas.Where(RGB(9, 9, 9), true).size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Paths, DibTransfers, ::testing::Bool(), PathName);

}  // namespace
}  // namespace gditest

namespace gditest {
namespace {

// CreateDIBitmap: CreateCompatibleBitmap of the header's size, then SetDIBits.
TEST(CreateDIBitmap, TheDcsFormatWithTheDibsPixelsBottomUpRowsFromTheBottom) {
  // A 24-bit DIB has no colour table, so the header alone can serve as the BITMAPINFO. The rows
  // are 2 * 3 = 6 bytes padded to 8, and the zeroed rest leaves the top right pixel black.
  struct {
    BITMAPINFOHEADER header;
    uint8_t rows[2][8];
  } dib{};
  dib.header = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  dib.rows[0][2] = 0xFF;  // bottom left red (blue, green, red bytes)
  dib.rows[0][3] = 0xFF;  // bottom right blue
  dib.rows[1][1] = 0xFF;  // top left green
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);
  Canvas canvas(4, 4);
  HBITMAP bitmap = CreateDIBitmap(canvas.dc(), &dib.header, CBM_INIT, dib.rows, info, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 2);
  // The depth is that of the canvas's bitmap, not the 24 bits of the source.
  EXPECT_EQ(bm.bmBitsPixel, 32);
  HDC memory = CreateCompatibleDC(canvas.dc());
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 255));
  // Frees the bitmap for deletion and puts the monochrome one back, on which the next creation
  // depends.
  SelectObject(memory, old);
  DeleteObject(bitmap);

  // A new memory DC holds a monochrome bitmap, so its compatible bitmaps are
  // monochrome; without a DC the display's format.
  HBITMAP mono = CreateDIBitmap(memory, &dib.header, CBM_INIT, dib.rows, info, DIB_RGB_COLORS);
  GetObjectA(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(mono);
  // Without CBM_INIT no pixels are copied, so bits and info may be null and only size and format
  // are checked.
  HBITMAP screen = CreateDIBitmap(nullptr, &dib.header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  ASSERT_NE(screen, nullptr);
  GetObjectA(screen, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmHeight, 2);
  DeleteObject(screen);
  DeleteDC(memory);

  EXPECT_EQ(CreateDIBitmap(canvas.dc(), nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  // Once CBM_INIT is given, bits, info and a known colour usage are all required, and lacking one
  // of them gives no bitmap at all.
  EXPECT_EQ(CreateDIBitmap(canvas.dc(), &dib.header, CBM_INIT, nullptr, info, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBitmap(canvas.dc(), &dib.header, CBM_INIT, dib.rows, nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBitmap(canvas.dc(), &dib.header, CBM_INIT, dib.rows, info, 5), nullptr);
  BITMAPINFOHEADER empty = dib.header;
  // A zero width is refused here, whereas CreateCompatibleBitmap turns it into a 1 x 1 bitmap.
  empty.biWidth = 0;
  EXPECT_EQ(CreateDIBitmap(canvas.dc(), &empty, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  // A valid handle of the wrong kind, a brush in place of a DC, must fail and not be taken as no
  // DC.
  EXPECT_EQ(CreateDIBitmap(reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH)), &dib.header, 0, nullptr, nullptr,
                           DIB_RGB_COLORS),
            nullptr);
}

}  // namespace
}  // namespace gditest
