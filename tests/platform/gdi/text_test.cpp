// Text output on memory DCs: the cell, opaque and transparent backgrounds, alignment,
// the current position, ExtTextOutA's options, and the text queries.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gdi/surface_dc.h"
#include "gdi_test_util.h"

namespace gditest {
namespace {

// The three colours differ from each other, so the tests can classify a pixel by its colour alone:
// kBack was not touched, kText is ink, kCell is the background drawn behind text. A new colour
// must stay distinct from all three.
constexpr COLORREF kBack = RGB(64, 160, 255);
constexpr COLORREF kText = RGB(255, 0, 0);
constexpr COLORREF kCell = RGB(255, 255, 221);

// The scene's font: FixedSys at its own size, weight 400.
HFONT SceneFont() {
  // lf starts zeroed, so the zero height and width leave the size to the font's own default. The
  // caller owns the returned font and has to select it out of a DC before deleting it.
  LOGFONTA lf{};
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "FixedSys");
  return CreateFontIndirectA(&lf);
}

// Edges are half-open like a RECT: adding pixel (10, 20) alone gives left 10, right 11, top 20,
// bottom 21. The starting values are inside out so that the first Add replaces all four.
struct Bounds {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
};

// For an empty set the starting values come back, with left at 1 << 30 and right at -1. A test
// that compares edges therefore fails when nothing was drawn.
Bounds BoundsOf(const PointSet& set) {
  Bounds b;
  for (auto [x, y] : set) b.Add(x, y);
  return b;
}

// Each test starts with a fresh canvas filled with kBack and SceneFont selected. The background
// mode and alignment are left at the DC's defaults, OPAQUE and top left, so a test that wants ink
// only has to ask for TRANSPARENT itself.
class Text : public BothPaths {
 protected:
  void SetUp() override {
    BothPaths::SetUp();
    canvas_ = std::make_unique<Canvas>(220, 240, kBack);
    font_ = SceneFont();
    old_ = SelectObject(dc(), font_);
    SetBkColor(dc(), kCell);
    SetTextColor(dc(), kText);
  }
  void TearDown() override {
    // The order matters: the old font goes back first, because a font should not be deleted while
    // a DC holds it, and this needs the DC, so the canvas goes last. Whatever font a test left
    // selected is also pushed out here.
    SelectObject(dc(), old_);
    DeleteObject(font_);
    canvas_.reset();
    BothPaths::TearDown();
  }
  HDC dc() const { return canvas_->dc(); }
  // Measures with the DC's state at the time of the call, so the font, mapping mode, character
  // extra and justification all affect the result. A failed call leaves the zeroed size, 0 x 0.
  SIZE Extent(const char* s) const {
    SIZE size{};
    GetTextExtentPoint32A(dc(), s, static_cast<int>(std::strlen(s)), &size);
    return size;
  }

  std::unique_ptr<Canvas> canvas_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_P(Text, OpaqueTextFillsExactlyItsCell) {
  const SIZE size = Extent("Vel! Norix");
  ASSERT_GT(size.cx, 0);
  ASSERT_GT(size.cy, 0);
  EXPECT_TRUE(TextOutA(dc(), 110, 118, "Vel! Norix", 10));
  // With true as second argument Where gives the pixels that differ from the colour, here
  // everything the call changed.
  PointSet changed = canvas_->Where(kBack, true);
  PointSet cell;
  for (int y = 118; y < 118 + size.cy; y++)
    for (int x = 110; x < 110 + size.cx; x++) cell.insert({x, y});
  EXPECT_EQ(changed, cell);
  EXPECT_FALSE(canvas_->Where(kText).empty());
  // The counts of ink and cell colour add up to the whole cell only if no pixel has a third
  // colour, so this also rules out blended glyph edges.
  EXPECT_EQ(canvas_->Where(kText).size() + canvas_->Where(kCell).size(), cell.size());
}

TEST_P(Text, TransparentTextChangesOnlyGlyphPixels) {
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  // The ink of the opaque run is the model for the transparent one. The canvas has to be cleared
  // in between, or the old cell colour would still be there and the check for no kCell would fail.
  PointSet opaqueInk = canvas_->Where(kText);
  canvas_->Clear(kBack);
  SetBkMode(dc(), TRANSPARENT);
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  EXPECT_TRUE(canvas_->Where(kCell).empty());
  EXPECT_EQ(canvas_->Where(kBack, true), opaqueInk);
}

// The text is drawn opaque, so the bounds of the changed pixels are those of the cell and not of
// the ink, which may start further in.
TEST_P(Text, AlignmentMovesTheCellAroundThePoint) {
  const SIZE size = Extent("is in town");
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc(), &tm));
  EXPECT_EQ(tm.tmHeight, size.cy);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  struct Case {
    UINT align;
    int left, top;
  };
  const int x = 110, y = 120;
  // left and top are where the cell's corner should land. Centring halves the width as an integer:
  // a width of 81 would put the left edge at 110 - 40 = 70. With TA_BASELINE the point lies on the
  // baseline, so the top is one ascent above it.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, x, y},
      {TA_RIGHT | TA_TOP, x - size.cx, y},
      {TA_CENTER | TA_TOP, x - size.cx / 2, y},
      {TA_LEFT | TA_BOTTOM, x, y - size.cy},
      {TA_RIGHT | TA_BASELINE, x - size.cx, y - tm.tmAscent},
  };
  for (const Case& c : cases) {
    canvas_->Clear(kBack);
    SetTextAlign(dc(), c.align);
    TextOutA(dc(), x, y, "is in town", 10);
    Bounds b = BoundsOf(canvas_->Where(kBack, true));
    EXPECT_EQ(b.left, c.left) << c.align;
    EXPECT_EQ(b.top, c.top) << c.align;
    EXPECT_EQ(b.right - b.left, size.cx) << c.align;
    EXPECT_EQ(b.bottom - b.top, size.cy) << c.align;
  }
}

TEST_P(Text, UpdateCpWritesAtAndMovesTheCurrentPosition) {
  const SIZE size = Extent("ab");
  SetTextAlign(dc(), TA_UPDATECP);
  MoveToEx(dc(), 20, 30, nullptr);
  // The point (999, 999) is outside the 220 x 240 canvas, so text placed by it would leave no
  // pixels. The second call repeats the first to show that it starts where the first one ended.
  TextOutA(dc(), 999, 999, "ab", 2);
  TextOutA(dc(), 999, 999, "ab", 2);
  POINT p;
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 20 + 2 * size.cx);
  EXPECT_EQ(p.y, 30);
  Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 20);
  EXPECT_EQ(b.right, 20 + 2 * size.cx);
  EXPECT_EQ(b.top, 30);
}

TEST_P(Text, ExtTextOutOpaqueRectangleClippingAndSpacing) {
  RECT r{10, 10, 60, 40};
  // No string and a count of 0 are accepted here: the call just fills the rectangle. Right and
  // bottom are exclusive, hence 60 - 10 = 50 by 40 - 10 = 30 pixels below.
  EXPECT_TRUE(ExtTextOutA(dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(BoundsOf(canvas_->Where(kCell)).left, 10);
  EXPECT_EQ(canvas_->Where(kCell).size(), 50u * 30u);

  canvas_->Clear(kBack);
  RECT clip{15, 0, 25, 200};
  // The run starts at 10, left of the clip, and is long enough to pass 25, so both edges found
  // below come from the clip rectangle and not from the text.
  ExtTextOutA(dc(), 10, 50, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
  Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 15);
  EXPECT_EQ(b.right, 25);

  canvas_->Clear(kBack);
  const INT dx[] = {20, 20, 20};
  // Three advances of 20 make a cell from 10 to 70. The opaque background follows the advances
  // given, whatever the widths of the glyphs.
  ExtTextOutA(dc(), 10, 50, 0, nullptr, "abc", 3, dx);
  b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 70);
}

TEST_P(Text, UnderlineIsAFullRowOfTheCell) {
  SetBkMode(dc(), TRANSPARENT);
  TextOutA(dc(), 10, 10, "ab", 2);
  PointSet plain = canvas_->Where(kText);
  canvas_->Clear(kBack);
  LOGFONTA lf{};
  // The new font is a copy of the current one with only the underline changed, so the glyphs are
  // the same and the difference of the two pictures is the line itself.
  GetObjectA(font_, sizeof lf, &lf);
  lf.lfUnderline = 1;
  HFONT underlined = CreateFontIndirectA(&lf);
  SelectObject(dc(), underlined);
  TextOutA(dc(), 10, 10, "ab", 2);
  SelectObject(dc(), font_);
  DeleteObject(underlined);
  const SIZE size = Extent("ab");
  PointSet added;
  for (const Point& p : canvas_->Where(kText))
    if (!plain.count(p)) added.insert(p);
  ASSERT_FALSE(added.empty());
  // The row comes from one of the added pixels. The loop then looks at the canvas and not at the
  // added set, because a glyph pixel on that row is part of the plain picture and so is missing
  // from the difference.
  const int row = added.begin()->second;
  for (int x = 10; x < 10 + size.cx; x++) EXPECT_TRUE(canvas_->At(x, row) == kText) << x;
  EXPECT_GE(row, 10);
  EXPECT_LT(row, 10 + size.cy);
}

TEST_P(Text, TextIgnoresTheRasterOperationAndTheClipHolds) {
  SaveDC(dc());
  // R2_NOP makes pen and brush drawing leave the destination as it is, so any changed pixel shows
  // that text does not go through it. The clip lets columns 110 to 114 through. SaveDC and
  // RestoreDC put both settings back before the canvas is examined.
  SetROP2(dc(), R2_NOP);
  IntersectClipRect(dc(), 0, 0, 115, 300);
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  RestoreDC(dc(), -1);
  Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 110);
  EXPECT_EQ(b.right, 115);
}

TEST_P(Text, QueriesAndBadArguments) {
  char face[LF_FACESIZE];
  // Without a buffer the call gives the size needed, terminator included, which is why it equals
  // strlen + 1 below and has to be more than 1 for a face with a name.
  const int needed = GetTextFaceA(dc(), 0, nullptr);
  ASSERT_GT(needed, 1);
  EXPECT_EQ(GetTextFaceA(dc(), sizeof face, face), needed);
  EXPECT_EQ(static_cast<int>(std::strlen(face)) + 1, needed);
  char two[2];
  // A buffer that is too short gets a cut name that is still terminated: one character and the
  // NUL, and the count of 2 includes that NUL.
  EXPECT_EQ(GetTextFaceA(dc(), 2, two), 2);
  EXPECT_EQ(two[1], '\0');
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(dc(), "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32A(dc(), "a", -1, &size));
  EXPECT_FALSE(TextOutA(dc(), 0, 0, "a", -1));
  EXPECT_FALSE(TextOutA(dc(), 0, 0, nullptr, 3));
  // A null string is an error only when the count asks for characters: 3 fails above, 0 succeeds.
  // Neither the failures nor this call may leave a mark, as the last check confirms.
  EXPECT_TRUE(TextOutA(dc(), 0, 0, nullptr, 0));
  EXPECT_TRUE(canvas_->Where(kBack, true).empty());
}

TEST_P(Text, TheDefaultFontIsTheSystemFont) {
  // Nothing is selected into this DC, so its metrics are those of the font a new DC starts with.
  HDC fresh = CreateCompatibleDC(nullptr);
  TEXTMETRICA a{}, b{};
  GetTextMetricsA(fresh, &a);
  SelectObject(dc(), GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc(), &b);
  EXPECT_EQ(a.tmHeight, b.tmHeight);
  EXPECT_GE(a.tmWeight, FW_BOLD);
  SelectObject(dc(), font_);
  DeleteDC(fresh);
}

TEST_P(Text, SetTextAlignKeepsEveryFlagAndReturnsThePrevious) {
  const UINT cases[] = {TA_LEFT | TA_TOP | TA_NOUPDATECP, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BASELINE | TA_UPDATECP,
                        TA_RTLREADING | TA_RIGHT | TA_UPDATECP, TA_CENTER | TA_TOP | TA_RTLREADING};
  UINT previous = GetTextAlign(dc());
  EXPECT_EQ(previous, static_cast<UINT>(TA_LEFT | TA_TOP | TA_NOUPDATECP));
  // Each case is set on top of the one before, so the return value is checked against the flags
  // just read back. The first previous value is the default, in which all three flags are zero.
  for (UINT align : cases) {
    EXPECT_EQ(SetTextAlign(dc(), align), previous) << align;
    EXPECT_EQ(GetTextAlign(dc()), align) << align;
    previous = align;
  }
  EXPECT_EQ(SetTextAlign(nullptr, TA_RIGHT), static_cast<UINT>(GDI_ERROR));
  EXPECT_EQ(GetTextAlign(nullptr), static_cast<UINT>(GDI_ERROR));
}

// The current position: text starts at it (TA_LEFT) or ends at it (TA_RIGHT), and it
// moves to the text's other end; the x and y of the call are not used.
TEST_P(Text, UpdateCpWithRightAlignmentWritesLeftwards) {
  const SIZE size = Extent("ab");
  SetTextAlign(dc(), TA_UPDATECP | TA_RIGHT);
  MoveToEx(dc(), 150, 30, nullptr);
  TextOutA(dc(), 0, 0, "ab", 2);
  POINT p;
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 150 - size.cx);
  EXPECT_EQ(p.y, 30);
  // The second run ends where the first one started and is 12 + 13 = 25 wide by its advances, so
  // the position moves left by 25 more. The two cells join into one block from 150 - cx - 25 to
  // 150.
  const INT dx[] = {12, 13};
  ExtTextOutA(dc(), 0, 0, 0, nullptr, "ab", 2, dx);
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 150 - size.cx - 25);
  Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.right, 150);
  EXPECT_EQ(b.left, 150 - size.cx - 25);
  EXPECT_EQ(b.top, 30);

  canvas_->Clear(kBack);
  SetTextAlign(dc(), TA_UPDATECP | TA_CENTER);
  MoveToEx(dc(), 100, 30, nullptr);
  TextOutA(dc(), 0, 0, "ab", 2);
  b = BoundsOf(canvas_->Where(kBack, true));
  // With TA_CENTER the cell lies around the current position, half the width to its left with the
  // same integer halving as for a given point.
  EXPECT_EQ(b.left, 100 - size.cx / 2);
  EXPECT_EQ(b.right - b.left, size.cx);
}

// Text drawn with per-character advances is the characters drawn one by one at the
// running sums of lpDx.
TEST_P(Text, LpDxPlacesEachCharacterAtTheRunningSum) {
  // Transparent mode is needed because the advance of 3 is small enough for characters to overlap,
  // and an opaque cell would wipe out part of the one before it.
  SetBkMode(dc(), TRANSPARENT);
  const INT dx[] = {11, 3, 17, 9};
  ExtTextOutA(dc(), 20, 40, 0, nullptr, "W|Mx", 4, dx);
  const PointSet together = canvas_->Where(kText);
  canvas_->Clear(kBack);
  int x = 20;
  // The characters start at 20, 31, 34 and 51. The last advance, 9, places nothing. Each call
  // passes a pointer into the literal with a count of 1, so no terminator is needed.
  for (int i = 0; i < 4; i++) {
    TextOutA(dc(), x, 40, &"W|Mx"[i], 1);
    x += dx[i];
  }
  EXPECT_FALSE(together.empty());
  EXPECT_EQ(canvas_->Where(kText), together);
}

TEST_P(Text, OpaqueAndClippedTogetherFillTheRectangleAndKeepTheTextInside) {
  LOGFONTA lf{};
  lf.lfHeight = -20;
  std::strcpy(lf.lfFaceName, "Arial");
  for (int escapement : {0, 450, 900}) {
    // Escapement and orientation are kept equal, in tenths of a degree: level, 45 degrees and 90
    // degrees. The slanted case is the one where the text's own box is not aligned with the
    // rectangle.
    lf.lfEscapement = lf.lfOrientation = escapement;
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc(), f);
    SetTextAlign(dc(), TA_BASELINE);
    for (int mode : {TRANSPARENT, OPAQUE}) {
      canvas_->Clear(kBack);
      SetBkMode(dc(), mode);
      // The rectangle is 30 x 8 pixels and the text is larger than it. With every changed pixel
      // inside and ink plus cell colour making 240, the rectangle is filled completely and nothing
      // leaks out.
      RECT r{30, 50, 60, 58};
      EXPECT_TRUE(ExtTextOutA(dc(), 45, 56, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr));
      for (const Point& p : canvas_->Where(kBack, true)) {
        EXPECT_GE(p.first, r.left) << escapement;
        EXPECT_LT(p.first, r.right) << escapement;
        EXPECT_GE(p.second, r.top) << escapement;
        EXPECT_LT(p.second, r.bottom) << escapement;
      }
      // ETO_OPAQUE fills with the background colour whatever the background mode.
      EXPECT_EQ(canvas_->Where(kText).size() + canvas_->Where(kCell).size(), 30u * 8u) << escapement;
      EXPECT_FALSE(canvas_->Where(kText).empty()) << escapement;
    }
    // The font goes out of the DC before it is deleted, and the next turn of the loop creates its
    // own.
    SelectObject(dc(), font_);
    DeleteObject(f);
  }
}

TEST_P(Text, CharacterExtraWidensEveryAdvanceButNotLpDx) {
  const SIZE plain = Extent("abc");
  EXPECT_EQ(SetTextCharacterExtra(dc(), 3), 0);
  EXPECT_EQ(GetTextCharacterExtra(dc()), 3);
  // Three characters with 3 extra each make 9: the last character gets the extra too, although
  // nothing follows it.
  EXPECT_EQ(Extent("abc").cx, plain.cx + 9);
  INT widths[3];
  ASSERT_TRUE(GetCharWidth32A(dc(), 'a', 'c', widths));
  int fit = 0;
  INT partial[3];
  SIZE ex;
  ASSERT_TRUE(GetTextExtentExPointA(dc(), "abc", 3, 1000, &fit, partial, &ex));
  // GetCharWidth32A gives the widths without the extra even while it is set, but the partial
  // extents include it. The limit of 1000 is far beyond the string, so all three partial extents
  // are filled in.
  EXPECT_EQ(partial[0], widths[0] + 3);
  EXPECT_EQ(partial[2], plain.cx + 9);

  SetBkMode(dc(), TRANSPARENT);
  TextOutA(dc(), 10, 10, "abc", 3);
  const PointSet spaced = canvas_->Where(kText);
  canvas_->Clear(kBack);
  SetTextCharacterExtra(dc(), 0);
  // The model is drawn with the extra at 0, adding the 3 by hand. If the setting were left on,
  // this loop would still match, so the reset above is what makes it an independent picture of the
  // advances.
  for (int i = 0, x = 10; i < 3; x += widths[i] + 3, i++) TextOutA(dc(), x, 10, &"abc"[i], 1);
  EXPECT_EQ(canvas_->Where(kText), spaced);

  // lpDx replaces the advances, extra and all.
  canvas_->Clear(kBack);
  SetTextCharacterExtra(dc(), 5);
  const INT dx[] = {10, 10, 10};
  ExtTextOutA(dc(), 10, 10, 0, nullptr, "abc", 3, dx);
  const PointSet withExtra = canvas_->Where(kText);
  canvas_->Clear(kBack);
  SetTextCharacterExtra(dc(), 0);
  ExtTextOutA(dc(), 10, 10, 0, nullptr, "abc", 3, dx);
  EXPECT_EQ(canvas_->Where(kText), withExtra);

  // The failure value is the lowest int, which keeps it apart from an ordinary previous extra such
  // as the 0 returned above.
  EXPECT_EQ(SetTextCharacterExtra(nullptr, 1), static_cast<int>(0x80000000u));
  EXPECT_EQ(GetTextCharacterExtra(nullptr), static_cast<int>(0x80000000u));
}

// The extra of SetTextJustification goes to the break characters, extra / count each
// and the remainder a pixel at a time to the first ones, across the output calls of a
// line until it is reset.
TEST_P(Text, JustificationSharesTheExtraAmongTheBreakCharacters) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc(), &tm);
  ASSERT_EQ(tm.tmBreakChar, ' ');
  const int space = Extent(" ").cx;
  const int a = Extent("a").cx, b = Extent("b").cx, c = Extent("c").cx;
  const SIZE line = Extent("a b c d");
  ASSERT_TRUE(SetTextJustification(dc(), 11, 3));
  // Measuring does not use up the remainder. The whole line is measured here and a single space
  // just after, and that space still gets 4, the share of a first break.
  EXPECT_EQ(Extent("a b c d").cx, line.cx + 11);
  // 11 over 3 breaks: 4, 4 and 3.
  EXPECT_EQ(Extent(" ").cx, space + 4);
  SetBkMode(dc(), TRANSPARENT);
  TextOutA(dc(), 10, 10, "a b", 3);
  // The first break used one pixel of the remainder; one is left.
  EXPECT_EQ(Extent("  ").cx, 2 * space + 4 + 3);
  // The second piece starts after "a", the first space with its 4, and "b". Its own two spaces
  // then take 4 and 3, continuing the count where the first output call stopped.
  TextOutA(dc(), 10 + a + space + 4 + b, 10, " c d", 4);
  const PointSet justified = canvas_->Where(kText);

  // The reset has to come before the model is drawn and measured. The letters are then placed
  // singly with the extra summed by hand: 4 before "b", 8 before "c" and 11 before "d".
  ASSERT_TRUE(SetTextJustification(dc(), 0, 0));
  EXPECT_EQ(Extent("a b c d").cx, line.cx);
  canvas_->Clear(kBack);
  TextOutA(dc(), 10, 10, "a", 1);
  TextOutA(dc(), 10 + a + space + 4, 10, "b", 1);
  TextOutA(dc(), 10 + a + b + 2 * space + 8, 10, "c", 1);
  TextOutA(dc(), 10 + a + b + c + 3 * space + 11, 10, "d", 1);
  EXPECT_EQ(canvas_->Where(kText), justified);
  EXPECT_FALSE(SetTextJustification(nullptr, 1, 1));
}

TEST_P(Text, ExtentsAreSumsOfCharacterWidthsAndFitCountsThem) {
  const char* s = "Wide|iiMM";
  const int n = static_cast<int>(std::strlen(s));
  std::vector<INT> widths(256), widths32(256);
  ASSERT_TRUE(GetCharWidthA(dc(), 0, 255, widths.data()));
  ASSERT_TRUE(GetCharWidth32A(dc(), 0, 255, widths32.data()));
  EXPECT_EQ(widths, widths32);
  std::vector<int> sums;
  int sum = 0;
  // The cast keeps the index between 0 and 255 where char is signed. sums[i] is the width of the
  // first i + 1 characters, so the list rises and its last entry is the full extent.
  for (int i = 0; i < n; i++) sums.push_back(sum += widths[static_cast<unsigned char>(s[i])]);
  EXPECT_EQ(Extent(s).cx, sum);
  // The limits cover nothing fitting, one pixel short of the first character, an exact fit, a
  // little past the fourth, the full string and far more than it.
  for (int maxExtent : {-1, 0, sums[0] - 1, sums[0], sums[3] + 1, sums[n - 1], 10000}) {
    int fit = -1;
    std::vector<INT> dx(n, -1);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointA(dc(), s, n, maxExtent, &fit, dx.data(), &size));
    // The number of characters that fit is the number of sums not above the limit. With sums 8,
    // 16, 24, 32, 40 a limit of 33 gives 4 and a limit of 32 gives 4 as well, as an exact fit
    // counts.
    const int expected = static_cast<int>(std::upper_bound(sums.begin(), sums.end(), maxExtent) - sums.begin());
    EXPECT_EQ(fit, expected) << maxExtent;
    for (int i = 0; i < expected; i++) EXPECT_EQ(dx[i], sums[i]) << maxExtent;
    // The size is that of the whole string whatever the limit, not of the part that fits.
    EXPECT_EQ(size.cx, sum);
  }
  // Without lpnFit every partial extent is given.
  std::vector<INT> dx(n);
  SIZE size;
  ASSERT_TRUE(GetTextExtentExPointA(dc(), s, n, 0, nullptr, dx.data(), &size));
  EXPECT_EQ(dx, sums);

  INT one;
  EXPECT_FALSE(GetTextExtentExPointA(dc(), s, n, 10, nullptr, nullptr, nullptr));
  EXPECT_FALSE(GetTextExtentExPointA(dc(), s, -1, 10, nullptr, nullptr, &size));
  EXPECT_FALSE(GetTextExtentExPointA(dc(), nullptr, 2, 10, nullptr, nullptr, &size));
  EXPECT_FALSE(GetTextExtentExPointA(nullptr, s, n, 10, nullptr, nullptr, &size));
  EXPECT_FALSE(GetCharWidthA(dc(), 'b', 'a', &one));
  EXPECT_FALSE(GetCharWidthA(dc(), 'a', 'a', nullptr));
  // Codes stop at 255 for single-byte characters, so a range that ends at 256 is refused, as is a
  // reversed one above.
  EXPECT_FALSE(GetCharWidth32A(dc(), 0, 256, widths.data()));
  EXPECT_FALSE(GetCharWidthA(nullptr, 'a', 'a', &one));
}

// A raster face has no ABC spacing; an outline face's adds up to its advance, and A
// and B bound the character's ink.
TEST_P(Text, AbcWidthsComeFromOutlineFacesOnly) {
  ABC abc[3];
  EXPECT_FALSE(GetCharABCWidthsA(dc(), 'a', 'c', abc));
  HFONT outline = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  Selected selected(dc(), outline);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc(), &tm);
  ASSERT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  std::vector<ABC> all(256);
  ASSERT_TRUE(GetCharABCWidthsA(dc(), 0, 255, all.data()));
  std::vector<INT> widths(256);
  GetCharWidth32A(dc(), 0, 255, widths.data());
  // abcB is unsigned while A and C may be negative, so it is cast to keep the sum signed: A -1, B
  // 8 and C 1 make an advance of 8.
  for (int ch = 0; ch < 256; ch++)
    EXPECT_EQ(all[ch].abcA + static_cast<int>(all[ch].abcB) + all[ch].abcC, widths[ch]) << ch;
  SetBkMode(dc(), TRANSPARENT);
  for (char ch : {'W', 'j', 'f', 'o'}) {
    canvas_->Clear(kBack);
    TextOutA(dc(), 50, 20, &ch, 1);
    // Drawing at x 50 leaves room for a glyph with a negative A to reach left of its origin. The
    // checks are bounds and not equalities: ink may be narrower than B but may not leave it.
    const Bounds b = BoundsOf(canvas_->Where(kText));
    const ABC& c = all[static_cast<unsigned char>(ch)];
    EXPECT_GT(c.abcB, 0u) << ch;
    EXPECT_GE(b.left, 50 + c.abcA) << ch;
    EXPECT_LE(b.right, 50 + c.abcA + static_cast<int>(c.abcB)) << ch;
  }
  EXPECT_FALSE(GetCharABCWidthsA(dc(), 'c', 'a', abc));
  EXPECT_FALSE(GetCharABCWidthsA(dc(), 'a', 'c', nullptr));
  EXPECT_FALSE(GetCharABCWidthsA(dc(), 250, 256, abc));
  EXPECT_FALSE(GetCharABCWidthsA(nullptr, 'a', 'c', abc));
  // selected lives until the end of the test, which is after the deletion below, so the font is
  // taken out of the DC by hand first.
  SelectObject(dc(), font_);
  DeleteObject(outline);
}

// Tabs move the pen to the next stop after it, counted from nTabOrigin: every eight
// average characters without stops, a repeated interval with one, the stops of a list.
TEST_P(Text, TabbedTextOutExpandsTabsToTheStops) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc(), &tm);
  const int a = Extent("a").cx, ab = Extent("ab").cx;
  const INT interval[] = {30};
  const INT list[] = {15, 40, 90};
  struct Case {
    int count;
    const INT* stops;
    int origin;
    int bAt, cAt;  // where "b" and "c" start, from x
  };
  const int x = 10;
  const int eight = 8 * tm.tmAveCharWidth;
  // Offsets are from x = 10. An interval of 30 from origin 15 has stops at 45 and 75, so 35 and
  // 65. The list from origin 0 has stops at 15, 40 and 90; the pen is past 15 after "a", so "b"
  // goes to 40 and "c" to 90, which is 30 and 80 from x.
  const Case cases[] = {
      {0, nullptr, x, eight, 2 * eight}, {1, interval, x, 30, 60}, {1, interval, x + 5, 35, 65}, {3, list, x, 15, 40},
      {3, list, 0, 40 - x, 90 - x},
  };
  SetBkMode(dc(), TRANSPARENT);
  for (const Case& c : cases) {
    canvas_->Clear(kBack);
    const LONG result = TabbedTextOutA(dc(), x, 20, "a\tb\tc", 5, c.count, c.stops, c.origin);
    const PointSet tabbed = canvas_->Where(kText);
    canvas_->Clear(kBack);
    TextOutA(dc(), x, 20, "a", 1);
    TextOutA(dc(), x + c.bAt, 20, "b", 1);
    TextOutA(dc(), x + c.cAt, 20, "c", 1);
    EXPECT_EQ(canvas_->Where(kText), tabbed) << c.count << " " << c.origin;
    // The result packs the width into the low word and the height into the high word. The width
    // runs from x to the end of "c", tabs included.
    EXPECT_EQ(LOWORD(result), c.cAt + Extent("c").cx) << c.count << " " << c.origin;
    EXPECT_EQ(HIWORD(result), tm.tmHeight);
    // GetTabbedTextExtentA takes no origin and counts the stops from the start of the text, so it
    // can be compared only where the drawing did the same.
    if (c.origin == x) {
      const DWORD extent = GetTabbedTextExtentA(dc(), "a\tb\tc", 5, c.count, c.stops);
      EXPECT_EQ(extent, static_cast<DWORD>(result));
    }
  }
  EXPECT_EQ(GetTabbedTextExtentA(dc(), "ab", 2, 0, nullptr), static_cast<DWORD>(MAKELONG(ab, tm.tmHeight)));
  EXPECT_GT(a, 0);
  EXPECT_EQ(TabbedTextOutA(nullptr, 0, 0, "a", 1, 0, nullptr, 0), 0);
  EXPECT_EQ(TabbedTextOutA(dc(), 0, 0, "a", -1, 0, nullptr, 0), 0);
  EXPECT_EQ(TabbedTextOutA(dc(), 0, 0, "a", 1, 2, nullptr, 0), 0);
  EXPECT_EQ(GetTabbedTextExtentA(dc(), nullptr, 3, 0, nullptr), 0u);
}

TEST_P(Text, TabbedTextOutMovesTheCurrentPosition) {
  SetTextAlign(dc(), TA_UPDATECP);
  MoveToEx(dc(), 20, 30, nullptr);
  const INT interval[] = {40};
  // The origin of 20 equals the current position, so the stop is at 60, 40 from the start of the
  // run. The x and y of 0 are not used.
  const LONG result = TabbedTextOutA(dc(), 0, 0, "a\tb", 3, 1, interval, 20);
  POINT p;
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 20 + LOWORD(result));
  EXPECT_EQ(LOWORD(result), 40 + Extent("b").cx);
  // In OPAQUE mode the gap of the tab is background too.
  const Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 20);
  EXPECT_EQ(b.right, 20 + LOWORD(result));
  // The changed pixels number exactly width times height, so there is no hole between the cell of
  // "a" and that of "b".
  EXPECT_EQ(canvas_->Where(kBack, true).size(), static_cast<size_t>(LOWORD(result) * HIWORD(result)));
}

// The ink of a run turned by a quarter, half and three-quarter turn about its
// reference point: pixel (x + u, y + v) of the level run goes to (x + v, y - u - 1),
// (x - u - 1, y - v - 1) and (x - v - 1, y + u).
TEST_P(Text, EscapementTurnsTheRunAboutTheReferencePoint) {
  LOGFONTA lf{};
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "Arial");
  SetBkMode(dc(), TRANSPARENT);
  const int x = 110, y = 120;
  // Draws the same string at the same point with the two angles given and returns its ink. It
  // changes the shared lf, clears the canvas first and leaves font_ selected, so the calls do not
  // affect one another's pictures.
  auto inkAt = [&](int escapement, int orientation) {
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc(), f);
    canvas_->Clear(kBack);
    TextOutA(dc(), x, y, "Rot8", 4);
    SelectObject(dc(), font_);
    DeleteObject(f);
    return canvas_->Where(kText);
  };
  const PointSet level = inkAt(0, 0);
  ASSERT_FALSE(level.empty());
  struct Case {
    int escapement;
    std::function<Point(int, int)> turn;
  };
  // With u = 3 and v = 2 the level pixel (113, 122) goes to (112, 116), (106, 117) and (107, 123).
  // The 1 is subtracted because a pixel is a unit square: when an axis is reversed, its far edge
  // becomes the near one. A turn of -900 is the same as 2700.
  const Case cases[] = {
      {900,
       [&](int u, int v) {
         return Point{x + v, y - u - 1};
       }},
      {1800,
       [&](int u, int v) {
         return Point{x - u - 1, y - v - 1};
       }},
      {2700,
       [&](int u, int v) {
         return Point{x - v - 1, y + u};
       }},
      {-900,
       [&](int u, int v) {
         return Point{x - v - 1, y + u};
       }},
  };
  for (const Case& c : cases) {
    PointSet model;
    for (auto [px, py] : level) model.insert(c.turn(px - x, py - y));
    EXPECT_EQ(inkAt(c.escapement, 0), model) << c.escapement;
    // GM_COMPATIBLE turns the glyphs by the escapement whatever the orientation.
    EXPECT_EQ(inkAt(c.escapement, c.escapement), model) << c.escapement;
  }
  // A turned run moves the current position along its baseline.
  lf.lfEscapement = 900;
  // The orientation in lf is still the one from the last inkAt call, which makes no difference in
  // GM_COMPATIBLE as just checked.
  HFONT up = CreateFontIndirectA(&lf);
  SelectObject(dc(), up);
  SetTextAlign(dc(), TA_UPDATECP);
  MoveToEx(dc(), x, y, nullptr);
  TextOutA(dc(), 0, 0, "Rot8", 4);
  const int width = Extent("Rot8").cx;
  POINT p;
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, x);
  // A quarter turn runs straight up the screen, so x stays and y falls by the full width. Extent
  // gives the length along the baseline, not the size of the turned box.
  EXPECT_EQ(p.y, y - width);
  SetTextAlign(dc(), TA_NOUPDATECP);
  SelectObject(dc(), font_);
  DeleteObject(up);
}

// In GM_ADVANCED the orientation turns each glyph about its own point on the
// baseline, independently of the escapement.
TEST_P(Text, AdvancedModeTurnsGlyphsByTheOrientation) {
  LOGFONTA lf{};
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "Arial");
  SetBkMode(dc(), TRANSPARENT);
  // With TA_BASELINE the reference point is also the point on the baseline about which the first
  // glyph turns, so a single glyph gives the same ink for either escapement.
  SetTextAlign(dc(), TA_BASELINE);
  auto inkOf = [&](int escapement, int orientation, const char* s) {
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc(), f);
    canvas_->Clear(kBack);
    TextOutA(dc(), 100, 100, s, static_cast<int>(std::strlen(s)));
    SelectObject(dc(), font_);
    DeleteObject(f);
    return canvas_->Where(kText);
  };
  // This is taken in GM_COMPATIBLE, before the mode changes, and serves as the model for the
  // advanced calls.
  const PointSet turnedRun = inkOf(900, 900, "R");
  ASSERT_EQ(SetGraphicsMode(dc(), GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_EQ(inkOf(0, 900, "R"), turnedRun);
  EXPECT_EQ(inkOf(900, 900, "R"), turnedRun);
  // Two glyphs each turned stay side by side along a level baseline.
  const PointSet pair = inkOf(0, 900, "RR");
  const Bounds b = BoundsOf(pair);
  // If the escapement followed the orientation, the second glyph would stand above the first and
  // the pair would be no wider than one glyph.
  EXPECT_GT(b.right - b.left, BoundsOf(turnedRun).right - BoundsOf(turnedRun).left);
  SetGraphicsMode(dc(), GM_COMPATIBLE);
}

// A font's height is in logical units: at two device pixels to the unit the font is
// the one twice its height in MM_TEXT, and metrics and extents come back halved.
TEST_P(Text, FontsScaleWithTheMappingMode) {
  // Only creates the font; selecting it is left to the caller. A negative height asks for the
  // character height, a positive one for the cell height.
  auto select = [&](int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  };
  HFONT big = select(-24), small = select(-12);
  SetBkMode(dc(), TRANSPARENT);
  SelectObject(dc(), big);
  TEXTMETRICA device{};
  GetTextMetricsA(dc(), &device);
  const SIZE deviceSize = Extent("Scaled");
  TextOutA(dc(), 20, 30, "Scaled", 6);
  const PointSet model = canvas_->Where(kText);
  canvas_->Clear(kBack);

  SelectObject(dc(), small);
  SetMapMode(dc(), MM_ANISOTROPIC);
  SetWindowExtEx(dc(), 1, 1, nullptr);
  // One logical unit becomes two pixels, so the font of height 12 is drawn at 24. The halved
  // metrics are rounded up: 27 pixels would come back as 14.
  SetViewportExtEx(dc(), 2, 2, nullptr);
  TEXTMETRICA logical{};
  GetTextMetricsA(dc(), &logical);
  EXPECT_EQ(logical.tmHeight, (device.tmHeight + 1) / 2);
  EXPECT_EQ(logical.tmAscent, (device.tmAscent + 1) / 2);
  EXPECT_EQ(logical.tmAveCharWidth, (device.tmAveCharWidth + 1) / 2);
  const SIZE size = Extent("Scaled");
  EXPECT_EQ(size.cx, (deviceSize.cx + 1) / 2);
  EXPECT_EQ(size.cy, (deviceSize.cy + 1) / 2);
  // The point (10, 15) maps to (20, 30), where the larger font was drawn in MM_TEXT, so the two
  // pictures can be compared pixel for pixel.
  TextOutA(dc(), 10, 15, "Scaled", 6);
  // The canvas reads its pixels in logical units.
  SetMapMode(dc(), MM_TEXT);
  EXPECT_EQ(canvas_->Where(kText), model);

  // MM_LOMETRIC: a tenth of a millimetre, y upward; a 4 mm character height is 15
  // pixels at 96 dpi.
  HFONT metric = select(-40), fifteen = select(-15);
  SetMapMode(dc(), MM_TEXT);
  SelectObject(dc(), fifteen);
  TEXTMETRICA reference{};
  GetTextMetricsA(dc(), &reference);
  SetMapMode(dc(), MM_LOMETRIC);
  SelectObject(dc(), metric);
  TEXTMETRICA lometric{};
  GetTextMetricsA(dc(), &lometric);
  // An inch is 254 tenths of a millimetre and 96 pixels, so a cell of 17 pixels would be 44.98,
  // rounded to 45.
  EXPECT_EQ(lometric.tmHeight, std::lround(reference.tmHeight * 254.0 / 96));
  SetMapMode(dc(), MM_TEXT);
  SelectObject(dc(), font_);
  for (HFONT f : {big, small, metric, fifteen}) DeleteObject(f);
}

// Scales far beyond any surface draw what falls on it and measure without overflow.
TEST_P(Text, ExtremeScalesStayInRange) {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Arial");
  for (int escapement : {0, 450}) {
    lf.lfEscapement = escapement;
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc(), f);
    // The SIZE is only a pair here: cx is used for both window extents and cy for both viewport
    // extents. The first pair enlarges by about two thousand million, the second shrinks by as
    // much.
    for (SIZE ext : {SIZE{1, 0x7FFFFFFF}, SIZE{0x7FFFFFFF, 1}}) {
      SetMapMode(dc(), MM_ANISOTROPIC);
      SetWindowExtEx(dc(), ext.cx, ext.cx, nullptr);
      SetViewportExtEx(dc(), ext.cy, ext.cy, nullptr);
      // The first two advances add up to 4294967294, which does not fit in 32 bits, and the third
      // brings the sum back into range. A width that had wrapped around would show up as negative
      // in the check below.
      const INT dx[] = {0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF};
      EXPECT_TRUE(ExtTextOutA(dc(), 3, 3, 0, nullptr, "abc", 3, dx));
      EXPECT_TRUE(TextOutA(dc(), -0x7FFFFFFF, 0x7FFFFFFF, "abc", 3));
      SIZE size;
      EXPECT_TRUE(GetTextExtentPoint32A(dc(), "abc", 3, &size));
      EXPECT_GE(size.cx, 0);
      TEXTMETRICA tm;
      EXPECT_TRUE(GetTextMetricsA(dc(), &tm));
      // This checks only that the call did not return its failure value. The extra goes back to 0
      // before the next pair of extents, which would otherwise start with it.
      EXPECT_GT(SetTextCharacterExtra(dc(), 0x7FFFFFFF), static_cast<int>(0x80000000u));
      EXPECT_TRUE(GetTextExtentPoint32A(dc(), "abc", 3, &size));
      SetTextCharacterExtra(dc(), 0);
      SetMapMode(dc(), MM_TEXT);
    }
    SelectObject(dc(), font_);
    DeleteObject(f);
  }
}

// Text on memory DCs of every format: the same glyph pixels as on a 32-bit DC.
TEST_P(Text, EveryBitmapFormatGetsTheSameGlyphs) {
  Canvas reference(64, 24, RGB(255, 255, 255));
  SelectObject(reference.dc(), font_);
  SetBkMode(reference.dc(), TRANSPARENT);
  TextOutA(reference.dc(), 2, 2, "Abc!", 4);
  // Black on white are the colours that even the 1-bit format can hold, so one set of ink pixels
  // can serve for all formats.
  const PointSet ink = reference.Where(RGB(0, 0, 0));
  ASSERT_FALSE(ink.empty());
  HFONT turned = CreateFontA(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  reference.Clear(RGB(255, 255, 255));
  SelectObject(reference.dc(), turned);
  TextOutA(reference.dc(), 2, 22, "Abc!", 4);
  const PointSet turnedInk = reference.Where(RGB(0, 0, 0));
  ASSERT_FALSE(turnedInk.empty());
  // turned is shared by the loop below and deleted at the end, so no DC may still hold it then.
  SelectObject(reference.dc(), GetStockObject(SYSTEM_FONT));
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    for (bool topDown : {true, false}) {
      Canvas c(64, 24, RGB(255, 255, 255), bpp, topDown);
      ASSERT_TRUE(c.ok()) << bpp;
      SelectObject(c.dc(), font_);
      SetBkMode(c.dc(), TRANSPARENT);
      EXPECT_TRUE(TextOutA(c.dc(), 2, 2, "Abc!", 4));
      EXPECT_EQ(c.Where(RGB(0, 0, 0)), ink) << bpp << " " << topDown;
      // Turned text too, which is drawn span by span.
      SelectObject(c.dc(), turned);
      c.Clear(RGB(255, 255, 255));
      EXPECT_TRUE(TextOutA(c.dc(), 2, 22, "Abc!", 4));
      EXPECT_EQ(c.Where(RGB(0, 0, 0)), turnedInk) << bpp << " " << topDown;
      c.Clear(RGB(255, 255, 255));
      SelectObject(c.dc(), font_);
      TextOutA(c.dc(), 2, 2, "Abc!", 4);
      RECT r{40, 4, 50, 9};
      SetBkColor(c.dc(), RGB(0, 0, 0));
      EXPECT_TRUE(ExtTextOutA(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
      // The rectangle covers columns 40 to 49 and rows 4 to 8, 50 pixels to the right of the text.
      // The plain sum holds only as long as the two do not overlap, so a longer string or a wider
      // font would need another rectangle.
      EXPECT_EQ(c.Where(RGB(0, 0, 0)).size(), ink.size() + 50) << bpp;
      SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    }
  }
  DeleteObject(turned);
}

// On a window DC the text lands at the client origin and stays inside the rectangles
// the window system gives it, as on a memory DC.
TEST(WindowDcText, TextGoesToTheClientAreaInsideItsClip) {
  Canvas reference(60, 30, RGB(255, 255, 255));
  SetBkMode(reference.dc(), TRANSPARENT);
  TextOutA(reference.dc(), 2, 1, "Window", 6);
  RECT opaque{30, 10, 80, 14};
  SetBkColor(reference.dc(), RGB(0, 0, 0));
  ExtTextOutA(reference.dc(), 0, 0, ETO_OPAQUE, &opaque, nullptr, 0, nullptr);
  const PointSet ink = reference.Where(RGB(0, 0, 0));

  // The surface is a plain array in memory, so the result is read from it directly and not through
  // the DC. It has to outlive the DC, which draws into it through the view.
  std::vector<uint32_t> pixels(70 * 40, 0x00FFFFFF);
  const host::PixelView view{pixels.data(), 70, 40, 70 * 4};
  // The clip is in surface coordinates, while the drawing calls use client ones counted from (5,
  // 8). The filled rectangle starts at (30, 10) in the client area, so at (35, 18) on the surface,
  // and is cut at column 50.
  const RECT clip{5, 8, 50, 36};
  HDC dc = gdi::CreateSurfaceDC(view, POINT{5, 8}, &clip, 1);
  ASSERT_NE(dc, nullptr);
  SetBkMode(dc, TRANSPARENT);
  EXPECT_TRUE(TextOutA(dc, 2, 1, "Window", 6));
  SetBkColor(dc, RGB(0, 0, 0));
  EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &opaque, nullptr, 0, nullptr));
  PointSet drawn, model;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 70; x++)
      if (pixels[static_cast<size_t>(y) * 70 + x] == 0) drawn.insert({x, y});
  // Shifts the reference ink by the client origin and keeps what the clip admits. The memory DC
  // cut the same rectangle at its own edge, 60, but that is beyond the clip here, so the model
  // loses nothing.
  for (auto [x, y] : ink)
    if (x + 5 >= clip.left && x + 5 < clip.right && y + 8 >= clip.top && y + 8 < clip.bottom)
      model.insert({x + 5, y + 8});
  EXPECT_FALSE(model.empty());
  EXPECT_EQ(drawn, model);
  gdi::DeleteSurfaceDC(dc);
}

TEST(TextRecording, TheTextCallsAreRecorded) {
  Canvas canvas(40, 20);
  w32x::StartDcRecording(canvas.dc());
  SetTextCharacterExtra(canvas.dc(), 2);
  SetTextJustification(canvas.dc(), 4, 1);
  TabbedTextOutA(canvas.dc(), 0, 0, "a\tb", 3, 0, nullptr, 0);
  INT widths[2];
  GetCharWidth32A(canvas.dc(), 'a', 'b', widths);
  SIZE size;
  GetTextExtentExPointA(canvas.dc(), "ab", 2, 5, nullptr, nullptr, &size);
  const std::vector<std::string> lines = w32x::StopDcRecording(canvas.dc());
  // Only parts of the lines are searched for, in any order, so results that depend on the font are
  // left out. The characters 'a' and 'b' are recorded as the numbers 97 and 98.
  for (const char* call : {"SetTextCharacterExtra(2) -> 0", "SetTextJustification(4,1)", "TabbedTextOutA(0,0,",
                           "GetCharWidth32A(97,98) -> TRUE", "GetTextExtentExPointA(\"ab\",2,5)"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(call) != std::string::npos;
    })) << call;
  }
}

// Runs the TEST_P tests of Text twice, with false and with true as the parameter. The tests
// declared with plain TEST are not part of this and run once.
INSTANTIATE_TEST_SUITE_P(Paths, Text, ::testing::Bool(), PathName);

}  // namespace
}  // namespace gditest
