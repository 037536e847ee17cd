// The tab control: items, the selection and its notifications, and the tabs' picture.
#include <gtest/gtest.h>

#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Drives a tab control through its messages and through simulated mouse and keyboard input, then
// checks its answers, the notifications its parent received and the pixels it drew. A test gets a
// control with three tabs from the fixture, or builds its own when it needs an empty one or
// another style. Tests that click or read pixels show the form first, and they pump messages after
// input before looking at the result. Hooks let a test act as the parent: watching, refusing a
// change, or destroying the control while it is still notifying.
constexpr int kId = 31;

class TabTest : public ComctlTest {
 protected:
  // The window class for the tab control has to be registered before Create can name it, which
  // InitCommonControls sees to.
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }
  HWND Make() {
    const HWND tab = Create(WC_TABCONTROLA, 0x56011000, 10, 10, 300, 150, kId);
    // Index 99 is past the end at each insertion, so the tabs are appended in order: General is 0,
    // Details 1 and More 2. The first one becomes the selected tab.
    for (const char* text : {"General", "Details", "More"}) Insert(tab, 99, text);
    return tab;
  }
  // Returns the index the tab really got, or -1 when it was refused. The item's lParam keeps the
  // index asked for, so the two can differ. The cast is needed because TCITEMA has one non-const
  // text pointer for both reading and writing, and an insertion only reads it.
  static LRESULT Insert(HWND tab, int index, const char* text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(text);
    item.lParam = index;
    return SendMessageA(tab, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
  }
  static RECT TabRect(HWND tab, int index) {
    // The answer of the message is not passed on, so the rectangle starts zeroed instead of
    // holding stray values.
    RECT r{};
    SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST_F(TabTest, ItemsAndTheSelection) {
  // Built without tabs, unlike Make, so that the "nothing selected" answer of -1 can be seen
  // before the first insertion.
  const HWND tab = Create(WC_TABCONTROLA, 0x56011000, 10, 10, 300, 150, kId);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(Insert(tab, 0, "General"), 0);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0) << "the first tab is selected";
  // An index beyond the end is cut back to it: with one tab present, 5 becomes 1.
  EXPECT_EQ(Insert(tab, 5, "Details"), 1);
  // Inserting in front moves General from 0 to 1. The selection belongs to the tab, not to the
  // position, so it becomes 1 too.
  EXPECT_EQ(Insert(tab, 0, "First"), 0);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1) << "the selected tab moved along";
  EXPECT_EQ(Insert(tab, -1, "Bad"), -1);
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);

  // Five bytes hold four characters and the terminator, so reading "General" gives "Gene". The
  // text must be cut and still be terminated.
  char text[5] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Gene");
  EXPECT_FALSE(SendMessageA(tab, TCM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));

  // Drops what was logged so far, so the check on Codes below sees just what the two selection
  // messages cause.
  Log().clear();
  // The answer is the index selected before, here 1. An index with no tab, such as 7, answers -1
  // and leaves the selection at 2.
  EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(Codes().empty()) << "TCM_SETCURSEL notifies nobody";

  // The tabs are First, General and Details, with Details selected. Deleting First moves the
  // selection from 2 to 1; deleting 1 then removes Details itself, and no neighbour takes over.
  // General alone is left at index 0, so a second deletion at 1 fails.
  EXPECT_TRUE(SendMessageA(tab, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(SendMessageA(tab, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), -1) << "the selected tab went";
  EXPECT_FALSE(SendMessageA(tab, TCM_DELETEITEM, 1, 0));
  EXPECT_TRUE(SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabTest, ClickSelectsWithNotificationsAndTakesTheFocus) {
  const HWND tab = Make();
  Show();
  // Neither a tab index nor the "none" answer of -1, so the check for 0 fails if the hook never
  // ran.
  int duringChange = -2;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TCN_SELCHANGING) {
      // Asks the control from inside its own notification, while it is still waiting for the
      // parent's answer. It must report the old tab, 0, at that moment.
      duringChange = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    }
    return std::nullopt;
  });
  const RECT second = TabRect(tab, 1);
  ASSERT_TRUE(w32x::Click(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2));
  Pump();
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(duringChange, 0) << "TCN_SELCHANGING comes before the change";
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  // The control's id arrives twice, as wParam and in the header, and the two must agree for each
  // notification.
  for (const auto& r : Messages(WM_NOTIFY)) {
    EXPECT_EQ(r.wparam, static_cast<WPARAM>(kId));
    EXPECT_EQ(r.header.idFrom, static_cast<UINT_PTR>(kId));
    EXPECT_EQ(r.header.hwndFrom, tab);
  }
  EXPECT_EQ(GetFocus(), tab) << "TCS_FOCUSONBUTTONDOWN";

  // The arrow keys move the selection the same way.
  Log().clear();
  // Key presses go to the window with the focus, so this step depends on the click above having
  // given it to the tab control. The selection goes from 1 to 2, and no NM_CLICK follows because
  // no mouse was used.
  w32x::PressKey(VK_RIGHT);
  Pump();
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(TabTest, RefusedChangeKeepsTheSelection) {
  const HWND tab = Make();
  Show();
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // A nonzero answer to TCN_SELCHANGING refuses the change.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TCN_SELCHANGING) return TRUE;
    return std::nullopt;
  });
  const RECT third = TabRect(tab, 2);
  ASSERT_TRUE(w32x::Click(tab, third.left + 5, third.top + 5));
  Pump();
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
  // TCN_SELCHANGE is missing because nothing changed, but the click itself still happened and is
  // reported.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));
}

TEST_F(TabTest, AdjustRectConvertsBothWays) {
  const HWND tab = Make();
  RECT r{0, 0, 300, 150};
  // FALSE turns the control's outer rectangle into its display area. The same variable then goes
  // back in with TRUE, so the second call has to undo exactly what the first one did.
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_GT(r.top, TabRect(tab, 0).bottom) << "the display area lies under the tabs";
  EXPECT_GT(r.left, 0);
  EXPECT_LT(r.right, 300);
  SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(RectText(r), RectText(RECT{0, 0, 300, 150}));
}

TEST_F(TabTest, TheSelectedTabStandsOutAndOpensIntoThePanel) {
  const HWND tab = Make();
  Show();
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const RECT first = TabRect(tab, 0), second = TabRect(tab, 1);
  const int panelTop = first.bottom;
  // Unselected: its top line where the rectangle says; selected: two pixels higher.
  EXPECT_EQ(w32x::ClientPixel(tab, (second.left + second.right) / 2, second.top), light);
  // The same offset of two pixels above the rectangle is tested on both tabs: it misses the
  // unselected one and hits the top line of the selected one, which is drawn outside its reported
  // rectangle.
  EXPECT_NE(w32x::ClientPixel(tab, (second.left + second.right) / 2, second.top - 2), light);
  EXPECT_EQ(w32x::ClientPixel(tab, (first.left + first.right) / 2, first.top - 2), light);
  // The panel's top edge runs under the second tab, not under the selected one.
  EXPECT_EQ(w32x::ClientPixel(tab, (second.left + second.right) / 2, panelTop), light);
  // The face colour here is a gap in the highlighted edge, which makes the selected tab and the
  // panel look like one surface.
  EXPECT_EQ(w32x::ClientPixel(tab, (first.left + first.right) / 2, panelTop), GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(CountPixels(tab, GetSysColor(COLOR_BTNTEXT), &second), 10) << "the tab's text";
}

TEST_F(TabTest, AParentMayDestroyTheTabsInANotification) {
  const HWND tab = Make();
  Show();
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // The window goes while the control is still in the middle of handling the click. After the
    // parent returns, the control must not go on using its state or send further messages as if it
    // still existed.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TCN_SELCHANGING) DestroyWindow(tab);
    return std::nullopt;
  });
  const RECT second = TabRect(tab, 1);
  ASSERT_TRUE(w32x::Click(tab, second.left + 5, second.top + 5));
  Pump();
  EXPECT_FALSE(IsWindow(tab));
}

// The item, focus, hit-test, size and row messages, with their documented answers
// and effects.
TEST_F(TabTest, MessagesAnswerAsDocumented) {
  // The fixed-width style makes the tabs take the width given by TCM_SETITEMSIZE; without it they
  // would be sized to their text.
  const HWND tab = Create(WC_TABCONTROLA, 0x56011000 | TCS_FIXEDWIDTH, 10, 10, 300, 150, kId);
  for (const char* text : {"General", "Details", "More"}) Insert(tab, 99, text);
  Show();
  TCITEMA rename{};
  rename.mask = TCIF_TEXT;
  rename.pszText = const_cast<LPSTR>("Zwei");
  const auto text = [&](int index) {
    char buffer[16] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    SendMessageA(tab, TCM_GETITEMA, index, Ptr(&item));
    return std::string(buffer);
  };
  // Measured before the table runs. The point stays good for the HITTEST rows because fixed-width
  // tabs do not change size when renamed, and the SETITEMSIZE rows come later.
  const RECT second = TabRect(tab, 1);
  TCHITTESTINFO onTab{}, onPanel{}, outside{};
  onTab.pt = POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  onPanel.pt = POINT{150, 100};
  outside.pt = POINT{-5, 5};
  // Kept for the first SETITEMSIZE row, whose answer is the size from before the call and can't be
  // measured afterwards.
  const int height = TabRect(tab, 0).bottom - TabRect(tab, 0).top;
  const auto size = [&](int index) {
    const RECT r = TabRect(tab, index);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };

  // The rows build on each other, so their order matters: the selection made by SETCURFOCUS is
  // what the next rows read, and each SETITEMSIZE answer is the size set before it. An expected
  // answer of std::nullopt is used for messages whose return value means nothing.
  RunMessageTable(
      tab,
      {
          {"SETITEMA", TCM_SETITEMA, 1, Ptr(&rename), TRUE, [&] { EXPECT_EQ(text(1), "Zwei"); }},
          {"SETITEMA of no tab", TCM_SETITEMA, 3, Ptr(&rename), FALSE},
          {"SETITEMA without an item", TCM_SETITEMA, 0, 0, FALSE, [&] { EXPECT_EQ(text(0), "General"); }},

          {"GETCURFOCUS: the selected tab", TCM_GETCURFOCUS, 0, 0, 0},
          {"SETCURFOCUS selects it as the user would, with notifications", TCM_SETCURFOCUS, 2, 0, std::nullopt,
           [&] {
             EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);
             EXPECT_EQ(Codes(), (std::vector<UINT>{UINT(TCN_SELCHANGING), UINT(TCN_SELCHANGE)}));
             // Emptied here so that the row for index 5 can show that a refused focus change sends
             // no notification.
             Log().clear();
           }},
          {"GETCURFOCUS follows", TCM_GETCURFOCUS, 0, 0, 2},
          {"SETCURFOCUS of no tab changes nothing", TCM_SETCURFOCUS, 5, 0, std::nullopt,
           [&] {
             EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);
             EXPECT_TRUE(Codes().empty());
           }},

          {"HITTEST on a tab", TCM_HITTEST, 0, Ptr(&onTab), 1, [&] { EXPECT_EQ(onTab.flags, UINT{TCHT_ONITEMLABEL}); }},
          {"HITTEST on the panel", TCM_HITTEST, 0, Ptr(&onPanel), -1,
           [&] { EXPECT_EQ(onPanel.flags, UINT{TCHT_NOWHERE}); }},
          {"HITTEST outside", TCM_HITTEST, 0, Ptr(&outside), -1, [&] { EXPECT_EQ(outside.flags, UINT{TCHT_NOWHERE}); }},
          {"HITTEST without a structure", TCM_HITTEST, 0, 0, -1},

          {"SETITEMSIZE: the old size (no width set yet)", TCM_SETITEMSIZE, 0, MAKELPARAM(80, 30),
           MAKELRESULT(0, height),
           [&] {
             for (int i = 0; i < 3; ++i) {
               EXPECT_EQ(size(i).cx, 80) << i;
               EXPECT_EQ(size(i).cy, 30) << i;
             }
           }},
          {"SETITEMSIZE again returns the size just set", TCM_SETITEMSIZE, 0, MAKELPARAM(60, 20), MAKELRESULT(80, 30),
           [&] {
             EXPECT_EQ(size(1).cx, 60);
             // Neighbouring tabs share an edge: the right of one is the left of the next, with no
             // gap.
             EXPECT_EQ(TabRect(tab, 1).left, TabRect(tab, 0).right);
           }},
          {"GETROWCOUNT: one row", TCM_GETROWCOUNT, 0, 0, 1},
      });
}

}  // namespace
