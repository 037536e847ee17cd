// Coordinate spaces: the eight mapping modes, window and viewport origins and
// extents, the isotropic adjustment, LPtoDP and DPtoLP with the platform's rounding,
// the world transform of GM_ADVANCED, and drawing, clipping, the current position and
// blits in logical units.
#include <cmath>
#include <string>

#include "gdi_test_util.h"

namespace gditest {
namespace {

using testsupport::SameImage;

struct FixedMode {
  int mode;
  const char* name;
  int inch;   // an inch in the mode's units
  int ySign;  // +1: y grows downward as on the device
};

// The documented units of the fixed modes; the display has 96 pixels to the inch.
const FixedMode kFixedModes[] = {
    {MM_TEXT, "MM_TEXT", 96, 1},
    {MM_LOMETRIC, "MM_LOMETRIC", 254, -1},
    {MM_HIMETRIC, "MM_HIMETRIC", 2540, -1},
    {MM_LOENGLISH, "MM_LOENGLISH", 100, -1},
    {MM_HIENGLISH, "MM_HIENGLISH", 1000, -1},
    {MM_TWIPS, "MM_TWIPS", 1440, -1},
};

// Back to device units, so that GetPixel reads pixels where they are.
void Plain(HDC dc) {
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  if (GetGraphicsMode(dc) == GM_ADVANCED) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
}

POINT ToDevice(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(LPtoDP(dc, &p, 1));
  return p;
}

POINT ToLogical(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(DPtoLP(dc, &p, 1));
  return p;
}

TEST(MapMode, EachFixedModesInchIsNinetySixPixels) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const FixedMode& m : kFixedModes) {
    EXPECT_NE(SetMapMode(dc, m.mode), 0) << m.name;
    EXPECT_EQ(GetMapMode(dc), m.mode) << m.name;
    for (int inches : {1, 10, -3}) {
      const POINT d = ToDevice(dc, inches * m.inch, inches * m.inch);
      EXPECT_EQ(d.x, 96 * inches) << m.name << " " << inches << " in";
      EXPECT_EQ(d.y, 96 * inches * m.ySign) << m.name << " " << inches << " in";
      const POINT l = ToLogical(dc, 96 * inches, 96 * inches * m.ySign);
      EXPECT_EQ(l.x, inches * m.inch) << m.name;
      EXPECT_EQ(l.y, inches * m.inch) << m.name;
    }
    // The fixed modes ignore new extents, which is no failure.
    SIZE before, after;
    GetWindowExtEx(dc, &before);
    EXPECT_TRUE(SetWindowExtEx(dc, 7, 9, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, 7, 9, nullptr));
    GetWindowExtEx(dc, &after);
    EXPECT_EQ(after.cx, before.cx) << m.name;
    EXPECT_EQ(ToDevice(dc, m.inch, 0).x, 96) << m.name;
  }
  EXPECT_EQ(SetMapMode(dc, 0), 0);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC + 1), 0);
  EXPECT_EQ(GetMapMode(dc), MM_TWIPS);
  EXPECT_EQ(SetMapMode(nullptr, MM_TEXT), 0);
  EXPECT_EQ(GetMapMode(nullptr), 0);
  DeleteDC(dc);
}

TEST(MapMode, OriginsExtentsAndTheirPreviousValues) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SIZE size;
  GetWindowExtEx(dc, &size);
  EXPECT_EQ(size.cx, 1);  // kept from MM_TEXT
  EXPECT_TRUE(SetWindowExtEx(dc, 100, 200, &size));
  EXPECT_EQ(size.cx, 1);
  EXPECT_TRUE(SetViewportExtEx(dc, 50, -400, nullptr));
  EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
  EXPECT_FALSE(SetViewportExtEx(dc, 5, 0, nullptr));
  POINT p;
  EXPECT_TRUE(SetWindowOrgEx(dc, 10, 20, &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_TRUE(OffsetWindowOrgEx(dc, 5, 5, &p));
  EXPECT_EQ(p.x, 10);
  EXPECT_TRUE(SetViewportOrgEx(dc, 300, 400, nullptr));
  GetWindowOrgEx(dc, &p);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 25);
  // device = (logical - window origin) * viewport / window + viewport origin
  POINT d = ToDevice(dc, 115, 75);
  EXPECT_EQ(d.x, (115 - 15) * 50 / 100 + 300);
  EXPECT_EQ(d.y, (75 - 25) * -400 / 200 + 400);

  EXPECT_TRUE(ScaleViewportExtEx(dc, 3, 1, 1, 2, &size));
  EXPECT_EQ(size.cx, 50);
  GetViewportExtEx(dc, &size);
  EXPECT_EQ(size.cx, 150);
  EXPECT_EQ(size.cy, -200);
  EXPECT_TRUE(ScaleWindowExtEx(dc, 1, 2, 1, 1, nullptr));
  GetWindowExtEx(dc, &size);
  EXPECT_EQ(size.cx, 50);
  EXPECT_FALSE(ScaleWindowExtEx(dc, 1, 0, 1, 1, nullptr));
  EXPECT_FALSE(ScaleWindowExtEx(dc, 0, 1, 1, 1, nullptr)) << "an extent of 0";
  EXPECT_FALSE(GetWindowExtEx(dc, nullptr));

  // MM_ANISOTROPIC keeps whatever extents it finds, a fixed mode's too.
  SetMapMode(dc, MM_LOMETRIC);
  SetMapMode(dc, MM_ANISOTROPIC);
  EXPECT_EQ(ToDevice(dc, 254 + 15, 0).x, 96 + 300);
  // MM_TEXT puts the extents back to one to one; the origins stay.
  SetMapMode(dc, MM_TEXT);
  d = ToDevice(dc, 15, 25);
  EXPECT_EQ(d.x, 300);
  EXPECT_EQ(d.y, 400);
  DeleteDC(dc);
}

TEST(MapMode, RoundingIsToTheNearestPixelHalvesUpward) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 4, 4, nullptr);
  SetViewportExtEx(dc, 1, 1, nullptr);
  struct Case {
    int logical, device;
  };
  // A quarter pixel a unit.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 1}, {6, 2}, {-1, 0}, {-2, 0}, {-3, -1}, {-6, -1}, {-7, -2}};
  for (const Case& c : cases) EXPECT_EQ(ToDevice(dc, c.logical, 0).x, c.device) << c.logical;
  // And back: a pixel is four units.
  EXPECT_EQ(ToLogical(dc, 3, 0).x, 12);
  EXPECT_FALSE(LPtoDP(dc, nullptr, 1));
  EXPECT_TRUE(LPtoDP(dc, nullptr, 0));
  DeleteDC(dc);
}

TEST(MapMode, IsotropicKeepsUnitsSquare) {
  struct Case {
    SIZE window, viewport, adjusted;
  };
  const Case cases[] = {
      {{1000, 1000}, {400, -300}, {300, -300}},  // x would stretch more: x shrinks
      {{1000, 1000}, {200, 500}, {200, 200}},   {{100, 50}, {400, 400}, {400, 200}},
      {{-100, 100}, {300, 600}, {300, 300}},     // signs stay as given
      {{300, 200}, {-600, -400}, {-600, -400}},  // already square
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    SetMapMode(dc, MM_TEXT);
    SetMapMode(dc, MM_ISOTROPIC);
    EXPECT_TRUE(SetWindowExtEx(dc, c.window.cx, c.window.cy, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, c.viewport.cx, c.viewport.cy, nullptr));
    SIZE v;
    GetViewportExtEx(dc, &v);
    EXPECT_EQ(v.cx, c.adjusted.cx) << c.window.cx << "x" << c.window.cy << " on " << c.viewport.cx << "x"
                                   << c.viewport.cy;
    EXPECT_EQ(v.cy, c.adjusted.cy) << c.window.cx << "x" << c.window.cy << " on " << c.viewport.cx << "x"
                                   << c.viewport.cy;
  }
  DeleteDC(dc);

  // A circle in logical units is a circle on the device, whatever the viewport's shape.
  Canvas canvas(200, 100);
  SetMapMode(canvas.dc(), MM_ISOTROPIC);
  SetWindowExtEx(canvas.dc(), 1000, 1000, nullptr);
  SetViewportExtEx(canvas.dc(), 200, -100, nullptr);
  SetViewportOrgEx(canvas.dc(), 100, 50, nullptr);
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  Ellipse(canvas.dc(), -400, -400, 400, 400);
  Plain(canvas.dc());
  const PointSet drawn = canvas.Where(RGB(0, 0, 0), true);
  ASSERT_FALSE(drawn.empty());
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (auto [x, y] : drawn) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(right - left, bottom - top);
  EXPECT_EQ(right - left + 1, 80);  // 800 units at 100 pixels to 1000
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

// Draws the same figures through a mapping mode: coordinates in pixels, scaled into
// the mode's units and flipped where its y grows upward, with the viewport origin at
// (px, py) of the device.
void DrawFigures(HDC dc, int inch, int ySign, bool reversedCorners) {
  auto u = [&](int pixels) { return pixels * inch / 48 / 2; };  // pixels are multiples of 48
  auto x = [&](int px) { return u(px); };
  auto y = [&](int py) { return u(py) * ySign; };
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  if (reversedCorners) {
    Rectangle(dc, x(144), y(144), x(48), y(48));
    Ellipse(dc, x(240), y(48), x(144), y(144));
  } else {
    Rectangle(dc, x(48), y(48), x(144), y(144));
    Ellipse(dc, x(144), y(144), x(240), y(48));
  }
  RoundRect(dc, x(192), y(192), x(288), y(288), u(48), u(96));
  const POINT triangle[] = {{x(0), y(192)}, {x(96), y(240)}, {x(0), y(288)}};
  Polygon(dc, triangle, 3);
  MoveToEx(dc, x(288), y(0), nullptr);
  LineTo(dc, x(96), y(288));
  SetPixelV(dc, x(240), y(240), RGB(255, 0, 0));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(MapMode, FiguresDrawTheSameInEveryFixedMode) {
  Canvas expected(300, 300);
  SetViewportOrgEx(expected.dc(), 5, 3, nullptr);
  DrawFigures(expected.dc(), 96, 1, false);
  for (const FixedMode& m : kFixedModes) {
    for (bool reversed : {false, true}) {
      Canvas canvas(300, 300);
      SetMapMode(canvas.dc(), m.mode);
      SetViewportOrgEx(canvas.dc(), 5, 3, nullptr);
      DrawFigures(canvas.dc(), m.inch, m.ySign, reversed);
      EXPECT_TRUE(
          SameImage(canvas.Image(), expected.Image(), std::string("mapping_") + m.name + (reversed ? "_reversed" : "")))
          << m.name << (reversed ? ", corners reversed" : "");
    }
  }
}

TEST(MapMode, ClipAndCurrentPositionAreLogical) {
  Canvas canvas(40, 40);
  HDC dc = canvas.dc();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 2, 2, nullptr);
  EXPECT_EQ(IntersectClipRect(dc, 2, 2, 10, 10), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 10);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 20, 20);
  SaveDC(dc);
  Plain(dc);
  const PointSet white = canvas.Where(RGB(255, 255, 255));
  EXPECT_EQ(white.size(), 16u * 16u);  // device 4..19 in both directions
  EXPECT_TRUE(white.count({4, 4}));
  EXPECT_TRUE(white.count({19, 19}));
  RestoreDC(dc, -1);
  SelectObject(dc, GetStockObject(BLACK_PEN));

  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 7, 1);
  POINT at;
  GetCurrentPositionEx(dc, &at);
  EXPECT_EQ(at.x, 7);
  EXPECT_EQ(at.y, 1);

  // Text with TA_UPDATECP moves the position by its width in logical units (the font
  // is scaled with the mapping, so its extent is the same number of units).
  SetTextAlign(dc, TA_UPDATECP);
  SIZE size;
  GetTextExtentPoint32A(dc, "ab", 2, &size);
  MoveToEx(dc, 2, 2, nullptr);
  TextOutA(dc, 0, 0, "ab", 2);
  GetCurrentPositionEx(dc, &at);
  EXPECT_EQ(at.x, 2 + size.cx);
}

TEST(MapMode, BlitsMapEachDcsRectangle) {
  Canvas source(2, 2);
  SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc(), 1, 1, RGB(0, 0, 255));
  // Two pixels to the unit: the blit stretches.
  Canvas big(4, 4);
  SetMapMode(big.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(big.dc(), 2, 2, nullptr);
  EXPECT_TRUE(BitBlt(big.dc(), 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY));
  SaveDC(big.dc());
  Plain(big.dc());
  EXPECT_EQ(big.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(big.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(big.At(3, 0), RGB(0, 0, 0));
  RestoreDC(big.dc(), -1);
  // y growing upward from the bottom row: the picture comes out upside down.
  Canvas flipped(2, 2);
  SetMapMode(flipped.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(flipped.dc(), 1, -1, nullptr);
  SetViewportOrgEx(flipped.dc(), 0, 2, nullptr);
  EXPECT_TRUE(BitBlt(flipped.dc(), 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY));
  Plain(flipped.dc());
  EXPECT_EQ(flipped.At(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(flipped.At(1, 0), RGB(0, 0, 255));
  // PatBlt fills the mapped rectangle.
  SelectObject(big.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(PatBlt(big.dc(), 1, 1, -1, -1, PATCOPY));
  Plain(big.dc());
  EXPECT_EQ(big.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(big.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(big.At(2, 2), RGB(0, 0, 255));
}

TEST(WorldTransform, OnlyInTheAdvancedModeAndNeverSingular) {
  HDC dc = CreateCompatibleDC(nullptr);
  const XFORM shift{1, 0, 0, 1, 10, 20};
  EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
  EXPECT_FALSE(SetWorldTransform(dc, &shift));
  EXPECT_FALSE(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(dc, 3), 0);
  EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_TRUE(SetWorldTransform(dc, &shift));
  POINT d = ToDevice(dc, 1, 2);
  EXPECT_EQ(d.x, 11);
  EXPECT_EQ(d.y, 22);
  const XFORM flat{1, 2, 2, 4, 0, 0};
  EXPECT_FALSE(SetWorldTransform(dc, &flat)) << "a singular transform maps the plane onto a line";
  EXPECT_FALSE(SetWorldTransform(dc, nullptr));
  XFORM got;
  EXPECT_TRUE(GetWorldTransform(dc, &got));
  EXPECT_EQ(got.eDx, 10);
  // Not back to GM_COMPATIBLE until the transform is the identity again.
  EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), 0);
  EXPECT_TRUE(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), GM_ADVANCED);
  DeleteDC(dc);
}

TEST(WorldTransform, LeftAndRightMultiplyOrderTheTransforms) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetGraphicsMode(dc, GM_ADVANCED);
  const XFORM twice{2, 0, 0, 2, 0, 0}, shift{1, 0, 0, 1, 10, 0};
  SetWorldTransform(dc, &twice);
  // Left: the new transform applies first (shift, then scale).
  EXPECT_TRUE(ModifyWorldTransform(dc, &shift, MWT_LEFTMULTIPLY));
  EXPECT_EQ(ToDevice(dc, 1, 0).x, (1 + 10) * 2);
  SetWorldTransform(dc, &twice);
  // Right: the new transform applies last (scale, then shift).
  EXPECT_TRUE(ModifyWorldTransform(dc, &shift, MWT_RIGHTMULTIPLY));
  EXPECT_EQ(ToDevice(dc, 1, 0).x, 1 * 2 + 10);
  EXPECT_FALSE(ModifyWorldTransform(dc, &shift, 7));
  EXPECT_FALSE(ModifyWorldTransform(dc, nullptr, MWT_LEFTMULTIPLY));
  // A quarter turn: x goes down the device, y to the left; DPtoLP undoes it.
  const XFORM turn{0, 1, -1, 0, 0, 0};
  SetWorldTransform(dc, &turn);
  POINT d = ToDevice(dc, 10, 3);
  EXPECT_EQ(d.x, -3);
  EXPECT_EQ(d.y, 10);
  const POINT l = ToLogical(dc, -3, 10);
  EXPECT_EQ(l.x, 10);
  EXPECT_EQ(l.y, 3);

  // The clip box in logical units bounds the turned device box.
  {
    Canvas canvas(40, 20);
    SetGraphicsMode(canvas.dc(), GM_ADVANCED);
    SetWorldTransform(canvas.dc(), &turn);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, -40);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 0);
  }

  XFORM combined;
  EXPECT_TRUE(CombineTransform(&combined, &shift, &twice));
  EXPECT_EQ(combined.eDx, 20);
  EXPECT_EQ(combined.eM11, 2);
  EXPECT_FALSE(CombineTransform(nullptr, &shift, &twice));
  DeleteDC(dc);
}

TEST(WorldTransform, RectanglesIncludeTheirLastRowAndColumn) {
  Canvas canvas(10, 10);
  SetGraphicsMode(canvas.dc(), GM_ADVANCED);
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  Rectangle(canvas.dc(), 2, 2, 6, 6);
  // Identity world transform: GetPixel reads device pixels here. With the null pen one pixel less each way, as in
  // GM_COMPATIBLE: 2..5.
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)).size(), 16u);
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  Rectangle(canvas.dc(), 2, 2, 6, 6);
  const PointSet white = canvas.Where(RGB(255, 255, 255));
  EXPECT_EQ(white.size(), 25u);
  EXPECT_TRUE(white.count({6, 6}));
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

// A rotated box filled by the brush covers the pixels whose centres lie inside the
// rotated box, as a brute-force test of each pixel finds them.
TEST(WorldTransform, ARotatedBoxFillsThePixelsInsideIt) {
  Canvas canvas(60, 60);
  HDC dc = canvas.dc();
  SetGraphicsMode(dc, GM_ADVANCED);
  const double angle = 0.5;
  const XFORM turn{static_cast<FLOAT>(std::cos(angle)),
                   static_cast<FLOAT>(std::sin(angle)),
                   static_cast<FLOAT>(-std::sin(angle)),
                   static_cast<FLOAT>(std::cos(angle)),
                   30,
                   10};
  SetWorldTransform(dc, &turn);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 30, 20);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // The corners on the device, rounded as the mapping rounds them.
  POINT corners[] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
  LPtoDP(dc, corners, 4);
  auto inside = [&](double x, double y) {
    bool in = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
      const double xi = corners[i].x, yi = corners[i].y, xj = corners[j].x, yj = corners[j].y;
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  PointSet expected;
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 60; x++)
      if (inside(x + 0.5, y + 0.5)) expected.insert({x, y});
  Plain(dc);
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), expected);
  EXPECT_GT(expected.size(), 500u);
}

}  // namespace
}  // namespace gditest
