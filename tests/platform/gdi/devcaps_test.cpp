// Device capabilities, display DCs and information contexts: GetDeviceCaps answers
// as the classic 96-dpi, 32-bit display on every kind of DC, and every capability bit
// it claims is one these DCs can be seen to draw.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gdi_test_util.h"
#include "gdi/surface_dc.h"

namespace gditest {
namespace {

// Compares what GetDeviceCaps reports with fixed tables and with real drawing, then checks how
// display DCs and information contexts are made, draw and refuse. The tables run over the DCs held
// by AnyDcs. Claims pairs capability bits with lambdas that draw and read pixels back, and one
// test requires the bits shown to equal the bits reported, so a new bit needs a new claim. The
// DisplayPixels fixture puts a test's own vector behind display DCs by way of a hook and two
// globals. The display size and the hook are shared state, so whatever changes them has to put
// them back.
constexpr COLORREF kInk = RGB(255, 255, 255);

// An index with the value expected for it. The name serves only the failure messages, because the
// index constants have no names at run time.
struct DocumentedValue {
  int index;
  const char* name;
  int value;
};

// The platform's values for a 96-dpi, 32-bit 1024 x 768 display; sizes are the
// pixels at 96 to the inch in millimetres (1024 / 96 * 25.4 = 270.9).
const DocumentedValue kDocumented[] = {
    {TECHNOLOGY, "TECHNOLOGY", DT_RASDISPLAY},
    {HORZSIZE, "HORZSIZE", 271},
    {VERTSIZE, "VERTSIZE", 203},
    {HORZRES, "HORZRES", 1024},
    {VERTRES, "VERTRES", 768},
    {DESKTOPHORZRES, "DESKTOPHORZRES", 1024},
    {DESKTOPVERTRES, "DESKTOPVERTRES", 768},
    {BITSPIXEL, "BITSPIXEL", 32},
    {PLANES, "PLANES", 1},
    {NUMCOLORS, "NUMCOLORS", -1},
    {ASPECTX, "ASPECTX", 36},
    {ASPECTY, "ASPECTY", 36},
    {ASPECTXY, "ASPECTXY", 51},
    {LOGPIXELSX, "LOGPIXELSX", 96},
    {LOGPIXELSY, "LOGPIXELSY", 96},
    {CLIPCAPS, "CLIPCAPS", 1},  // "1 if the device can clip to a rectangle"
    // Palette sizes mean nothing without RC_PALETTE; printer pages nothing on a display.
    {SIZEPALETTE, "SIZEPALETTE", 0},
    {NUMRESERVED, "NUMRESERVED", 0},
    {PHYSICALWIDTH, "PHYSICALWIDTH", 0},
    {PHYSICALHEIGHT, "PHYSICALHEIGHT", 0},
    {PHYSICALOFFSETX, "PHYSICALOFFSETX", 0},
    {PHYSICALOFFSETY, "PHYSICALOFFSETY", 0},
    {SCALINGFACTORX, "SCALINGFACTORX", 0},
    {SCALINGFACTORY, "SCALINGFACTORY", 0},
};

// Indices whose value the platform leaves to the driver; each must still be non-zero.
const DocumentedValue kNonZero[] = {
    {DRIVERVERSION, "DRIVERVERSION", 0}, {COLORRES, "COLORRES", 0},     {VREFRESH, "VREFRESH", 0},
    {CURVECAPS, "CURVECAPS", 0},         {LINECAPS, "LINECAPS", 0},     {POLYGONALCAPS, "POLYGONALCAPS", 0},
    {TEXTCAPS, "TEXTCAPS", 0},           {RASTERCAPS, "RASTERCAPS", 0},
};

// Every kind of DC there is, each answering for the same display.
struct AnyDcs {
  // Just 4 x 4 pixels, and the new memory DC has a one-bit bitmap, so a DC that answered from its
  // own bitmap would fail on HORZRES or BITSPIXEL.
  Canvas canvas{4, 4};
  HDC mono = CreateCompatibleDC(nullptr);
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  // Runs even when an ASSERT leaves the test early. The struct owns these three handles, so a copy
  // of it would delete them twice.
  ~AnyDcs() {
    DeleteDC(mono);
    DeleteDC(display);
    DeleteDC(info);
  }
  // Hands out borrowed handles, valid only as long as this object lives.
  std::vector<std::pair<const char*, HDC>> All() const {
    return {{"DIB memory DC", canvas.dc()},
            {"new memory DC", mono},
            {"display DC", display},
            {"information context", info}};
  }
};

TEST(DeviceCaps, EveryDocumentedIndexOnEveryKindOfDc) {
  AnyDcs dcs;
  for (auto [kind, dc] : dcs.All()) {
    ASSERT_NE(dc, nullptr) << kind;
    for (const DocumentedValue& d : kDocumented)
      EXPECT_EQ(GetDeviceCaps(dc, d.index), d.value) << kind << " " << d.name;
    for (const DocumentedValue& d : kNonZero) EXPECT_NE(GetDeviceCaps(dc, d.index), 0) << kind << " " << d.name;
    // A true-colour display: no palette.
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0) << kind;
  }
  // The aspect values describe one pixel: ASPECTXY is the diagonal of ASPECTX by ASPECTY.
  HDC dc = dcs.mono;
  // The square root of 36 * 36 + 36 * 36 is 50.9, which rounds to the 51 in the table.
  const double diagonal = std::hypot(GetDeviceCaps(dc, ASPECTX), GetDeviceCaps(dc, ASPECTY));
  EXPECT_EQ(GetDeviceCaps(dc, ASPECTXY), static_cast<int>(std::lround(diagonal)));
  // 0 is the answer for a null handle and equally for a value that is no DC.
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x1234), BITSPIXEL), 0);
}

TEST(DeviceCaps, TheDisplaySizeFollowsTheScreen) {
  // Made before the size changes, to show that the values are looked up at each call and not fixed
  // when the DC is created.
  HDC dc = CreateCompatibleDC(nullptr);
  gdi::SetDisplaySize(1280, 1024);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1024);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 339);  // 1280 / 96 * 25.4 = 338.7
  // 1024 / 96 * 25.4 = 270.9, rounded to the nearest millimetre.
  EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 271);
  gdi::SetDisplaySize(0, 5);  // refused
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
  // Puts back the size that kDocumented expects; without it the table test would fail if it ran
  // later.
  gdi::SetDisplaySize(1024, 768);
  DeleteDC(dc);
}

// A canvas with a white pen of `width` and a white brush, and what it shows.
struct Drawn {
  // A negative brushColour selects the stock null brush, so shapes are outlines only; any other
  // value is a COLORREF for a solid brush. A pen width of 0 draws one pixel wide.
  explicit Drawn(int penWidth = 0, int brushColour = -1) : canvas(32, 32) {
    pen = CreatePen(PS_SOLID, penWidth, kInk);
    brush = brushColour < 0 ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                            : CreateSolidBrush(static_cast<COLORREF>(brushColour));
    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), brush);
  }
  // The stock objects go in first, since a pen or brush that is still selected cannot be deleted.
  // The canvas is destroyed after this body, so its DC is still valid here. Deleting the stock
  // null brush does no harm.
  ~Drawn() {
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
  HDC dc() const { return canvas.dc(); }
  bool Is(int x, int y, COLORREF c) const { return canvas.At(x, y) == c; }

  Canvas canvas;
  HPEN pen;
  HBRUSH brush;
};

// Differs from the white ink and from the black canvas, so border, inside and untouched pixels can
// be told apart. Its value 0x00FF0000 also stays positive as an int, which Drawn needs.
constexpr COLORREF kFill = RGB(0, 0, 255);

// What each capability bit claims, shown by drawing it.
struct Claim {
  int index;
  int bit;
  const char* what;
  // Draws on a canvas of its own and returns whether the sampled pixels fit the claim, so claims
  // do not depend on each other or on their order.
  std::function<bool()> shows;
};

// Builds the list that EveryClaimedCapabilityDraws runs. The samples include pixels that must stay
// clear wherever a cruder shape, such as a full box, would otherwise pass too.
std::vector<Claim> Claims() {
  return {
      {CURVECAPS, CC_CIRCLES, "a circle",
       [] {
         Drawn d;
         // The box spans pixels 4 to 14, eleven in all, which puts the middle at 9.
         Ellipse(d.dc(), 4, 4, 15, 15);
         // Round: its top and left extremes meet the box's sides at the middle only.
         return d.Is(9, 4, kInk) && d.Is(4, 9, kInk) && !d.Is(4, 4, kInk) && !d.Is(14, 14, kInk);
       }},
      {CURVECAPS, CC_PIE, "a pie",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         // The upper right quarter: from the right radial counterclockwise to the top.
         Pie(d.dc(), 2, 2, 30, 30, 40, 16, 16, -10);
         // (22, 10) is in the wanted quarter, the next two points are in the lower left and upper
         // left ones, and (29, 15) is where the arc begins at the right.
         return d.Is(22, 10, kFill) && !d.Is(10, 22, kFill) && !d.Is(10, 10, kFill) && d.Is(29, 15, kInk);
       }},
      {CURVECAPS, CC_CHORD, "a chord",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         Chord(d.dc(), 2, 2, 30, 30, 40, 16, 16, -10);
         // (18, 14) tells a chord from a pie: it is in the same quarter, but on the centre's side
         // of the straight cut from the right end to the top.
         return d.Is(25, 7, kFill) && !d.Is(18, 14, kFill) && !d.Is(10, 22, kFill);
       }},
      {CURVECAPS, CC_ELLIPSES, "an ellipse",
       [] {
         Drawn d;
         Ellipse(d.dc(), 2, 8, 30, 16);
         // Right and bottom are excluded, so the extremes are columns 2 and 29; rows 11 and 12 are
         // the two middle rows of the eight.
         return d.Is(2, 11, kInk) && d.Is(29, 12, kInk) && d.Is(16, 8, kInk) && !d.Is(2, 8, kInk);
       }},
      {CURVECAPS, CC_WIDE, "a wide ellipse outline",
       [] {
         // Centred on the curve through x = 2.5: 1.0 to 4.0.
         Drawn d(3);
         Ellipse(d.dc(), 2, 2, 30, 30);
         return d.Is(1, 16, kInk) && d.Is(3, 16, kInk) && !d.Is(0, 16, kInk) && !d.Is(4, 16, kInk);
       }},
      {CURVECAPS, CC_INTERIORS, "an ellipse's inside",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         Ellipse(d.dc(), 2, 2, 30, 30);
         return d.Is(16, 16, kFill) && d.Is(2, 16, kInk);
       }},
      {CURVECAPS, CC_ROUNDRECT, "a rounded rectangle",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         RoundRect(d.dc(), 2, 2, 30, 30, 10, 10);
         // The corner must show neither pen nor brush, which is what sets it apart from a plain
         // rectangle.
         return !d.Is(2, 2, kInk) && !d.Is(2, 2, kFill) && d.Is(2, 16, kInk) && d.Is(16, 16, kFill);
       }},
      {LINECAPS, LC_POLYLINE, "a polyline",
       [] {
         Drawn d;
         const POINT points[] = {{2, 2}, {20, 2}, {20, 20}};
         Polyline(d.dc(), points, 3);
         // Lines leave out their last point, so (20, 20) stays black.
         return d.Is(10, 2, kInk) && d.Is(20, 10, kInk) && !d.Is(20, 20, kInk);
       }},
      {LINECAPS, LC_WIDE, "a wide line",
       [] {
         Drawn d(3);
         MoveToEx(d.dc(), 2, 10, nullptr);
         LineTo(d.dc(), 28, 10);
         // Three pixels centred on row 10 are rows 9 to 11.
         return d.Is(15, 9, kInk) && d.Is(15, 10, kInk) && d.Is(15, 11, kInk) && !d.Is(15, 12, kInk);
       }},
      {LINECAPS, LC_STYLED, "a dashed line",
       [] {
         Canvas c(40, 4);
         HPEN pen = CreatePen(PS_DOT, 0, kInk);
         SelectObject(c.dc(), pen);
         // Needed for the gaps to show: in OPAQUE mode they are filled with the background colour,
         // which is white by default and the same as the ink.
         SetBkMode(c.dc(), TRANSPARENT);
         MoveToEx(c.dc(), 0, 1, nullptr);
         LineTo(c.dc(), 40, 1);
         SelectObject(c.dc(), GetStockObject(BLACK_PEN));
         DeleteObject(pen);
         // x = 0 and x = 6 are ink and x = 4 is a gap, in line with a pattern that repeats every
         // six pixels.
         return c.At(0, 1) == kInk && c.At(4, 1) != kInk && c.At(6, 1) == kInk;
       }},
      {POLYGONALCAPS, PC_STYLED, "a dashed rectangle frame",
       [] {
         Canvas c(40, 20);
         HPEN pen = CreatePen(PS_DOT, 0, kInk);
         SelectObject(c.dc(), pen);
         SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
         SetBkMode(c.dc(), TRANSPARENT);
         Rectangle(c.dc(), 0, 0, 40, 20);
         SelectObject(c.dc(), GetStockObject(BLACK_PEN));
         SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
         DeleteObject(pen);
         // The pattern runs on round the corner instead of starting again. Counting to the right
         // from (0, 0), (39, 1) is step 40, and 40 mod 6 = 4 is a gap; (39, 3) is step 42, and 42
         // mod 6 = 0 is ink.
         return c.At(0, 0) == kInk && c.At(4, 0) != kInk && c.At(39, 3) == kInk && c.At(39, 1) != kInk;
       }},
      {POLYGONALCAPS, PC_WINDPOLYGON, "a polygon filled by winding",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         SelectObject(d.dc(), GetStockObject(NULL_PEN));
         // The edges cross each other and go round the middle twice. A count of 2 is inside for
         // WINDING, which wants non-zero, and outside for ALTERNATE, which wants odd.
         const POINT star[] = {{16, 1}, {25, 30}, {1, 11}, {31, 11}, {7, 30}};
         SetPolyFillMode(d.dc(), WINDING);
         Polygon(d.dc(), star, 5);
         return d.Is(16, 16, kFill);  // the middle, a hole under ALTERNATE
       }},
      {POLYGONALCAPS, PC_POLYPOLYGON, "several polygons at once",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         const POINT points[] = {{1, 1}, {10, 1}, {10, 10}, {20, 20}, {30, 20}, {30, 30}};
         // Splits the six points into two separate triangles; one pixel inside each is sampled
         // below.
         const INT counts[] = {3, 3};
         PolyPolygon(d.dc(), points, counts, 2);
         return d.Is(8, 3, kFill) && d.Is(28, 22, kFill);
       }},
      {POLYGONALCAPS, PC_POLYGON, "a polygon outline",
       [] {
         Drawn d;
         const POINT points[] = {{2, 2}, {28, 2}, {2, 28}};
         Polygon(d.dc(), points, 3);
         // (2, 15) is on the closing edge, which Polygon adds from the last point back to the
         // first. (15, 15) is on the slanted edge, where x + y = 30.
         return d.Is(15, 2, kInk) && d.Is(2, 15, kInk) && d.Is(15, 15, kInk) && !d.Is(6, 6, kInk);
       }},
      {POLYGONALCAPS, PC_RECTANGLE, "a rectangle",
       [] {
         Drawn d;
         Rectangle(d.dc(), 2, 2, 10, 10);
         // Right and bottom are excluded, so the border's last pixel is (9, 9) and (10, 10) is
         // untouched.
         return d.Is(2, 2, kInk) && d.Is(9, 9, kInk) && !d.Is(10, 10, kInk) && !d.Is(5, 5, kInk);
       }},
      {POLYGONALCAPS, PC_SCANLINE, "a single scan line",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         SelectObject(d.dc(), GetStockObject(NULL_PEN));
         Rectangle(d.dc(), 2, 5, 30, 7);  // without a pen: one row, 2..28
         // The null pen costs the last column and row: x = 29 and y = 6 lie within the box given
         // but stay black.
         return d.Is(2, 5, kFill) && d.Is(28, 5, kFill) && !d.Is(2, 6, kFill) && !d.Is(29, 5, kFill);
       }},
      {POLYGONALCAPS, PC_WIDE, "a wide polygon border",
       [] {
         // Centred on the frame through x = 2.5: pixel centres 0.5 to 4.5, the last left out.
         Drawn d(4);
         Rectangle(d.dc(), 2, 2, 30, 30);
         return d.Is(0, 16, kInk) && d.Is(3, 16, kInk) && !d.Is(4, 16, kInk);
       }},
      {POLYGONALCAPS, PC_INTERIORS, "a polygon's inside",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         const POINT points[] = {{2, 2}, {28, 2}, {2, 28}};
         Polygon(d.dc(), points, 3);
         return d.Is(8, 8, kFill);
       }},
      {TEXTCAPS, TC_OP_CHARACTER, "text placed character by character",
       [] {
         Canvas c(64, 32);
         SetTextColor(c.dc(), kInk);
         SetBkMode(c.dc(), TRANSPARENT);
         TextOutA(c.dc(), 2, 2, "HH", 2);
         SIZE one{}, two{};
         GetTextExtentPoint32A(c.dc(), "H", 1, &one);
         GetTextExtentPoint32A(c.dc(), "HH", 2, &two);
         // Two equal letters must measure exactly twice one letter, that is, each advances by its
         // own width.
         return !c.Where(kInk).empty() && two.cx == 2 * one.cx;
       }},
      {TEXTCAPS, TC_RA_ABLE, "a raster font",
       [] {
         Canvas c(64, 32);
         SelectObject(c.dc(), GetStockObject(OEM_FIXED_FONT));
         TEXTMETRICA tm{};
         GetTextMetricsA(c.dc(), &tm);
         SetTextColor(c.dc(), kInk);
         TextOutA(c.dc(), 0, 0, "A", 1);
         return !(tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) && !c.Where(kInk).empty();
       }},
      {CLIPCAPS, CP_RECTANGLE, "a clip rectangle",
       [] {
         Drawn d(0, static_cast<int>(kFill));
         SaveDC(d.dc());
         IntersectClipRect(d.dc(), 4, 4, 8, 8);
         Rectangle(d.dc(), 0, 0, 32, 32);
         RestoreDC(d.dc(), -1);
         // The clip leaves 4 x 4 = 16 pixels, and no more than those may differ from black.
         return d.Is(5, 5, kFill) && d.canvas.Where(RGB(0, 0, 0), true).size() == 16;
       }},
      {RASTERCAPS, RC_BITBLT, "a bit-block transfer",
       [] {
         Canvas from(4, 4, kFill), to(4, 4);
         BitBlt(to.dc(), 1, 1, 2, 2, from.dc(), 0, 0, SRCCOPY);
         // The block lands on columns and rows 1 and 2, so (3, 3) is the first pixel past it on
         // the diagonal.
         return to.At(1, 1) == kFill && to.At(2, 2) == kFill && to.At(3, 3) == RGB(0, 0, 0);
       }},
      {RASTERCAPS, RC_STRETCHBLT, "a stretched transfer",
       [] {
         Canvas from(2, 2), to(8, 8);
         SetPixel(from.dc(), 1, 1, kFill);
         StretchBlt(to.dc(), 0, 0, 8, 8, from.dc(), 0, 0, 2, 2, SRCCOPY);
         // Each source pixel grows to 4 x 4, so source (1, 1) fills 4 to 7 both ways and (3, 3)
         // still belongs to the black source (0, 0).
         return to.At(4, 4) == kFill && to.At(7, 7) == kFill && to.At(3, 3) == RGB(0, 0, 0);
       }},
      {RASTERCAPS, RC_BITMAP64, "a bitmap past 64 KB",
       [] {
         Canvas big(200, 200);  // 160,000 bytes
         SetPixel(big.dc(), 199, 199, kFill);
         return big.At(199, 199) == kFill;
       }},
      {RASTERCAPS, RC_DI_BITMAP, "GetDIBits and SetDIBits",
       [] {
         Canvas c(2, 2);
         // The negative height means rows from the top down, so in[0] is the top left pixel.
         DibInfo info = MakeDibInfo(2, -2, 32);
         uint32_t in[4] = {0x00FF0000, 0, 0, 0x000000FF}, out[4] = {};
         const int set = SetDIBits(c.dc(), c.bitmap(), 0, 2, in, info.info(), DIB_RGB_COLORS);
         const int got = GetDIBits(c.dc(), c.bitmap(), 0, 2, out, info.info(), DIB_RGB_COLORS);
         // Both calls return the number of lines handled. A 32-bit DIB value is 0x00RRGGBB, so
         // 0x00FF0000 reads back as red through the canvas.
         return set == 2 && got == 2 && out[0] == in[0] && out[3] == in[3] && c.At(0, 0) == RGB(255, 0, 0);
       }},
      {RASTERCAPS, RC_DIBTODEV, "SetDIBitsToDevice",
       [] {
         Canvas c(4, 4);
         DibInfo info = MakeDibInfo(1, -1, 32);
         // Blue in DIB order, the same colour as kFill although the COLORREF is written
         // 0x00FF0000.
         const uint32_t pixel = 0x000000FF;
         SetDIBitsToDevice(c.dc(), 2, 3, 1, 1, 0, 0, 0, 1, &pixel, info.info(), DIB_RGB_COLORS);
         return c.At(2, 3) == kFill;
       }},
      {RASTERCAPS, RC_STRETCHDIB, "StretchDIBits",
       [] {
         Canvas c(4, 4);
         DibInfo info = MakeDibInfo(1, -1, 32);
         const uint32_t pixel = 0x000000FF;
         const int lines = StretchDIBits(c.dc(), 0, 0, 4, 4, 0, 0, 1, 1, &pixel, info.info(), DIB_RGB_COLORS, SRCCOPY);
         // The count is of source lines, so it is 1 even though four rows were filled.
         return lines == 1 && c.At(3, 3) == kFill && c.At(0, 0) == kFill;
       }},
      {RASTERCAPS, RC_BIGFONT, "a font past 64 KB",
       [] {
         // A negative height asks for the size of the characters without internal leading.
         // tmHeight includes that leading, so it comes out at 200 or more.
         HFONT font = CreateFontA(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
         Canvas c(8, 8);
         HGDIOBJ old = SelectObject(c.dc(), font);
         TEXTMETRICA tm{};
         GetTextMetricsA(c.dc(), &tm);
         // The old font goes back before the deletion, because a selected font cannot be deleted.
         SelectObject(c.dc(), old);
         DeleteObject(font);
         return tm.tmHeight >= 200;
       }},
  };
}

TEST(DeviceCaps, EveryClaimedCapabilityDraws) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Gathers, for each index, the bits whose drawing was run.
  std::map<int, int> shown;
  for (const Claim& c : Claims()) {
    // The bit must be reported as well as drawn, so a capability that works but is not claimed
    // fails here.
    EXPECT_NE(GetDeviceCaps(dc, c.index) & c.bit, 0) << c.what << " is drawn but not claimed";
    EXPECT_TRUE(c.shows()) << c.what;
    shown[c.index] |= c.bit;
  }
  // Nothing is claimed that is not shown above.
  for (int index : {CURVECAPS, LINECAPS, POLYGONALCAPS, TEXTCAPS, CLIPCAPS, RASTERCAPS}) {
    // Exact equality catches the other direction: a reported bit with no entry in Claims makes the
    // two differ. CLIPCAPS, for instance, has to be CP_RECTANGLE and nothing else.
    EXPECT_EQ(GetDeviceCaps(dc, index), shown[index]) << "index " << index;
  }
  EXPECT_EQ(GetDeviceCaps(dc, SHADEBLENDCAPS), SB_NONE);
  DeleteDC(dc);
}

TEST(DisplayDc, NamesOfTheDisplayAndWhatIsRefused) {
  struct Case {
    // Either name can stand for the display, in upper or lower case, and the other may be null.
    // Naming something else in either place, or giving neither, makes the call fail.
    const char* driver;
    const char* device;
    bool made;
  };
  // Counted before anything is made and compared at the end, so a DC left over from a refused call
  // or a failed deletion shows up.
  const int live = w32x::GdiLiveObjectCount(OBJ_DC);
  const Case cases[] = {
      {"DISPLAY", nullptr, true},           {"display", nullptr, true},
      {"\\\\.\\DISPLAY1", nullptr, true},   {nullptr, "\\\\.\\DISPLAY1", true},
      {"DISPLAY", "\\\\.\\DISPLAY1", true}, {"DISPLAY", "LPT1", false},
      {"WINSPOOL", "Printer", false},       {nullptr, nullptr, false},
      {"\\\\.\\DISPLAY2", nullptr, false},  {"", nullptr, false},
  };
  for (const Case& c : cases) {
    // Both functions follow the same rules on names, so each case runs through both.
    for (bool info : {false, true}) {
      HDC dc = info ? CreateICA(c.driver, c.device, nullptr, nullptr) : CreateDCA(c.driver, c.device, nullptr, nullptr);
      const std::string what = std::string(info ? "CreateICA(" : "CreateDCA(") + (c.driver ? c.driver : "NULL") + "," +
                               (c.device ? c.device : "NULL") + ")";
      EXPECT_EQ(dc != nullptr, c.made) << what;
      if (!dc) continue;
      EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC)) << what;
      EXPECT_TRUE(DeleteDC(dc)) << what;
      // The first call freed the handle, so the second must fail.
      EXPECT_FALSE(DeleteDC(dc)) << what;
    }
  }
  // A display takes no device mode.
  char mode[256] = {};
  // Even a zeroed mode is refused; what counts is that the pointer is not null.
  EXPECT_EQ(CreateDCA("DISPLAY", nullptr, nullptr, reinterpret_cast<const DEVMODEA*>(mode)), nullptr);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_DC), live);
}

// The screen's pixels as the window system would hand them to display DCs.
std::vector<uint32_t>* g_screen = nullptr;
// Pixels in a row. Screen divides by it, so it must not be 0 while g_screen is set.
int g_screenWidth = 0;

// The hook that display DCs get their pixels from. It reads the globals at each call, so a change
// made by Use reaches DCs that already exist. The height follows from the size: 128 pixels at 16
// to a row make 8 rows. Without a vector the view is empty.
host::PixelView Screen() {
  if (!g_screen) return host::PixelView{};
  return host::PixelView{g_screen->data(), g_screenWidth, static_cast<int>(g_screen->size()) / g_screenWidth,
                         g_screenWidth * 4};
}

class DisplayPixels : public ::testing::Test {
 protected:
  // Keeps the hook that was installed before, so that TearDown can give it back.
  void SetUp() override { previous_ = gdi::SetDisplayPixelsHook(Screen); }
  void TearDown() override {
    gdi::SetDisplayPixelsHook(previous_);
    // The vector was a local of the test body and is gone by now, so the pointer must not outlive
    // this.
    g_screen = nullptr;
  }
  // Stores the pointer without copying: the vector stays the test's, and must live and keep its
  // size as long as DCs may draw on it.
  void Use(std::vector<uint32_t>* pixels, int width) {
    g_screen = pixels;
    g_screenWidth = width;
  }

  gdi::DisplayPixelsHook previous_ = nullptr;
};

TEST_F(DisplayPixels, ADisplayDcDrawsOnTheScreensPixelsWhereverTheyAre) {
  // The two differ in both width and height, so old bounds kept by mistake would show.
  std::vector<uint32_t> first(16 * 8, 0), second(10 * 10, 0);
  Use(&first, 16);
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 16);
  EXPECT_EQ(box.bottom, 8);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  // Runs off the screen to the right and below, so only the top and left borders are visible: (15,
  // 6) is on the white border and (15, 7) is in the black inside.
  EXPECT_TRUE(Rectangle(dc, 14, 6, 100, 100));
  EXPECT_EQ(first[6 * 16 + 14], 0x00FFFFFFu);
  EXPECT_EQ(GetPixel(dc, 15, 6), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 15, 7), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 16, 7), CLR_INVALID);

  // The window system replaced the screen's memory: the DC follows, its clip too.
  Use(&second, 10);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(Rectangle(dc, 8, 8, 100, 100));
  EXPECT_EQ(second[8 * 10 + 8], 0x00FFFFFFu);
  // (12, 7) was a valid point on the first screen, 16 x 8, so this shows that its bounds are no
  // longer used.
  EXPECT_EQ(GetPixel(dc, 12, 7), CLR_INVALID);

  // No screen at all: nothing to draw on, and drawing is still no error.
  Use(nullptr, 0);
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  EXPECT_TRUE(Rectangle(dc, 0, 0, 4, 4));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);

  // Bitmaps made for it are in the display's format, and none goes into it.
  Use(&first, 16);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 3);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 5);
  // A display DC holds no bitmap, so there is nothing to replace, and the query after this gives
  // null as well.
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
  HDC memory = CreateCompatibleDC(dc);
  // The refusal above left the bitmap unselected, so a memory DC can still take it.
  EXPECT_NE(SelectObject(memory, bitmap), nullptr);
  SetPixel(memory, 0, 0, RGB(1, 2, 3));
  EXPECT_TRUE(BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, SRCCOPY));
  // Screen pixels are 0x00RRGGBB; a COLORREF stored unchanged would read 0x00030201.
  EXPECT_EQ(first[0], 0x00010203u);
  // Comes before the bitmap's deletion, because the bitmap is still selected in this DC.
  DeleteDC(memory);
  DeleteObject(bitmap);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(DisplayPixels, AnInformationContextAnswersButDoesNotDraw) {
  std::vector<uint32_t> screen(8 * 8, 0);
  // A real screen is in place, so the refusals below come from the kind of DC and not from a lack
  // of pixels.
  Use(&screen, 8);
  HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  // Drawing reports failure here, unlike on a display DC without a screen, where it succeeds and
  // does nothing.
  EXPECT_FALSE(Rectangle(ic, 0, 0, 4, 4));
  EXPECT_FALSE(Ellipse(ic, 0, 0, 4, 4));
  EXPECT_FALSE(PatBlt(ic, 0, 0, 4, 4, WHITENESS));
  EXPECT_EQ(SetPixel(ic, 1, 1, RGB(255, 255, 255)), CLR_INVALID);
  EXPECT_FALSE(SetPixelV(ic, 1, 1, RGB(255, 255, 255)));
  EXPECT_FALSE(TextOutA(ic, 0, 0, "A", 1));
  EXPECT_FALSE(LineTo(ic, 5, 5));
  for (uint32_t p : screen) EXPECT_EQ(p, 0u);
  // Queries work: metrics, extents, the selected objects, the device's capabilities.
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(ic, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(ic, "Hi", 2, &size));
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(GetCurrentObject(ic, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL), 32);
  HBITMAP bitmap = CreateCompatibleBitmap(ic, 2, 2);
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(bitmap);
  EXPECT_TRUE(DeleteDC(ic));
}

TEST(DcOrigin, GetDCOrgExOfMemoryAndSurfaceDcs) {
  HDC memory = CreateCompatibleDC(nullptr);
  // Values other than 0, so the zeros below prove that the call wrote them.
  POINT p{-1, -1};
  SetViewportOrgEx(memory, 7, 7, nullptr);  // the viewport is no part of it
  EXPECT_TRUE(GetDCOrgEx(memory, &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_FALSE(GetDCOrgEx(memory, nullptr));
  EXPECT_FALSE(GetDCOrgEx(nullptr, &p));
  DeleteDC(memory);

  // A window whose client area starts at (5, 8) in a surface shown at (100, 200).
  std::vector<uint32_t> pixels(40 * 30);
  RECT clip{5, 8, 25, 28};
  HDC dc = gdi::CreateSurfaceDC(host::PixelView{pixels.data(), 40, 30, 160}, POINT{5, 8}, &clip, 1);
  gdi::SetSurfaceDCScreenOrigin(dc, POINT{100, 200});
  EXPECT_TRUE(GetDCOrgEx(dc, &p));
  // The surface's place on the screen plus the client origin within the surface: 100 + 5 and 200 +
  // 8.
  EXPECT_EQ(p.x, 105);
  EXPECT_EQ(p.y, 208);
  gdi::DeleteSurfaceDC(dc);
}

}  // namespace
}  // namespace gditest
