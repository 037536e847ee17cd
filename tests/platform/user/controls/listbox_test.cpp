// The "LISTBOX" class on a form: items and their order, the text reads, selection
// by mouse and keyboard with its notifications, the selection models, scrolling and
// the look.
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "support/message_table.h"
#include "w32x/clock.h"

namespace controls_test {
namespace {

// The styles of the run-time layer's list boxes, less WS_CHILD and WS_VISIBLE.
constexpr DWORD kList = 0x50A105C1 & ~(WS_CHILD | WS_VISIBLE);
// Differs from kList in a single bit, 0x2, which is LBS_SORT.
constexpr DWORD kSortedList = 0x50A105C3 & ~(WS_CHILD | WS_VISIBLE);
constexpr int kId = 9;

class ListBoxTest : public FormTest {
 protected:
  // Every list made here gets the same place and id. A test that clicks two lists must put the
  // second one elsewhere, as the multiple-selection test does through Child.
  HWND List(DWORD style, int h = 120) { return Child("LISTBOX", "", style, 10, 10, 150, h, kId); }

  static void Add(HWND list, const std::vector<const char*>& items) {
    for (const char* item : items) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }

  // Reads the whole list back through the messages a program would use, so a comparison covers the
  // count, the order and the texts together. An empty list gives an empty vector.
  static std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXTLEN leaves out the terminating zero, so the buffer is one longer: "pear" answers
      // 4 and needs 5 bytes.
      std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
      std::vector<char> buffer(text.size() + 1);
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
      out.emplace_back(buffer.data());
    }
    return out;
  }

  static int ItemHeight(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }

  // Clicks the middle of item `index` (which must be in view); two clicks make a
  // double click, and the time before the first keeps it from being one with the
  // click before.
  static void ClickItem(HWND list, int index, int clicks = 1) {
    w32x::AdvanceVirtualClock(1000);
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    for (int i = 0; i < clicks; ++i) w32x::Click(list, 20, (r.top + r.bottom) / 2);
    Pump();
  }

  // Keeps only the notification codes, in the order sent. Tests that also care about the id and
  // the sender compare Commands() itself.
  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Command& c : Commands()) codes.push_back(c.code);
    return codes;
  }
};

TEST_F(ListBoxTest, SortedListOrdersRegardlessOfCaseAndReturnsIndices) {
  const HWND list = List(kSortedList);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("pear")), 0);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Apple")), 0);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("banana")), 1);
  // The list holds Apple, banana and pear, so index 3 is the end. An order by character code would
  // put the capital Z before "banana" and answer 1.
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zucchini")), 3);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("apple")), 1);  // after its equal
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Apple", "apple", "banana", "pear", "Zucchini"}));
  // LB_INSERTSTRING puts an item where it is told, sorted or not.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
  // An index of -1 appends. Five sorted items and the inserted "zz" make six, so the new one gets
  // index 6. That makes seven, and the index 8 tried next lies past the end.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("aa")), 6);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 8, reinterpret_cast<LPARAM>("x")), LB_ERR);
  const HWND plain = List(kList);
  Add(plain, {"pear", "Apple", "banana"});
  EXPECT_EQ(Items(plain), (std::vector<std::string>{"pear", "Apple", "banana"}));
}

TEST_F(ListBoxTest, TextReadsAnswerLbErrOutOfRange) {
  const HWND list = List(kList);
  Add(list, {"one", "three"});
  char buffer[16] = {};
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 1, 0), 5);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "three");
  // The list has two items, so 2 is the first index out of range. The -1 becomes a huge unsigned
  // value and must not be taken for the last item.
  for (const WPARAM bad : {WPARAM(2), static_cast<WPARAM>(-1), WPARAM(1000)}) {
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, bad, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, bad, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, bad, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, bad, 0), LB_ERR);
  }
  // The refused reads must leave the caller's buffer as the last good read filled it.
  EXPECT_STREQ(buffer, "three");
}

TEST_F(ListBoxTest, ClickSelectsAndSendsSelChangeDoubleClickSendsDblClk) {
  const HWND list = List(kList);
  Add(list, {"one", "two", "three"});
  Show();
  // Drops whatever creating and showing the list has logged, so the comparison below sees the
  // click alone.
  Log().clear();
  ClickItem(list, 1);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  // The order is part of the check: the click first gives the list the focus and then changes the
  // selection.
  EXPECT_EQ(Commands(), (std::vector<Command>{{kId, LBN_SETFOCUS, list}, {kId, LBN_SELCHANGE, list}}));
  Log().clear();
  ClickItem(list, 1);  // the same item: no change
  EXPECT_TRUE(Commands().empty());
  Log().clear();
  ClickItem(list, 2, 2);
  // The first click moves the selection from item 1 to item 2 and reports it. The second reports
  // only the double click, since the selection stays where it is.
  EXPECT_EQ(Codes(), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsOnlyOfFocus) {
  // LBS_NOTIFY governs the selection and double-click codes but not the focus codes. The selection
  // itself still moves, as the last check shows.
  const HWND list = List(kList & ~LBS_NOTIFY);
  Add(list, {"one", "two"});
  Show();
  Log().clear();
  ClickItem(list, 0, 2);
  EXPECT_EQ(Codes(), (std::vector<int>{LBN_SETFOCUS}));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
}

TEST_F(ListBoxTest, ProgramSelectionSendsNothing) {
  const HWND list = List(kList);
  Add(list, {"alpha", "beta", "gamma"});
  Log().clear();
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  // Clearing the selection answers LB_ERR even though it works; the next line confirms that
  // nothing is selected.
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  // The search matches the start of an item and ignores case, so "BE" finds "beta" at index 1 and
  // selects it.
  EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BE")), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Commands().empty());
  // Deleting the selected item leaves no selection; deleting above it moves it.
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  // LB_DELETESTRING answers the number of items left. The selected "gamma" moves up from index 2
  // to 1 and stays selected; deleting index 1 next then removes the selected item itself.
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  SendMessageA(list, LB_DELETESTRING, 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, FindSearchesAfterTheStartAndWraps) {
  const HWND list = List(kList);
  Add(list, {"apple", "Apricot", "banana", "apple pie"});
  struct Case {
    UINT msg;
    int start;
    const char* text;
    LRESULT found;
  };
  // The search begins at the item after the start and comes to the start item last. "AP" after 1
  // passes "banana" and finds "apple pie" at 3; "ap" after 3 wraps round to 0. The exact search
  // for "apple" from 0 goes all the way round and finds item 0 again, while "app" is only a
  // beginning and fails.
  const Case cases[] = {
      {LB_FINDSTRING, -1, "ap", 0},        {LB_FINDSTRING, 0, "ap", 1},
      {LB_FINDSTRING, 1, "AP", 3},         {LB_FINDSTRING, 3, "ap", 0},
      {LB_FINDSTRING, -1, "c", LB_ERR},    {LB_FINDSTRINGEXACT, -1, "APPLE", 0},
      {LB_FINDSTRINGEXACT, 0, "apple", 0}, {LB_FINDSTRINGEXACT, -1, "app", LB_ERR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(list, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.text << " after " << c.start;
  }
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItem) {
  const HWND list = List(kSortedList);
  Add(list, {"b"});
  SendMessageA(list, LB_SETITEMDATA, 0, 0xB0B);
  // "a" sorts in front, which pushes "b" from index 0 to 1. The value must move with it, and the
  // new item must start with 0 and not take over what was stored at its index.
  Add(list, {"a"});
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0xB0B);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 0, 0), 0);
}

TEST_F(ListBoxTest, KeyboardMovesTheSelectionAndTellsTheParent) {
  // The run-time's own style: the list asks the form about each key, and the form's
  // default processing tells it to do its own default action.
  const HWND list = List(kList, 80);
  // Each item begins with a different letter, so a typed letter has exactly one target.
  Add(list, {"apple", "banana", "cherry", "date", "elder", "fig", "grape", "kiwi", "lemon", "mango"});
  Show();
  SetFocus(list);
  Pump();
  RECT client;
  GetClientRect(list, &client);
  // A page is one row less than what fits. A client height of 78 with rows of 16 shows four whole
  // rows, so Page Down from item 0 goes to item 3.
  const int page = static_cast<int>(client.bottom) / ItemHeight(list) - 1;
  struct Case {
    UINT vk;
    char ch;
    LRESULT selection;
  };
  // The keys run in sequence, each starting from the selection the one before left. The first Down
  // starts from no selection and goes to item 0. Every step has to change the selection, because
  // the loop expects one LBN_SELCHANGE per key; a key that stays on its item would fail.
  const Case cases[] = {
      {VK_DOWN, 0, 0},    {VK_DOWN, 0, 1},  {VK_END, 0, 9}, {VK_UP, 0, 8}, {VK_HOME, 0, 0},
      {VK_NEXT, 0, page}, {VK_PRIOR, 0, 0}, {'G', 'g', 6},  {'K', 'k', 7}, {'A', 'a', 0},
  };
  for (const Case& c : cases) {
    Log().clear();
    w32x::PressKey(c.vk, c.ch);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), c.selection) << "key " << c.vk;
    EXPECT_EQ(Codes(), std::vector<int>{LBN_SELCHANGE}) << "key " << c.vk;
  }
  // The selection stays in view.
  w32x::PressKey(VK_END);
  Pump();
  // End goes to the tenth item, which a list this low can show only by scrolling away from the
  // top.
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, WantKeyboardInputAsksTheParentFirst) {
  const HWND list = List(kList);
  Add(list, {"a", "b", "c", "d"});
  Show();
  SetFocus(list);
  Pump();
  // The hook reads this by reference, so each new value set below is the parent's answer to the
  // next key.
  LRESULT answer = -1;
  std::vector<WPARAM> asked;
  SetHook([&](HWND, UINT msg, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg != WM_VKEYTOITEM) return std::nullopt;
    EXPECT_EQ(reinterpret_cast<HWND>(lparam), list);
    asked.push_back(wparam);
    return answer;
  });
  w32x::PressKey(VK_DOWN);  // -1: the list does its default
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  answer = 3;  // an index: the list goes there
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  answer = -2;  // the parent did it all
  w32x::PressKey(VK_UP);
  Pump();
  // By default Up would have gone from 3 to 2, so an unchanged 3 shows that the list kept its
  // hands off.
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], MAKEWPARAM(VK_DOWN, 0));
  // Item 3 is in the high word because the parent's previous answer moved the list there. The
  // first question carried 0, as no key had moved anything yet.
  EXPECT_EQ(asked[2], MAKEWPARAM(VK_UP, 3));  // the key and the focus item
  SetHook(nullptr);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesAndExtendedSelectionExtends) {
  // Shift and Ctrl are keys too; these lists do not ask the parent about them.
  const DWORD style = kList & ~LBS_WANTKEYBOARDINPUT;
  const HWND multiple = List(style | LBS_MULTIPLESEL);
  Add(multiple, {"a", "b", "c", "d"});
  // Stands at x 200, clear of the first list, which ends at x 160, so that clicks meant for one
  // cannot land on the other.
  const HWND extended = Child("LISTBOX", "", style | LBS_EXTENDEDSEL, 200, 10, 150, 120, kId + 1);
  Add(extended, {"a", "b", "c", "d"});
  Show();
  ClickItem(multiple, 0);
  ClickItem(multiple, 2);
  // The third click turns item 0 off again, leaving item 2 as the only one selected.
  ClickItem(multiple, 0);
  EXPECT_EQ(SendMessageA(multiple, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(multiple, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageA(multiple, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageA(multiple, LB_SETCURSEL, 1, 0), LB_ERR);

  ClickItem(extended, 1);
  w32x::KeyDown(VK_SHIFT);
  // With Shift held, the selection runs from the item clicked before to this one: items 1, 2 and
  // 3.
  ClickItem(extended, 3);
  w32x::KeyUp(VK_SHIFT);
  int items[8] = {};
  ASSERT_EQ(SendMessageA(extended, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 3);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[2], 3);
  w32x::KeyDown(VK_CONTROL);
  // Ctrl toggles one item and keeps the rest, so items 1 and 3 remain. The plain click after it
  // replaces them all with item 0.
  ClickItem(extended, 2);
  w32x::KeyUp(VK_CONTROL);
  EXPECT_EQ(SendMessageA(extended, LB_GETSELCOUNT, 0, 0), 2);
  ClickItem(extended, 0);
  EXPECT_EQ(SendMessageA(extended, LB_GETSELCOUNT, 0, 0), 1);
  // LB_SETSEL with -1 reaches every item; single-selection lists refuse it.
  EXPECT_EQ(SendMessageA(extended, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(SendMessageA(extended, LB_GETSELCOUNT, 0, 0), 4);
  const HWND single = List(style);
  EXPECT_EQ(SendMessageA(single, LB_SETSEL, TRUE, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, ScrollBarShowsWhileTheItemsDoNotFit) {
  const HWND list = List(kList, 4 * 16);
  Show();
  // The number of whole rows is measured from the real client area, so the test does not depend on
  // the font's height. Exactly that many items must still fit without a bar.
  const int rows = [&] {
    RECT client;
    GetClientRect(list, &client);
    return static_cast<int>(client.bottom) / ItemHeight(list);
  }();
  for (int i = 0; i < rows; ++i) Add(list, {"item"});
  Pump();
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  Add(list, {"more", "more"});
  Pump();
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  // nMax is the last index, not the count: rows + 2 items give rows + 1.
  EXPECT_EQ(si.nMax, rows + 1);
  // Scrolling moves the top item.
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 100, 0), LB_ERR);
  // The index is valid, so the call succeeds, but the list stops where the last page is full. With
  // three rows and five items, asking for 4 gives a top index of 2. Index 100 names no item and is
  // refused outright.
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, rows + 1, 0), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);  // as far as the last page allows
  RECT item;
  ASSERT_EQ(SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  // With item 2 on top, item 3 is the second row and starts one item height down.
  EXPECT_EQ(item.top, ItemHeight(list));
}

TEST_F(ListBoxTest, IntegralHeightCutsTheListToWholeItems) {
  // Without LBS_NOINTEGRALHEIGHT the list shrinks until no partial row shows at the bottom.
  const HWND cut = List(WS_BORDER, 50);
  RECT client;
  GetClientRect(cut, &client);
  EXPECT_EQ(client.bottom % ItemHeight(cut), 0);
  const HWND kept = List(WS_BORDER | LBS_NOINTEGRALHEIGHT, 50);
  GetClientRect(kept, &client);
  // The 50 pixels asked for, less one for the border at the top and one at the bottom.
  EXPECT_EQ(client.bottom, 48);
}

TEST_F(ListBoxTest, SelectedItemsShowInTheHighlightColours) {
  const HWND list = List(kList);
  Add(list, {"first", "second"});
  Show();
  // x 140 is well to the right of the short texts, so the pixel shows the row's background and not
  // a letter.
  EXPECT_EQ(w32x::ClientPixel(list, 140, 2), GetSysColor(COLOR_WINDOW));
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  Pump();
  const int h = ItemHeight(list);
  EXPECT_EQ(w32x::ClientPixel(list, 140, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(w32x::ClientPixel(list, 140, h / 2), GetSysColor(COLOR_WINDOW));
  const RECT second{0, h, 150, 2 * h};
  // Looks only within the selected row, where the text has to be drawn in the highlight text
  // colour.
  const RECT ink = InkBox(list, GetSysColor(COLOR_HIGHLIGHTTEXT), &second);
  EXPECT_FALSE(IsRectEmpty(&ink));
  EXPECT_FALSE(Messages(WM_CTLCOLORLISTBOX).empty());
}

TEST_F(ListBoxTest, TabStopsSpreadColumns) {
  const HWND list = List(kList);
  Add(list, {"a\tb"});
  int stops[] = {40};
  EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  Show();
  const int h = ItemHeight(list);
  const RECT row{0, 0, 150, h};
  const RECT ink = InkBox(list, GetSysColor(COLOR_WINDOWTEXT), &row);
  // "b" starts at the stop: 40 dialog units of the font, past the text inset.
  const HDC dc = GetDC(list);
  // The list was never given a font, so it is measured with the system font. The old font goes
  // back into the context before the context is released.
  const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // Four horizontal dialog units make one average character width, so the stop is ten widths in.
  // With an average width of 7 that is 70, plus the inset of 2: the right edge of the ink must
  // reach at least 72.
  EXPECT_GE(ink.right, 2 + 40 * tm.tmAveCharWidth / 4);
}

// LB_SETITEMHEIGHT: rows stand one item height apart; a height of 0 or past 255 is
// refused with LB_ERR.
TEST_F(ListBoxTest, SetItemHeightAnswersAsDocumented) {
  const HWND list = List(kList);
  Add(list, {"one", "two", "three"});
  const int before = ItemHeight(list);
  // Callers compare the tops of two neighbouring rows, which gives the spacing whatever the scroll
  // position.
  const auto rowTop = [&](int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, index, testsupport::Ptr(&r));
    return static_cast<int>(r.top);
  };
  // The rows build on one another: the refused height of 0 is checked against the 30 set just
  // before it, and the last row puts back the height measured at the start.
  testsupport::RunMessageTable(
      list, {
                {"SETITEMHEIGHT", LB_SETITEMHEIGHT, 0, MAKELPARAM(30, 0), LB_OKAY,
                 [&] {
                   EXPECT_EQ(ItemHeight(list), 30);
                   EXPECT_EQ(rowTop(2) - rowTop(1), 30);
                 }},
                {"SETITEMHEIGHT 0", LB_SETITEMHEIGHT, 0, 0, LB_ERR, [&] { EXPECT_EQ(ItemHeight(list), 30); }},
                {"SETITEMHEIGHT past 255", LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0), LB_ERR},
                {"SETITEMHEIGHT back", LB_SETITEMHEIGHT, 0, MAKELPARAM(before, 0), LB_OKAY,
                 [&] { EXPECT_EQ(rowTop(1) - rowTop(0), before); }},
            });
}

}  // namespace
}  // namespace controls_test
