// The toolbar: buttons and their states, clicks, check groups, docking and the
// buttons' picture.
#include <gtest/gtest.h>

#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Checks a toolbar by sending it messages and simulated mouse input, then reading its answers, the
// WM_COMMAND and WM_NOTIFY messages that reach the parent, its place in the form and its pixels.
// Many tests start from one standard bar of four buttons and a separator; those about groups and
// sizes build their own. Buttons are found in two ways: state messages take the command id, while
// rectangles and deletion take the index, in which the separator counts. Input is followed by
// pumping messages before any result is read.
constexpr int kId = 41;

class ToolbarTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }

  // As the run-time layer makes it: at (0, 0), 40 high, keeping its width.
  HWND Make(DWORD extraStyle = 0) {
    const HWND bar = Create(TOOLBARCLASSNAMEA, 0x50010000 | extraStyle, 0, 0, 380, 40, kId);
    // Tells the control which size of TBBUTTON the caller uses, and must be sent before any
    // buttons are added.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The string is a list in which each entry ends with a null and an empty entry ends the list;
    // the literal's own terminator supplies that last null. The answer is the index of the first
    // new string, 0 on a new toolbar, so "Copy" is first + 1.
    const LRESULT first = SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("Cut\0Copy\0"));
    EXPECT_EQ(first, 0);
    TBBUTTON buttons[5] = {};
    // iString takes either a pointer to text or an index into the strings added above. The bar
    // mixes both kinds on purpose of coverage: Open and Bold use pointers, Cut and Copy use
    // indices, and -1 gives the separator no text.
    buttons[0] = Button(100, reinterpret_cast<INT_PTR>("Open"));
    buttons[1] = Button(101, first);  // "Cut"
    buttons[2] = Button(0, -1, TBSTYLE_SEP);
    buttons[3] = Button(102, first + 1);  // "Copy"
    buttons[4] = Button(103, reinterpret_cast<INT_PTR>("Bold"), TBSTYLE_CHECK);
    EXPECT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, 5, reinterpret_cast<LPARAM>(buttons)));
    return bar;
  }

  static TBBUTTON Button(int command, INT_PTR text, BYTE style = TBSTYLE_BUTTON) {
    TBBUTTON b{};
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    // Ten times the command, so a test can tell that the data belongs to the right button: command
    // 102 carries 1020.
    b.dwData = static_cast<DWORD_PTR>(command) * 10;
    b.iString = text;
    return b;
  }

  // Index 3 is Copy, since the separator at 2 has a rectangle of its own. Rectangles are in the
  // toolbar's client coordinates.
  static RECT ButtonRect(HWND bar, int index) {
    RECT r{};
    SendMessageA(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }

  static POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  RECT BarInForm(HWND bar) const {
    RECT r{};
    GetWindowRect(bar, &r);
    // A RECT is laid out as two POINTs, so passing 2 converts both corners from screen to form
    // coordinates in one call.
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(ToolbarTest, ButtonsAreAddedInsertedAndDeleted) {
  const HWND bar = Make();
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 5);
  // The separator takes index 2, which puts Copy at 3 although it is the third real button.
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 102, 0), 3);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 999, 0), -1);
  TBBUTTON read{};
  ASSERT_TRUE(SendMessageA(bar, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.idCommand, 103);
  EXPECT_EQ(read.fsStyle, TBSTYLE_CHECK);
  EXPECT_EQ(read.dwData, 1030u);
  EXPECT_STREQ(reinterpret_cast<const char*>(read.iString), "Bold");
  // The five buttons have indices 0 to 4, so 5 is the first that must fail.
  EXPECT_FALSE(SendMessageA(bar, TB_GETBUTTON, 5, reinterpret_cast<LPARAM>(&read)));

  const TBBUTTON inserted = Button(200, reinterpret_cast<INT_PTR>("New"));
  EXPECT_TRUE(SendMessageA(bar, TB_INSERTBUTTONA, 0, reinterpret_cast<LPARAM>(&inserted)));
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 200, 0), 0);
  // After the insertion in front, Open has moved to index 1, and it is the one deleted here. Five
  // buttons remain (5 + 1 - 1), which is why index 5 fails next and command 100 is no longer
  // found.
  EXPECT_TRUE(SendMessageA(bar, TB_DELETEBUTTON, 1, 0));
  EXPECT_FALSE(SendMessageA(bar, TB_DELETEBUTTON, 5, 0));
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 100, 0), -1);

  // Strings from resources are not available; bitmaps are accepted and counted.
  EXPECT_EQ(SendMessageA(bar, TB_ADDSTRINGA, reinterpret_cast<WPARAM>(GetModuleHandleA(nullptr)), 7), -1);
  TBADDBITMAP bitmap{nullptr, 0};
  // The answer is the index of the first picture added: 0 for the first four, then 4 for the next
  // two.
  EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&bitmap)), 0);
  EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&bitmap)), 4);
}

TEST_F(ToolbarTest, ButtonStatesAnswerByCommand) {
  const HWND bar = Make();
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 101, 0));
  // The new state is the low word of lParam, and the button is named by its command, not its
  // index.
  EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, 101, MAKELPARAM(FALSE, 0)));
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 101, 0));
  EXPECT_TRUE(SendMessageA(bar, TB_CHECKBUTTON, 103, MAKELPARAM(TRUE, 0)));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 103, 0));
  EXPECT_TRUE(SendMessageA(bar, TB_PRESSBUTTON, 100, MAKELPARAM(TRUE, 0)));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONPRESSED, 100, 0));
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 100, 0), TBSTATE_ENABLED | TBSTATE_PRESSED);
  // TB_SETSTATE replaces the whole set of state bits, so leaving out TBSTATE_PRESSED lets the
  // button up again.
  EXPECT_TRUE(SendMessageA(bar, TB_SETSTATE, 100, MAKELPARAM(TBSTATE_ENABLED, 0)));
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 100, 0), TBSTATE_ENABLED);
  // An unknown command answers -1 here, because 0 would be a valid state with no bits set.
  EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 999, 0), -1);
  EXPECT_FALSE(SendMessageA(bar, TB_ENABLEBUTTON, 999, TRUE));

  // A hidden button takes no room.
  const RECT before = ButtonRect(bar, 3);
  EXPECT_TRUE(SendMessageA(bar, TB_HIDEBUTTON, 101, MAKELPARAM(TRUE, 0)));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 101, 0));
  // Hiding Cut moves Copy left by one button width. The width is taken from Open, which relies on
  // the buttons being equally wide.
  EXPECT_EQ(ButtonRect(bar, 3).left, before.left - (ButtonRect(bar, 0).right - ButtonRect(bar, 0).left));
}

TEST_F(ToolbarTest, ClickSendsTheCommandThenNmClick) {
  const HWND bar = Make();
  Show();
  NMMOUSE mouse{};
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    // The structure belongs to the sender and is valid only during the call, so the hook copies it
    // for the checks after Pump.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == NM_CLICK)
      mouse = *reinterpret_cast<NMMOUSE*>(lparam);
    return std::nullopt;
  });
  const POINT at = Middle(ButtonRect(bar, 3));
  ASSERT_TRUE(w32x::Click(bar, at.x, at.y));
  Pump();
  // Filters the common log down to the two kinds of message, keeping their order, so that the
  // command can be shown to come before the notification.
  std::vector<UINT> order;
  for (const auto& r : Log()) {
    if (r.msg == WM_COMMAND || r.msg == WM_NOTIFY) order.push_back(r.msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_COMMAND, WM_NOTIFY}));
  const auto commands = Messages(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wparam, MAKEWPARAM(102, BN_CLICKED));
  EXPECT_EQ(commands[0].lparam, reinterpret_cast<LPARAM>(bar));
  const auto notes = Messages(WM_NOTIFY);
  EXPECT_EQ(notes[0].wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes[0].header.idFrom, static_cast<UINT_PTR>(kId));
  // The notification names the button by command, not by index 3, and carries the dwData given at
  // creation: 102 * 10 = 1020.
  EXPECT_EQ(mouse.dwItemSpec, 102u);
  EXPECT_EQ(mouse.dwItemData, 1020u);
}

TEST_F(ToolbarTest, NoCommandForADisabledButtonOrAReleaseElsewhere) {
  const HWND bar = Make();
  SendMessageA(bar, TB_ENABLEBUTTON, 100, FALSE);
  Show();
  const POINT first = Middle(ButtonRect(bar, 0));
  ASSERT_TRUE(w32x::Click(bar, first.x, first.y));
  const POINT second = Middle(ButtonRect(bar, 1));
  // Pressed on one button and released away from it. The button must show as pressed while held,
  // then come up without sending a command.
  ASSERT_TRUE(w32x::MouseDown(bar, second.x, second.y));
  Pump();
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONPRESSED, 101, 0)) << "pressed while held";
  ASSERT_TRUE(w32x::MouseMove(bar, 370, 30));
  ASSERT_TRUE(w32x::MouseUp(bar, 370, 30));
  Pump();
  // Covers both cases at once: the click on the disabled button and the release elsewhere.
  EXPECT_TRUE(Messages(WM_COMMAND).empty());
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONPRESSED, 101, 0));
}

TEST_F(ToolbarTest, CheckButtonsToggleAndGroupsKeepOneDown) {
  const HWND bar = Create(TOOLBARCLASSNAMEA, 0x50010000, 0, 0, 380, 40, kId);
  // Neighbouring TBSTYLE_CHECKGROUP buttons form one group, here commands 2, 3 and 4. Command 1 is
  // a plain check button and switches on its own.
  TBBUTTON buttons[4] = {Button(1, reinterpret_cast<INT_PTR>("B"), TBSTYLE_CHECK),
                         Button(2, reinterpret_cast<INT_PTR>("L"), TBSTYLE_CHECKGROUP),
                         Button(3, reinterpret_cast<INT_PTR>("C"), TBSTYLE_CHECKGROUP),
                         Button(4, reinterpret_cast<INT_PTR>("R"), TBSTYLE_CHECKGROUP)};
  SendMessageA(bar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
  Show();
  // ASSERT_TRUE leaves just the lambda when it fails, not the test, so the steps after a failed
  // click still run.
  auto click = [&](int index) {
    const POINT at = Middle(ButtonRect(bar, index));
    ASSERT_TRUE(w32x::Click(bar, at.x, at.y));
    // Apart, so no two clicks make a double click.
    Wait(600);
  };
  click(0);
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 1, 0));
  click(0);
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 1, 0));
  click(1);
  // Checking R at index 3 must release L, which the click before had checked.
  click(3);
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 2, 0));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 4, 0));
  click(3);
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 4, 0)) << "the checked one of a group stays down";
  // Setting the check by message keeps the group rule too: C goes down and R comes up.
  SendMessageA(bar, TB_CHECKBUTTON, 3, TRUE);
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 4, 0));
  // One command for each of the five clicks, including the last one on R, which changed nothing.
  // TB_CHECKBUTTON adds none.
  EXPECT_EQ(Messages(WM_COMMAND).size(), 5u);
}

TEST_F(ToolbarTest, KeepsItsPlaceUntilAutosizeDocksItAtTheTop) {
  const HWND bar = Make();
  Show();
  EXPECT_EQ(RectText(BarInForm(bar)), RectText(RECT{0, 0, 380, 40}));
  // Until this message the bar keeps the rectangle it was created with. Afterwards it spans the
  // form's client width, and its height follows from the buttons: the bottom of a button plus 2
  // pixels.
  SendMessageA(bar, TB_AUTOSIZE, 0, 0);
  Pump();
  RECT client{};
  GetClientRect(form, &client);
  const RECT docked = BarInForm(bar);
  EXPECT_EQ(docked.left, 0);
  EXPECT_EQ(docked.top, 0);
  EXPECT_EQ(docked.right, client.right);
  const RECT button = ButtonRect(bar, 0);
  EXPECT_EQ(docked.bottom, button.bottom + 2) << RectText(docked) << " " << RectText(button);

  // Moving it docks it again; with CCS_NORESIZE a move is a move.
  MoveWindow(bar, 30, 50, 100, 60, TRUE);
  Pump();
  EXPECT_EQ(RectText(BarInForm(bar)), RectText(docked));
  // CCS_NORESIZE turns the docking off, so even TB_AUTOSIZE leaves the bar alone: 100 x 60 at (30,
  // 50) ends at (130, 110).
  const HWND free = Make(CCS_NORESIZE);
  MoveWindow(free, 30, 50, 100, 60, TRUE);
  SendMessageA(free, TB_AUTOSIZE, 0, 0);
  Pump();
  EXPECT_EQ(RectText(BarInForm(free)), RectText(RECT{30, 50, 130, 110}));
}

TEST_F(ToolbarTest, ButtonsAreRaisedAndPressedOnesSunken) {
  const HWND bar = Make();
  SendMessageA(bar, TB_PRESSBUTTON, 102, TRUE);
  Show();
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  const RECT up = ButtonRect(bar, 0), down = ButtonRect(bar, 3);
  // Five pixels down from the top keeps clear of the corners, where the edges meet. A raised
  // button is light on the left and dark on the right; a pressed one has its light edge on the
  // right.
  EXPECT_EQ(w32x::ClientPixel(bar, up.left, up.top + 5), light);
  EXPECT_EQ(w32x::ClientPixel(bar, up.right - 1, up.top + 5), dark);
  EXPECT_NE(w32x::ClientPixel(bar, down.left, down.top + 5), light);
  EXPECT_EQ(w32x::ClientPixel(bar, down.right - 1, down.top + 5), light);
  EXPECT_GT(CountPixels(bar, GetSysColor(COLOR_BTNTEXT), &up), 10) << "the button's text";
  // The divider along the top.
  EXPECT_EQ(w32x::ClientPixel(bar, 200, 0), GetSysColor(COLOR_BTNSHADOW));
  // The divider is two lines, a shadow at y = 0 with a highlight under it.
  EXPECT_EQ(w32x::ClientPixel(bar, 200, 1), light);
}

TEST_F(ToolbarTest, AParentMayDestroyTheToolbarOnItsCommand) {
  const HWND bar = Make();
  Show();
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The command is sent before NM_CLICK, so the toolbar still has work to do when the parent
    // destroys it. It has to notice that its window is gone and stop there.
    if (msg == WM_COMMAND) DestroyWindow(bar);
    return std::nullopt;
  });
  const POINT at = Middle(ButtonRect(bar, 0));
  ASSERT_TRUE(w32x::Click(bar, at.x, at.y));
  Pump();
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_TRUE(Messages(WM_NOTIFY).empty()) << "no NM_CLICK from a toolbar that is gone";
}

// The size messages: the documented 24 x 22 buttons for 16 x 15 pictures, a set
// button size, and buttons that grow to hold a larger picture with the same margins.
TEST_F(ToolbarTest, SizeMessagesAnswerAsDocumented) {
  const HWND bar = Create(TOOLBARCLASSNAMEA, 0x50010000, 0, 0, 380, 40, kId);
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // No text on these buttons, so their size depends on the pictures and the set size alone.
  TBBUTTON buttons[2] = {Button(100, -1), Button(101, -1)};
  ASSERT_TRUE(SendMessageA(bar, TB_ADDBUTTONSA, 2, Ptr(buttons)));
  // Packs width and height into low and high word, the form in which TB_GETBUTTONSIZE answers, so
  // both can be compared directly.
  const auto buttonSize = [&](int index) {
    const RECT r = ButtonRect(bar, index);
    return MAKELRESULT(r.right - r.left, r.bottom - r.top);
  };
  // Each row starts from the sizes the last one left. The margins are 24 - 16 = 8 and 22 - 15 = 7,
  // so 48 x 40 pictures need 56 x 47 buttons. Going back to 16 x 15 would need just 24 x 22, and
  // the size set earlier, 40 x 30, applies again: growing for a picture must not overwrite it.
  RunMessageTable(bar, {
                           {"GETBUTTONSIZE: 24 x 22 by default", TB_GETBUTTONSIZE, 0, 0, MAKELRESULT(24, 22),
                            [&] { EXPECT_EQ(buttonSize(1), MAKELRESULT(24, 22)); }},
                           {"SETBUTTONSIZE", TB_SETBUTTONSIZE, 0, MAKELPARAM(40, 30), TRUE,
                            [&] {
                              EXPECT_EQ(buttonSize(0), MAKELRESULT(40, 30));
                              EXPECT_EQ(ButtonRect(bar, 1).left, ButtonRect(bar, 0).right);
                            }},
                           {"GETBUTTONSIZE reads it back", TB_GETBUTTONSIZE, 0, 0, MAKELRESULT(40, 30)},
                           {"SETBITMAPSIZE larger than the buttons hold", TB_SETBITMAPSIZE, 0, MAKELPARAM(48, 40), TRUE,
                            [&] { EXPECT_EQ(buttonSize(0), MAKELRESULT(48 + 24 - 16, 40 + 22 - 15)); }},
                           {"GETBUTTONSIZE: grown for the pictures", TB_GETBUTTONSIZE, 0, 0, MAKELRESULT(56, 47)},
                           {"SETBITMAPSIZE back to 16 x 15", TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15), TRUE,
                            [&] { EXPECT_EQ(buttonSize(0), MAKELRESULT(40, 30)); }},
                       });
}

}  // namespace
