// Hatched and pattern brushes: the six hatch styles in the brush colour over the DC's
// background (OPAQUE) or over what was there (TRANSPARENT); bitmap patterns with a
// monochrome bitmap's 0 bits in the text colour and 1 bits in the background colour;
// DIB patterns in their own colours; tiles aligned to the brush origin in device
// coordinates; every filling primitive covers exactly the pixels a solid brush does.
#include <functional>
#include <string>

#include "gdi/surface_dc.h"
#include "gdi_test_util.h"

namespace gditest {
namespace {

// Compares brush fills pixel by pixel with small models that say which colour belongs at each
// coordinate. ExpectPattern is the centre: for each entry of kFillers it first draws with a solid
// brush to learn the figure's pixels, then draws with the brush under test, and expects the model
// inside and the canvas colour outside. It repeats this with the fast paths on and off, and turns
// them on again at the end. HatchLine and PatternBit are the models for hatches and for the
// monochrome bitmap. The remaining tests cover origins, clipping, raster operations, creation
// failures and recording.
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kGreen = RGB(0, 255, 0);

// The filling primitives, each drawing the same kind of figure inside 40 x 30.
struct Filler {
  // Used in failure messages and in the name of the compared picture.
  const char* name;
  // Draws with the brush selected in the DC. FillRect and FillRgn take a brush argument instead,
  // so their entries fetch the selected one.
  std::function<void(HDC)> draw;
};

const Filler kFillers[] = {
    {"FillRect",
     [](HDC dc) {
       // Right and bottom are exclusive, so this covers columns 3 to 36 and rows 2 to 26, the same
       // area as the PatBlt entry.
       RECT r{3, 2, 37, 27};
       FillRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
     }},
    {"PatBlt", [](HDC dc) { PatBlt(dc, 3, 2, 34, 25, PATCOPY); }},
    {"Rectangle", [](HDC dc) { Rectangle(dc, 3, 2, 37, 27); }},
    {"Ellipse", [](HDC dc) { Ellipse(dc, 2, 1, 38, 29); }},
    {"RoundRect", [](HDC dc) { RoundRect(dc, 2, 1, 38, 29, 14, 10); }},
    {"Polygon",
     [](HDC dc) {
       // The outline crosses itself, which makes the filled spans differ from those of a simple
       // convex shape.
       const POINT pts[] = {{20, 1}, {38, 28}, {2, 22}, {30, 6}};
       Polygon(dc, pts, 4);
     }},
    {"FillRgn",
     [](HDC dc) {
       // The region belongs to this function and is deleted once the fill is done.
       HRGN rgn = CreateEllipticRgn(4, 3, 36, 27);
       FillRgn(dc, rgn, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
       DeleteObject(rgn);
     }},
    {"PaintRgn",
     [](HDC dc) {
       HRGN rgn = CreateRoundRectRgn(4, 3, 36, 27, 9, 9);
       PaintRgn(dc, rgn);
       DeleteObject(rgn);
     }},
    {"Pie", [](HDC dc) { Pie(dc, 2, 1, 38, 29, 40, 0, 0, 25); }},
    {"Chord", [](HDC dc) { Chord(dc, 2, 1, 38, 29, 40, 0, 0, 25); }},
    {"StretchBlt pattern", [](HDC dc) { StretchBlt(dc, 3, 2, 34, 25, nullptr, 0, 0, 0, 0, PATCOPY); }},
};

// What a canvas of `bpp` shows for a colour.
COLORREF Shown(int bpp, COLORREF colour) {
  // SetPixel returns the colour that was actually stored, so 16-bit rounding and the nearest
  // palette entry are taken into account.
  Canvas probe(1, 1, kBlack, bpp);
  return SetPixel(probe.dc(), 0, 0, colour);
}

// The pixels a primitive fills with a solid brush and the null pen.
PointSet Covered(const Filler& filler, int bpp) {
  Canvas canvas(40, 30, kBlack, bpp);
  Owned<HBRUSH> brush(CreateSolidBrush(kWhite));
  // The null pen keeps an outline from adding pixels that the brush did not fill.
  Selected pen(canvas.dc(), GetStockObject(NULL_PEN));
  Selected selected(canvas.dc(), brush);
  filler.draw(canvas.dc());
  // White on a black canvas can be told apart at each depth in use, so the white pixels are
  // exactly the filled ones.
  return canvas.Where(kWhite);
}

// Draws with `brush` and checks every pixel: the model's colour inside the solid
// figure, the canvas's own colour outside it.
void ExpectPattern(HBRUSH brush, int bpp, const std::function<COLORREF(int, int)>& model, COLORREF canvasColour,
                   const std::function<void(HDC)>& setup = nullptr) {
  for (bool fast : {true, false}) {
    // The switch is set before Covered is called, so the solid figure and the patterned one are
    // drawn by the same path.
    w32x::SetGdiFastPaths(fast);
    for (const Filler& filler : kFillers) {
      const PointSet inside = Covered(filler, bpp);
      // An empty figure would let the comparison succeed on background alone.
      EXPECT_FALSE(inside.empty()) << filler.name;
      Canvas canvas(40, 30, canvasColour, bpp);
      // Colours, background mode and brush origin belong to the DC, so setup has to run on this
      // new canvas before anything is drawn.
      if (setup) setup(canvas.dc());
      {
        Selected pen(canvas.dc(), GetStockObject(NULL_PEN));
        Selected selected(canvas.dc(), brush);
        filler.draw(canvas.dc());
      }
      testsupport::Image expected = testsupport::Solid(40, 30, 0);
      for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
          // Inside and outside colours both go through Shown, because the canvas fill is stored in
          // the same limited format as the pattern.
          const COLORREF c = Shown(bpp, inside.count({x, y}) ? model(x, y) : canvasColour);
          // COLORREF keeps red in the low byte while the image keeps it in bits 16 to 23, so kRed,
          // 0x000000FF, becomes 0x00FF0000.
          expected.pixels[static_cast<size_t>(y) * 40 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
      }
      // The suffix gives the general path a picture name of its own, so that it differs from the
      // fast one's.
      const std::string picture =
          std::string("brush_") + filler.name + "_" + std::to_string(bpp) + (fast ? "" : "_general");
      EXPECT_TRUE(testsupport::SameImage(testsupport::Capture(canvas.dc()), expected, picture))
          << filler.name << " on " << bpp << " bpp, " << (fast ? "fast" : "general") << " path";
    }
  }
  // Later tests expect the fast paths to be on.
  w32x::SetGdiFastPaths(true);
}

// The % operator keeps the sign of the dividend, which would break tiles left of or above the
// origin: -3 % 5 is -3, while Mod(-3, 5) is 2.
int Mod(int v, int n) { return ((v % n) + n) % n; }

// The lines of each style by the documented directions, through the pattern corner.
bool HatchLine(int style, int x, int y) {
  const int u = Mod(x, 8), v = Mod(y, 8);
  // The forward diagonal holds where x and y agree modulo 8, the backward one where they add up to
  // a multiple of 8, as at (1, 7). All four lines pass through (0, 0).
  const bool h = v == 0, vert = u == 0, f = u == v, b = Mod(u + v, 8) == 0;
  switch (style) {
    case HS_HORIZONTAL:
      return h;
    case HS_VERTICAL:
      return vert;
    case HS_FDIAGONAL:
      return f;
    case HS_BDIAGONAL:
      return b;
    case HS_CROSS:
      return h || vert;
    // HS_DIAGCROSS lands here, as the one remaining style of the six.
    default:
      return f || b;
  }
}

TEST(HatchBrush, SixStylesInTheBrushColourOverTheBackgroundOnEveryPrimitive) {
  // The loop relies on the style constants being consecutive, from HS_HORIZONTAL to HS_DIAGCROSS.
  for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; style++) {
    Owned<HBRUSH> brush(CreateHatchBrush(style, kRed));
    ASSERT_NE(static_cast<HBRUSH>(brush), nullptr);
    for (int bpp : {32, 24, 16, 8, 4}) {
      SCOPED_TRACE("style " + std::to_string(style));
      // Red lines, blue gaps and a green canvas keep three outcomes apart: a line, a painted gap
      // and a pixel that was not touched.
      ExpectPattern(
          brush, bpp, [&](int x, int y) { return HatchLine(style, x, y) ? kRed : kBlue; }, kGreen,
          [](HDC dc) { SetBkColor(dc, kBlue); });
    }
  }
}

TEST(HatchBrush, TransparentModeLeavesTheGaps) {
  Owned<HBRUSH> brush(CreateHatchBrush(HS_DIAGCROSS, kWhite));
  // The model returns the canvas colour for the gaps, so a gap that gets painted fails the
  // comparison.
  ExpectPattern(
      brush, 32, [](int x, int y) { return HatchLine(HS_DIAGCROSS, x, y) ? kWhite : kGreen; }, kGreen,
      [](HDC dc) { SetBkMode(dc, TRANSPARENT); });
}

TEST(HatchBrush, StylesRunInTheirDirectionsWithPeriodEight) {
  // Independent of the phase: a horizontal hatch is whole rows one in eight, a forward
  // diagonal keeps x - y fixed modulo 8, a backward one x + y.
  const struct {
    int style;
    std::function<int(int, int)> key;
  } cases[] = {{HS_HORIZONTAL, [](int, int y) { return Mod(y, 8); }},
               {HS_VERTICAL, [](int x, int) { return Mod(x, 8); }},
               {HS_FDIAGONAL, [](int x, int y) { return Mod(x - y, 8); }},
               {HS_BDIAGONAL, [](int x, int y) { return Mod(x + y, 8); }}};
  // Two facts together prove the shape. One single key means the painted pixels lie on lines of
  // one residue, and 32 * 32 / 8 = 128 pixels means those lines are complete.
  for (const auto& c : cases) {
    Canvas canvas(32, 32, kBlack);
    Owned<HBRUSH> brush(CreateHatchBrush(c.style, kWhite));
    SetBkColor(canvas.dc(), kBlack);
    RECT all{0, 0, 32, 32};
    FillRect(canvas.dc(), &all, brush);
    std::set<int> keys;
    for (const Point& p : canvas.Where(kWhite)) keys.insert(c.key(p.first, p.second));
    EXPECT_EQ(keys.size(), 1u) << c.style;
    EXPECT_EQ(canvas.Where(kWhite).size(), 32u * 32u / 8u) << c.style;
  }
}

TEST(HatchBrush, CrossesAreTheUnionsOfTheirLines) {
  auto lines = [](int style) {
    Canvas canvas(24, 24, kBlack);
    Owned<HBRUSH> brush(CreateHatchBrush(style, kWhite));
    RECT all{0, 0, 24, 24};
    // In transparent mode just the lines are drawn, so the white pixels are the lines and nothing
    // else.
    SetBkMode(canvas.dc(), TRANSPARENT);
    FillRect(canvas.dc(), &all, brush);
    return canvas.Where(kWhite);
  };
  // Sets hold a pixel once, so the crossing points that two line styles share do not disturb the
  // comparison.
  PointSet cross = lines(HS_HORIZONTAL), diagonals = lines(HS_FDIAGONAL);
  for (const Point& p : lines(HS_VERTICAL)) cross.insert(p);
  for (const Point& p : lines(HS_BDIAGONAL)) diagonals.insert(p);
  EXPECT_EQ(lines(HS_CROSS), cross);
  EXPECT_EQ(lines(HS_DIAGCROSS), diagonals);
}

// A 5 x 3 monochrome bitmap: sides that are not 8 show tiling faults.
constexpr int kPw = 5, kPh = 3;
// The rows come out as 10001, 00010 and 00101. The extra bit at (4, 2) breaks the regular
// sequence, so a tile that is shifted or mirrored is noticed.
bool PatternBit(int x, int y) { return ((x * 7 + y * 3) % 4) == 0 || (x == 4 && y == 2); }

HBITMAP MonoPattern() {
  WORD rows[kPh] = {};  // DDB rows are padded to 16 bits
  // On a little-endian machine the low byte of each WORD comes first in memory, and its highest
  // bit is the first pixel. Row 0 has bits at x = 0 and 4, so it becomes 0x80 | 0x08 = 0x88.
  for (int y = 0; y < kPh; y++)
    for (int x = 0; x < kPw; x++)
      if (PatternBit(x, y)) rows[y] |= static_cast<WORD>(0x80 >> x);
  // The caller owns the bitmap and deletes it.
  return CreateBitmap(kPw, kPh, 1, 1, rows);
}

TEST(PatternBrush, MonochromeBitsTakeTheTextColourForZeroAndTheBackgroundForOne) {
  HBITMAP bitmap = MonoPattern();
  Owned<HBRUSH> brush(CreatePatternBrush(bitmap));
  ASSERT_NE(static_cast<HBRUSH>(brush), nullptr);
  // The brush keeps its own copy of the bitmap.
  DeleteObject(bitmap);
  for (int bpp : {32, 16, 8, 1}) {
    // A 1 bpp canvas can show just black and white, so the two colours are chosen to be exact
    // there; the other depths use colours that differ from the canvas.
    const COLORREF zero = bpp == 1 ? kBlack : kRed, one = bpp == 1 ? kWhite : kBlue;
    ExpectPattern(
        brush, bpp, [&](int x, int y) { return PatternBit(Mod(x, kPw), Mod(y, kPh)) ? one : zero; },
        bpp == 1 ? kBlack : kGreen,
        [&](HDC dc) {
          SetTextColor(dc, zero);
          SetBkColor(dc, one);
          // The background mode is for hatches only.
          SetBkMode(dc, TRANSPARENT);
        });
  }
}

TEST(PatternBrush, TilesStartAtTheBrushOriginInDeviceCoordinates) {
  HBITMAP bitmap = MonoPattern();
  Owned<HBRUSH> brush(CreatePatternBrush(bitmap));
  DeleteObject(bitmap);
  const POINT origins[] = {{0, 0}, {2, 1}, {-3, 7}, {11, -4}};
  // Negative origins are included because they make the tile coordinates go through zero within
  // the figure.
  for (const POINT& o : origins) {
    // The mapping moves the figure, never the tiles.
    ExpectPattern(
        brush, 32, [&](int x, int y) { return PatternBit(Mod(x - o.x, kPw), Mod(y - o.y, kPh)) ? kWhite : kBlack; },
        kGreen,
        [&](HDC dc) {
          // The 99s are overwritten if the call reports the previous origin. ExpectPattern makes a
          // new canvas for each figure, so that origin is 0, 0 every time.
          POINT old{99, 99};
          EXPECT_TRUE(SetBrushOrgEx(dc, o.x, o.y, &old));
          EXPECT_EQ(old.x, 0);
          EXPECT_EQ(old.y, 0);
          SetTextColor(dc, kBlack);
          SetBkColor(dc, kWhite);
        });
  }
  // Under a viewport origin and a scaling mapping mode the tiles stay put.
  Canvas plain(40, 30, kGreen), mapped(40, 30, kGreen);
  for (HDC dc : {plain.dc(), mapped.dc()}) {
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
  }
  // The mapping mode comes first, because the extents can be set only in a mode that allows it.
  SetMapMode(mapped.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(mapped.dc(), 1, 1, nullptr);
  SetViewportExtEx(mapped.dc(), 2, 2, nullptr);
  SetViewportOrgEx(mapped.dc(), 3, 1, nullptr);
  // Logical x maps to 2x + 3 and y to 2y + 1, so the second rectangle becomes -1 to 41 by -1 to 31
  // and covers the whole canvas, like the first.
  RECT all{0, 0, 40, 30}, half{-2, -1, 19, 15};
  FillRect(plain.dc(), &all, brush);
  FillRect(mapped.dc(), &half, brush);
  EXPECT_TRUE(testsupport::SameImage(testsupport::Capture(mapped.dc()), testsupport::Capture(plain.dc())));
}

TEST(PatternBrush, OnAWindowDcTilesStartAtTheClientOrigin) {
  // A surface with the client area at (5, 8): device coordinates are the client's.
  std::vector<uint32_t> pixels(40 * 30, 0x00123456);
  // The last value is the distance between rows in bytes, four for each of the 40 pixels.
  const host::PixelView view{pixels.data(), 40, 30, 40 * 4};
  // The clip is in surface coordinates and begins at the client origin, 20 rows high and 30
  // columns wide.
  const RECT clip{5, 8, 35, 28};
  HDC dc = gdi::CreateSurfaceDC(view, POINT{5, 8}, &clip, 1);
  ASSERT_NE(dc, nullptr);
  HBITMAP bitmap = MonoPattern();
  Owned<HBRUSH> brush(CreatePatternBrush(bitmap));
  DeleteObject(bitmap);
  SetTextColor(dc, kBlack);
  SetBkColor(dc, kWhite);
  SetBrushOrgEx(dc, 1, 2, nullptr);
  // The rectangle reaches far beyond the clip on each side, so the limits seen below come from the
  // clip alone.
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, brush);
  for (int y = 0; y < 30; y++) {
    for (int x = 0; x < 40; x++) {
      // The buffer is read directly, so pixels outside the clip can be checked too. Inside, the
      // client origin and the brush origin are both subtracted: (5 + 1, 8 + 2) = (6, 10) shows
      // pattern pixel (0, 0), which is white.
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      const uint32_t expected = !inside                                                ? 0x00123456u
                                : PatternBit(Mod(x - 5 - 1, kPw), Mod(y - 8 - 2, kPh)) ? 0x00FFFFFFu
                                                                                       : 0u;
      ASSERT_EQ(pixels[static_cast<size_t>(y) * 40 + x], expected) << x << "," << y;
    }
  }
  // The brush was passed to FillRect and not selected, so the DC can go before the brush does.
  gdi::DeleteSurfaceDC(dc);
}

TEST(PatternBrush, ColourBitmapsDrawTheirOwnColours) {
  Canvas source(3, 2, kBlack);
  // Indexed by row first, then column. The 3 x 2 size makes swapped axes visible.
  const COLORREF colours[2][3] = {{kRed, kBlue, kWhite}, {kGreen, kBlack, kRed}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) SetPixel(source.dc(), x, y, colours[y][x]);
  Owned<HBRUSH> brush(CreatePatternBrush(source.bitmap()));
  ASSERT_NE(static_cast<HBRUSH>(brush), nullptr);
  for (int bpp : {32, 24, 16, 8, 4})
    ExpectPattern(
        brush, bpp, [&](int x, int y) { return colours[Mod(y, 2)][Mod(x, 3)]; }, kBlack);
}

// A packed DIB: header, colour table, rows.
template <int N>
struct PackedDib {
  // The brush functions receive one pointer and find the table and the rows by their distance from
  // the header, so these members must stay adjacent and in this order.
  BITMAPINFOHEADER header{};
  DWORD table[2]{};
  uint8_t rows[N]{};
};

TEST(DibPatternBrush, MonochromeDibsUseTheirColourTableAndBottomUpRowsCountFromTheBottom) {
  // 2 x 2, bottom-up: the first row in memory is the bottom one.
  PackedDib<8> dib;
  // One bit per pixel, with two colours declared. Rows are padded to 4 bytes, so the second row
  // begins at rows[4].
  dib.header = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  dib.table[0] = 0x00FF0000;  // red
  dib.table[1] = 0x000000FF;  // blue
  dib.rows[0] = 0x40;         // bottom row: 0 1
  dib.rows[4] = 0x80;         // top row: 1 0
  // The model lists the top row first, the reverse of memory: the bits 1 0 from rows[4] give blue,
  // red, and 0 1 from rows[0] give red, blue.
  const COLORREF expected[2][2] = {{kBlue, kRed}, {kRed, kBlue}};
  Owned<HBRUSH> brush(CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS));
  ASSERT_NE(static_cast<HBRUSH>(brush), nullptr);
  ExpectPattern(
      brush, 32, [&](int x, int y) { return expected[Mod(y, 2)][Mod(x, 2)]; }, kGreen,
      [](HDC dc) {
        // Not the DC's colours: the DIB's own.
        SetTextColor(dc, kWhite);
        SetBkColor(dc, kBlack);
      });

  // The same through CreateBrushIndirect, and with palette indices (13: red, 19: white
  // of the default palette).
  LOGBRUSH lb{BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(&dib)};
  // For this style lbColor carries the kind of colour table and lbHatch the pointer to the DIB.
  Owned<HBRUSH> indirect(CreateBrushIndirect(&lb));
  ExpectPattern(
      indirect, 32, [&](int x, int y) { return expected[Mod(y, 2)][Mod(x, 2)]; }, kGreen);
  // Palette indices are 16-bit, so the table takes 4 bytes instead of 8 and the rows start
  // earlier. That is why PackedDib cannot be reused here.
  struct {
    BITMAPINFOHEADER header;
    WORD table[2];
    uint8_t rows[8];
  } pal{};
  pal.header = dib.header;
  pal.table[0] = 13;
  pal.table[1] = 19;
  std::memcpy(pal.rows, dib.rows, sizeof pal.rows);
  Owned<HBRUSH> indexed(CreateDIBPatternBrushPt(&pal, DIB_PAL_COLORS));
  // Index 0 still leads to red, while index 1 now leads to white, so each blue pixel of the
  // earlier model turns white.
  ExpectPattern(
      indexed, 32, [&](int x, int y) { return expected[Mod(y, 2)][Mod(x, 2)] == kRed ? kRed : kWhite; }, kGreen);
}

TEST(DibPatternBrush, TopDown24BitRows) {
  struct {
    BITMAPINFOHEADER header;
    uint8_t rows[2][4];
  } dib{};
  // The negative height makes the first row in memory the top one. One pixel takes 3 bytes and the
  // row is padded to 4.
  dib.header = {sizeof(BITMAPINFOHEADER), 1, -2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  dib.rows[0][2] = 0xFF;  // top: red (bytes are blue, green, red)
  dib.rows[1][1] = 0xFF;  // bottom: green
  Owned<HBRUSH> brush(CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS));
  ASSERT_NE(static_cast<HBRUSH>(brush), nullptr);
  ExpectPattern(
      brush, 32, [](int, int y) { return Mod(y, 2) ? kGreen : kRed; }, kBlack);
}

TEST(PatternBrush, RasterOperationsCombineEachTile) {
  Owned<HBRUSH> brush(CreateHatchBrush(HS_CROSS, RGB(0x12, 0x34, 0x56)));
  Canvas canvas(40, 30, RGB(0xA0, 0x0B, 0xC0)), reference(40, 30, RGB(0xA0, 0x0B, 0xC0));
  SetBkColor(canvas.dc(), RGB(0x0F, 0xF0, 0x33));
  Selected pen(canvas.dc(), GetStockObject(NULL_PEN));
  Selected selected(canvas.dc(), brush);
  // XOR twice, by the binary and the ternary operations, gives the picture back.
  SetROP2(canvas.dc(), R2_XORPEN);
  Ellipse(canvas.dc(), 2, 2, 38, 28);
  PatBlt(canvas.dc(), 3, 4, 30, 20, PATINVERT);
  // Without this check, operations that drew nothing would also give the picture back.
  EXPECT_FALSE(testsupport::Capture(canvas.dc()).pixels == testsupport::Capture(reference.dc()).pixels);
  // XOR does not depend on order, so repeating the same two calls cancels both where they overlap
  // and where they do not.
  Ellipse(canvas.dc(), 2, 2, 38, 28);
  PatBlt(canvas.dc(), 3, 4, 30, 20, PATINVERT);
  EXPECT_TRUE(testsupport::SameImage(testsupport::Capture(canvas.dc()), testsupport::Capture(reference.dc())));
  // One pixel by the model: a line pixel XORs the brush colour.
  SetROP2(canvas.dc(), R2_XORPEN);
  // The pixel at (0, 0) lies on both hatch lines and XORs the brush colour; (1, 1) lies in a gap
  // and XORs the background colour, since the mode is opaque.
  Rectangle(canvas.dc(), 0, 0, 9, 9);
  EXPECT_EQ(canvas.At(0, 0), RGB(0xA0 ^ 0x12, 0x0B ^ 0x34, 0xC0 ^ 0x56));
  EXPECT_EQ(canvas.At(1, 1), RGB(0xA0 ^ 0x0F, 0x0B ^ 0xF0, 0xC0 ^ 0x33));
}

TEST(PatternBrush, NothingOutsideTheClip) {
  Owned<HBRUSH> brush(CreateHatchBrush(HS_DIAGCROSS, kWhite));
  Canvas canvas(40, 30, kBlack);
  SetBkColor(canvas.dc(), kRed);
  IntersectClipRect(canvas.dc(), 10, 5, 25, 20);
  Selected selected(canvas.dc(), brush);
  // No null pen is selected here; the outline runs along the canvas edge, outside the clip, and so
  // does not disturb the count.
  Rectangle(canvas.dc(), 0, 0, 40, 30);
  PatBlt(canvas.dc(), 0, 0, 40, 30, PATCOPY);
  // GetPixel reads inside the clip only.
  SelectClipRgn(canvas.dc(), nullptr);
  for (const Point& p : canvas.Where(kBlack, true)) {
    EXPECT_TRUE(p.first >= 10 && p.first < 25 && p.second >= 5 && p.second < 20) << p.first << "," << p.second;
  }
  // White lines and red gaps both differ from the black canvas, so 225 changed pixels, all within
  // the clip, means it is filled completely.
  EXPECT_EQ(canvas.Where(kBlack, true).size(), 15u * 15u);
}

TEST(Brushes, CreationFailuresAndTheLogicalBrushesTheyReport) {
  // The valid styles run from 0 to 5; one below and one above must be refused.
  EXPECT_EQ(CreateHatchBrush(-1, kRed), nullptr);
  EXPECT_EQ(CreateHatchBrush(HS_DIAGCROSS + 1, kRed), nullptr);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
  // A valid handle of the wrong kind of object must fail just like null.
  EXPECT_EQ(CreatePatternBrush(reinterpret_cast<HBITMAP>(GetStockObject(BLACK_PEN))), nullptr);
  EXPECT_EQ(CreateDIBPatternBrushPt(nullptr, DIB_RGB_COLORS), nullptr);
  // The width of 0 is what makes this header unusable.
  BITMAPINFOHEADER bad{sizeof(BITMAPINFOHEADER), 0, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(CreateDIBPatternBrushPt(&bad, DIB_RGB_COLORS), nullptr);
  BITMAPINFOHEADER good{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // The header is acceptable, but 7 is neither DIB_RGB_COLORS nor DIB_PAL_COLORS.
  EXPECT_EQ(CreateDIBPatternBrushPt(&good, 7), nullptr);
  // CreateBrushIndirect takes neither these known styles nor an unknown number.
  for (UINT style : {UINT{BS_INDEXED}, UINT{BS_DIBPATTERN}, UINT{BS_PATTERN8X8}, UINT{99}}) {
    LOGBRUSH lb{style, kRed, 0};
    EXPECT_EQ(CreateBrushIndirect(&lb), nullptr) << style;
  }
  LOGBRUSH badHatch{BS_HATCHED, kRed, 6};
  EXPECT_EQ(CreateBrushIndirect(&badHatch), nullptr);

  Owned<HBRUSH> hatch(CreateHatchBrush(HS_BDIAGONAL, kRed));
  LOGBRUSH out{};
  // The return value is the number of bytes written, so it equals the size of the structure on
  // success.
  ASSERT_EQ(GetObjectA(hatch, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(out.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(out.lbColor, kRed);
  EXPECT_EQ(out.lbHatch, static_cast<ULONG_PTR>(HS_BDIAGONAL));
  LOGBRUSH viaIndirect{BS_HATCHED, kBlue, HS_CROSS};
  Owned<HBRUSH> indirect(CreateBrushIndirect(&viaIndirect));
  ASSERT_EQ(GetObjectA(indirect, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(out.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));

  HBITMAP bitmap = MonoPattern();
  Owned<HBRUSH> pattern(CreatePatternBrush(bitmap));
  ASSERT_EQ(GetObjectA(pattern, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(out.lbStyle, static_cast<UINT>(BS_PATTERN));
  // The reported value is the handle the brush was created from, so the bitmap is deleted only
  // after this comparison.
  EXPECT_EQ(out.lbHatch, reinterpret_cast<ULONG_PTR>(bitmap));
  DeleteObject(bitmap);
}

TEST(BrushOrigin, SetReturnsThePreviousGetReadsAndSaveDcKeeps) {
  Canvas canvas(4, 4);
  POINT p{};
  EXPECT_TRUE(GetBrushOrgEx(canvas.dc(), &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // The previous origin may be left out by passing null.
  EXPECT_TRUE(SetBrushOrgEx(canvas.dc(), 5, -3, nullptr));
  const int saved = SaveDC(canvas.dc());
  // The change after SaveDC reports 5, -3 as the previous origin, and RestoreDC must bring exactly
  // that back.
  EXPECT_TRUE(SetBrushOrgEx(canvas.dc(), 1, 2, &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, -3);
  RestoreDC(canvas.dc(), saved);
  EXPECT_TRUE(GetBrushOrgEx(canvas.dc(), &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, -3);
  EXPECT_FALSE(SetBrushOrgEx(nullptr, 1, 1, &p));
  EXPECT_FALSE(GetBrushOrgEx(nullptr, &p));
  // Reading without a place to store the point is a failure, unlike setting, where the pointer is
  // optional.
  EXPECT_FALSE(GetBrushOrgEx(canvas.dc(), nullptr));
}

TEST(BrushOrigin, CallsAreRecorded) {
  Canvas canvas(4, 4);
  w32x::StartDcRecording(canvas.dc());
  // The brush is created after recording starts, so its creation is logged although the call takes
  // no DC.
  HBRUSH brush = CreateHatchBrush(HS_CROSS, kRed);
  SetBrushOrgEx(canvas.dc(), 2, 3, nullptr);
  DeleteObject(brush);
  // The lines are taken while recording still runs; the stop that follows ends it and its result
  // is not used.
  const std::vector<std::string> lines = w32x::TakeDcRecording(canvas.dc());
  w32x::StopDcRecording(canvas.dc());
  // The brush is named by its description instead of a handle value, which keeps the text the same
  // between runs. HS_CROSS is 4, and red has the COLORREF value 0x000000FF.
  EXPECT_EQ(lines, (std::vector<std::string>{"CreateHatchBrush(HS_CROSS,0x000000FF) -> brush hatch 4 0x000000FF",
                                             "SetBrushOrgEx(2,3)", "DeleteObject(brush hatch 4 0x000000FF) -> TRUE"}));
}

}  // namespace
}  // namespace gditest
