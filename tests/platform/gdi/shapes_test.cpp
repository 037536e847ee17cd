// Pixel rules of Rectangle, Ellipse, LineTo, Polyline and Polygon, and of the binary
// raster operations, on memory DCs.
#include <array>
#include <functional>
#include <limits>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Draws figures on small canvases and compares the coloured pixels with sets computed in the test,
// by simple loops, literal pixel lists or exact arithmetic. Most figures go through Draw, which
// picks pen and brush by style; BoxPixels, Boundary and ExpectGoodEllipse describe what should
// appear. Background, pen and brush have three different colours, so one canvas tells outline,
// fill and untouched pixels apart. Each test runs once for either value of the fixture's bool
// parameter, and the expected pixels are the same both times.
constexpr COLORREF kBack = RGB(0, 0, 0);
constexpr COLORREF kPen = RGB(255, 255, 255);
constexpr COLORREF kBrush = RGB(64, 160, 255);

// The names give positions in the call, not an order: left may be greater than right and top
// greater than bottom.
struct Corners {
  int left, top, right, bottom;
};

// The four orders in which two corners of a box can be given.
std::array<Corners, 4> Orders(int l, int t, int r, int b) {
  return {Corners{l, t, r, b}, Corners{r, t, l, b}, Corners{l, b, r, t}, Corners{r, b, l, t}};
}

// Draws a figure with the pen and brush the drawing statements use: a one-pixel pen
// with the hollow brush (outlined), or a solid brush with the null pen (filled).
enum class Style { Outlined, Filled, Both };

// The selections p and b are declared after pen and brush and so end before them. Keep that order,
// since an object has to leave the DC before it is deleted.
void Draw(HDC dc, bool ellipse, const Corners& c, Style style) {
  Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
  Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
  // The cast gives both branches of the conditional the same handle type; without it the stock
  // object and the owned pen would not match.
  Selected p(dc, style == Style::Filled ? GetStockObject(NULL_PEN) : static_cast<HGDIOBJ>(pen));
  Selected b(dc, style == Style::Outlined ? GetStockObject(NULL_BRUSH) : static_cast<HGDIOBJ>(brush));
  if (ellipse) {
    Ellipse(dc, c.left, c.top, c.right, c.bottom);
  } else {
    Rectangle(dc, c.left, c.top, c.right, c.bottom);
  }
}

// Right and bottom are exclusive. With ringOnly just the outermost pixels are kept: a box of 20 x
// 10 gives 2 * 20 + 2 * 8 = 56.
PointSet BoxPixels(int l, int t, int r, int b, bool ringOnly) {
  PointSet set;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++)
      if (!ringOnly || x == l || x == r - 1 || y == t || y == b - 1) set.insert({x, y});
  return set;
}

class Shapes : public BothPaths {};

TEST_P(Shapes, OutlinedRectangleIsTheRingOfTheBoxWithoutRightAndBottom) {
  for (const Corners& c : Orders(100, 170, 200, 220)) {
    Canvas canvas(220, 240, kBack);
    Draw(canvas.dc(), false, c, Style::Outlined);
    // The ring runs over columns 100..199 and rows 170..219 whichever two corners are named first.
    EXPECT_EQ(canvas.Where(kPen), BoxPixels(100, 170, 200, 220, true)) << c.left << "," << c.top;
    // Everything that differs from the background must be of the pen's colour, so a stray fill or
    // a blended pixel fails here.
    EXPECT_EQ(canvas.Where(kBack, true), canvas.Where(kPen));
  }
}

TEST_P(Shapes, FilledRectangleWithTheNullPenShrinksByOne) {
  for (const Corners& c : Orders(101, 171, 200, 220)) {
    Canvas canvas(220, 240, kBack);
    Draw(canvas.dc(), false, c, Style::Filled);
    // With the null pen the last column and row stay empty: 101..200 fills columns 101..198, and
    // 171..220 fills rows 171..218.
    EXPECT_EQ(canvas.Where(kBrush), BoxPixels(101, 171, 199, 219, false));
    EXPECT_EQ(canvas.Where(kBack, true), canvas.Where(kBrush));
  }
}

TEST_P(Shapes, PenRingAndBrushInsideCoverTheBoxOnce) {
  Canvas canvas(40, 40, kBack);
  Draw(canvas.dc(), false, {5, 6, 25, 16}, Style::Both);
  EXPECT_EQ(canvas.Where(kPen), BoxPixels(5, 6, 25, 16, true));
  // The fill starts one pixel inside the ring on each side, so the two sets meet without a gap or
  // an overlap.
  EXPECT_EQ(canvas.Where(kBrush), BoxPixels(6, 7, 24, 15, false));
}

TEST_P(Shapes, InsideFramePenRingStaysInsideTheBox) {
  Canvas canvas(40, 40, kBack);
  Owned<HPEN> pen(CreatePen(PS_INSIDEFRAME, 3, kPen));
  Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
  Selected p(canvas.dc(), pen);
  Selected b(canvas.dc(), brush);
  Rectangle(canvas.dc(), 5, 5, 25, 20);
  // Three pixels of pen lie inside each side: 5 + 3 = 8, 25 - 3 = 22 and 20 - 3 = 17 bound the
  // fill.
  EXPECT_EQ(canvas.Where(kBrush), BoxPixels(8, 8, 22, 17, false));
  PointSet ring = BoxPixels(5, 5, 25, 20, false);
  for (const Point& inside : BoxPixels(8, 8, 22, 17, false)) ring.erase(inside);
  EXPECT_EQ(canvas.Where(kPen), ring);
}

TEST_P(Shapes, EmptyBoxesDrawNothing) {
  Canvas canvas(30, 30, kBack);
  for (bool ellipse : {false, true}) {
    Draw(canvas.dc(), ellipse, {10, 10, 10, 20}, Style::Both);
    Draw(canvas.dc(), ellipse, {10, 10, 20, 10}, Style::Both);
    Draw(canvas.dc(), ellipse, {10, 10, 11, 20}, Style::Filled);  // one wide: nothing left
  }
  EXPECT_TRUE(canvas.Where(kBack, true).empty());
}

// Properties every ellipse must have, checked on its pixel set: inside the covered
// box, touching all four sides, symmetric about the centre on both axes, each row one
// run, and the runs growing towards the middle.
void ExpectGoodEllipse(const PointSet& pixels, int l, int t, int r, int b) {
  // Stops this helper on an empty set, as the extremes below would be meaningless. The calling
  // test goes on after it.
  ASSERT_FALSE(pixels.empty());
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  for (auto [x, y] : pixels) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    // The last column is r - 1, so x pairs with l + r - 1 - x: in a box 51..99 column 51 pairs
    // with 98.
    EXPECT_TRUE(pixels.count({l + r - 1 - x, y})) << "mirror in x of " << x << "," << y;
    EXPECT_TRUE(pixels.count({x, t + b - 1 - y})) << "mirror in y of " << x << "," << y;
  }
  EXPECT_EQ(minX, l);
  EXPECT_EQ(maxX, r - 1);
  EXPECT_EQ(minY, t);
  EXPECT_EQ(maxY, b - 1);
  int previousWidth = 0;
  // Goes from the top to the middle row, counting it when the height is odd: 3 rows of 5, 2 rows
  // of 4. The mirror check above covers the lower half.
  for (int y = t; y < t + (b - t + 1) / 2; y++) {
    int first = -1, last = -1, count = 0;
    for (int x = l; x < r; x++) {
      if (pixels.count({x, y})) {
        if (first < 0) first = x;
        last = x;
        count++;
      }
    }
    ASSERT_GT(count, 0) << "row " << y;
    // A row without holes has as many pixels as the distance from its first to its last; a gap
    // makes the count smaller.
    EXPECT_EQ(count, last - first + 1) << "row " << y << " is not one run";
    EXPECT_GE(count, previousWidth) << "row " << y;
    previousWidth = count;
  }
}

// The pixels of a set that have a 4-neighbour outside it.
PointSet Boundary(const PointSet& set) {
  // Diagonal neighbours do not count, so the result is a thin outline whose steps may touch at
  // corners alone.
  PointSet out;
  for (auto [x, y] : set) {
    if (!set.count({x - 1, y}) || !set.count({x + 1, y}) || !set.count({x, y - 1}) || !set.count({x, y + 1}))
      out.insert({x, y});
  }
  return out;
}

TEST_P(Shapes, SceneEllipsesAreSymmetricAndTouchTheirBoxes) {
  // box is what the call is given, covered the box the pixels should fill; for the filled style it
  // is one smaller at the right and bottom.
  struct Case {
    Corners box;
    Style style;
    Corners covered;
  };
  const Case cases[] = {
      {{10, 100, 200, 150}, Style::Outlined, {10, 100, 200, 150}},
      {{11, 171, 50, 220}, Style::Filled, {11, 171, 49, 219}},
      {{51, 171, 100, 220}, Style::Filled, {51, 171, 99, 219}},  // the scene's circle
  };
  for (const Case& c : cases) {
    for (const Corners& order : Orders(c.box.left, c.box.top, c.box.right, c.box.bottom)) {
      Canvas canvas(220, 240, kBack);
      Draw(canvas.dc(), true, order, c.style);
      PointSet drawn = canvas.Where(kBack, true);
      if (c.style == Style::Outlined) {
        // Fill the outline's inside to check the shape it encloses.
        Canvas filled(220, 240, kBack);
        Draw(filled.dc(), true, order, Style::Both);
        PointSet shape = filled.Where(kBack, true);
        // The outline must be exactly the edge of the figure that pen and brush cover together,
        // neither thicker nor with gaps.
        EXPECT_EQ(drawn, Boundary(shape));
        ExpectGoodEllipse(shape, c.covered.left, c.covered.top, c.covered.right, c.covered.bottom);
      } else {
        ExpectGoodEllipse(drawn, c.covered.left, c.covered.top, c.covered.right, c.covered.bottom);
      }
    }
  }
}

TEST_P(Shapes, CircleIsSymmetricAboutItsDiagonal) {
  Canvas canvas(60, 60, kBack);
  // The null pen leaves columns and rows 1..49. Both axes start at the same number, so swapping x
  // and y mirrors the circle about its diagonal.
  Draw(canvas.dc(), true, {1, 1, 51, 51}, Style::Filled);  // 49 x 49
  PointSet pixels = canvas.Where(kBrush);
  for (auto [x, y] : pixels) EXPECT_TRUE(pixels.count({y, x})) << x << "," << y;
}

TEST_P(Shapes, NullPenEllipseIsTheEllipseOfTheShrunkBox) {
  // The second box shrinks to a single row and the third to a single column, where an ellipse
  // degenerates to a line.
  for (Corners c : {Corners{3, 4, 40, 30}, Corners{0, 0, 9, 2}, Corners{5, 5, 7, 30}}) {
    Canvas withPen(50, 50, kBack), withoutPen(50, 50, kBack);
    // This box is made one smaller by hand, and with the pen all of it is covered; the other
    // canvas gets the full box and relies on the null pen to shrink it.
    Draw(withPen.dc(), true, {c.left, c.top, c.right - 1, c.bottom - 1}, Style::Both);
    Draw(withoutPen.dc(), true, c, Style::Filled);
    EXPECT_EQ(withPen.Where(kBack, true), withoutPen.Where(kBack, true));
  }
}

// Tiny ellipses, row by row ('#' drawn).
TEST_P(Shapes, SmallEllipses) {
  struct Case {
    int w, h;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {1, 1, {"#"}},
      {2, 2, {"##", "##"}},
      {3, 3, {".#.", "###", ".#."}},
      {4, 4, {".##.", "####", "####", ".##."}},
      {5, 1, {"#####"}},
      {1, 4, {"#", "#", "#", "#"}},
      {7, 3, {".#####.", "#######", ".#####."}},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10, kBack);
    // Starting at (1, 1) leaves a free row and column before the figure, so pixels spilling over
    // the left or top would land on the canvas.
    Draw(canvas.dc(), true, {1, 1, 1 + c.w, 1 + c.h}, Style::Both);
    for (int y = 0; y < c.h; y++) {
      std::string row;
      for (int x = 0; x < c.w; x++) row += canvas.At(1 + x, 1 + y) == kBack ? '.' : '#';
      EXPECT_EQ(row, c.rows[y]) << c.w << "x" << c.h << " row " << y;
    }
    // The row check looks inside the box alone; comparing the total number of drawn pixels catches
    // those outside it.
    EXPECT_EQ(canvas.Where(kBack, true).size(), [&] {
      size_t n = 0;
      for (const auto& row : c.rows) n += std::count(row.begin(), row.end(), '#');
      return n;
    }());
  }
}

// Large ellipses, checked against the pixel test the row computation stands for:
// a pixel at doubled offsets (X, Y) from the centre is in when its inner neighbour
// along the row or along the column lies inside B²X² + A²Y² <= A²B².
TEST_P(Shapes, EllipseRowsMatchTheMidpointTest) {
  for (auto [w, h] : {std::pair{190, 50}, std::pair{31, 200}, std::pair{64, 64}, std::pair{255, 3}}) {
    Canvas canvas(260, 210, kBack);
    Draw(canvas.dc(), true, {0, 0, w, h}, Style::Both);
    // These are the lengths between the centres of the outermost pixels. Doubling the offsets
    // below keeps everything in whole numbers even when the centre falls between two pixels.
    const long long a = w - 1, b = h - 1;
    for (int j = 0; j < h; j++) {
      for (int i = 0; i < w; i++) {
        long long x = std::llabs(2LL * i - a), y = std::llabs(2LL * j - b);
        auto inside = [&](long long px, long long py) { return b * b * px * px + a * a * py * py <= a * a * b * b; };
        // At x == 0 the step inwards crosses the centre to -1, which squares like 1, hence the
        // separate cases. For 255 x 3, a is 254 and b is 2: in the top row y is 2, and inside(x,
        // 1) holds up to x = 218, so columns 18 to 236 are drawn.
        bool expected = b == 0 || (x >= 1 && inside(x - 1, y)) || (x == 0 && inside(1, y)) || inside(x, y - 1) ||
                        (y == 0 && inside(x, 1));
        ASSERT_EQ(canvas.At(i, j) != kBack, expected) << w << "x" << h << " at " << i << "," << j;
      }
    }
  }
}

// The pixels are listed in drawing order for the reader, but the comparison is between sets, so
// the order is not tested.
struct LineCase {
  int x0, y0, x1, y1;
  std::vector<Point> pixels;
};

// From (0, 0) to (4, 1) the line is at height 0.5 in column 2 and rounds to 1, towards the end;
// drawn backwards, the same tie gives 0. A line and its reverse therefore differ by more than
// their end points.
TEST_P(Shapes, LinesExcludeTheEndPointAndRoundTiesTowardIt) {
  const LineCase cases[] = {
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
      {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}}},
      {5, 2, 2, 2, {{5, 2}, {4, 2}, {3, 2}}},
      {3, 3, 3, 3, {}},
  };
  for (const LineCase& c : cases) {
    Canvas canvas(10, 10, kBack);
    Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
    Selected p(canvas.dc(), pen);
    MoveToEx(canvas.dc(), c.x0, c.y0, nullptr);
    LineTo(canvas.dc(), c.x1, c.y1);
    EXPECT_EQ(canvas.Where(kPen), PointSet(c.pixels.begin(), c.pixels.end()))
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    POINT position;
    GetCurrentPositionEx(canvas.dc(), &position);
    // The current position moves to the end point although that pixel is not drawn, and also when
    // start and end are the same.
    EXPECT_EQ(position.x, c.x1);
    EXPECT_EQ(position.y, c.y1);
  }
}

TEST_P(Shapes, SceneLineColoursItsStartNotItsEnd) {
  Canvas canvas(220, 240, kBack);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 0, RGB(255, 0, 0)));
  Selected p(canvas.dc(), pen);
  // Set to -1 so that reading 0 afterwards proves that MoveToEx wrote it.
  POINT previous{-1, -1};
  MoveToEx(canvas.dc(), 10, 100, &previous);
  EXPECT_EQ(previous.x, 0);  // a new DC's position
  LineTo(canvas.dc(), 100, 150);
  EXPECT_EQ(canvas.At(10, 100), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(100, 150), kBack);
  PointSet drawn = canvas.Where(kBack, true);
  // The line goes 90 across and 50 down, so it takes one pixel for each of the columns 10..99;
  // column 100 belongs to the excluded end.
  EXPECT_EQ(drawn.size(), 90u);
  for (int x = 10; x < 100; x++) {
    int inColumn = 0;
    for (int y = 100; y <= 150; y++) inColumn += drawn.count({x, y});
    EXPECT_EQ(inColumn, 1) << "column " << x;
  }
}

TEST_P(Shapes, LinesInEveryOctantHaveOnePixelPerMajorStep) {
  for (auto [dx, dy] : {std::pair{7, 3}, {3, 7}, {-7, 3}, {-3, 7}, {7, -3}, {3, -7}, {-7, -3}, {-3, -7}, {6, 6}}) {
    Canvas canvas(30, 30, kBack);
    Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
    Selected p(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 15, 15, nullptr);
    LineTo(canvas.dc(), 15 + dx, 15 + dy);
    PointSet drawn = canvas.Where(kPen);
    // The longer distance counts the steps, the start being included and the end not: 7 pixels for
    // (7, 3) as well as for (-3, 7).
    EXPECT_EQ(drawn.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy))));
    EXPECT_TRUE(drawn.count({15, 15}));
    EXPECT_FALSE(drawn.count({15 + dx, 15 + dy}));
  }
}

TEST_P(Shapes, ClippedLineKeepsThePixelsOfTheWholeLine) {
  Canvas whole(60, 60, kBack), clipped(60, 60, kBack);
  for (Canvas* c : {&whole, &clipped}) {
    Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
    Selected p(c->dc(), pen);
    // The clip must select among the pixels of the full line. Starting the line afresh at the
    // clip's edge would round the slope from another point and could shift pixels by one.
    if (c == &clipped) IntersectClipRect(c->dc(), 10, 12, 40, 33);
    MoveToEx(c->dc(), -20, 3, nullptr);
    LineTo(c->dc(), 75, 51);
  }
  PointSet expected;
  for (auto [x, y] : whole.Where(kPen))
    if (x >= 10 && x < 40 && y >= 12 && y < 33) expected.insert({x, y});
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(clipped.Where(kPen), expected);
}

TEST_P(Shapes, PolylineJoinsSegmentsWithoutTheLastPoint) {
  Canvas canvas(20, 20, kBack);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
  Selected p(canvas.dc(), pen);
  const POINT pts[] = {{2, 2}, {6, 2}, {6, 5}};
  EXPECT_TRUE(Polyline(canvas.dc(), pts, 3));
  // The corner (6, 2) is left out as the end of the first segment and drawn as the start of the
  // second, so 4 + 3 = 7 pixels appear and the last point stays empty.
  PointSet expected = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}};
  EXPECT_EQ(canvas.Where(kPen), expected);
  EXPECT_FALSE(Polyline(canvas.dc(), pts, 1));
  EXPECT_FALSE(Polyline(canvas.dc(), nullptr, 3));
}

TEST_P(Shapes, PolygonFillsLikeARectangleAndOutlinesClosed) {
  Canvas canvas(20, 20, kBack);
  const POINT box[] = {{3, 4}, {12, 4}, {12, 9}, {3, 9}};
  {
    Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
    Selected b(canvas.dc(), brush);
    Selected p(canvas.dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polygon(canvas.dc(), box, 4));
  }
  // With no pen the fill keeps to columns 3..11 and rows 4..8, leaving out the right and bottom
  // edges.
  EXPECT_EQ(canvas.Where(kBrush), BoxPixels(3, 4, 12, 9, false));
  canvas.Clear(kBack);
  {
    Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
    Selected p(canvas.dc(), pen);
    Selected b(canvas.dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(Polygon(canvas.dc(), box, 4));
  }
  // The outline passes through the corner points themselves, so it reaches column 12 and row 9,
  // one further than the fill. No end is missing, because each corner starts a segment.
  EXPECT_EQ(canvas.Where(kPen), BoxPixels(3, 4, 13, 10, true));
}

TEST_P(Shapes, PolygonAlternateLeavesTheCentreOfAStarEmpty) {
  Canvas canvas(40, 40, kBack);
  Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
  Selected b(canvas.dc(), brush);
  Selected p(canvas.dc(), GetStockObject(NULL_PEN));
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  // No fill mode is set, so the ALTERNATE mode of a new DC applies.
  Polygon(canvas.dc(), star, 5);
  EXPECT_EQ(canvas.At(20, 20), kBack);  // inside the pentagon: crossed twice
  EXPECT_EQ(canvas.At(20, 6), kBrush);  // the top point
  EXPECT_EQ(canvas.At(5, 15), kBrush);  // the left point
  EXPECT_EQ(canvas.At(20, 38), kBack);  // between the feet
}

TEST_P(Shapes, EveryBinaryRasterOperationFollowsItsDefinition) {
  using Op = std::function<uint32_t(uint32_t, uint32_t)>;
  // R2_BLACK is 1, so operation rop is found at index rop - 1; the entries must stay in numerical
  // order.
  const Op ops[16] = {
      [](uint32_t, uint32_t) { return 0u; },            // R2_BLACK
      [](uint32_t p, uint32_t d) { return ~(p | d); },  // R2_NOTMERGEPEN
      [](uint32_t p, uint32_t d) { return ~p & d; },    // R2_MASKNOTPEN
      [](uint32_t p, uint32_t) { return ~p; },          // R2_NOTCOPYPEN
      [](uint32_t p, uint32_t d) { return p & ~d; },    // R2_MASKPENNOT
      [](uint32_t, uint32_t d) { return ~d; },          // R2_NOT
      [](uint32_t p, uint32_t d) { return p ^ d; },     // R2_XORPEN
      [](uint32_t p, uint32_t d) { return ~(p & d); },  // R2_NOTMASKPEN
      [](uint32_t p, uint32_t d) { return p & d; },     // R2_MASKPEN
      [](uint32_t p, uint32_t d) { return ~(p ^ d); },  // R2_NOTXORPEN
      [](uint32_t, uint32_t d) { return d; },           // R2_NOP
      [](uint32_t p, uint32_t d) { return ~p | d; },    // R2_MERGENOTPEN
      [](uint32_t p, uint32_t) { return p; },           // R2_COPYPEN
      [](uint32_t p, uint32_t d) { return p | ~d; },    // R2_MERGEPENNOT
      [](uint32_t p, uint32_t d) { return p | d; },     // R2_MERGEPEN
      [](uint32_t, uint32_t) { return 0xFFFFFFFFu; },   // R2_WHITE
  };
  // Within a byte such as 0x55 against 0x3C all four pairings of a pen bit and a destination bit
  // occur, so two different operations cannot give the same result.
  const COLORREF dst = RGB(0x3C, 0xA5, 0x0F), pen = RGB(0x55, 0x0F, 0xF0);
  for (int rop = R2_BLACK; rop <= R2_WHITE; rop++) {
    Canvas canvas(8, 4, dst);
    Owned<HBRUSH> brush(CreateSolidBrush(pen));
    Selected b(canvas.dc(), brush);
    Selected p(canvas.dc(), GetStockObject(NULL_PEN));
    EXPECT_EQ(SetROP2(canvas.dc(), rop), R2_COPYPEN);
    // One larger than the 8 x 4 canvas each way, since the null pen drops the last column and row.
    Rectangle(canvas.dc(), 0, 0, 9, 5);
    // The inverting operations set the top byte too, which is no part of a colour and is masked
    // off. For R2_XORPEN the red byte is 0x55 ^ 0x3C = 0x69.
    EXPECT_EQ(canvas.At(3, 2), ops[rop - 1](pen, dst) & 0x00FFFFFF) << "R2 " << rop;
  }
}

TEST_P(Shapes, XorTwiceRestoresAndEveryPixelOfAFigureIsDrawnOnce) {
  Canvas canvas(60, 60, RGB(10, 20, 30));
  testsupport::Image before = canvas.Image();
  Owned<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(255, 0, 255)));
  Owned<HBRUSH> brush(CreateSolidBrush(RGB(0, 255, 0)));
  Selected p(canvas.dc(), pen);
  Selected b(canvas.dc(), brush);
  SetROP2(canvas.dc(), R2_XORPEN);
  Rectangle(canvas.dc(), 5, 5, 30, 40);
  Ellipse(canvas.dc(), 20, 10, 55, 50);
  // A figure drawn once XORs each of its pixels once: no pixel is back at the start.
  EXPECT_EQ(canvas.At(5, 5), RGB(10, 20, 30) ^ RGB(255, 0, 255));
  // (37, 30) is right of the rectangle, which ends at 30, and deep inside the ellipse, so it has
  // taken the brush once.
  EXPECT_EQ(canvas.At(37, 30), RGB(10, 20, 30) ^ RGB(0, 255, 0));
  // XOR with the same value twice gives the start again, also where the two figures overlap. A
  // pixel drawn twice in one pass would still be restored, which is why the single checks come
  // first.
  Rectangle(canvas.dc(), 5, 5, 30, 40);
  Ellipse(canvas.dc(), 20, 10, 55, 50);
  EXPECT_TRUE(testsupport::SameImage(canvas.Image(), before));
}

TEST_P(Shapes, ExcludedAndIntersectedClipsLimitEveryFigure) {
  Canvas canvas(40, 40, kBack);
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 5, 5, 35, 35), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(canvas.dc(), 15, 15, 25, 25), COMPLEXREGION);
  // Without the last row and column the box covers the 40 x 40 canvas exactly, so the visible
  // edges come from the clips: 900 - 100 = 800 pixels.
  Draw(canvas.dc(), false, {0, 0, 41, 41}, Style::Filled);
  PointSet expected = BoxPixels(5, 5, 35, 35, false);
  for (const Point& hole : BoxPixels(15, 15, 25, 25, false)) expected.erase(hole);
  EXPECT_EQ(canvas.Where(kBrush), expected);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 35);
}

TEST_P(Shapes, ViewportOriginMovesFiguresAndClipStaysInDeviceUnits) {
  Canvas canvas(40, 40, kBack);
  IntersectClipRect(canvas.dc(), 0, 0, 20, 40);
  SetViewportOrgEx(canvas.dc(), 10, 5, nullptr);
  Draw(canvas.dc(), false, {0, 0, 20, 10}, Style::Filled);  // device 10..28 x 5..13
  RECT box;
  GetClipBox(canvas.dc(), &box);
  // GetClipBox answers in logical units: the clip still covers device columns 0..20, which the
  // origin of 10 turns into -10..10.
  EXPECT_EQ(box.left, -10);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kBrush);  // logical (0, 0) is device (10, 5)
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  // The figure reaches device columns 10..28, and the clip cuts it at 20. Its rows 5..13 are
  // untouched.
  EXPECT_EQ(canvas.Where(kBrush), BoxPixels(10, 5, 20, 14, false));
}

// The same figures give the same colours in every destination format, fast or not.
TEST_P(Shapes, FiguresOnEveryFormatMatchThe32BitPicture) {
  // A negative height stores the top row first, a positive one the bottom row first. The formats
  // also differ in bits per pixel and in the colour masks.
  const DibInfo formats[] = {
      MakeDibInfo(48, -40, 24),
      MakeDibInfo(48, 40, 16),
      MakeDibInfo(48, -40, 16, true, 0xF800, 0x07E0, 0x001F),
      MakeDibInfo(48, 40, 32, true, 0xFF0000, 0xFF00, 0xFF),
  };
  auto scene = [](HDC dc) {
    // The scene uses channel values of 0 and 255 alone, which formats with five or six bits per
    // channel hold without loss, so the pictures can be compared exactly.
    Owned<HPEN> pen(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
    Owned<HBRUSH> brush(CreateSolidBrush(RGB(0, 0, 255)));
    Selected p(dc, pen);
    Selected b(dc, brush);
    Rectangle(dc, 2, 3, 30, 20);
    Ellipse(dc, 10, 8, 46, 38);
    MoveToEx(dc, 0, 39, nullptr);
    LineTo(dc, 47, 0);
    SetPixelV(dc, 1, 1, RGB(255, 0, 0));
  };
  Canvas reference(48, 40, RGB(0, 0, 0));
  scene(reference.dc());
  for (const DibInfo& format : formats) {
    Canvas canvas(format, RGB(0, 0, 0));
    scene(canvas.dc());
    EXPECT_TRUE(testsupport::SameImage(canvas.Image(), reference.Image())) << format.header.biBitCount;
  }
}

TEST_P(Shapes, PaletteFormatsTakeTheNearestEntry) {
  const COLORREF colour = RGB(250, 240, 245);
  for (int bpp : {1, 4, 8}) {
    // The canvases' palettes are grey ramps of 1 << bpp entries.
    const int n = 1 << bpp;
    int best = 0;
    long bestDistance = 1L << 40;
    for (int i = 0; i < n; i++) {
      // Entry i of the ramp. The nearest greys to the colour are 255 with 2 entries, 238 with 16
      // (distance 197 against 350 for 255) and 245 with 256.
      long v = i * 255 / (n - 1);
      long d = (v - 250) * (v - 250) + (v - 240) * (v - 240) + (v - 245) * (v - 245);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(v);
      }
    }
    Canvas canvas(MakeDibInfo(16, 16, bpp), RGB(0, 0, 0));
    Owned<HBRUSH> brush(CreateSolidBrush(colour));
    Selected b(canvas.dc(), brush);
    Selected p(canvas.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.dc(), 2, 2, 12, 12);
    EXPECT_EQ(canvas.At(5, 5), RGB(best, best, best)) << bpp;
    // Column and row 11 are the ones the null pen leaves out, so the background must still be
    // there.
    EXPECT_EQ(canvas.At(11, 11), RGB(0, 0, 0)) << bpp;
    // SetPixel returns the colour the bitmap really took, the palette entry, and not the one asked
    // for.
    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, colour), RGB(best, best, best)) << bpp;
  }
}

TEST_P(Shapes, ExtremeCoordinatesAreClippedNotWrapped) {
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  Canvas canvas(20, 20, kBack);
  // The width of this box does not fit in an int, so a plain right minus left would overflow. All
  // 20 x 20 = 400 pixels must be filled.
  Draw(canvas.dc(), false, {lo, lo, hi, hi}, Style::Filled);
  EXPECT_EQ(canvas.Where(kBrush).size(), 400u);

  canvas.Clear(kBack);
  EXPECT_FALSE(Ellipse(canvas.dc(), lo, lo, hi, hi));  // larger than ellipses may be
  EXPECT_TRUE(canvas.Where(kBack, true).empty());
  // 100000 pixels a side, centred on the canvas: all inside the ring.
  Draw(canvas.dc(), true, {10 - 50000, 10 - 50000, 10 + 50000, 10 + 50000}, Style::Both);
  // The curve passes some 50000 pixels away from the canvas, so no pen pixel shows and the brush
  // fills all of it.
  EXPECT_EQ(canvas.Where(kBrush).size(), 400u);

  canvas.Clear(kBack);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 0, kPen));
  Selected p(canvas.dc(), pen);
  MoveToEx(canvas.dc(), lo, lo, nullptr);
  // Both distances are 2^32 - 1, too large for an int. The slope is exactly one, so the line must
  // still pass through each (i, i).
  LineTo(canvas.dc(), hi, hi);
  PointSet diagonal;
  for (int i = 0; i < 20; i++) diagonal.insert({i, i});
  EXPECT_EQ(canvas.Where(kPen), diagonal);
}

// Bool() runs the whole suite with false and with true, and PathName forms the name by which the
// two runs are told apart.
INSTANTIATE_TEST_SUITE_P(Paths, Shapes, ::testing::Bool(), PathName);

}  // namespace
}  // namespace gditest
