// Text output on memory DCs: the cell, opaque and transparent backgrounds, alignment,
// the current position, ExtTextOutA's options, and the text queries.
#include "gdi_test_util.h"

namespace gditest {
namespace {

constexpr COLORREF kBack = RGB(64, 160, 255);
constexpr COLORREF kText = RGB(255, 0, 0);
constexpr COLORREF kCell = RGB(255, 255, 221);

// The scene's font: FixedSys at its own size, weight 400.
HFONT SceneFont() {
  LOGFONTA lf{};
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "FixedSys");
  return CreateFontIndirectA(&lf);
}

struct Bounds {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
};

Bounds BoundsOf(const PointSet& set) {
  Bounds b;
  for (auto [x, y] : set) b.Add(x, y);
  return b;
}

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
    SelectObject(dc(), old_);
    DeleteObject(font_);
    canvas_.reset();
    BothPaths::TearDown();
  }
  HDC dc() const { return canvas_->dc(); }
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
  PointSet changed = canvas_->Where(kBack, true);
  PointSet cell;
  for (int y = 118; y < 118 + size.cy; y++)
    for (int x = 110; x < 110 + size.cx; x++) cell.insert({x, y});
  EXPECT_EQ(changed, cell);
  EXPECT_FALSE(canvas_->Where(kText).empty());
  EXPECT_EQ(canvas_->Where(kText).size() + canvas_->Where(kCell).size(), cell.size());
}

TEST_P(Text, TransparentTextChangesOnlyGlyphPixels) {
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  PointSet opaqueInk = canvas_->Where(kText);
  canvas_->Clear(kBack);
  SetBkMode(dc(), TRANSPARENT);
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  EXPECT_TRUE(canvas_->Where(kCell).empty());
  EXPECT_EQ(canvas_->Where(kBack, true), opaqueInk);
}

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
  EXPECT_TRUE(ExtTextOutA(dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(BoundsOf(canvas_->Where(kCell)).left, 10);
  EXPECT_EQ(canvas_->Where(kCell).size(), 50u * 30u);

  canvas_->Clear(kBack);
  RECT clip{15, 0, 25, 200};
  ExtTextOutA(dc(), 10, 50, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
  Bounds b = BoundsOf(canvas_->Where(kBack, true));
  EXPECT_EQ(b.left, 15);
  EXPECT_EQ(b.right, 25);

  canvas_->Clear(kBack);
  const INT dx[] = {20, 20, 20};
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
  const int row = added.begin()->second;
  for (int x = 10; x < 10 + size.cx; x++) EXPECT_TRUE(canvas_->At(x, row) == kText) << x;
  EXPECT_GE(row, 10);
  EXPECT_LT(row, 10 + size.cy);
}

TEST_P(Text, TextIgnoresTheRasterOperationAndTheClipHolds) {
  SaveDC(dc());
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
  const int needed = GetTextFaceA(dc(), 0, nullptr);
  ASSERT_GT(needed, 1);
  EXPECT_EQ(GetTextFaceA(dc(), sizeof face, face), needed);
  EXPECT_EQ(static_cast<int>(std::strlen(face)) + 1, needed);
  char two[2];
  EXPECT_EQ(GetTextFaceA(dc(), 2, two), 2);
  EXPECT_EQ(two[1], '\0');
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32A(dc(), "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32A(dc(), "a", -1, &size));
  EXPECT_FALSE(TextOutA(dc(), 0, 0, "a", -1));
  EXPECT_FALSE(TextOutA(dc(), 0, 0, nullptr, 3));
  EXPECT_TRUE(TextOutA(dc(), 0, 0, nullptr, 0));
  EXPECT_TRUE(canvas_->Where(kBack, true).empty());
}

TEST_P(Text, TheDefaultFontIsTheSystemFont) {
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

INSTANTIATE_TEST_SUITE_P(Paths, Text, ::testing::Bool(), PathName);

}  // namespace
}  // namespace gditest
