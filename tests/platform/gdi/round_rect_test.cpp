// RoundRect: the box of Rectangle with corners along the corner ellipse; no corners
// give Rectangle, corners as large as the box give Ellipse, the null pen's figure is
// the round-rectangle region of the box less its last row and column.
#include "gdi_test_util.h"

namespace gditest {
namespace {

constexpr COLORREF kPen = RGB(255, 255, 255), kFill = RGB(0, 0, 255);

// What a figure drawn with a pen of `width` and a blue brush leaves: pen, brush sets.
template <class Draw>
std::pair<PointSet, PointSet> Drawn(int width, Draw draw) {
  Canvas canvas(48, 40);
  HPEN pen = CreatePen(PS_SOLID, width, kPen);
  HBRUSH brush = CreateSolidBrush(kFill);
  SelectObject(canvas.dc(), pen);
  SelectObject(canvas.dc(), brush);
  draw(canvas.dc());
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
  return {canvas.Where(kPen), canvas.Where(kFill)};
}

TEST(RoundRect, NoCornersIsRectangleAndFullCornersIsEllipse) {
  const RECT boxes[] = {{2, 3, 30, 20}, {30, 20, 2, 3}, {5, 5, 45, 38}, {10, 10, 13, 30}};
  for (const RECT& b : boxes) {
    for (int width : {0, 1, 3}) {
      const auto box = Drawn(width, [&](HDC dc) { Rectangle(dc, b.left, b.top, b.right, b.bottom); });
      const auto square = Drawn(width, [&](HDC dc) { RoundRect(dc, b.left, b.top, b.right, b.bottom, 0, 0); });
      EXPECT_EQ(square, box) << b.left << "," << b.top << "," << b.right << "," << b.bottom << " pen " << width;
      const int w = std::abs(b.right - b.left), h = std::abs(b.bottom - b.top);
      const auto ellipse = Drawn(width, [&](HDC dc) { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
      const auto round = Drawn(width, [&](HDC dc) { RoundRect(dc, b.left, b.top, b.right, b.bottom, w, h); });
      EXPECT_EQ(round, ellipse) << b.left << "," << b.top << "," << b.right << "," << b.bottom << " pen " << width;
      // Corners larger than the box are the box's size.
      const auto larger = Drawn(width, [&](HDC dc) { RoundRect(dc, b.left, b.top, b.right, b.bottom, 3 * w, 3 * h); });
      EXPECT_EQ(larger, ellipse);
    }
  }
}

TEST(RoundRect, TheNullPensFigureIsTheRegionOfTheShrunkBox) {
  Canvas canvas(48, 40);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  RoundRect(canvas.dc(), 4, 4, 40, 30, 12, 8);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  HRGN rgn = CreateRoundRectRgn(4, 4, 39, 29, 12, 8);
  PointSet expected;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 48; x++)
      if (PtInRegion(rgn, x, y)) expected.insert({x, y});
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), expected);
  DeleteObject(rgn);
}

TEST(RoundRect, ThePenIsTheFiguresBorderAndTheBrushFillsInside) {
  const auto [pen, fill] = Drawn(0, [](HDC dc) { RoundRect(dc, 4, 4, 40, 30, 16, 12); });
  PointSet figure = pen;
  figure.insert(fill.begin(), fill.end());
  // Every pen pixel touches the outside; every brush pixel has all four neighbours in.
  for (auto [x, y] : pen) {
    const bool edge = !figure.count({x - 1, y}) || !figure.count({x + 1, y}) || !figure.count({x, y - 1}) ||
                      !figure.count({x, y + 1});
    EXPECT_TRUE(edge) << x << "," << y;
  }
  for (auto [x, y] : fill) {
    EXPECT_TRUE(figure.count({x - 1, y}) && figure.count({x + 1, y}) && figure.count({x, y - 1}) &&
                figure.count({x, y + 1}));
  }
  EXPECT_FALSE(figure.count({4, 4})) << "corner cut";
  EXPECT_TRUE(pen.count({4, 17})) << "straight side";
  EXPECT_TRUE(pen.count({22, 29}));
  EXPECT_FALSE(figure.count({40, 17}));
  EXPECT_FALSE(RoundRect(nullptr, 0, 0, 4, 4, 2, 2));
}

}  // namespace
}  // namespace gditest
