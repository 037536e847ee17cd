// The header control: items, layout, button clicks, divider drags and its picture.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// The child id passed to Create. ButtonClickReportsTheItem expects it back twice, as the wParam of
// WM_NOTIFY and as idFrom in the NMHDR.
constexpr int kId = 21;

class HeaderTest : public ComctlTest {
 protected:
  // The base fixture goes first. The header class must be registered before Make runs, because
  // creating a window of an unknown class returns null.
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }

  // The widths come out as 60, 80 and 100, so the items span 0-60, 60-140 and 140-240 and leave
  // 240-300 of the control empty. The pixel positions in the tests below rest on these numbers.
  HWND Make(DWORD style = 0x50010002) {
    const HWND header = Create(WC_HEADERA, style, 0, 0, 300, 20, kId);
    const char* titles[] = {"Name", "Size", "Date"};
    for (int i = 0; i < 3; ++i) Insert(header, i, titles[i], 60 + 20 * i);
    return header;
  }

  // Returns the index the item received, or -1 when it was refused. The const_cast is needed
  // because HDITEMA uses one non-const pointer both for text going in and for text coming out.
  static LRESULT Insert(HWND header, int index, const char* text, int width) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(text);
    item.cxy = width;
    item.fmt = HDF_LEFT | HDF_STRING;
    return SendMessageA(header, HDM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
  }

  // Asks for the width alone, so no text buffer is needed. The message result is not checked, so
  // the index must name an existing item.
  static int Width(HWND header, int index) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    SendMessageA(header, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return item.cxy;
  }

  static RECT ItemRect(HWND header, int index) {
    RECT r{};
    SendMessageA(header, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST_F(HeaderTest, ItemsAreInsertedReadAndDeleted) {
  const HWND header = Make();
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  // Three items exist, so index 99 lands at 3 and the count becomes 4. The negative index that
  // follows is refused and adds nothing.
  EXPECT_EQ(Insert(header, 99, "Last", 40), 3) << "past the end appends";
  EXPECT_EQ(Insert(header, -1, "Bad", 40), -1);

  char text[8] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = text;
  // The size includes the terminating zero, so 3 leaves room for two characters and "Size" is cut
  // to "Si".
  item.cchTextMax = 3;
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Si");
  EXPECT_EQ(item.cxy, 80);
  // With four items the valid indexes are 0 to 3, which makes 4 the first one outside.
  EXPECT_FALSE(SendMessageA(header, HDM_GETITEMA, 4, reinterpret_cast<LPARAM>(&item)));

  const RECT third = ItemRect(header, 2);
  EXPECT_EQ(third.left, 140);
  EXPECT_EQ(third.right, 240);

  EXPECT_TRUE(SendMessageA(header, HDM_DELETEITEM, 0, 0));
  // The deletion above left three items, so index 3 is now out of range and the count has to stay
  // at 3.
  EXPECT_FALSE(SendMessageA(header, HDM_DELETEITEM, 3, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  // "Size" has moved down to index 0 and kept its width of 80.
  EXPECT_EQ(Width(header, 0), 80);
}

TEST_F(HeaderTest, SetItemAsksTheParentFirst) {
  const HWND header = Make();
  // Captured by reference, so one hook first refuses and later allows the change. Either value is
  // a real answer to HDN_ITEMCHANGING; the empty optional is returned for other messages.
  bool refuse = true;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == HDN_ITEMCHANGINGA) return refuse;
    return std::nullopt;
  });
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = 10;
  EXPECT_FALSE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Width(header, 0), 60);
  refuse = false;
  // Drops what the inserts and the refused attempt logged, so that the codes compared below belong
  // to the second attempt alone.
  Log().clear();
  EXPECT_TRUE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Width(header, 0), 10);
  EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}));
}

TEST_F(HeaderTest, LayoutTakesItsHeightFromTheTop) {
  const HWND header = Make();
  // The area is 200 wide and starts at y = 10. The header claims a strip at its top and moves the
  // top edge down by that height: a height of 17 would leave area.top at 27.
  RECT area{5, 10, 205, 110};
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  ASSERT_TRUE(SendMessageA(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  EXPECT_EQ(pos.x, 5);
  EXPECT_EQ(pos.y, 10);
  EXPECT_EQ(pos.cx, 200);
  EXPECT_GE(pos.cy, 17);
  EXPECT_EQ(area.top, 10 + pos.cy);
}

TEST_F(HeaderTest, ButtonClickReportsTheItem) {
  const HWND header = Make();
  Show();
  int clicked = -1;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == HDN_ITEMCLICKA) {
      clicked = reinterpret_cast<NMHEADERA*>(lparam)->iItem;
    }
    return std::nullopt;
  });
  // x = 100 lies in the second item (60-140), well away from both dividers, so index 1 is
  // expected.
  ASSERT_TRUE(w32x::Click(header, 100, 10));
  Pump();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_ITEMCLICKA, NM_CLICK}));
  // The last notification is NM_CLICK, so the id is checked on the general notice and not on the
  // header's own one.
  const auto notes = Messages(WM_NOTIFY);
  EXPECT_EQ(notes.back().wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes.back().header.idFrom, static_cast<UINT_PTR>(kId));
}

TEST_F(HeaderTest, WithoutButtonsAClickIsNoItemClick) {
  // Differs from Make's default style only in the bit 0x2. The click hits the same point as in the
  // test above, and HDN_ITEMCLICKA no longer comes.
  const HWND header = Make(0x50010000);
  Show();
  ASSERT_TRUE(w32x::Click(header, 100, 10));
  Pump();
  EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
}

TEST_F(HeaderTest, DraggingADividerResizesTheItem) {
  const HWND header = Make();
  Show();
  // The first divider is at x = 60.
  ASSERT_TRUE(w32x::MouseDown(header, 61, 10));
  // The press was one pixel right of the divider, and that offset is kept during the drag: ending
  // at 91 gives a width of 90.
  ASSERT_TRUE(w32x::MouseMove(header, 75, 10));
  ASSERT_TRUE(w32x::MouseMove(header, 91, 10));
  ASSERT_TRUE(w32x::MouseUp(header, 91, 10));
  Pump();
  EXPECT_EQ(Width(header, 0), 90);
  const auto codes = Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), static_cast<UINT>(HDN_BEGINTRACKA));
  EXPECT_EQ(codes.back(), static_cast<UINT>(HDN_ENDTRACKA));
  // One per mouse move. The release adds neither a track nor a change notification.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_TRACKA), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ITEMCHANGEDA), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ITEMCLICKA), 0);
}

TEST_F(HeaderTest, ARefusedTrackLeavesTheWidth) {
  const HWND header = Make();
  Show();
  // A nonzero answer to HDN_BEGINTRACKA forbids the drag, so the moves that follow must leave the
  // width at 60.
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == HDN_BEGINTRACKA) return TRUE;
    return std::nullopt;
  });
  ASSERT_TRUE(w32x::MouseDown(header, 60, 10));
  ASSERT_TRUE(w32x::MouseMove(header, 100, 10));
  ASSERT_TRUE(w32x::MouseUp(header, 100, 10));
  Pump();
  EXPECT_EQ(Width(header, 0), 60);
}

TEST_F(HeaderTest, ItemsAreRaisedButtonsWithTheirText) {
  const HWND header = Make();
  Show();
  const RECT second = ItemRect(header, 1);
  // The second item spans 60-140, so the three probes are its top row at x = 65, its last column
  // at x = 139 and the bottom row, 19, of the 20 pixel high control.
  EXPECT_EQ(w32x::ClientPixel(header, second.left + 5, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(w32x::ClientPixel(header, second.right - 1, 10), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(w32x::ClientPixel(header, second.left + 40, 19), GetSysColor(COLOR_3DDKSHADOW));
  // The search is limited to the second item's rectangle. The last expectation fails if no text
  // was drawn at all.
  const RECT ink = InkBox(header, GetSysColor(COLOR_BTNTEXT), &second);
  EXPECT_GE(ink.left, second.left + 6) << RectText(ink);
  EXPECT_GT(ink.right, ink.left);
}

// HDM_HITTEST: the item and the part of it under a point, -1 with the sides outside.
TEST_F(HeaderTest, HitTestAnswersAsDocumented) {
  const HWND header = Make();                    // items end at 60, 140 and 240
  // "Size" and "Date" move to indexes 2 and 3, which is why x = 200 reports item 3 and the divider
  // at 140 belongs to item 2. At x = 60 items 0 and 1 both end, and the zero-width one wins.
  ASSERT_EQ(Insert(header, 1, "Hidden", 0), 1);  // a zero-width item sharing the first divider
  struct Point {
    const char* what;
    POINT pt;
    int item;
    UINT flags;
  };
  const Point points[] = {
      {"on an item", {30, 10}, 0, HHT_ONHEADER},
      {"on the last item", {200, 10}, 3, HHT_ONHEADER},
      {"on a divider", {140, 10}, 2, HHT_ONDIVIDER},
      {"on the divider of a zero-width item: it opens", {60, 10}, 1, HHT_ONDIVOPEN},
      {"past the items", {270, 10}, -1, HHT_NOWHERE},
      {"above and to the left", {-3, -3}, -1, HHT_ABOVE | HHT_TOLEFT},
      {"below and to the right", {320, 25}, -1, HHT_BELOW | HHT_TORIGHT},
  };
  // Each message carries a pointer to its own element and its check reads the answer from there,
  // so the array must stay in place until the table has run.
  HDHITTESTINFO infos[std::size(points)] = {};
  std::vector<testsupport::MessageCase> cases;
  for (size_t i = 0; i < std::size(points); ++i) {
    infos[i].pt = points[i].pt;
    // The check runs after the loop, so i is captured by value; a reference would dangle by then.
    cases.push_back({points[i].what, HDM_HITTEST, 0, Ptr(&infos[i]), points[i].item, [&, i] {
                       EXPECT_EQ(infos[i].iItem, points[i].item);
                       EXPECT_EQ(infos[i].flags, points[i].flags);
                     }});
  }
  cases.push_back({"without a structure", HDM_HITTEST, 0, 0, -1});
  RunMessageTable(header, cases);
}

}  // namespace
