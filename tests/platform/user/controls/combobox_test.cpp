// The "COMBOBOX" class on a form: the drop-down list opened by mouse and keyboard,
// picking and cancelling with their notifications, the item messages, the field, and
// the kinds with an edit.
#include <string>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "support/message_table.h"
#include "w32x/clock.h"

namespace controls_test {
namespace {

// The run-time layer's combo box: a sorted drop-down list.
constexpr DWORD kCombo = 0x50211303 & ~(WS_CHILD | WS_VISIBLE);
// Every combo box made by this fixture gets this id, so where a test makes two of them only the
// handle tells them apart.
constexpr int kId = 11;

// The helpers send input through the form as a user would and then pump, so a test can read the
// log and the control's state straight after a call. Item contents and geometry are asked of the
// control by message.
class ComboBoxTest : public FormTest {
 protected:
  // The height h covers the field and the dropped list together. For the kinds that drop down, the
  // closed box is only as tall as its field; for CBS_SIMPLE it is the real height of the window.
  HWND Combo(DWORD style = kCombo, int h = 150) { return Child("COMBOBOX", "", style, 20, 20, 140, h, kId); }

  // With the default style the box sorts, so an item's index need not be its place in the list
  // given here: pear, apple, fig become apple 0, fig 1, pear 2.
  static void Add(HWND combo, const std::vector<const char*>& items) {
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }

  // The drop-down list is a top-level window and not a child of the combo box, so it is found by
  // its class name. CBS_SIMPLE has a child list instead and needs another search.
  static HWND DropList() { return w32x::FindTopLevelWindow("ComboLBox"); }

  static void Click(HWND hwnd, int x, int y) {
    // Moving the clock on keeps two clicks at the same point from being taken for a double click,
    // which matters where a test opens and closes the box by clicking twice.
    w32x::AdvanceVirtualClock(1000);
    w32x::Click(hwnd, x, y);
    Pump();
  }

  // The row's rectangle is asked of the list itself, so the click does not depend on the font or
  // item height. An assertion that fails here leaves only this helper; the calling test goes on
  // with its own checks.
  static void ClickListItem(int index) {
    const HWND list = DropList();
    ASSERT_NE(list, nullptr);
    RECT r;
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    Click(list, 10, (r.top + r.bottom) / 2);
  }

  // The character is what the key types, or 0 for keys such as the arrows. With alt set, the key
  // is pressed while Alt is held down, as Alt+Down and Alt+Up need.
  static void Key(UINT vk, char ch = 0, bool alt = false) {
    if (alt) w32x::KeyDown(VK_MENU);
    w32x::PressKey(vk, ch);
    if (alt) w32x::KeyUp(VK_MENU);
    Pump();
  }

  // The codes keep the order of arrival but lose the id and the control, so a test that cares
  // about the sender has to look at Commands() itself.
  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Command& c : Commands()) codes.push_back(c.code);
    return codes;
  }

  static std::string ItemText(HWND combo, WPARAM index) {
    // The length does not include the terminating zero, hence one more byte for the buffer: "fig"
    // answers 3 and needs 4. A bad index answers CB_ERR, which is negative and must not be used as
    // a size.
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return "<err>";
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
  }

  static std::string Text(HWND hwnd) {
    char buffer[128] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
  }
};

TEST_F(ComboBoxTest, TheBoxIsAsTallAsItsFieldAndTheListDropsBelowIt) {
  const HWND combo = Combo();
  Add(combo, {"one", "two", "three"});
  RECT box;
  GetWindowRect(combo, &box);
  // Index -1 means the selection field and 0 or higher means the list items. The box was created
  // with a height of 150 but must end up exactly as tall as this field.
  const LRESULT field = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(box.bottom - box.top, field);
  EXPECT_LT(field, 150);
  RECT drop;
  // The answer is in screen coordinates, like that of GetWindowRect, so the edges can be compared
  // directly. It is available while the list is closed.
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop)));
  EXPECT_EQ(drop.left, box.left);
  EXPECT_EQ(drop.right, box.right);
  EXPECT_EQ(drop.top, box.bottom);
  const LRESULT item = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
  EXPECT_EQ(drop.bottom - drop.top, 3 * item + 2);  // three items and the border
  // Moving the box with a new height keeps the field height and gives the list the rest.
  MoveWindow(combo, 20, 20, 140, static_cast<int>(field + item + 2), TRUE);
  GetWindowRect(combo, &box);
  EXPECT_EQ(box.bottom - box.top, field);
  // The height asked for was field + item + 2. With the field taken off, item + 2 remains, which
  // is one row and the border.
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
  EXPECT_EQ(drop.bottom - drop.top, item + 2);
}

TEST_F(ComboBoxTest, ClickOpensTheListAndPickingAnItemSelectsIt) {
  const HWND combo = Combo();
  Add(combo, {"pear", "apple", "fig"});
  Show();
  // Creating and showing the box may already have logged messages. From here on only the effects
  // of the click count.
  Log().clear();
  // The point lies in the field, away from the arrow button at the right: a box without an edit
  // opens wherever it is clicked.
  Click(combo, 30, 8);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  const HWND list = DropList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetActiveWindow(), form);  // the list does not take the activation
  EXPECT_EQ(GetFocus(), combo);

  Log().clear();
  // The items are sorted to apple, fig, pear, so index 1 is "fig". The selection, the text length
  // of 3 and the field's text further down all follow from that.
  ClickListItem(1);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  for (const Command& c : Commands()) {
    EXPECT_EQ(c.id, kId);
    EXPECT_EQ(c.control, combo);
  }
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 3);
  EXPECT_EQ(ItemText(combo, 1), "fig");
  EXPECT_EQ(Text(combo), "fig");
}

TEST_F(ComboBoxTest, PickingTheSelectedItemAgainChangesNothing) {
  const HWND combo = Combo();
  Add(combo, {"a", "b"});
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  Show();
  Click(combo, 30, 8);
  Log().clear();
  ClickListItem(1);
  // The pick is still confirmed with CBN_SELENDOK, but CBN_SELCHANGE stays away because index 1
  // was selected before.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, EscapeOrAClickElsewhereCancels) {
  const HWND combo = Combo();
  Add(combo, {"a", "b", "c"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  Show();
  Click(combo, 30, 8);
  // The same handle is used to the end of the test. Closing hides the list and does not destroy
  // it, so the visibility checks stay valid each time the box is opened again.
  const HWND list = DropList();
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // Hovering over the third row moves the highlight away from the selected first one. That gives
  // Escape something to discard: the selection must still be 0 afterwards.
  w32x::MouseMove(list, 10, (r.top + r.bottom) / 2);
  Pump();
  Log().clear();
  Key(VK_ESCAPE, 0x1B);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(list));

  Click(combo, 30, 8);
  ASSERT_TRUE(IsWindowVisible(list));
  Log().clear();
  // The box covers 20 to 160 across, so this point on the form is clear of both the box and its
  // list.
  Click(form, 300, 200);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_FALSE(IsWindowVisible(list));
  // A click on the box while the list is open closes it too.
  Click(combo, 30, 8);
  ASSERT_TRUE(IsWindowVisible(list));
  Click(combo, 30, 8);
  EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBoxTest, ArrowKeysChangeTheSelectionOfAClosedBox) {
  const HWND combo = Combo();
  Add(combo, {"apple", "banana", "cherry", "pear"});
  Show();
  SetFocus(combo);
  Pump();
  struct Case {
    UINT vk;
    char ch;
    LRESULT selection;
  };
  // The cases build on each other, starting with nothing selected: Down gives 0, Down 1, End 3, Up
  // 2, Home 0, then the letters jump to pear at 3 and banana at 1. Each step has to change the
  // selection, since one CBN_SELCHANGE is expected for each.
  const Case cases[] = {{VK_DOWN, 0, 0}, {VK_DOWN, 0, 1}, {VK_END, 0, 3}, {VK_UP, 0, 2},
                        {VK_HOME, 0, 0}, {'P', 'p', 3},   {'B', 'b', 1}};
  for (const Case& c : cases) {
    Log().clear();
    Key(c.vk, c.ch);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection) << "key " << c.vk;
    EXPECT_EQ(Codes(), std::vector<int>{CBN_SELCHANGE}) << "key " << c.vk;
  }
  Log().clear();
  // The last case left the selection on banana at index 1, so Home does change it and accounts for
  // the single notification. Up from index 0 must add none.
  Key(VK_HOME);
  Key(VK_UP);  // already at the top
  EXPECT_EQ(Codes(), std::vector<int>{CBN_SELCHANGE});
}

TEST_F(ComboBoxTest, F4AndAltDownOpenTheListWhereTheArrowsMoveAndEnterPicks) {
  const HWND combo = Combo();
  Add(combo, {"a", "b", "c"});
  Show();
  SetFocus(combo);
  Pump();
  Log().clear();
  Key(VK_F4);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  // With nothing selected, the first Down highlights item 0 and the second item 1. The selection
  // stays CB_ERR until Enter takes over the highlighted item.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);  // only the highlight moved
  Key(VK_RETURN, '\r');
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  // The list is complete, so the arrow keys sent no notification while the list was open. The one
  // CBN_SELCHANGE comes from Enter.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  Key(VK_DOWN, 0, /*alt=*/true);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Alt+Up closes the list and nothing else: the selection must still be 1, where a plain Up would
  // have moved up.
  Key(VK_UP, 0, /*alt=*/true);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ComboBoxTest, ItemMessagesAnswerCbErrForBadIndices) {
  const HWND combo = Combo();
  Add(combo, {"b", "a"});
  EXPECT_EQ(ItemText(combo, 0), "a");  // CBS_SORT
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  char buffer[8] = "x";
  // With two items, 2 is the first index past the end, -1 is the usual "no item" value and 70000
  // does not fit in 16 bits. None of the four messages may accept them.
  for (const WPARAM bad : {WPARAM(2), static_cast<WPARAM>(-1), WPARAM(70000)}) {
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, bad, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, bad, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, bad, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, bad, 0), CB_ERR);
  }
  // The failed CB_GETLBTEXT calls must leave the caller's buffer as it was.
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 1, 42), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 42);
  // A start index of -1 searches from the first item. CB_FINDSTRING matches a prefix and ignores
  // case, so "B" finds "b" at index 1.
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("B")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("c")), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("a")), 0);
  EXPECT_EQ(Text(combo), "a");
  // CB_INSERTSTRING puts the item where it is told, even in a sorted box, so "z" lands at 0. The
  // selected "a" moves from 0 to 1 and the selection index has to move with it.
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);  // the selection stays on its item
  EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Text(combo), "");
}

TEST_F(ComboBoxTest, TheFieldShowsTheSelectionAndTheButton) {
  const HWND combo = Combo();
  Add(combo, {"Wide text"});
  Show();
  RECT client;
  GetClientRect(combo, &client);
  // This is the field without its two-pixel edge and without the button at the right, which is as
  // wide as a vertical scroll bar. Leaving the button out keeps its arrow from being counted as
  // text.
  const RECT field{2, 2, client.right - 2 - GetSystemMetrics(SM_CXVSCROLL), client.bottom - 2};
  RECT ink = InkBox(combo, GetSysColor(COLOR_WINDOWTEXT), &field);
  EXPECT_TRUE(IsRectEmpty(&ink));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  Pump();
  ink = InkBox(combo, GetSysColor(COLOR_WINDOWTEXT), &field);
  EXPECT_FALSE(IsRectEmpty(&ink));
  EXPECT_EQ(w32x::ClientPixel(combo, client.right - 3 - 8, 4), GetSysColor(COLOR_BTNFACE));  // the button
  // Focused and closed, the selection is highlighted.
  SetFocus(combo);
  Pump();
  ink = InkBox(combo, GetSysColor(COLOR_HIGHLIGHT), &field);
  EXPECT_FALSE(IsRectEmpty(&ink));
  // A drop-down list has no edit to ask for colours. The box itself asks the parent with the list
  // box message, even when the list has never been opened.
  EXPECT_FALSE(Messages(WM_CTLCOLORLISTBOX).empty());
}

TEST_F(ComboBoxTest, DropDownHasAnEditThatTheListFills) {
  const HWND combo = Combo(WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL);
  Add(combo, {"alpha", "beta"});
  Show();
  SetFocus(combo);
  Pump();
  // The combo box hands the focus on to its edit, so the focus window is the way to get hold of
  // that child here.
  const HWND edit = GetFocus();
  ASSERT_NE(edit, combo);
  EXPECT_EQ(GetParent(edit), combo);
  Log().clear();
  w32x::TypeText("hi");
  Pump();
  EXPECT_EQ(Text(combo), "hi");
  // Each typed character reports an update and then a change, so two characters give two such
  // pairs.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  Log().clear();
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(Text(combo), "beta");
  // Selecting by message fills the edit but stays silent: neither a selection nor an edit
  // notification may reach the parent. Only what the user does is reported.
  EXPECT_TRUE(Codes().empty());
  Key(VK_F4);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  ClickListItem(0);
  EXPECT_EQ(Text(combo), "alpha");
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxTest, SimpleShowsItsListBelowTheEdit) {
  const HWND combo = Combo(WS_TABSTOP | CBS_SIMPLE, 120);
  Add(combo, {"one", "two"});
  Show();
  RECT box;
  GetWindowRect(combo, &box);
  EXPECT_EQ(box.bottom - box.top, 120);
  HWND list = nullptr;
  // The edit is a child of the box as well, so the children are walked and told apart by class
  // name. Both spellings are accepted because the answer has the case in which the class was
  // registered.
  for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[16] = {};
    GetClassNameA(child, cls, sizeof(cls));
    if (std::string(cls) == "ListBox" || std::string(cls) == "LISTBOX") list = child;
  }
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  Log().clear();
  Click(list, 10, (r.top + r.bottom) / 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(combo), "two");
  bool changed = false;
  // The click may bring other notifications, such as those for the focus, so only the presence of
  // a CBN_SELCHANGE from this box is asked for and not an exact list.
  for (const Command& c : Commands()) changed |= c.control == combo && c.code == CBN_SELCHANGE;
  EXPECT_TRUE(changed);
}

// The item height, drop-down, text limit and edit selection messages, with their
// documented answers and effects, on a drop-down list and on a drop-down with an edit.
TEST_F(ComboBoxTest, MessagesAnswerAsDocumented) {
  const HWND combo = Combo();
  Add(combo, {"one", "two", "three"});
  Show();
  const auto boxHeight = [&] {
    RECT r;
    GetWindowRect(combo, &r);
    return static_cast<int>(r.bottom - r.top);
  };
  const auto dropHeight = [&] {
    RECT r{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, testsupport::Ptr(&r));
    return static_cast<int>(r.bottom - r.top);
  };
  // The rows share one box and build on each other: the heights read back are those set just
  // before, and the closing row needs the list that an earlier row opened. With items of 25 pixels
  // the dropped list is 3 * 25 + 2 = 77 tall. Heights of 0 and 256 lie just outside the accepted
  // range.
  testsupport::RunMessageTable(
      combo, {
                 {"SETITEMHEIGHT -1: the selection field", CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 40, 0,
                  [&] { EXPECT_EQ(boxHeight(), 40) << "the closed box is as tall as its field"; }},
                 {"GETITEMHEIGHT -1 reads it back", CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0, 40},
                 {"SETITEMHEIGHT -1 of 0", CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0, CB_ERR},
                 {"SETITEMHEIGHT 0: the list items", CB_SETITEMHEIGHT, 0, 25, 0,
                  [&] { EXPECT_EQ(dropHeight(), 3 * 25 + 2) << "three items and the border"; }},
                 {"GETITEMHEIGHT 0 reads it back", CB_GETITEMHEIGHT, 0, 0, 25},
                 {"SETITEMHEIGHT past 255", CB_SETITEMHEIGHT, 0, 256, CB_ERR},

                 {"SHOWDROPDOWN TRUE opens the list", CB_SHOWDROPDOWN, TRUE, 0, TRUE,
                  [&] {
                    Pump();
                    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
                    ASSERT_NE(DropList(), nullptr);
                    EXPECT_TRUE(IsWindowVisible(DropList()));
                    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN}));
                  }},
                 {"SHOWDROPDOWN FALSE closes it", CB_SHOWDROPDOWN, FALSE, 0, TRUE,
                  [&] {
                    Pump();
                    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
                    // The check for an empty list comes first because back() on an empty vector is
                    // undefined. Only the last code is compared, so other codes may come before
                    // CBN_CLOSEUP.
                    ASSERT_FALSE(Codes().empty());
                    EXPECT_EQ(Codes().back(), CBN_CLOSEUP);
                  }},
                 {"LIMITTEXT is always TRUE, also without an edit", CB_LIMITTEXT, 5, 0, TRUE},
                 {"SETEDITSEL without an edit", CB_SETEDITSEL, 0, MAKELPARAM(0, 2), CB_ERR},
             });

  const HWND editable = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL);
  // The edit is the box's first child. The limit rows below need its handle to ask it directly and
  // to give it the focus.
  const HWND edit = GetWindow(editable, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(editable, "hello");
  // The value 99 is not among the expected answers, so a pointer that was never written through
  // would show.
  DWORD start = 99, end = 99;
  // The low word is the start of the selection and the high word its end. An end of 0xFFFF is read
  // as -1, so a selection from 2 reaches the end of the five letters of "hello" and reads back as
  // 2 to 5.
  testsupport::RunMessageTable(
      editable, {
                    {"SETEDITSEL", CB_SETEDITSEL, 0, MAKELPARAM(1, 3), TRUE},
                    {"GETEDITSEL: start low, end high, and through the pointers", CB_GETEDITSEL,
                     reinterpret_cast<WPARAM>(&start), testsupport::Ptr(&end), MAKELRESULT(1, 3),
                     [&] {
                       EXPECT_EQ(start, 1u);
                       EXPECT_EQ(end, 3u);
                     }},
                    {"SETEDITSEL with end -1: to the end of the text", CB_SETEDITSEL, 0, MAKELPARAM(2, 0xFFFF), TRUE},
                    {"GETEDITSEL", CB_GETEDITSEL, 0, 0, MAKELRESULT(2, 5)},
                    {"SETEDITSEL with start -1: no selection", CB_SETEDITSEL, 0, MAKELPARAM(0xFFFF, 0), TRUE,
                     [&] {
                       // Where the caret ends up is left open. Equal start and end are enough to
                       // show that nothing is selected.
                       const LRESULT sel = SendMessageA(editable, CB_GETEDITSEL, 0, 0);
                       EXPECT_EQ(LOWORD(sel), HIWORD(sel));
                     }},
                    {"LIMITTEXT", CB_LIMITTEXT, 3, 0, TRUE,
                     [&] {
                       EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
                       // The limit holds back typing and does not shorten text that is already
                       // there. The five letters of "hello" would leave no room for any key, so
                       // the field is emptied first; then three keys fit and the fourth is
                       // refused.
                       SetWindowTextA(editable, "");
                       SetFocus(edit);
                       Pump();
                       Key('A', 'a');
                       Key('B', 'b');
                       Key('C', 'c');
                       Key('D', 'd');
                       char text[16] = {};
                       GetWindowTextA(editable, text, sizeof(text));
                       EXPECT_STREQ(text, "abc") << "the user types no more than the limit";
                     }},
                    {"LIMITTEXT 0: no practical limit", CB_LIMITTEXT, 0, 0, TRUE,
                     [&] { EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE); }},
                });
}

}  // namespace
}  // namespace controls_test
