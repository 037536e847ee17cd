// The BUTTON class on a form: clicks by mouse, key and message, the pressed look,
// check boxes and radio groups, pictures, owner drawing and colours.
#include <gtest/gtest.h>

#include "platform/user/controls/form_fixture.h"
#include "support/message_table.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using controls_test::Command;
using controls_test::FormTest;
using controls_test::kFace;
using controls_test::kFormColour;

using ButtonTest = FormTest;

// The raised edge and the default button's inner edge are compared with this literal white, not
// with GetSysColor, so those pixel checks hold only while the system highlight colour is pure
// white.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// BM_GETSTATE answers check, pushed and focus bits in one value, so the pushed bit has to be
// masked out. A focused button that is not pressed would otherwise read as nonzero.
bool Pushed(HWND button) { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

TEST_F(ButtonTest, ClickSendsBnClickedWithTheButtonsId) {
  const HWND button = Child("BUTTON", "hide CANVAS", BS_PUSHBUTTON | WS_TABSTOP, 100, 10, 100, 30, 2);
  Show();
  ASSERT_TRUE(w32x::Click(button, 50, 15));
  Pump();
  // The whole list is compared, so a missing, repeated or additional notification fails here as
  // well as a wrong id. The members are the control id, the notification code and the control's
  // handle.
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, button}}));
  EXPECT_EQ(GetFocus(), button) << "a press takes the focus";
  EXPECT_FALSE(Pushed(button));
  // A press takes the mouse capture. If the release did not give it back, later mouse input would
  // keep going to this button.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, PressedLookFollowsThePointerAndReleaseOutsideSendsNothing) {
  const HWND button = Child("BUTTON", "b", BS_PUSHBUTTON, 100, 10, 100, 30, 2);
  Show();
  ASSERT_TRUE(w32x::MouseDown(button, 50, 15));
  Pump();
  EXPECT_TRUE(Pushed(button));
  EXPECT_EQ(GetCapture(), button);
  // The button is 100 pixels wide, so x = 150 lies outside it. The move still reaches the button
  // because the press captured the mouse, and the pushed look goes while the capture stays.
  w32x::MouseMove(button, 150, 15);
  Pump();
  EXPECT_FALSE(Pushed(button)) << "out of the button while held";
  w32x::MouseMove(button, 60, 20);
  Pump();
  EXPECT_TRUE(Pushed(button)) << "back in";
  // The last move leaves on the left side and the release happens there too. Such a release ends
  // the capture and drops the press without a BN_CLICKED, which is how a user backs out of a
  // click.
  w32x::MouseMove(button, -20, 15);
  w32x::MouseUp(button, -20, 15);
  Pump();
  EXPECT_FALSE(Pushed(button));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Commands().empty());
}

// Three routes to a click are tried one after another: the mouse, BM_CLICK and the space bar. The
// log is read once at the end, so a command from any of them fails the test.
TEST_F(ButtonTest, DisabledButtonSendsNothing) {
  const HWND button = Child("BUTTON", "b", BS_PUSHBUTTON | WS_DISABLED, 100, 10, 100, 30, 2);
  Show();
  w32x::Click(button, 50, 15);
  Pump();
  SendMessageA(button, BM_CLICK, 0, 0);
  // The result of SetFocus is not looked at. Whichever window ends up with the space key, no
  // command may come of it.
  SetFocus(button);
  w32x::PressKey(VK_SPACE, ' ');
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(Pushed(button));
}

// With the keyboard the click belongs to the release. Space down only pushes the button, and
// BN_CLICKED follows when the key comes up, just as with the mouse.
TEST_F(ButtonTest, SpaceBarAndBmClickClick) {
  const HWND button = Child("BUTTON", "b", BS_PUSHBUTTON, 100, 10, 100, 30, 2);
  Show();
  SetFocus(button);
  w32x::KeyDown(VK_SPACE, ' ');
  Pump();
  EXPECT_TRUE(Pushed(button)) << "space held";
  EXPECT_TRUE(Commands().empty());
  w32x::KeyUp(VK_SPACE);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, button}}));
  // Clearing the log separates the two clicks, so the second comparison cannot pass on the space
  // bar's entry. No Pump follows BM_CLICK: SendMessageA returns after the button has handled it,
  // and the notification must be there by then.
  Log().clear();
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, button}}));
}

// The second click of a double click presses the button again; BS_NOTIFY also reports
// the double click itself.
TEST_F(ButtonTest, DoubleClickClicksTwiceAndIsReportedWithNotify) {
  const HWND plain = Child("BUTTON", "plain", BS_PUSHBUTTON, 10, 10, 80, 25, 1);
  const HWND notify = Child("BUTTON", "notify", BS_PUSHBUTTON | BS_NOTIFY, 10, 50, 80, 25, 2);
  Show();
  w32x::Click(plain, 5, 5);
  w32x::Click(plain, 5, 5);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{1, BN_CLICKED, plain}, {1, BN_CLICKED, plain}}));
  Log().clear();
  // The focus is still on the plain button here. That one has no BS_NOTIFY, so its loss of focus
  // is silent and the expected list starts with the BN_SETFOCUS of the button being clicked.
  w32x::Click(notify, 5, 5);
  w32x::Click(notify, 5, 5);
  Pump();
  // The focus moving from the first button to the second is reported too.
  EXPECT_EQ(
      Commands(),
      (std::vector<Command>{
          {2, BN_SETFOCUS, notify}, {2, BN_CLICKED, notify}, {2, BN_DOUBLECLICKED, notify}, {2, BN_CLICKED, notify}}));
}

// The classic push button: a raised edge (highlight outermost at the top left, dark
// shadow then shadow at the bottom right) on the 3-D face, centred black text.
TEST_F(ButtonTest, PushButtonPixels) {
  const HWND button = Child("BUTTON", "hide CANVAS", BS_PUSHBUTTON, 100, 10, 100, 30, 2);
  // This button is there to hold the focus. A focused button draws a dotted rectangle that passes
  // through (3, 3), where the unfocused look below expects the bare face colour.
  const HWND other = Child("BUTTON", "x", BS_PUSHBUTTON, 0, 100, 20, 20, 3);
  Show();
  SetFocus(other);
  Pump();
  // The client area is 100 by 30, so the last column is 99 and the last row 29. The corner at (99,
  // 0) belongs to the right edge and is dark shadow, while (1, 1) is already face: the light edge
  // is one pixel thick, the dark one two.
  EXPECT_EQ(w32x::ClientPixel(button, 0, 0), kWhite);
  EXPECT_EQ(w32x::ClientPixel(button, 50, 0), kWhite);
  EXPECT_EQ(w32x::ClientPixel(button, 0, 15), kWhite);
  EXPECT_EQ(w32x::ClientPixel(button, 99, 29), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 99, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 98, 28), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 50, 28), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 1, 1), kFace);
  EXPECT_EQ(w32x::ClientPixel(button, 3, 3), kFace);
  // The box bounds every black pixel, with right and bottom exclusive, and the assertion rules out
  // an empty one. Half of left plus right should be near 50, the middle of 100. The vertical
  // tolerance is wider because the ink follows the letter shapes and not the full line height.
  const RECT ink = InkBox(button, kBlack);
  ASSERT_GT(ink.right, ink.left);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 1.5);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15, 3);

  // Pressed: black frame, shadow frame, the text one pixel right and down.
  w32x::MouseDown(button, 50, 15);
  Pump();
  EXPECT_EQ(w32x::ClientPixel(button, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(w32x::ClientPixel(button, 1, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 98, 28), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(button, 97, 27), kFace);
  // The search is limited to the area inside the two one-pixel frames, from (2, 2) to (98, 28). A
  // black outer frame would otherwise count as ink and stretch the box to the button's border. The
  // result stays in client coordinates, so it can be subtracted from the earlier box.
  const RECT face{2, 2, 98, 28};
  const RECT pressed = InkBox(button, kBlack, &face);
  EXPECT_EQ(pressed.left - ink.left, 1);
  EXPECT_EQ(pressed.top - ink.top, 1);

  // Focused (after the press): the dotted focus rectangle, 3 pixels in once released.
  w32x::MouseUp(button, 50, 15);
  Pump();
  // The focus rectangle inverts what lies under it. With face channels of 212, 208 and 200 a dot
  // comes out as 43, 47 and 55. Dots fall on every other pixel, hence inverted at x = 3 and 5 and
  // plain face at x = 4.
  const COLORREF inverted = RGB(255 - 212, 255 - 208, 255 - 200);
  EXPECT_EQ(w32x::ClientPixel(button, 3, 3), inverted);
  EXPECT_EQ(w32x::ClientPixel(button, 4, 3), kFace);
  EXPECT_EQ(w32x::ClientPixel(button, 5, 3), inverted);
}

// BM_SETSTATE: the pushed look and state without a click; it always answers zero.
TEST_F(ButtonTest, SetStateMessageAnswersAsDocumented) {
  const HWND button = Child("BUTTON", "b", BS_PUSHBUTTON, 100, 10, 100, 30, 2);
  Show();
  // A row holds a label, the message, its wparam and lparam, the expected answer and an optional
  // check of the effects. Both rows act on the same button, and the second releases what the first
  // pushed, so their order matters.
  testsupport::RunMessageTable(button, {
                                           {"SETSTATE TRUE: pushed", BM_SETSTATE, TRUE, 0, 0,
                                            [&] {
                                              Pump();
                                              EXPECT_TRUE(Pushed(button));
                                              EXPECT_EQ(w32x::ClientPixel(button, 0, 0), GetSysColor(COLOR_WINDOWFRAME))
                                                  << "the pressed frame";
                                              EXPECT_TRUE(Commands().empty()) << "no click";
                                            }},
                                           {"SETSTATE FALSE: released", BM_SETSTATE, FALSE, 0, 0,
                                            [&] {
                                              Pump();
                                              EXPECT_FALSE(Pushed(button));
                                              EXPECT_EQ(w32x::ClientPixel(button, 0, 0), kWhite) << "raised again";
                                              EXPECT_TRUE(Commands().empty()) << "no click on release either";
                                            }},
                                       });
}

TEST_F(ButtonTest, DefaultAndDisabledLooks) {
  const HWND def = Child("BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 75, 23, 1);
  const HWND off = Child("BUTTON", "Off", BS_PUSHBUTTON | WS_DISABLED, 10, 50, 75, 23, 2);
  Show();
  // A default button has a window-frame line around it, which moves the raised edge one pixel
  // inwards. The highlight that a plain button shows at (0, 0) is therefore found at (1, 1).
  EXPECT_EQ(w32x::ClientPixel(def, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(w32x::ClientPixel(def, 1, 1), kWhite);
  // Disabled text is embossed: shadow-grey letters with a highlight copy one pixel
  // down and right, and no black.
  EXPECT_EQ(InkBox(off, kBlack).right, 0);
  const RECT grey = InkBox(off, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_GT(grey.right - grey.left, 5);
}

TEST_F(ButtonTest, AutoCheckBoxTogglesAndManualOneWaitsForTheParent) {
  const HWND automatic = Child("BUTTON", "auto", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
  const HWND manual = Child("BUTTON", "manual", BS_CHECKBOX, 10, 40, 100, 20, 2);
  const HWND three = Child("BUTTON", "three", BS_AUTO3STATE, 10, 70, 100, 20, 3);
  Show();
  // One click moves an automatic check box one step, so two clicks go through checked and back to
  // unchecked. The loop for the three-state box below adds the indeterminate step between them.
  for (UINT expected : {BST_CHECKED, BST_UNCHECKED}) {
    w32x::Click(automatic, 5, 10);
    Pump();
    EXPECT_EQ(SendMessageA(automatic, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected));
  }
  // BS_CHECKBOX only reports the click and leaves the mark to its parent. Nothing here answers
  // with BM_SETCHECK, so the box must still be unchecked.
  w32x::Click(manual, 5, 10);
  Pump();
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  for (UINT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    w32x::Click(three, 5, 10);
    Pump();
    EXPECT_EQ(SendMessageA(three, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected));
  }
  // Two clicks on the automatic box, one on the manual and three on the three-state make six. In
  // that order the manual box's click is at index 2.
  EXPECT_EQ(Commands().size(), 6u) << "every click reaches the parent";
  EXPECT_EQ(Commands()[2], (Command{2, BN_CLICKED, manual}));

  // The glyph: the mark shows in the box when checked.
  SendMessageA(manual, BM_SETCHECK, BST_CHECKED, 0);
  Pump();
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_CHECKED);
  const RECT mark = InkBox(manual, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_LT(mark.left, 13) << "the check mark sits in the 13-pixel box at the left";
}

TEST_F(ButtonTest, AutoRadioButtonUnchecksTheOthersOfItsGroup) {
  // WS_GROUP starts a group that runs through the following siblings up to the next one with that
  // style. So a, b and c form one group and d starts another; the creation order is part of the
  // setup.
  const HWND a = Child("BUTTON", "a", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
  const HWND b = Child("BUTTON", "b", BS_AUTORADIOBUTTON, 10, 35, 80, 20, 2);
  const HWND c = Child("BUTTON", "c", BS_AUTORADIOBUTTON, 10, 60, 80, 20, 3);
  const HWND d = Child("BUTTON", "d", BS_AUTORADIOBUTTON | WS_GROUP, 10, 85, 80, 20, 4);
  Show();
  // BM_SETCHECK sets the starting marks without a notification. The command list at the end
  // depends on that, as it holds the two clicks and nothing else.
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
  w32x::Click(b, 5, 10);
  Pump();
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
  w32x::Click(c, 5, 10);
  Pump();
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, b}, {3, BN_CLICKED, c}}));
}

TEST_F(ButtonTest, PictureButtonShowsOnlyThePictureCentred) {
  const HWND button = Child("BUTTON", "text", BS_PUSHBUTTON | BS_BITMAP, 10, 10, 100, 40, 1);
  // The pixels are 32-bit values with blue in the low byte, so 0x00FF0000 is red. A COLORREF has
  // red in the low byte instead, which is why the search below uses RGB(255, 0, 0) and not this
  // number.
  std::vector<uint32_t> bits(20 * 10, 0x00FF0000);
  const HBITMAP first = CreateBitmap(20, 10, 1, 32, bits.data());
  const HBITMAP second = CreateBitmap(20, 10, 1, 32, bits.data());
  // BM_SETIMAGE answers the picture it replaces: zero the first time, then the first bitmap.
  // Replacing does not delete the old one, so the test keeps both handles and deletes them itself.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
  Show();
  const RECT red = InkBox(button, RGB(255, 0, 0));
  // The picture is 20 by 10 on a button of 100 by 40, so it starts at (100 - 20) / 2 = 40 and (40
  // - 10) / 2 = 15 and ends at 60 and 25.
  EXPECT_EQ(red.left, 40);
  EXPECT_EQ(red.top, 15);
  EXPECT_EQ(red.right, 60);
  EXPECT_EQ(red.bottom, 25);
  EXPECT_EQ(InkBox(button, kBlack).right, 0) << "no caption";
  // The button goes before its bitmaps, so it never refers to a picture that has been deleted.
  DestroyWindow(button);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(ButtonTest, GroupBoxIsTransparentToClicks) {
  const HWND group = Child("BUTTON", "Group", BS_GROUPBOX, 5, 5, 200, 100, 1);
  const HWND inside = Child("BUTTON", "in", BS_PUSHBUTTON, 20, 30, 60, 25, 2);
  Show();
  // The point (40, 40) in the group box is (45, 45) on the form. That lies inside the push button,
  // which covers 20 to 80 across and 30 to 55 down, so the click must pass through the box to it.
  w32x::Click(group, 40, 40);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, inside}}));
  // The etched frame runs through the caption's line; the inside shows the form.
  EXPECT_EQ(w32x::ClientPixel(group, 150, 60), kFormColour);
  // The etched line is two pixels wide: a shadow column with a highlight column beside it. Row 60
  // is well below the caption, so the text cannot disturb it.
  EXPECT_EQ(w32x::ClientPixel(group, 0, 60), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(group, 1, 60), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByTheParentWithItsState) {
  const HWND button = Child("BUTTON", "", BS_OWNERDRAW, 10, 10, 60, 30, 7);
  Show();
  // The form may be asked to draw more than once, so the last request is the one that shows the
  // current state. State bits are tested singly because other bits may be set with them.
  auto items = Messages(WM_DRAWITEM);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().item.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(items.back().item.CtlID, 7u);
  EXPECT_EQ(items.back().item.itemState & ODS_SELECTED, 0u);
  // Without this the request from the first showing would still be in the log and could stand in
  // for a repaint after the press.
  Log().clear();
  w32x::MouseDown(button, 5, 5);
  Pump();
  items = Messages(WM_DRAWITEM);
  ASSERT_FALSE(items.empty());
  EXPECT_NE(items.back().item.itemState & ODS_SELECTED, 0u);
  EXPECT_NE(items.back().item.itemState & ODS_FOCUS, 0u);
  w32x::MouseUp(button, 5, 5);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{7, BN_CLICKED, button}}));
}

TEST_F(ButtonTest, ColoursAreAskedOfTheParent) {
  const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // The hook has to be set before Show, because the controls ask for their colours while they
  // paint. It answers both colour messages with the same brush, so the differing pixels below come
  // from the controls and not from the parent.
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(yellow);
    return std::nullopt;
  });
  const HWND push = Child("BUTTON", "push", BS_PUSHBUTTON, 10, 10, 80, 25, 1);
  const HWND check = Child("BUTTON", "check", BS_CHECKBOX, 10, 50, 80, 20, 2);
  Show();
  bool pushAsked = false, checkAsked = false;
  // The lparam of a colour message is the handle of the asking control. A push button asks with
  // WM_CTLCOLORBTN and a check box with WM_CTLCOLORSTATIC, so each is looked for under its own
  // message.
  for (const auto& r : Messages(WM_CTLCOLORBTN)) pushAsked |= r.lparam == reinterpret_cast<LPARAM>(push);
  for (const auto& r : Messages(WM_CTLCOLORSTATIC)) checkAsked |= r.lparam == reinterpret_cast<LPARAM>(check);
  EXPECT_TRUE(pushAsked);
  EXPECT_TRUE(checkAsked);
  EXPECT_EQ(w32x::ClientPixel(push, 40, 3), kFace) << "a push button's face ignores the brush";
  EXPECT_EQ(w32x::ClientPixel(check, 79, 0), RGB(255, 255, 0)) << "a check box's background is the brush";
  // Both controls are destroyed before the brush is deleted, so no later paint can be handed a
  // dead brush.
  DestroyWindow(push);
  DestroyWindow(check);
  DeleteObject(yellow);
}

TEST_F(ButtonTest, NotifyStyleReportsFocusChanges) {
  const HWND a = Child("BUTTON", "a", BS_PUSHBUTTON | BS_NOTIFY, 10, 10, 60, 25, 1);
  const HWND b = Child("BUTTON", "b", BS_PUSHBUTTON, 10, 40, 60, 25, 2);
  Show();
  // Only a has BS_NOTIFY. Moving the focus on to b therefore reports a's loss but not b's gain.
  SetFocus(a);
  SetFocus(b);
  EXPECT_EQ(Commands(), (std::vector<Command>{{1, BN_SETFOCUS, a}, {1, BN_KILLFOCUS, a}}));
  EXPECT_EQ(SendMessageA(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // The new style is passed without BS_NOTIFY on purpose. That the bit is still set afterwards
  // shows that only the type part of the style was replaced, and the dialog code follows the new
  // type.
  SendMessageA(a, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_NE(GetWindowLongA(a, GWL_STYLE) & BS_NOTIFY, 0) << "BM_SETSTYLE changes the type only";
}

}  // namespace
