// The up-down control: range and position messages, the buddy (found, aligned,
// written and read), arrow clicks with their notifications, the keys and its picture.
#include <gtest/gtest.h>

#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Must come back as the wparam of each WM_NOTIFY and as the idFrom in its header. A second up-down
// on the same form takes kId + 1.
constexpr int kId = 71;

// Each test builds a control on the form, sends it messages or simulated input, then reads the
// position, the buddy's text and the messages the form has logged. Tests that click, press keys or
// look at pixels call Show() first, and Pump() before they read the outcome of input.
class UpDownTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    // Registers the up-down's window class; creating a UPDOWN_CLASSA window would fail without it.
    InitCommonControls();
  }

  // A buddy edit box, then the up-down as the run-time layer makes it, just after.
  HWND Make(DWORD extra = 0, DWORD style = 0x50010036) {
    // The edit box has to exist first: the up-down looks for its buddy in the window just before
    // it, so swapping these two lines would leave it without one.
    buddy = Create("EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 100, 24, 70);
    return Create(UPDOWN_CLASSA, style | extra, 0, 0, 16, 30, kId);
  }

  // Reads at most 63 characters plus the terminating zero, ample for the numbers written here.
  static std::string TextOf(HWND hwnd) {
    char text[64] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
  }

  // The window's rectangle in the form's client coordinates, the same system in which Create
  // places children, so that results compare directly with the numbers passed there.
  RECT InForm(HWND hwnd) const {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A RECT has the layout of two POINTs, hence the count of 2: both corners are converted in one
    // call.
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // The scroll reports: (code, position).
  static std::vector<std::pair<int, int>> Scrolls(UINT msg) {
    std::vector<std::pair<int, int>> out;
    // The position travels in the high word of wparam as 16 bits. Going through short restores its
    // sign: 0xFFFF comes out as -1, not 65535.
    for (const auto& r : Messages(msg)) out.emplace_back(LOWORD(r.wparam), static_cast<short>(HIWORD(r.wparam)));
    return out;
  }
  using Scroll = std::pair<int, int>;

  // The edit box of the latest Make(). A second call replaces the handle, so a test that still
  // needs the first box must save it before.
  HWND buddy = nullptr;
};

// No buddy here: the styles given do not ask for one, so the position comes from the control alone
// and not from any text.
TEST_F(UpDownTest, RangeAndPositionMessages) {
  const HWND spin = Create(UPDOWN_CLASSA, WS_CHILD | WS_VISIBLE, 0, 0, 16, 30, kId);
  EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100)) << "100 down to 0";
  // The low word is the upper end and the high word the lower, so this sets -10 to 50. The same
  // packing explains the default above: upper end 0, lower end 100.
  SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(50, -10));
  int low = 0, high = 0;
  SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, -10);
  EXPECT_EQ(high, 50);
  EXPECT_EQ(SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(20, 0)), 0);
  // A set answers with the position it replaces, here the 20 of the line before. The 99 itself
  // lies past the upper end and is stored as 50.
  EXPECT_EQ(SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(99, 0)), 20);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS, 0, 0), MAKELRESULT(50, 0)) << "clamped, no error";
  SendMessageA(spin, UDM_SETRANGE32, -100000, 100000);
  // Needs the 32-bit messages: -70000 does not fit in the 16-bit halves that UDM_SETPOS and
  // UDM_GETPOS use.
  EXPECT_EQ(SendMessageA(spin, UDM_SETPOS32, 0, -70000), 50);
  BOOL error = TRUE;
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), -70000);
  EXPECT_FALSE(error);
  EXPECT_EQ(SendMessageA(spin, UDM_SETBASE, 16, 0), 10);
  // Bases other than 10 and 16 are refused with 0 and leave the current base alone, which the next
  // line confirms.
  EXPECT_EQ(SendMessageA(spin, UDM_SETBASE, 8, 0), 0);
  EXPECT_EQ(SendMessageA(spin, UDM_GETBASE, 0, 0), 16);
}

TEST_F(UpDownTest, TakesThePreviousWindowAsBuddyAndSitsOnItsRightEnd) {
  const HWND spin = Make();
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), buddy);
  // The buddy was 100 wide, from 20 to 120. It gives up the 16 of the up-down's width and now ends
  // at 104, where the up-down begins. The up-down also drops its own height of 30 for the buddy's
  // 24.
  EXPECT_EQ(RectText(InForm(buddy)), RectText(RECT{20, 20, 104, 44}));
  EXPECT_EQ(RectText(InForm(spin)), RectText(RECT{104, 20, 120, 44}));

  // Another buddy: the old one is handed back.
  const HWND other = Create("EDIT", WS_CHILD | WS_VISIBLE, 20, 60, 80, 20, 72);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(other), 0)), buddy);
  // The new buddy spans 20 to 100, so its last 16 pixels, 84 to 100, go to the up-down, which
  // takes its height of 20 as well.
  EXPECT_EQ(RectText(InForm(spin)), RectText(RECT{84, 60, 100, 80}));
}

TEST_F(UpDownTest, WritesAndReadsTheBuddysNumber) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 5000);
  SendMessageA(spin, UDM_SETPOS32, 0, 1234);
  EXPECT_EQ(TextOf(buddy), "1,234");
  SendMessageA(spin, UDM_SETPOS32, 0, 50);
  EXPECT_EQ(TextOf(buddy), "50");

  // The user's side of the link: the text changes behind the control's back, and the next read of
  // the position must parse it, thousands separator included.
  SetWindowTextA(buddy, "4,321");
  BOOL error = TRUE;
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 4321);
  EXPECT_FALSE(error);
  // Text that is no number, has a tail or is empty fails, and so does 9999, a good number outside
  // 0 to 5000. Each time the last good position, 4321, is returned with the error set. The 16-bit
  // message reports the same error in its high word.
  for (const char* bad : {"abc", "12x", "", "9999"}) {
    SetWindowTextA(buddy, bad);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 4321) << bad;
    EXPECT_TRUE(error) << bad;
    EXPECT_EQ(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 1) << bad;
  }

  // Makes a second pair, so buddy now names the new edit box and the check below reads that one.
  const HWND plain = Make(UDS_NOTHOUSANDS);
  SendMessageA(plain, UDM_SETRANGE32, -5000, 5000);
  SendMessageA(plain, UDM_SETPOS32, 0, -1234);
  EXPECT_EQ(TextOf(buddy), "-1234");
}

TEST_F(UpDownTest, ArrowClicksAskThenStepThenReport) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  SendMessageA(spin, UDM_SETPOS32, 0, 5);
  Show();
  NMUPDOWN asked{};
  // Copies the notification while it is being delivered, since the structure behind lparam belongs
  // to the sender and need not outlive the call. Returning nullopt gives no answer of the hook's
  // own, so the step goes ahead.
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == UDN_DELTAPOS) {
      asked = *reinterpret_cast<NMUPDOWN*>(lparam);
    }
    return std::nullopt;
  });
  // Beside its buddy the control is 16 by 24, so y = 4 falls on the upper arrow and y = 20,
  // further down, on the lower one.
  ASSERT_TRUE(w32x::Click(spin, 8, 4));
  Pump();
  // The question is put before the step: iPos is still the old 5 and iDelta the change proposed,
  // which together give the 6 read next.
  EXPECT_EQ(asked.iPos, 5);
  EXPECT_EQ(asked.iDelta, 1);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 6);
  EXPECT_EQ(TextOf(buddy), "6");
  // One click makes two reports to the parent, the new position and then the end of scrolling,
  // both carrying the position already reached.
  EXPECT_EQ(Scrolls(WM_VSCROLL), (std::vector<Scroll>{{SB_THUMBPOSITION, 6}, {SB_ENDSCROLL, 6}}));
  for (const auto& r : Messages(WM_VSCROLL)) EXPECT_EQ(r.lparam, reinterpret_cast<LPARAM>(spin));
  const auto notes = Messages(WM_NOTIFY);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes[0].header.idFrom, static_cast<UINT_PTR>(kId));

  // Sets the second click well apart from the first, so that the two count as separate clicks.
  Wait(600);
  Log().clear();
  ASSERT_TRUE(w32x::Click(spin, 8, 20));
  Pump();
  EXPECT_EQ(asked.iDelta, -1);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 5);
}

// One hook serves both halves of the test: it rewrites the step to 3 each time, and answer,
// captured by reference, decides whether the parent forbids it.
TEST_F(UpDownTest, TheParentMayCancelOrChangeTheStep) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  SendMessageA(spin, UDM_SETPOS32, 0, 5);
  Show();
  LRESULT answer = TRUE;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == UDN_DELTAPOS) {
      reinterpret_cast<NMUPDOWN*>(lparam)->iDelta = 3;
      return answer;
    }
    return std::nullopt;
  });
  ASSERT_TRUE(w32x::Click(spin, 8, 4));
  Pump();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 5);
  // A nonzero answer stops the step, whatever iDelta says. No position is reported, yet the end of
  // scrolling still is, with the unchanged 5.
  EXPECT_EQ(Scrolls(WM_VSCROLL), (std::vector<Scroll>{{SB_ENDSCROLL, 5}}));
  answer = FALSE;
  Wait(600);
  ASSERT_TRUE(w32x::Click(spin, 8, 4));
  Pump();
  // With a zero answer the control uses the iDelta the parent left behind: 5 + 3 = 8.
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 8);
}

// Both controls stand at their upper end, 3, and are clicked upwards once. The plain one stays at
// 3; the one with UDS_WRAP goes on at the lower end, 0.
TEST_F(UpDownTest, EndsHoldOrWrap) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 3);
  SendMessageA(spin, UDM_SETPOS32, 0, 3);
  const HWND wrap = Create(UPDOWN_CLASSA, WS_CHILD | WS_VISIBLE | UDS_WRAP, 200, 20, 16, 30, kId + 1);
  SendMessageA(wrap, UDM_SETRANGE32, 0, 3);
  SendMessageA(wrap, UDM_SETPOS32, 0, 3);
  Show();
  ASSERT_TRUE(w32x::Click(spin, 8, 4));
  ASSERT_TRUE(w32x::Click(wrap, 8, 4));
  Pump();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 3);
  EXPECT_EQ(SendMessageA(wrap, UDM_GETPOS32, 0, 0), 0);
}

// Follows the position over time: 1 at the press, 2 after the first, longer delay of 500 ms, then
// one more for each 100 ms, which makes 5 after three of them.
TEST_F(UpDownTest, AHeldArrowRepeats) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 100);
  Show();
  ASSERT_TRUE(w32x::MouseDown(spin, 8, 4));
  Pump();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1);
  Wait(500);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 2);
  for (int i = 0; i < 3; ++i) Wait(100);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 5);
  ASSERT_TRUE(w32x::MouseUp(spin, 8, 4));
  Pump();
  // Long enough for several more repeats if the release had not ended them.
  Wait(500);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 5);
  EXPECT_EQ(Scrolls(WM_VSCROLL).back(), (Scroll{SB_ENDSCROLL, 5}));
}

// The focus is on the edit box, not on the up-down, so the keys reach the control by way of its
// buddy. Two up and one down from 40 give 41, and every key asks the parent first, as a click
// does.
TEST_F(UpDownTest, ArrowKeysOfTheBuddyStepIt) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 100);
  SendMessageA(spin, UDM_SETPOS32, 0, 40);
  Show();
  SetFocus(buddy);
  w32x::PressKey(VK_UP);
  w32x::PressKey(VK_UP);
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 41);
  EXPECT_EQ(TextOf(buddy), "41");
  EXPECT_EQ(Messages(WM_NOTIFY).size(), 3u);
}

TEST_F(UpDownTest, HorizontalControlReportsHorizontally) {
  const HWND spin = Create(UPDOWN_CLASSA, WS_CHILD | WS_VISIBLE | UDS_HORZ, 50, 50, 32, 16, kId);
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);
  Show();
  // The control is 32 wide, so x = 28 is in its right half.
  ASSERT_TRUE(w32x::Click(spin, 28, 8));
  Pump();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1) << "the right arrow counts up";
  EXPECT_EQ(Scrolls(WM_HSCROLL), (std::vector<Scroll>{{SB_THUMBPOSITION, 1}, {SB_ENDSCROLL, 1}}));
  EXPECT_TRUE(Messages(WM_VSCROLL).empty());
}

TEST_F(UpDownTest, DrawsTwoArrowButtons) {
  const HWND spin = Make();
  Show();
  // The halves of the control at the buddy's height of 24, not the 30 it was created with.
  const RECT upper{0, 0, 16, 12}, lower{0, 12, 16, 24};
  const COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
  const RECT up = InkBox(spin, arrow, &upper), down = InkBox(spin, arrow, &lower);
  // Requires ink more than two pixels wide in each half, so a missing arrow fails without the test
  // fixing the arrow's exact shape.
  EXPECT_GT(up.right - up.left, 2) << RectText(up);
  EXPECT_GT(down.right - down.left, 2) << RectText(down);
  EXPECT_EQ(w32x::ClientPixel(spin, 8, 0), GetSysColor(COLOR_3DLIGHT));
}

TEST_F(UpDownTest, HoldingLongerStepsFaster) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 1000);
  Show();
  ASSERT_TRUE(w32x::MouseDown(spin, 8, 4));
  Pump();
  Wait(500);
  // From two seconds on, the default table steps by 5.
  for (int i = 0; i < 15; ++i) Wait(100);
  const int before = static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0));
  // One at the press, one at 500 ms, fourteen single steps from 600 to 1900 ms, and the first step
  // of 5 at 2000 ms: 21 in all.
  EXPECT_EQ(before, 1 + 1 + 14 + 5);
  Wait(100);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), before + 5);
  ASSERT_TRUE(w32x::MouseUp(spin, 8, 4));
  Pump();
}

// The accelerator messages: the documented defaults (1 at once, 5 after two seconds,
// 20 after five), a table set and read back, and a click stepping by its first entry.
TEST_F(UpDownTest, AcceleratorMessagesAnswerAsDocumented) {
  const HWND spin = Make();
  SendMessageA(spin, UDM_SETRANGE32, 0, 100);
  SendMessageA(spin, UDM_SETPOS32, 0, 10);
  Show();
  UDACCEL read[4] = {};
  UDACCEL one[1] = {};
  const UDACCEL faster[2] = {{0, 4}, {1, 10}};
  // The rows depend on their order: the click uses the table set in its own row, and the later
  // reads expect that table to be still in place. GETACCEL answers with the number of entries
  // held, however few fit in the array, so the last row can ask with no array at all.
  RunMessageTable(spin, {
                            {"GETACCEL: the number set, and the defaults", UDM_GETACCEL, 4, Ptr(read), 3,
                             [&] {
                               EXPECT_EQ(read[0].nSec, 0u);
                               EXPECT_EQ(read[0].nInc, 1u);
                               EXPECT_EQ(read[1].nSec, 2u);
                               EXPECT_EQ(read[1].nInc, 5u);
                               EXPECT_EQ(read[2].nSec, 5u);
                               EXPECT_EQ(read[2].nInc, 20u);
                             }},
                            {"GETACCEL into a smaller array fills only that much", UDM_GETACCEL, 1, Ptr(one), 3,
                             [&] { EXPECT_EQ(one[0].nInc, 1u); }},
                            {"SETACCEL", UDM_SETACCEL, 2, Ptr(faster), TRUE,
                             [&] {
                               ASSERT_TRUE(w32x::Click(spin, 8, 4));
                               Pump();
                               EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 14)
                                   << "one click steps by the first increment";
                             }},
                            {"GETACCEL reads it back", UDM_GETACCEL, 4, Ptr(read), 2,
                             [&] {
                               EXPECT_EQ(read[1].nSec, 1u);
                               EXPECT_EQ(read[1].nInc, 10u);
                             }},
                            {"SETACCEL without a table", UDM_SETACCEL, 2, 0, FALSE},
                            {"SETACCEL of no entries", UDM_SETACCEL, 0, Ptr(faster), FALSE},
                            {"GETACCEL: the failed sets changed nothing", UDM_GETACCEL, 0, 0, 2},
                        });
}

// The window is gone while its own click handling is still under way. Once the notification
// returns, the control must go no further with the step or its reports as if it still existed.
TEST_F(UpDownTest, AParentMayDestroyTheControlInANotification) {
  const HWND spin = Make();
  Show();
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == UDN_DELTAPOS) DestroyWindow(spin);
    return std::nullopt;
  });
  ASSERT_TRUE(w32x::Click(spin, 8, 4));
  Pump();
  EXPECT_FALSE(IsWindow(spin));
}

}  // namespace
