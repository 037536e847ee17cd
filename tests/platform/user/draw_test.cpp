// The user library's drawing helpers on a memory DC: fills, frames, focus
// rectangles, 3-D edges, frame controls and DrawTextA.
#include <gtest/gtest.h>

#include <cstring>

#include "support/canvas.h"
#include "support/rect_text.h"
#include "win32.h"

namespace {

using testsupport::Canvas;
using testsupport::RectText;
using testsupport::SysXrgb;
using testsupport::Xrgb;

// Pixels are compared as 0x00RRGGBB, the reverse byte order of a COLORREF: RGB(10, 20, 30) reads
// back as 0x000A141E.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;

// Every pixel inside the half-open rectangle has `inside`, every other `outside`.
void ExpectRect(const Canvas& c, const RECT& r, uint32_t inside, uint32_t outside) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      // A failed ASSERT returns from this helper alone, so one wrong pixel gives one message and
      // the caller carries on with its next step.
      ASSERT_EQ(c.XrgbAt(x, y), in ? inside : outside) << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(FillRect, FillsTheHalfOpenRectangleWithABrushOrASystemColour) {
  Canvas c(12, 10, RGB(255, 255, 255));
  ASSERT_TRUE(c.ok());
  const HBRUSH solid = CreateSolidBrush(RGB(10, 20, 30));
  // The brush comes in three forms: a created brush, a system colour index plus one cast to a
  // handle, and the system's own brush for a colour. The plus one keeps colour index 0 apart from
  // a null handle.
  struct Case {
    HBRUSH brush;
    uint32_t expected;
  };
  const Case cases[] = {
      {solid, 0x000A141E},
      {reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)), 0x00D4D0C8},
      {GetSysColorBrush(COLOR_WINDOWFRAME), SysXrgb(COLOR_WINDOWFRAME)},
  };
  for (const Case& k : cases) {
    // The canvas is wiped for each case, so a fill that does nothing can't pass on the pixels of
    // the one before.
    c.FillXrgb(kWhite);
    const RECT r{2, 3, 9, 7};
    EXPECT_NE(FillRect(c.dc(), &r, k.brush), 0);
    ExpectRect(c, r, k.expected, kWhite);
  }
  // The created brush is the test's to delete; the one from GetSysColorBrush belongs to the system
  // and is left alone.
  DeleteObject(solid);
}

TEST(FillRect, EmptyOrInvertedRectanglesAndBadArgumentsDrawNothing) {
  Canvas c(8, 8, RGB(255, 255, 255));
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT empty{3, 3, 3, 6};
  const RECT inverted{6, 6, 2, 2};
  // The results of these two calls are not checked: the test fixes what is drawn for an empty or
  // inverted rectangle, not what is returned.
  FillRect(c.dc(), &empty, black);
  FillRect(c.dc(), &inverted, black);
  EXPECT_EQ(FillRect(c.dc(), nullptr, black), 0);
  EXPECT_EQ(FillRect(c.dc(), &inverted, nullptr), 0);
  EXPECT_EQ(FillRect(nullptr, &empty, black), 0);
  // All 8 x 8 = 64 pixels are still white after the five calls.
  EXPECT_EQ(c.CountXrgb(kWhite), 64);
}

TEST(FrameRect, DrawsAOnePixelBorderInsideTheRectangle) {
  Canvas c(10, 8, RGB(255, 255, 255));
  const RECT r{1, 1, 9, 7};
  EXPECT_NE(FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 1 && x < 9 && y >= 1 && y < 7;
      // Right and bottom are exclusive, so for {1, 1, 9, 7} the border's last column is 8 and its
      // last row is 6.
      const bool border = inside && (x == 1 || x == 8 || y == 1 || y == 6);
      ASSERT_EQ(c.XrgbAt(x, y), border ? kBlack : kWhite) << x << "," << y;
    }
  }
}

TEST(InvertRect, InvertsAndRestoresOnTheSecondCall) {
  Canvas c(6, 6, testsupport::ColorOf(0x00123456));
  const RECT r{1, 1, 4, 5};
  EXPECT_TRUE(InvertRect(c.dc(), &r));
  // Each colour byte is complemented: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes 0xA9.
  ExpectRect(c, r, 0x00EDCBA9, 0x00123456);
  EXPECT_TRUE(InvertRect(c.dc(), &r));
  EXPECT_EQ(c.CountXrgb(0x00123456), 36);
}

TEST(DrawFocusRect, InvertsEveryOtherOutlinePixelAndUndoesItself) {
  Canvas c(9, 7, RGB(255, 255, 255));
  const RECT r{1, 1, 8, 6};
  EXPECT_TRUE(DrawFocusRect(c.dc(), &r));
  // Pixel (x, y) of the outline is inverted when (x - left) + (y - top) is even.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool outline = (x >= 1 && x <= 7 && y >= 1 && y <= 5) && (x == 1 || x == 7 || y == 1 || y == 5);
      // Counting starts at the rectangle's own corner: (1, 1) gives 0 and is inverted, (2, 1)
      // gives 1 and stays white, (7, 1) gives 6 and is inverted.
      const bool dot = outline && ((x - 1) + (y - 1)) % 2 == 0;
      ASSERT_EQ(c.XrgbAt(x, y), dot ? kBlack : kWhite) << x << "," << y;
    }
  }
  // The dots are drawn by inverting, so the same call with the same rectangle takes them off again
  // and all 9 x 7 = 63 pixels are white.
  EXPECT_TRUE(DrawFocusRect(c.dc(), &r));
  EXPECT_EQ(c.CountXrgb(kWhite), 63);
}

// One edge style with the colours expected in its two rings, from the outer top-left inwards and
// out again to the bottom-right. Indices are kept instead of colours, and SysXrgb looks them up
// when the test runs.
struct EdgeCase {
  const char* name;
  UINT edge;
  UINT flags;
  int outer_tl, inner_tl, inner_br, outer_br;  // system colour indices
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const EdgeCase& k, std::ostream* out) { *out << k.name; }

class DrawEdgeColours : public ::testing::TestWithParam<EdgeCase> {};

// The classic scheme: each ring has a top-left and a bottom-right colour, and the
// bottom-right lines run the full length, taking the top-right and bottom-left corners.
TEST_P(DrawEdgeColours, PaintsEachRingInItsColoursAndAdjustsTheRectangle) {
  const EdgeCase& k = GetParam();
  // The canvas starts in a marker colour, so a pixel that was never painted can be told from a
  // painted one.
  Canvas c(10, 8, testsupport::ColorOf(0x00010203));
  RECT r{0, 0, 10, 8};
  EXPECT_TRUE(DrawEdge(c.dc(), &r, k.edge, k.flags | BF_RECT | BF_ADJUST));
  // Two rings of one pixel each take 2 off every side, so the 10 x 8 rectangle shrinks to {2, 2,
  // 8, 6}.
  EXPECT_EQ(RectText(r), RectText(RECT{2, 2, 8, 6}));
  EXPECT_EQ(c.XrgbAt(0, 0), SysXrgb(k.outer_tl));
  EXPECT_EQ(c.XrgbAt(5, 0), SysXrgb(k.outer_tl));
  EXPECT_EQ(c.XrgbAt(0, 4), SysXrgb(k.outer_tl));
  // The inner ring runs from (1, 1) to (8, 6), one pixel inside the outer one, so these two
  // corners show its two colours.
  EXPECT_EQ(c.XrgbAt(1, 1), SysXrgb(k.inner_tl));
  EXPECT_EQ(c.XrgbAt(8, 6), SysXrgb(k.inner_br));
  EXPECT_EQ(c.XrgbAt(9, 7), SysXrgb(k.outer_br));
  EXPECT_EQ(c.XrgbAt(9, 0), SysXrgb(k.outer_br));
  EXPECT_EQ(c.XrgbAt(0, 7), SysXrgb(k.outer_br));
  EXPECT_EQ(c.XrgbAt(5, 4), 0x00010203u) << "no BF_MIDDLE: the inside stays";
}

// BF_SOFT swaps the two top-left colours of the raised edge and leaves the bottom-right ones.
// Etched joins the outer ring of sunken to the inner ring of raised, and bump does the reverse.
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, DrawEdgeColours,
    ::testing::Values(
        EdgeCase{"raised", EDGE_RAISED, 0, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW},
        EdgeCase{"raised_soft", EDGE_RAISED, BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_BTNSHADOW,
                 COLOR_3DDKSHADOW},
        EdgeCase{"sunken", EDGE_SUNKEN, 0, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT},
        EdgeCase{"etched", EDGE_ETCHED, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
        EdgeCase{"bump", EDGE_BUMP, 0, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_3DDKSHADOW}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DrawEdge, DrawsOnlyTheNamedSidesAndFillsTheMiddleOnRequest) {
  Canvas c(10, 8, testsupport::ColorOf(0x00010203));
  RECT r{0, 0, 10, 8};
  EXPECT_TRUE(DrawEdge(c.dc(), &r, EDGE_RAISED, BF_TOP | BF_MIDDLE | BF_ADJUST));
  // BF_ADJUST moves only the sides that were drawn: the top goes down by 2 while left, right and
  // bottom stay.
  EXPECT_EQ(RectText(r), RectText(RECT{0, 2, 10, 8}));
  EXPECT_EQ(c.XrgbAt(9, 0), SysXrgb(COLOR_3DLIGHT)) << "a lone top line runs the full width";
  // With no bottom or right line asked for, BF_MIDDLE reaches those outer pixels too.
  EXPECT_EQ(c.XrgbAt(9, 7), SysXrgb(COLOR_BTNFACE));
  EXPECT_EQ(c.XrgbAt(0, 7), SysXrgb(COLOR_BTNFACE));
  EXPECT_FALSE(DrawEdge(c.dc(), nullptr, EDGE_RAISED, BF_RECT));
}

TEST(DrawFrameControl, CheckBoxShowsTheMarkOnlyWhenChecked) {
  // The 7 x 7 mark has 21 pixels; the inside is the window colour, grey when inactive.
  struct Case {
    UINT state;
    int mark_color;
    int mark_pixels;
    int inside_color;
  };
  const Case cases[] = {
      {DFCS_BUTTONCHECK, COLOR_WINDOWTEXT, 0, COLOR_WINDOW},
      {DFCS_BUTTONCHECK | DFCS_CHECKED, COLOR_WINDOWTEXT, 21, COLOR_WINDOW},
      {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, COLOR_BTNSHADOW, 21, COLOR_BTNFACE},
  };
  for (const Case& k : cases) {
    // Each state gets a fresh canvas, since the mark of an earlier state would otherwise have to
    // be painted over.
    Canvas c(13, 13, testsupport::ColorOf(0x00010203));
    RECT r{0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, k.state));
    EXPECT_EQ(c.XrgbAt(2, 2), SysXrgb(k.inside_color));
    EXPECT_EQ(c.XrgbAt(10, 10), SysXrgb(k.inside_color));
    int marks = 0;
    // The count covers just the 9 x 9 inside, 2 to 10 each way. The edge around it also uses
    // COLOR_BTNSHADOW, the mark colour of the inactive case, and would spoil the count of 21.
    for (int y = 2; y < 11; ++y) {
      for (int x = 2; x < 11; ++x) marks += c.XrgbAt(x, y) == SysXrgb(k.mark_color);
    }
    EXPECT_EQ(marks, k.mark_pixels) << "state " << std::hex << k.state;
    EXPECT_EQ(c.XrgbAt(0, 0), SysXrgb(COLOR_BTNSHADOW));
    EXPECT_EQ(c.XrgbAt(12, 12), SysXrgb(COLOR_BTNHIGHLIGHT));
  }
}

TEST(DrawFrameControl, RadioButtonHasADotWhenChecked) {
  Canvas c(12, 12, testsupport::ColorOf(0x00010203));
  RECT r{0, 0, 12, 12};
  DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONRADIO);
  // With an even size of 12 there is no single middle pixel; 5 and 6 are the two beside the
  // centre.
  EXPECT_EQ(c.XrgbAt(5, 5), SysXrgb(COLOR_WINDOW));
  EXPECT_EQ(c.XrgbAt(0, 0), 0x00010203u) << "corners outside the circle stay";
  // This draws over the unchecked button on the same canvas, so the dot has to replace the window
  // colour at the centre.
  DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(c.XrgbAt(5, 5), SysXrgb(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.XrgbAt(6, 6), SysXrgb(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.XrgbAt(0, 0), 0x00010203u);
}

// The arrow of a 16 x 16 scroll button: rows 1, 3, 5 and 7 wide, centred; pressed
// moves it one pixel right and down.
TEST(DrawFrameControl, ScrollArrowIsACentredTriangle) {
  for (const bool pushed : {false, true}) {
    Canvas c(16, 16, RGB(255, 255, 255));
    RECT r{0, 0, 16, 16};
    EXPECT_TRUE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP | (pushed ? DFCS_PUSHED : 0)));
    const uint32_t ink = SysXrgb(COLOR_BTNTEXT);
    const int shift = pushed ? 1 : 0;
    for (int row = 0; row < 4; ++row) {
      int count = 0, first = -1;
      for (int x = 0; x < 16; ++x) {
        // Four rows centred in 16 start at (16 - 4) / 2 = 6, and the pressed arrow starts one row
        // lower.
        if (c.XrgbAt(x, 6 + row + shift) == ink) {
          ++count;
          if (first < 0) first = x;
        }
      }
      EXPECT_EQ(count, 2 * row + 1) << "row " << row << (pushed ? " pushed" : "");
      // Each row begins one pixel further left: row 0 covers x = 7 alone and row 3 covers 4 to 10,
      // before the shift.
      EXPECT_EQ(first, 7 - row + shift) << "row " << row;
    }
    // The rows add up to 1 + 3 + 5 + 7 = 16, so no other pixel of the button has the arrow's
    // colour.
    EXPECT_EQ(c.CountXrgb(ink), 16);
  }
}

TEST(DrawFrameControl, RefusesKindsItDoesNotDraw) {
  Canvas c(8, 8, RGB(255, 255, 255));
  RECT r{0, 0, 8, 8};
  EXPECT_FALSE(DrawFrameControl(c.dc(), &r, DFC_CAPTION, 0));
  // The state picks which scroll part to draw, and 0x1F names none of them.
  EXPECT_FALSE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, 0x1F));
  EXPECT_FALSE(DrawFrameControl(c.dc(), nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_EQ(c.CountXrgb(kWhite), 64);
}

// --- DrawTextA -----------------------------------------------------------------

// In opaque mode every character cell is filled with the background colour, so the
// ink box of a line is exactly its cell: the sum of the advances by the font height.
class DrawText : public ::testing::Test {
 protected:
  // The font's measures are read from the DC, so the tests work out their expected boxes from them
  // and no font size is written into the cases.
  void SetUp() override {
    ASSERT_TRUE(canvas.ok());
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    line = tm.tmHeight;
    ascent = tm.tmAscent;
    ave = tm.tmAveCharWidth;
  }
  // This is the plain extent of the string: it takes out no prefixes and expands no tabs, so
  // Width("&File") includes the ampersand.
  int Width(const char* text) {
    SIZE s{};
    GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(std::strlen(text)), &s);
    return s.cx;
  }
  // The rectangle is passed by value, so the caller's box stays as it was and the measured one is
  // returned. Nothing is drawn, and the count of -1 means the text ends at its null.
  RECT Calc(const char* text, RECT r, UINT format) {
    DrawTextA(canvas.dc(), text, -1, &r, format | DT_CALCRECT);
    return r;
  }

  Canvas canvas{200, 120, RGB(255, 255, 255)};
  int line = 0;
  int ascent = 0;
  int ave = 0;
};

TEST_F(DrawText, AlignsASingleLineInTheRectangle) {
  const RECT box{20, 10, 180, 110};
  const int w = Width("Velnorix");
  struct Case {
    UINT format;
    int left, top;
  };
  // The box is 160 wide and 100 high, which is where the 160 and 100 in the centring sums come
  // from.
  const Case cases[] = {
      {DT_SINGLELINE, 20, 10},
      {DT_SINGLELINE | DT_CENTER, 20 + (160 - w) / 2, 10},
      {DT_SINGLELINE | DT_RIGHT, 180 - w, 10},
      {DT_SINGLELINE | DT_VCENTER, 20, 10 + (100 - line) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 180 - w, 110 - line},
  };
  for (const Case& k : cases) {
    canvas.FillXrgb(kWhite);
    RECT r = box;
    const int height = DrawTextA(canvas.dc(), "Velnorix", -1, &r, k.format);
    EXPECT_EQ(RectText(canvas.InkBox(kWhite)), RectText(RECT{k.left, k.top, k.left + w, k.top + line}))
        << "format " << std::hex << k.format;
    // The result is counted from the top of the rectangle, not of the text: for DT_BOTTOM it is
    // 110 - line - 10 + line = 100, the full height of the box.
    EXPECT_EQ(height, k.top - 10 + line) << "the result reaches the bottom of the text";
  }
}

TEST_F(DrawText, BreaksLinesAtLineEndsAndWrapsWords) {
  RECT r{0, 0, 200, 120};
  // The pair \r\n ends one line, not two, so the text makes three lines.
  EXPECT_EQ(DrawTextA(canvas.dc(), "one\r\ntwo\nthree", -1, &r, DT_LEFT), 3 * line);
  EXPECT_EQ(RectText(canvas.InkBox(kWhite)), RectText(RECT{0, 0, Width("three"), 3 * line}));

  // "aaa bbb ccc" wrapped in the width of "aaa bbb": two lines, the blank at the
  // break dropped.
  const int twoWords = Width("aaa bbb");
  // The bottom starts equal to the top, so the height that comes back is all measured.
  const RECT wrapped = Calc("aaa bbb ccc", RECT{5, 5, 5 + twoWords, 5}, DT_WORDBREAK);
  EXPECT_EQ(RectText(wrapped), RectText(RECT{5, 5, 5 + twoWords, 5 + 2 * line}));
  // Without DT_WORDBREAK it stays one line and the rectangle widens to it.
  const RECT single = Calc("aaa bbb ccc", RECT{5, 5, 5 + twoWords, 5}, 0);
  EXPECT_EQ(RectText(single), RectText(RECT{5, 5, 5 + Width("aaa bbb ccc"), 5 + line}));
  // A word wider than the rectangle keeps its own line and widens the rectangle.
  const RECT wide = Calc("a verylongword b", RECT{0, 0, Width("a") + 2, 0}, DT_WORDBREAK);
  EXPECT_EQ(RectText(wide), RectText(RECT{0, 0, Width("verylongword"), 3 * line}));
}

TEST_F(DrawText, ClipsToTheRectangleUnlessToldNotTo) {
  RECT r{10, 10, 30, 10 + line};
  DrawTextA(canvas.dc(), "a long line of text", -1, &r, DT_SINGLELINE);
  // Opaque cells fill the 20-pixel box completely, so the ink box equals the rectangle when the
  // text is cut at its edges.
  EXPECT_EQ(RectText(canvas.InkBox(kWhite)), RectText(r));
  canvas.FillXrgb(kWhite);
  DrawTextA(canvas.dc(), "a long line of text", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(RectText(canvas.InkBox(kWhite)), RectText(RECT{10, 10, 10 + Width("a long line of text"), 10 + line}));
}

TEST_F(DrawText, ExpandsTabsToEightAverageCharacters) {
  const RECT expanded = Calc("a\tb", RECT{0, 0, 200, 0}, DT_EXPANDTABS | DT_SINGLELINE);
  // The tab goes to the next stop, not a fixed distance: "b" starts at 8 * ave however wide "a"
  // is, as long as it ends before that stop.
  EXPECT_EQ(expanded.right, 8 * ave + Width("b"));
  // DT_TABSTOP takes bits 8 to 15 as the tab size, so it draws without DT_CALCRECT.
  RECT r{0, 0, 200, 40};
  // A tab size of 4 is 0x400 in the format, the very bit of DT_CALCRECT, so this case sets both
  // meanings at once and has to be checked by its ink.
  DrawTextA(canvas.dc(), "a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_SINGLELINE);
  EXPECT_EQ(canvas.InkBox(kWhite).right, 4 * ave + Width("b"));
}

TEST_F(DrawText, TakesOutPrefixesAndUnderlinesTheMarkedCharacter) {
  EXPECT_EQ(Calc("&File", RECT{0, 0, 200, 0}, DT_SINGLELINE).right, Width("File"));
  EXPECT_EQ(Calc("&File", RECT{0, 0, 200, 0}, DT_SINGLELINE | DT_NOPREFIX).right, Width("&File"));
  // A doubled ampersand stands for one that is shown.
  EXPECT_EQ(Calc("a&&b", RECT{0, 0, 200, 0}, DT_SINGLELINE).right, Width("a&b"));

  SetBkMode(canvas.dc(), TRANSPARENT);
  // Neither "x" nor "F" reaches below the baseline, so black pixels in this row can come from the
  // underline alone.
  const int underlineRow = ascent + 1;
  auto underlinePixels = [&](UINT format) {
    canvas.FillXrgb(kWhite);
    RECT r{0, 0, 200, 40};
    DrawTextA(canvas.dc(), "x&F", -1, &r, format | DT_SINGLELINE);
    int n = 0;
    for (int x = 0; x < 200; ++x) n += canvas.XrgbAt(x, underlineRow) == kBlack;
    return n;
  };
  const int underlined = underlinePixels(0);
  EXPECT_EQ(underlined, Width("F")) << "the bar spans the marked character only";
  EXPECT_EQ(underlinePixels(DT_HIDEPREFIX), 0);
}

TEST_F(DrawText, EndEllipsisKeepsTheLineInsideTheRectangle) {
  const int limit = Width("abcdefgh");
  RECT r{0, 0, limit, line};
  // DT_NOCLIP makes the check count: with clipping on, text that ran past the limit would be cut
  // off there and still pass.
  DrawTextA(canvas.dc(), "abcdefghijklmnop", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  const RECT ink = canvas.InkBox(kWhite);
  EXPECT_LE(ink.right, limit);
  // The kept characters and the dots: the longest prefix that fits with them.
  int keep = 0;
  char probe[32];
  // The width grows with n, so the last n that fits is the longest prefix. The 32-byte buffer has
  // room for 16 characters, three dots and the null.
  for (int n = 1; n <= 16; ++n) {
    std::snprintf(probe, sizeof probe, "%.*s...", n, "abcdefghijklmnop");
    if (Width(probe) <= limit) keep = n;
  }
  std::snprintf(probe, sizeof probe, "%.*s...", keep, "abcdefghijklmnop");
  EXPECT_EQ(ink.right, Width(probe));
}

TEST_F(DrawText, RefusesBadArguments) {
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextA(canvas.dc(), "x", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc(), nullptr, 3, &r, 0), 0);
  // A count of -1 asks for the length to be found; other negative counts are refused.
  EXPECT_EQ(DrawTextA(canvas.dc(), "x", -5, &r, 0), 0);
  EXPECT_EQ(DrawTextA(nullptr, "x", 1, &r, 0), 0);
  EXPECT_EQ(canvas.CountXrgb(kWhite), 200 * 120);
}

}  // namespace
