// The static scene of canvas 1, as it shows in the main form (canvas 1 lies at the
// client area's origin, so its points are client points).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "program_view.h"

namespace {

using namespace programtest;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF LightBlue = RGB(64, 160, 255);
constexpr COLORREF PaleYellow = RGB(255, 255, 221);

// Whether any pixel of the rectangle l..r-1, t..b-1 satisfies the test.
bool Any(int l, int t, int r, int b, const std::function<bool(COLORREF)>& test) {
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if (test(Pixel(x, y))) return true;
    }
  }
  return false;
}

bool Is(COLORREF c, COLORREF expected) { return c == expected; }

// The smallest rectangle holding every pixel of the given colours inside l..r-1,
// t..b-1; empty when there is none.
RECT Bounds(int l, int t, int r, int b, COLORREF a, COLORREF c) {
  RECT found{r, b, l, t};
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      const COLORREF p = Pixel(x, y);
      if (p != a && p != c) continue;
      found.left = std::min<LONG>(found.left, x);
      found.top = std::min<LONG>(found.top, y);
      found.right = std::max<LONG>(found.right, x + 1);
      found.bottom = std::max<LONG>(found.bottom, y + 1);
    }
  }
  return found;
}

void ExpectRect(const RECT& r, int l, int t, int right, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, b);
}

TEST(Scene, PixelRowsHoldEightyOnePixelsEach) {
  RunAfterTheBox({[] {
    struct Row {
      int y;
      COLORREF colour;
    };
    for (const Row row : {Row{32, White}, Row{44, Red}, Row{56, Green}, Row{68, Blue}, Row{80, Black}}) {
      SCOPED_TRACE(row.y);
      int coloured = 0;
      for (int x = 110; x <= 190; ++x) coloured += Pixel(x, row.y) == row.colour;
      EXPECT_EQ(coloured, 81);
      EXPECT_EQ(Pixel(109, row.y), Face);
      EXPECT_EQ(Pixel(191, row.y), Face);
    }
    EXPECT_EQ(SceneLoopX, 191);
  }});
}

TEST(Scene, OutlinesAndLine) {
  RunAfterTheBox({[] {
    // The white box lies exactly around the 80 x 80 logo.
    for (const POINT p : {POINT{10, 10}, POINT{89, 10}, POINT{10, 89}, POINT{89, 89}, POINT{50, 10}, POINT{10, 50}}) {
      EXPECT_EQ(Pixel(p.x, p.y), White) << p.x << ", " << p.y;
    }
    EXPECT_EQ(Pixel(9, 9), Face);
    EXPECT_EQ(Pixel(90, 90), Face);
    EXPECT_NE(Pixel(11, 11), White);  // the logo's own ground

    // The line colours its start, not its end.
    EXPECT_EQ(Pixel(10, 100), Red);
    EXPECT_EQ(Pixel(100, 150), Face);

    // The green box (100, 100)-(200, 150) has its ring at 100..199 and 100..149.
    EXPECT_EQ(Pixel(100, 100), Green);
    EXPECT_EQ(Pixel(199, 149), Green);
    EXPECT_EQ(Pixel(200, 150), Face);
  }});
}

TEST(Scene, FilledFiguresStartOnePixelInside) {
  RunAfterTheBox({[] {
    auto white = [](COLORREF c) { return Is(c, White); };
    auto red = [](COLORREF c) { return Is(c, Red); };
    // The white ellipse's box starts at (11, 171): column 11 and row 171 have white,
    // column 10 and row 170 none.
    EXPECT_TRUE(Any(11, 171, 12, 220, white));
    EXPECT_FALSE(Any(10, 160, 11, 230, white));
    EXPECT_TRUE(Any(11, 171, 50, 172, white));
    EXPECT_FALSE(Any(0, 170, 50, 171, white));
    // The red disc's box starts at (51, 171).
    EXPECT_TRUE(Any(51, 171, 52, 220, red));
    EXPECT_FALSE(Any(50, 160, 51, 230, red));
    EXPECT_TRUE(Any(51, 171, 100, 172, red));
    EXPECT_FALSE(Any(50, 170, 100, 171, red));
    EXPECT_EQ(Pixel(75, 195), Red);
    // The light-blue box fills 101..198, 171..218.
    EXPECT_EQ(Pixel(101, 171), LightBlue);
    EXPECT_EQ(Pixel(198, 218), LightBlue);
    EXPECT_EQ(Pixel(100, 171), Face);
    EXPECT_EQ(Pixel(101, 170), Face);
    EXPECT_EQ(Pixel(199, 218), Face);
    EXPECT_EQ(Pixel(198, 219), Face);
  }});
}

// Each text sits on a band of its background colour, one 8 x 15 cell a character.
TEST(Scene, TextsSitOnBandsOfTheirBackground) {
  RunAfterTheBox({[] {
    // "Vel! Norix" in red on pale yellow, inside the green box.
    ExpectRect(Bounds(101, 101, 199, 149, PaleYellow, Red), 110, 118, 190, 133);
    EXPECT_TRUE(Any(110, 118, 190, 133, [](COLORREF c) { return Is(c, Red); }));
    EXPECT_FALSE(Any(110, 118, 190, 133, [](COLORREF c) { return c != Red && c != PaleYellow; }));

    // "is in town" in green on black, over the light-blue box.
    ExpectRect(Bounds(101, 171, 199, 219, Black, Green), 110, 188, 190, 203);
    EXPECT_TRUE(Any(110, 188, 190, 203, [](COLORREF c) { return Is(c, Green); }));
    EXPECT_FALSE(Any(110, 188, 190, 203, [](COLORREF c) { return c != Green && c != Black; }));
    EXPECT_EQ(Pixel(109, 195), LightBlue);
    EXPECT_EQ(Pixel(190, 195), LightBlue);
    EXPECT_EQ(Pixel(150, 187), LightBlue);
    EXPECT_EQ(Pixel(150, 203), LightBlue);
  }});
}

// A paint with no DC draws nothing, yet the rows still make all their passes.
TEST(Scene, PaintWithoutADcStillRunsTheLoops) {
  RunAfterTheBox({[] {
    const testsupport::Image before = Client();
    SceneLoopX = 0;
    ASSERT_EQ(CanvasDc, nullptr);
    PaintScene();
    EXPECT_EQ(SceneLoopX, 191);
    EXPECT_EQ(CurrentObject, &Canvas1);
    EXPECT_TRUE(testsupport::SameImage(Client(), before, "scene_without_dc"));
  }});
}

}  // namespace
