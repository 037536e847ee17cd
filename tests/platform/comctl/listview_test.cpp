// The list view: items and sub-items, their texts, state and selection, clicks and
// their notifications, columns, the icon grid and what it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::MessageCase;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// The control ID given to Create for the lists in these tests. A notification carries it back as
// wParam and as idFrom, which the click test compares.
constexpr int kId = 12;

// One sample row: name becomes the item's own text, size and type become the texts of sub-items 1
// and 2.
struct Row {
  const char* name;
  const char* size;
  const char* type;
};
// Row i is inserted as item i with lParam 1000 + i, so "beta" is item 1 with 1001. The tests spell
// out these texts, their lengths and these values, so a change here must be carried into them. The
// empty size of "gamma" gives a sub-item whose stored text has length 0.
constexpr Row kRows[] = {{"alpha", "1 KB", "text"}, {"beta", "22 KB", "image"}, {"gamma", "", "data"}};

// The fixture holds no list of its own. A test builds one, usually with MakeReport, drives it with
// messages or simulated input, and then asks the control or the notifications recorded by the base
// class what happened.
class ListViewTest : public ComctlTest {
 protected:
  // InitCommonControls registers the list view's window class, without which creating a
  // WC_LISTVIEWA window fails.
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }

  // Builds a report list with three columns and the three rows of kRows, columns first. extraStyle
  // is ORed into the fixed style. The checks are EXPECT rather than ASSERT because ASSERT needs a
  // function returning void, so the handle is returned even when a step has failed.
  HWND MakeReport(DWORD extraStyle = 0) {
    const HWND list = Create(WC_LISTVIEWA, 0x50010201 | extraStyle, 10, 10, 300, 200, kId);
    const char* titles[] = {"Name", "Size", "Type"};
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = const_cast<LPSTR>(titles[c]);
      // The columns span x 0 to 100, 100 to 180 and 180 to 260. Tests rely on these edges: a click
      // at 150 lands in column 1, one at 220 in column 2, and the divider of column 0 is at 100.
      column.cx = c == 0 ? 100 : 80;
      column.iSubItem = c;
      EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column)), c);
    }
    // An insertion takes the item's own text alone, so the two sub-item texts follow in separate
    // messages once the item exists.
    for (int i = 0; i < 3; ++i) {
      LVITEMA item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = i;
      item.pszText = const_cast<LPSTR>(kRows[i].name);
      item.lParam = 1000 + i;
      EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
      // The same structure is reused for the sub-items. LVIF_PARAM has to go, since lParam belongs
      // to the item and not to a sub-item.
      item.mask = LVIF_TEXT;
      item.iSubItem = 1;
      item.pszText = const_cast<LPSTR>(kRows[i].size);
      EXPECT_TRUE(SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
      item.iSubItem = 2;
      item.pszText = const_cast<LPSTR>(kRows[i].type);
      // Unlike LVM_SETITEMA, which finds the item through iItem, this message takes the item index
      // in wParam. Building the list goes through both ways of setting a text.
      EXPECT_TRUE(SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item)));
    }
    return list;
  }

  // As the run-time layer reads a text: the nine-member request, LVIF_TEXT only.
  static std::string ItemText(HWND list, int item, int subitem, int capacity = 4096, LRESULT* length = nullptr) {
    // Filling with '#' shows how far the control wrote, and the 8 spare bytes lie past the stated
    // capacity: capacity 4 gives a buffer of 12. The whole buffer is returned, with the terminator
    // and leftover '#' inside, so callers compare c_str() and not the string itself.
    std::string buffer(static_cast<size_t>(std::max(capacity, 1)) + 8, '#');
    LVITEMA request{};
    request.mask = LVIF_TEXT;
    request.iItem = item;
    request.iSubItem = subitem;
    request.pszText = buffer.data();
    request.cchTextMax = capacity;
    // The answer is the number of characters copied, without the terminator.
    const LRESULT n = SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&request));
    if (length) *length = n;
    return buffer;
  }

  // LVM_GETITEMRECT reads the wanted part (LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL) from the left
  // member and then overwrites the rectangle. The answer is not checked here, so the item must
  // exist for the result to mean anything. The coordinates are relative to the list's client area,
  // as w32x::Click takes them.
  static RECT ItemRect(HWND list, int item, int code) {
    RECT r{};
    r.left = code;
    SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    return r;
  }

  // Halves round toward zero: left 10 and right 31 give x 20.
  static POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

// The colour, position, string width, hit-test, column and selection-mark messages,
// each with its documented answer and effect.
TEST_F(ListViewTest, MessagesAnswerAsDocumented) {
  const HWND list = MakeReport();
  const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // The font is set before any rectangle is read, because label widths and row heights follow from
  // it.
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Show();
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  const COLORREF back = RGB(10, 200, 30), ink = RGB(200, 20, 140), textBack = RGB(250, 240, 5);

  // The width of "alpha" in the control's font, measured on a screen DC.
  SIZE alpha{};
  {
    const HDC dc = GetDC(nullptr);
    // The DC's former font is selected back before the DC is released.
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, "alpha", 5, &alpha);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  // The table below holds the addresses of this and the following structures, and its checks read
  // them after the control has filled them in. They must therefore outlive the RunMessageTable
  // call.
  POINT position{};
  // Both rectangles are taken before the table runs, so they describe item 1 while all three
  // columns are still there.
  const RECT bounds1 = ItemRect(list, 1, LVIR_BOUNDS);
  const RECT label1 = ItemRect(list, 1, LVIR_LABEL);
  RECT client;
  GetClientRect(list, &client);
  // The points cover a label, the space 3 pixels above the client area's bottom edge, a spot
  // outside the upper-left corner, and a spot in row 1 off its label. rowEnd is used twice,
  // without and with full-row select, and the expected answer changes from -1 to 1.
  LVHITTESTINFO onLabel{}, empty{}, corner{}, rowEnd{};
  onLabel.pt = Middle(label1);
  empty.pt = POINT{20, client.bottom - 3};
  corner.pt = POINT{-3, -3};
  rowEnd.pt = POINT{200, Middle(label1).y};  // in the third column, past the label
  LVCOLUMNA bytes{};
  // The mask names text and width, so the column's other attributes, such as its sub-item number,
  // are left alone.
  bytes.mask = LVCF_TEXT | LVCF_WIDTH;
  bytes.pszText = const_cast<LPSTR>("Bytes");
  bytes.cx = 90;
  const auto headerItem = [&](int index, int* width) {
    char text[32] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    if (!SendMessageA(header, HDM_GETITEMA, index, Ptr(&item))) return std::string("<none>");
    if (width) *width = item.cxy;
    return std::string(text);
  };
  const auto columnText = [&](int index) {
    char text[32] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof(text);
    if (!SendMessageA(list, LVM_GETCOLUMNA, index, Ptr(&column))) return std::string("<none>");
    return std::string(text);
  };
  LVITEMA focus{};
  focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  focus.state = LVIS_FOCUSED | LVIS_SELECTED;

  // The rows run in order against one list, and many depend on what earlier ones left behind.
  // Colours are read before and after being set, hit-testing is repeated once full-row select is
  // on, columns are deleted after being renamed, and the last rows build up the selection mark and
  // focus. Moving or inserting a row can change the answers of those after it.
  RunMessageTable(
      list,
      {
          {"GETBKCOLOR: the window colour at first", LVM_GETBKCOLOR, 0, 0,
           static_cast<LRESULT>(GetSysColor(COLOR_WINDOW))},
          {"SETBKCOLOR", LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back), TRUE,
           [&] {
             Pump();
             // The area starts 40 pixels under item 1, which leaves room for item 2, so it holds
             // background and no text. That is why the count must equal width times height
             // exactly, where the text colours below can ask just for more than 0.
             const RECT below{0, bounds1.bottom + 40, client.right, client.bottom};
             EXPECT_EQ(CountPixels(list, back, &below), (below.right - below.left) * (below.bottom - below.top));
           }},
          {"GETBKCOLOR reads it back", LVM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(back)},
          {"SETBKCOLOR CLR_NONE", LVM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE), TRUE},
          {"GETBKCOLOR CLR_NONE", LVM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(CLR_NONE)},
          {"GETTEXTCOLOR: the window text colour at first", LVM_GETTEXTCOLOR, 0, 0,
           static_cast<LRESULT>(GetSysColor(COLOR_WINDOWTEXT))},
          {"SETTEXTCOLOR", LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ink), TRUE,
           [&] {
             Pump();
             EXPECT_GT(CountPixels(list, ink, &label1), 0);
           }},
          {"GETTEXTCOLOR reads it back", LVM_GETTEXTCOLOR, 0, 0, static_cast<LRESULT>(ink)},
          {"SETTEXTBKCOLOR", LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(textBack), TRUE,
           [&] {
             Pump();
             EXPECT_GT(CountPixels(list, textBack, &label1), 0);
           }},
          {"GETTEXTBKCOLOR reads it back", LVM_GETTEXTBKCOLOR, 0, 0, static_cast<LRESULT>(textBack)},

          {"GETITEMPOSITION: the item's upper-left corner", LVM_GETITEMPOSITION, 1, Ptr(&position), TRUE,
           [&] {
             EXPECT_EQ(position.x, bounds1.left);
             EXPECT_EQ(position.y, bounds1.top);
           }},
          {"GETITEMPOSITION of no item", LVM_GETITEMPOSITION, 9, Ptr(&position), FALSE},
          {"GETSTRINGWIDTHA: the exact width in the control's font", LVM_GETSTRINGWIDTHA, 0, Ptr("alpha"), alpha.cx},
          {"GETSTRINGWIDTHA without a string", LVM_GETSTRINGWIDTHA, 0, 0, 0},

          {"HITTEST on a label", LVM_HITTEST, 0, Ptr(&onLabel), 1,
           [&] {
             EXPECT_EQ(onLabel.flags, UINT{LVHT_ONITEMLABEL});
             EXPECT_EQ(onLabel.iItem, 1);
           }},
          {"HITTEST below the items", LVM_HITTEST, 0, Ptr(&empty), -1,
           [&] { EXPECT_EQ(empty.flags, UINT{LVHT_NOWHERE}); }},
          {"HITTEST above and left: both flags", LVM_HITTEST, 0, Ptr(&corner), -1,
           [&] { EXPECT_EQ(corner.flags, UINT{LVHT_ABOVE | LVHT_TOLEFT}); }},
          {"HITTEST past the label without full-row select", LVM_HITTEST, 0, Ptr(&rowEnd), -1},
          {"HITTEST without a structure", LVM_HITTEST, 0, 0, -1},

          {"GETEXTENDEDLISTVIEWSTYLE: none at first", LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, 0},
          {"SETEXTENDEDLISTVIEWSTYLE full-row select", LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT, 0},
          {"GETEXTENDEDLISTVIEWSTYLE reads it back", LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, LVS_EX_FULLROWSELECT},
          {"HITTEST past the label with full-row select", LVM_HITTEST, 0, Ptr(&rowEnd), 1},

          {"SETCOLUMNA: text and width", LVM_SETCOLUMNA, 1, Ptr(&bytes), TRUE,
           [&] {
             int width = 0;
             EXPECT_EQ(headerItem(1, &width), "Bytes") << "the header shows it";
             EXPECT_EQ(width, 90);
             EXPECT_EQ(columnText(1), "Bytes");
           }},
          {"SETCOLUMNA of no column", LVM_SETCOLUMNA, 7, Ptr(&bytes), FALSE},
          {"DELETECOLUMN", LVM_DELETECOLUMN, 1, 0, TRUE,
           [&] {
             // Deleting column 1 moves "Type" from column 2 to column 1, but its texts are still
             // addressed as sub-item 2. Column indexes and sub-item indexes part ways from here
             // on.
             EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
             EXPECT_EQ(columnText(1), "Type");
             EXPECT_EQ(ItemText(list, 0, 2).c_str(), std::string("text")) << "the sub-items stay";
           }},
          {"DELETECOLUMN of no column", LVM_DELETECOLUMN, 5, 0, FALSE},
          {"DELETECOLUMN zero", LVM_DELETECOLUMN, 0, 0, TRUE, [&] { EXPECT_EQ(columnText(0), "Type"); }},

          {"GETSELECTIONMARK: none at first", LVM_GETSELECTIONMARK, 0, 0, -1},
          {"SETSELECTIONMARK returns the previous mark", LVM_SETSELECTIONMARK, 0, 2, -1},
          {"GETSELECTIONMARK reads it back", LVM_GETSELECTIONMARK, 0, 0, 2},
          {"SETITEMSTATE: focus on item 0", LVM_SETITEMSTATE, 0, Ptr(&focus), TRUE,
           [&] {
             // Focus is on item 0 and the mark on item 2. Shift+Down moves the focus to 1 and
             // selects from the mark to it, so items 1 and 2. A range starting at the old focus
             // would be 0 and 1, also two items, so the check that item 0 is unselected is what
             // tells the two apart.
             SetFocus(list);
             w32x::KeyDown(VK_SHIFT);
             w32x::PressKey(VK_DOWN);
             w32x::KeyUp(VK_SHIFT);
             Pump();
             EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 2)
                 << "Shift+Down selects from the mark (2) to 1";
             EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
           }},
          {"SETSELECTIONMARK -1 removes it", LVM_SETSELECTIONMARK, 0, -1, 2},
      });
}

// One text request and what it must give.
struct TextCase {
  int item;
  int subitem;
  // Passed as cchTextMax, so it counts the terminator: capacity 4 leaves room for three
  // characters.
  int capacity;
  const char* expected;  // what the buffer starts with, up to its terminator
  // The expected answer of the message: characters copied, terminator not counted.
  LRESULT length;
};

TEST_F(ListViewTest, GetItemTextCopiesWithTruncationAndATerminator) {
  const HWND list = MakeReport();
  // "data" needs capacity 5 to fit whole; at 4 it comes back as "dat" with length 3, and capacity
  // 1 has room for the terminator alone. A missing sub-item (7) or item (5 and -1) still gets an
  // empty, terminated string rather than an untouched buffer.
  const TextCase cases[] = {
      {0, 0, 4096, "alpha", 5}, {1, 1, 4096, "22 KB", 5}, {1, 2, 4096, "image", 5}, {2, 1, 4096, "", 0},
      {0, 0, 4, "alp", 3},      {1, 2, 1, "", 0},         {2, 2, 5, "data", 4},     {2, 2, 4, "dat", 3},
      {0, 7, 4096, "", 0},      {5, 0, 4096, "", 0},      {-1, 0, 4096, "", 0},
  };
  for (const TextCase& c : cases) {
    LRESULT length = -1;
    const std::string buffer = ItemText(list, c.item, c.subitem, c.capacity, &length);
    SCOPED_TRACE("item " + std::to_string(c.item) + " sub-item " + std::to_string(c.subitem) + " capacity " +
                 std::to_string(c.capacity));
    EXPECT_EQ(length, c.length);
    EXPECT_STREQ(buffer.c_str(), c.expected);
    // Nothing is written past the terminator.
    EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#');
  }
  // No room at all: the buffer stays as it was.
  LRESULT length = -1;
  // ItemText raises the size to at least 1 and adds 8, so the buffer has nine '#' bytes even for
  // capacity 0 and index 0 can be read.
  EXPECT_EQ(ItemText(list, 0, 0, 0, &length)[0], '#');
  EXPECT_EQ(length, 0);
}

TEST_F(ListViewTest, ItemsKeepTheirValuesAndState) {
  const HWND list = MakeReport();
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
  char text[16] = {};
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  item.iItem = 1;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  // Just the bits named in stateMask are reported in state, so a zero below means neither selected
  // nor focused.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "beta");
  // Item 1 was inserted with 1000 + 1.
  EXPECT_EQ(item.lParam, 1001);
  EXPECT_EQ(item.state, 0u);

  // Index 9 is past the three items, so both reading and writing are refused, as is a request
  // without a structure.
  item.iItem = 9;
  EXPECT_FALSE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessageA(list, LVM_GETITEMA, 0, 0));

  LVITEMA state{};
  state.state = LVIS_SELECTED;
  state.stateMask = LVIS_SELECTED;
  EXPECT_TRUE(SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state)));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
  // The search begins after the given index, and -1 means before the first item. So from -1 it
  // finds item 2, while from 2 itself there is nothing further and the answer is -1.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 2, LVNI_SELECTED), -1);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 0, LVNI_ALL), 1);

  // Index -1 changes every item.
  EXPECT_TRUE(SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state)));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 3);
}

TEST_F(ListViewTest, InsertPlacesItemsAndRejectsBadRequests) {
  const HWND list = MakeReport();
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPSTR>("last");
  // An index past the end is taken as an append: with three items present, 99 becomes 3.
  item.iItem = 99;
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 3);
  item.pszText = const_cast<LPSTR>("first");
  item.iItem = 0;
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  // The insertion at 0 pushed the others down by one: "alpha" from 0 to 1 and "last" from 3 to 4.
  EXPECT_EQ(ItemText(list, 1, 0).c_str(), std::string("alpha"));
  EXPECT_EQ(ItemText(list, 4, 0).c_str(), std::string("last"));
  // An insertion creates whole items, so a non-zero sub-item is refused, and so are the negative
  // index and the missing structure below. The count at the end shows that they added nothing: 3 +
  // 2 = 5.
  item.iSubItem = 1;
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), -1);
  item.iSubItem = 0;
  item.iItem = -2;
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), -1);
  EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, 0), -1);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 5);
}

TEST_F(ListViewTest, SortedStyleInsertsInOrder) {
  const HWND list = Create(WC_LISTVIEWA, 0x50010201 | LVS_SORTASCENDING, 0, 0, 200, 100, kId);
  // Every insertion asks for index 0, which without the sorting style would give "fig", "Apple",
  // "pear". The order read back therefore comes from the texts and not from iItem.
  for (const char* name : {"pear", "Apple", "fig"}) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = const_cast<LPSTR>(name);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(std::string(ItemText(list, 0, 0).c_str()), "Apple");
  EXPECT_EQ(std::string(ItemText(list, 1, 0).c_str()), "fig");
  EXPECT_EQ(std::string(ItemText(list, 2, 0).c_str()), "pear");
}

TEST_F(ListViewTest, DeletingTellsTheParent) {
  const HWND list = MakeReport();
  std::vector<int> deleted;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_DELETEITEM) {
      // The item's lParam is recorded rather than its index, since indexes shift as items go. It
      // is taken inside the hook because the notification structure is valid just for that call.
      deleted.push_back(static_cast<int>(reinterpret_cast<NMLISTVIEW*>(lparam)->lParam));
    }
    return std::nullopt;
  });
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
  // Two items are left after the first deletion, so index 2 no longer exists. The refused request
  // must send no notification either, which the single entry in deleted confirms.
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 2, 0));
  EXPECT_EQ(deleted, (std::vector<int>{1001}));
  EXPECT_EQ(std::string(ItemText(list, 1, 0).c_str()), "gamma");

  // Drops what building the list and the first deletion logged, so that Codes() below holds the
  // notifications of LVM_DELETEALLITEMS alone: one for the whole list, then one for each of the
  // two remaining items.
  Log().clear();
  deleted.clear();
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
  EXPECT_EQ(deleted, (std::vector<int>{1000, 1002}));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, DeleteAllAnsweredTrueSendsNoItemNotifications) {
  const HWND list = MakeReport();
  Log().clear();
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // TRUE here does not refuse the deletion; it tells the control that the parent wants no
    // LVN_DELETEITEM for the single items.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_DELETEALLITEMS) return TRUE;
    return std::nullopt;
  });
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS}));
}

TEST_F(ListViewTest, ClickSelectsTheItemAndReportsNmClick) {
  const HWND list = MakeReport();
  Show();
  // Both kinds of notification are copied by value, because the pointers in lParam do not stay
  // valid after the hook returns.
  NMITEMACTIVATE click{};
  std::vector<NMLISTVIEW> changes;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg != WM_NOTIFY) return std::nullopt;
    const UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
    if (code == NM_CLICK) click = *reinterpret_cast<NMITEMACTIVATE*>(lparam);
    if (code == LVN_ITEMCHANGED) changes.push_back(*reinterpret_cast<NMLISTVIEW*>(lparam));
    return std::nullopt;
  });
  const POINT at = Middle(ItemRect(list, 1, LVIR_LABEL));
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();

  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  // Selecting and focusing item 1 arrive as one change with both bits set. Nothing was selected or
  // focused before, so no second change for another item comes with it.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].iItem, 1);
  EXPECT_EQ(changes[0].uNewState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(changes[0].uChanged, static_cast<UINT>(LVIF_STATE));

  const auto notes = Messages(WM_NOTIFY);
  ASSERT_FALSE(notes.empty());
  // NM_CLICK must come last, after the state change, so a parent that handles it already sees the
  // new selection.
  const comctl_test::Received& last = notes.back();
  EXPECT_EQ(last.header.code, static_cast<UINT>(NM_CLICK));
  EXPECT_EQ(last.wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(last.header.idFrom, static_cast<UINT_PTR>(kId));
  EXPECT_EQ(last.header.hwndFrom, list);
  EXPECT_EQ(click.iItem, 1);
  EXPECT_EQ(click.iSubItem, 0);
  EXPECT_EQ(click.ptAction.x, at.x);
  EXPECT_EQ(click.ptAction.y, at.y);
  EXPECT_EQ(click.lParam, 1001);
}

TEST_F(ListViewTest, ClickBesideTheItemsClearsTheSelection) {
  const HWND list = MakeReport();
  Show();
  LVITEMA state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  // 99 is neither an item index here nor the expected -1, so a notification that did not arrive
  // fails the check.
  int clicked = 99;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == NM_CLICK) {
      clicked = reinterpret_cast<NMITEMACTIVATE*>(lparam)->iItem;
    }
    return std::nullopt;
  });
  // The point is below the three rows but inside the 200-pixel-high list.
  ASSERT_TRUE(w32x::Click(list, 150, 180));
  Pump();
  EXPECT_EQ(clicked, -1);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, FullRowSelectTakesClicksOnSubItems) {
  const HWND list = MakeReport();
  // wParam is the mask of extended styles to change, so other bits would keep their values. The
  // message table above passes 0 instead, which means that all bits are set from lParam.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  Show();
  NMITEMACTIVATE click{};
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == NM_CLICK) {
      click = *reinterpret_cast<NMITEMACTIVATE*>(lparam);
    }
    return std::nullopt;
  });
  const RECT row = ItemRect(list, 2, LVIR_BOUNDS);
  // x 220 lies in the third column (180 to 260), so the notification names sub-item 2, though the
  // selection is that of the whole item.
  ASSERT_TRUE(w32x::Click(list, 220, (row.top + row.bottom) / 2));
  Pump();
  EXPECT_EQ(click.iItem, 2);
  EXPECT_EQ(click.iSubItem, 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
}

TEST_F(ListViewTest, RefusedChangeKeepsTheOldState) {
  const HWND list = MakeReport();
  Show();
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // Answering TRUE to LVN_ITEMCHANGING vetoes the change. Neither the selection nor a later
    // LVN_ITEMCHANGED may follow.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_ITEMCHANGING) return TRUE;
    return std::nullopt;
  });
  const POINT at = Middle(ItemRect(list, 0, LVIR_LABEL));
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  const auto codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_ITEMCHANGED), 0);
}

TEST_F(ListViewTest, DoubleClickReportsNmDblclk) {
  const HWND list = MakeReport();
  Show();
  const POINT at = Middle(ItemRect(list, 2, LVIR_LABEL));
  // Two clicks at one point, close together, make a double click. The first is reported as
  // NM_CLICK and the second as NM_DBLCLK in place of another NM_CLICK, hence the count of 1.
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();
  const auto codes = Codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), NM_CLICK), 1);
  EXPECT_EQ(codes.back(), static_cast<UINT>(NM_DBLCLK));
}

TEST_F(ListViewTest, SingleSelectionKeepsOneItemSelected) {
  const HWND list = MakeReport(LVS_SINGLESEL);
  LVITEMA state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  // With LVS_SINGLESEL, selecting item 2 takes the selection away from item 0, even when it is set
  // by message rather than by mouse.
  SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
}

TEST_F(ListViewTest, ArrowKeysMoveTheSelection) {
  const HWND list = MakeReport();
  Show();
  const POINT at = Middle(ItemRect(list, 0, LVIR_LABEL));
  // The click gives the keys a starting point: item 0 selected and focused. Two presses of Down
  // then go from 0 through 1 to 2, and Home returns to 0. The selection moves along without
  // growing, as no Shift is held.
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();
  w32x::PressKey(VK_DOWN);
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
  w32x::PressKey(VK_HOME);
  Pump();
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, ColumnsAnswerAndAClickOnATitleReportsTheColumn) {
  const HWND list = MakeReport();
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  // The width travels in the low word of lParam.
  EXPECT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(120, 0)));
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
  char title[8] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = title;
  column.cchTextMax = sizeof(title);
  ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(title, "Type");
  EXPECT_FALSE(SendMessageA(list, LVM_GETCOLUMNA, 3, reinterpret_cast<LPARAM>(&column)));

  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
  Show();
  int columnClicked = -1;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_COLUMNCLICK) {
      columnClicked = reinterpret_cast<NMLISTVIEW*>(lparam)->iSubItem;
    }
    return std::nullopt;
  });
  // After the widening, column 1 spans x 100 to 220, so 150 is well inside its title and away from
  // the dividers, where a press would start a resize.
  ASSERT_TRUE(w32x::Click(header, 150, 5));
  Pump();
  EXPECT_EQ(columnClicked, 1);
  // The header's own NM_CLICK stays inside the list view.
  for (const auto& r : Messages(WM_NOTIFY)) EXPECT_NE(r.header.code, static_cast<UINT>(NM_CLICK));
}

TEST_F(ListViewTest, ReportDrawsRowsAndTheSelection) {
  const HWND list = MakeReport();
  Show();
  // The list needs the keyboard focus, since a selection in an unfocused list is not drawn in
  // COLOR_HIGHLIGHT.
  SetFocus(list);
  LVITEMA state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  Pump();
  const RECT label = ItemRect(list, 1, LVIR_LABEL);
  // The box around all highlight-coloured pixels must equal the label of item 1, so the highlight
  // fills the label and does not spread over the row's other columns.
  const RECT highlight = InkBox(list, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(EqualRect(&label, &highlight)) << RectText(label) << " vs " << RectText(highlight);
  // The other rows' texts on the window colour, below the header.
  const RECT row0 = ItemRect(list, 0, LVIR_BOUNDS);
  EXPECT_GT(CountPixels(list, GetSysColor(COLOR_WINDOWTEXT), &row0), 10);
  // x 290 is past the right edge of the last column at 260, and y 150 is below the rows, so this
  // is bare background.
  EXPECT_EQ(w32x::ClientPixel(list, 290, 150), GetSysColor(COLOR_WINDOW));
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(w32x::ClientPixel(header, 50, 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListViewTest, IconViewLaysItemsOutInAGrid) {
  const HWND list = Create(WC_LISTVIEWA, 0x50010200, 10, 10, 240, 200, kId);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "item " + std::to_string(i);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>(name.c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  Show();
  RECT client{};
  GetClientRect(list, &client);
  // Cells are 75 pixels wide and high, and as many as fit whole stand in a row. With three
  // columns, item 4 is in column 1 of row 1: its 32-pixel picture starts at 75 + (75 - 32) / 2 =
  // 96 across and 75 + 4 = 79 down.
  const int columns = client.right / 75;
  ASSERT_GE(columns, 2);
  for (int i = 0; i < 5; ++i) {
    const RECT bounds = ItemRect(list, i, LVIR_ICON);
    EXPECT_EQ(bounds.left, (i % columns) * 75 + (75 - 32) / 2) << i;
    EXPECT_EQ(bounds.top, (i / columns) * 75 + 4) << i;
    EXPECT_EQ(bounds.right - bounds.left, 32);
  }
  // Something is drawn in each picture's place, and the labels under them.
  const RECT icon = ItemRect(list, 1, LVIR_ICON);
  // Fewer than 32 * 32 window-coloured pixels means that at least one pixel of the picture's place
  // was painted in another colour.
  EXPECT_LT(CountPixels(list, GetSysColor(COLOR_WINDOW), &icon), 32 * 32);
  const RECT label = ItemRect(list, 1, LVIR_LABEL);
  EXPECT_GT(CountPixels(list, GetSysColor(COLOR_WINDOWTEXT), &label), 5);
  EXPECT_GE(label.top, icon.bottom);

  // A click on a picture selects its item.
  const POINT at = Middle(ItemRect(list, 3, LVIR_ICON));
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
}

TEST_F(ListViewTest, SortItemsOrdersByTheCallersComparison) {
  const HWND list = MakeReport();
  // The comparison receives the lParam values of two items, not their indexes. For "alpha" and
  // "gamma", b - a is 1002 - 1000 = 2, a positive result that puts "gamma" first.
  const auto descending = [](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(b - a); };
  // The plus sign turns the captureless lambda into an ordinary function pointer, which can then
  // travel in lParam.
  EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+descending)));
  EXPECT_EQ(std::string(ItemText(list, 0, 0).c_str()), "gamma");
  EXPECT_EQ(std::string(ItemText(list, 0, 2).c_str()), "data") << "sub-items move with their item";
  EXPECT_EQ(std::string(ItemText(list, 2, 0).c_str()), "alpha");
  // A comparison that contradicts itself leaves every item in place, in some order.
  const auto liar = [](LPARAM, LPARAM, LPARAM) -> int { return -1; };
  EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+liar)));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(ListViewTest, AParentMayDestroyTheListInANotification) {
  const HWND list = MakeReport();
  Show();
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // The window is destroyed in the middle of the click that the list is still handling, and the
    // change is not refused. When the notification returns, the control must notice that it is
    // gone and leave its state alone.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == LVN_ITEMCHANGING) DestroyWindow(list);
    return std::nullopt;
  });
  const POINT at = Middle(ItemRect(list, 1, LVIR_LABEL));
  ASSERT_TRUE(w32x::Click(list, at.x, at.y));
  Pump();
  EXPECT_FALSE(IsWindow(list));
}

TEST_F(ListViewTest, ReportViewScrollsByRows) {
  const HWND list = Create(WC_LISTVIEWA, 0x50010201, 10, 10, 300, 200, kId);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  column.cx = 150;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 30; ++i) {
    const std::string name = "row " + std::to_string(i);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>(name.c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  Show();
  const int perPage = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // The scrolling checks need rows out of view, so the page must be shorter than the 30 rows.
  ASSERT_GT(perPage, 3);
  ASSERT_LT(perPage, 30);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The scroll range counts rows from 0 to 29 and the page is the number of whole rows in view, so
  // the furthest top row is 30 - perPage.
  EXPECT_EQ(info.nMax, 29);
  EXPECT_EQ(info.nPage, static_cast<UINT>(perPage));

  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 1);
  const RECT first = ItemRect(list, 1, LVIR_BOUNDS);
  // Rows lie edge to edge: item 1 starts exactly one row height above item 2.
  EXPECT_EQ(first.top, ItemRect(list, 2, LVIR_BOUNDS).top - (first.bottom - first.top));
  // FALSE asks for the whole row. The list scrolls just far enough to put row 29 at the bottom, so
  // a page of 10 would leave row 20 on top.
  EXPECT_TRUE(SendMessageA(list, LVM_ENSUREVISIBLE, 29, FALSE));
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 30 - perPage);
  SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);
  SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  // Holds as long as perPage is at most 15, since the top row cannot go beyond 30 - perPage. A
  // taller list or a smaller font would need more rows.
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), perPage);
}

TEST_F(ListViewTest, DraggingAColumnDividerResizesTheColumn) {
  const HWND list = MakeReport();
  Show();
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  // x 100 is the divider at the right edge of column 0. Dragging it 30 pixels widens that column
  // from 100 to 130; the other two keep 80, so the row's right edge moves from 260 to 290.
  ASSERT_TRUE(w32x::MouseDown(header, 100, 8));
  ASSERT_TRUE(w32x::MouseMove(header, 130, 8));
  ASSERT_TRUE(w32x::MouseUp(header, 130, 8));
  Pump();
  EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 130);
  EXPECT_EQ(ItemRect(list, 0, LVIR_BOUNDS).right, 130 + 80 + 80);
  // The header's notifications reach the list view's parent too.
  const auto codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ENDTRACKA), codes.end());
}

}  // namespace
