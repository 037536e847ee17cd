// Polygons and polylines: both fill modes, PolyPolygon, PolylineTo and PolyPolyline,
// checked against the polygon regions of the same points and against single calls.
#include "gdi_test_util.h"

namespace gditest {
namespace {

constexpr int kSide = 48;

PointSet RegionPixels(HRGN rgn) {
  PointSet set;
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++)
      if (PtInRegion(rgn, x, y)) set.insert({x, y});
  return set;
}

// What the brush fills with no pen.
PointSet Filled(int mode, const POINT* points, const INT* counts, int polygons) {
  Canvas canvas(kSide, kSide);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  EXPECT_NE(SetPolyFillMode(canvas.dc(), mode), 0);
  EXPECT_EQ(GetPolyFillMode(canvas.dc()), mode);
  if (polygons == 1) {
    EXPECT_TRUE(Polygon(canvas.dc(), points, counts[0]));
  } else {
    EXPECT_TRUE(PolyPolygon(canvas.dc(), points, counts, polygons));
  }
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  return canvas.Where(RGB(255, 255, 255));
}

TEST(Polygons, FillsMatchTheRegionsOfBothModes) {
  const POINT star[] = {{24, 2}, {38, 44}, {2, 16}, {46, 16}, {10, 44}};
  const POINT squares[] = {{2, 2},   {30, 2},  {30, 30}, {2, 30},  {14, 14}, {44, 14},
                           {44, 44}, {14, 44}, {20, 20}, {20, 26}, {26, 26}, {26, 20}};  // the last wound the other way
  const INT starCount[] = {5}, squareCounts[] = {4, 4, 4};
  for (int mode : {ALTERNATE, WINDING}) {
    HRGN one = CreatePolygonRgn(star, 5, mode);
    EXPECT_EQ(Filled(mode, star, starCount, 1), RegionPixels(one)) << "star, mode " << mode;
    HRGN many = CreatePolyPolygonRgn(squares, squareCounts, 3, mode);
    EXPECT_EQ(Filled(mode, squares, squareCounts, 3), RegionPixels(many)) << "squares, mode " << mode;
    DeleteObject(one);
    DeleteObject(many);
  }
  // The star's middle: a hole under ALTERNATE only.
  EXPECT_FALSE(Filled(ALTERNATE, star, starCount, 1).count({24, 24}));
  EXPECT_TRUE(Filled(WINDING, star, starCount, 1).count({24, 24}));
  // The inner square wound against the others: a hole under WINDING too (1 - 1 + 1 = 1
  // there: inside both squares and itself), under ALTERNATE inside three edges' worth.
  EXPECT_TRUE(Filled(WINDING, squares, squareCounts, 3).count({22, 22}));
  EXPECT_FALSE(Filled(WINDING, squares, squareCounts, 3).count({40, 8}));
}

TEST(Polygons, BadArgumentsFail) {
  Canvas canvas(8, 8);
  const POINT p[] = {{0, 0}, {5, 0}, {5, 5}};
  const INT bad[] = {3, 1};
  EXPECT_FALSE(PolyPolygon(canvas.dc(), p, bad, 2));
  EXPECT_FALSE(PolyPolygon(canvas.dc(), nullptr, bad, 1));
  EXPECT_FALSE(PolyPolygon(canvas.dc(), p, bad, 0));
  EXPECT_EQ(SetPolyFillMode(canvas.dc(), 3), 0);
  EXPECT_EQ(GetPolyFillMode(canvas.dc()), ALTERNATE);
  EXPECT_FALSE(PolylineTo(canvas.dc(), p, 0));
  const DWORD badLines[] = {1};
  EXPECT_FALSE(PolyPolyline(canvas.dc(), p, badLines, 1));
  EXPECT_EQ(GetPolyFillMode(nullptr), 0);
}

TEST(Polylines, PolylineToAndPolyPolylineDrawAsTheirSingleCalls) {
  const POINT points[] = {{30, 4}, {30, 30}, {4, 40}, {44, 44}, {10, 10}};
  Canvas expected(kSide, kSide), actual(kSide, kSide);
  SelectObject(expected.dc(), GetStockObject(WHITE_PEN));
  SelectObject(actual.dc(), GetStockObject(WHITE_PEN));
  MoveToEx(expected.dc(), 4, 4, nullptr);
  for (const POINT& p : points) LineTo(expected.dc(), p.x, p.y);
  MoveToEx(actual.dc(), 4, 4, nullptr);
  EXPECT_TRUE(PolylineTo(actual.dc(), points, 5));
  POINT at;
  GetCurrentPositionEx(actual.dc(), &at);
  EXPECT_EQ(at.x, 10);
  EXPECT_EQ(at.y, 10);
  EXPECT_TRUE(testsupport::SameImage(actual.Image(), expected.Image(), "polylineto"));

  // PolyPolyline: each run on its own, the current position untouched.
  Canvas single(kSide, kSide), poly(kSide, kSide);
  SelectObject(single.dc(), GetStockObject(WHITE_PEN));
  SelectObject(poly.dc(), GetStockObject(WHITE_PEN));
  const DWORD counts[] = {2, 3};
  Polyline(single.dc(), points, 2);
  Polyline(single.dc(), points + 2, 3);
  EXPECT_TRUE(PolyPolyline(poly.dc(), points, counts, 2));
  GetCurrentPositionEx(poly.dc(), &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_TRUE(testsupport::SameImage(poly.Image(), single.Image(), "polypolyline"));
}

}  // namespace
}  // namespace gditest
