// Input routing: the window under the cursor, transparency, disabled windows, capture,
// double clicks, parent notification, activation, keyboard focus and closing.
#include <string>
#include <tuple>

#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

// Injects clicks, wheel turns and keys into the headless host and checks which window receives
// which message. The tests share top_, a shown top-level window that SetUp creates once the base
// fixture is ready. Input is injected first, Run then dispatches it, and most assertions read the
// message log, directly or through Clicks. Tests that count or order messages usually call
// ClearLog just before the action, so that entries from creating and activating windows don't mix
// with the results.
class InputTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    top_ = ShownTop(0x00CA0000, 100, 100, 400, 300);
  }

  // Runs the queue dry, dispatching every message.
  static void Run() { w32x::PumpUntilIdle(); }

  // Where the mouse messages of kind `msg` went, with their client points.
  static std::vector<std::tuple<HWND, int, int>> Clicks(UINT msg = WM_LBUTTONDOWN) {
    std::vector<std::tuple<HWND, int, int>> out;
    for (const Logged& l : Log()) {
      // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the client area stay
      // negative; the capture test relies on this.
      if (l.msg == msg) out.emplace_back(l.hwnd, GET_X_LPARAM(l.lparam), GET_Y_LPARAM(l.lparam));
    }
    return out;
  }

  HWND top_ = nullptr;
};

TEST_F(InputTest, ClicksGoToTheWindowUnderTheCursorInItsClientCoordinates) {
  HWND a = MakeChild(top_, 1, 20, 30, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND inner = MakeChild(a, 2, 10, 10, 20, 20);
  Run();
  struct Case {
    int x, y;
    HWND target;
    int cx, cy;
  } cases[] = {
      {25, 35, a, 4, 4},      // inside a's border of 1
      {33, 43, inner, 2, 2},  // a's client starts at (21, 31), inner 10 further
      {200, 200, top_, 200, 200},
  };
  for (const Case& c : cases) {
    ClearLog();
    ASSERT_TRUE(w32x::Click(top_, c.x, c.y));
    Run();
    ASSERT_EQ(Clicks().size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(Clicks()[0], std::make_tuple(c.target, c.cx, c.cy)) << c.x << "," << c.y;
    EXPECT_EQ(Clicks(WM_LBUTTONUP).size(), 1u);
  }
  // A press on the border is a non-client press with the hit code.
  ClearLog();
  // (20, 30) is a's own corner, one pixel outside its client origin at (21, 31).
  w32x::Click(top_, 20, 30);
  Run();
  ASSERT_EQ(EntriesOf(a, WM_NCLBUTTONDOWN).size(), 1u);
  EXPECT_EQ(EntriesOf(a, WM_NCLBUTTONDOWN)[0].wparam, static_cast<WPARAM>(HTBORDER));
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(InputTest, TransparentAndDisabledWindowsLetClicksThrough) {
  HWND below = MakeChild(top_, 1, 0, 0, 200, 200);
  HWND glass = MakeChild(top_, 2, 0, 0, 200, 200);
  // Both children cover the same area, so stacking alone decides the target. Raising glass
  // explicitly keeps the result independent of the creation order.
  SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Run();
  struct Case {
    const char* name;
    bool transparent, disabled;
    HWND target;
  } cases[] = {
      {"opaque", false, false, glass},
      {"HTTRANSPARENT", true, false, below},
      {"disabled", false, true, below},
  };
  for (const Case& c : cases) {
    // The hook is replaced on each pass and answers only glass's hit test; an empty optional
    // leaves the message to its normal handling.
    SetHook([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (c.transparent && h == glass && m == WM_NCHITTEST) return HTTRANSPARENT;
      return std::nullopt;
    });
    // Set on every pass, so no case inherits the enabled state of the one before.
    EnableWindow(glass, !c.disabled);
    ClearLog();
    w32x::Click(top_, 50, 50);
    Run();
    ASSERT_EQ(Clicks().size(), 1u) << c.name;
    EXPECT_EQ(std::get<0>(Clicks()[0]), c.target) << c.name;
  }
}

TEST_F(InputTest, AStaticControlWithoutNotifyPassesClicksToTheWindowBelow) {
  // Without SS_NOTIFY a static control answers WM_NCHITTEST with HTTRANSPARENT, so the search goes
  // on to top_.
  HWND label =
      CreateWindowExA(0, "STATIC", "x", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top_, nullptr, nullptr, nullptr);
  ASSERT_NE(label, nullptr);
  Run();
  ClearLog();
  w32x::Click(top_, 10, 10);
  Run();
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(std::get<0>(Clicks()[0]), top_);
}

TEST_F(InputTest, ADisabledTopLevelWindowGetsNoInputAtAll) {
  HWND child = MakeChild(top_, 1, 0, 0, 50, 50);
  Run();
  EnableWindow(top_, FALSE);
  ClearLog();
  // The point lies inside the child, which is itself enabled: a disabled top-level window must
  // shut out its descendants too.
  w32x::Click(top_, 10, 10);
  w32x::PressKey('A', 'a');
  Run();
  // The whole log is scanned, not just top_'s entries, so input that strayed to the child would
  // also fail.
  for (const Logged& l : Log()) {
    EXPECT_FALSE(l.msg >= WM_MOUSEFIRST && l.msg <= WM_MOUSELAST) << MessageName(l.msg);
    EXPECT_FALSE(l.msg >= WM_KEYFIRST && l.msg <= WM_KEYLAST) << MessageName(l.msg);
  }
  EXPECT_FALSE(IsWindowEnabled(top_));
  (void)child;
}

TEST_F(InputTest, CaptureTakesEveryMouseMessage) {
  HWND child = MakeChild(top_, 1, 50, 50, 20, 20);
  Run();
  // SetCapture returns the previous holder, null here because nothing had the capture.
  EXPECT_EQ(SetCapture(child), nullptr);
  EXPECT_EQ(GetCapture(), child);
  ClearLog();
  w32x::Click(top_, 10, 15);
  Run();
  ASSERT_EQ(Clicks().size(), 1u);
  // The click is at (10, 15) in top_ and the child starts at (50, 50), so its client point is (10
  // - 50, 15 - 50) = (-40, -35).
  EXPECT_EQ(Clicks()[0], std::make_tuple(child, -40, -35));
  EXPECT_EQ(Clicks(WM_LBUTTONUP)[0], std::make_tuple(child, -40, -35));
  EXPECT_TRUE(EntriesOf(child, WM_SETCURSOR).empty()) << "no cursor questions while captured";
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(EntriesOf(child, WM_CAPTURECHANGED).size(), 1u);
  // The lParam names the window gaining the capture; a plain release has none.
  EXPECT_EQ(EntriesOf(child, WM_CAPTURECHANGED)[0].lparam, 0);
  ClearLog();
  // The same point is hit-tested again after the release and lies outside the child, so top_ gets
  // it.
  w32x::Click(top_, 10, 15);
  Run();
  EXPECT_EQ(std::get<0>(Clicks().at(0)), top_);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    const char* cls;
    uint32_t gap_ms;
    int dx;
    UINT second;
  } cases[] = {
      {kDouble, 100, 0, WM_LBUTTONDBLCLK}, {kDouble, 500, 2, WM_LBUTTONDBLCLK}, {kDouble, 501, 0, WM_LBUTTONDOWN},
      {kDouble, 100, 3, WM_LBUTTONDOWN},   {kPlain, 100, 0, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    HWND w = MakeChild(top_, 1, 0, 0, 100, 100, WS_CHILD | WS_VISIBLE, c.cls);
    Run();
    ClearLog();
    w32x::Click(w, 10, 10);
    Run();
    // Time is virtual, so the gap is exact and the limits can be tested to the millisecond.
    w32x::AdvanceVirtualClock(c.gap_ms);
    w32x::Click(w, 10 + c.dx, 10);
    Run();
    EXPECT_EQ(Names(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})), Names({WM_LBUTTONDOWN, c.second}))
        << c.cls << " " << c.gap_ms << " ms " << c.dx << " px";
    if (c.second == WM_LBUTTONDBLCLK) {
      // A third press starts a new pair.
      w32x::AdvanceVirtualClock(10);
      w32x::Click(w, 10 + c.dx, 10);
      Run();
      EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}).back(), static_cast<UINT>(WM_LBUTTONDOWN));
    }
    DestroyWindow(w);
    // Moves past the 500 ms limit, so the next case's first press cannot pair with this one's
    // last.
    w32x::AdvanceVirtualClock(1000);
  }
}

TEST_F(InputTest, ButtonPressesNotifyTheAncestorsUnlessAChildSaysNo) {
  struct Case {
    DWORD inner_ex;
    DWORD middle_ex;
    size_t to_middle, to_top;
  } cases[] = {{0, 0, 1, 1}, {WS_EX_NOPARENTNOTIFY, 0, 0, 0}, {0, WS_EX_NOPARENTNOTIFY, 1, 0}};
  for (const Case& c : cases) {
    HWND middle = MakeChild(top_, 1, 20, 20, 200, 200, WS_CHILD | WS_VISIBLE, kPlain, c.middle_ex);
    HWND inner = MakeChild(middle, 2, 30, 40, 50, 50, WS_CHILD | WS_VISIBLE, kPlain, c.inner_ex);
    Run();
    ClearLog();
    w32x::Click(inner, 5, 6, 2);
    Run();
    const std::vector<Logged> toMiddle = EntriesOf(middle, WM_PARENTNOTIFY);
    const std::vector<Logged> toTop = EntriesOf(top_, WM_PARENTNOTIFY);
    ASSERT_EQ(toMiddle.size(), c.to_middle);
    ASSERT_EQ(toTop.size(), c.to_top);
    if (!toMiddle.empty()) {
      EXPECT_EQ(LOWORD(toMiddle[0].wparam), WM_RBUTTONDOWN);
      // The point is in the receiver's client coordinates: inner sits at (30, 40), so (5, 6)
      // becomes (35, 46). For top_ middle's offset of (20, 20) is added, giving (55, 66).
      EXPECT_EQ(toMiddle[0].lparam, MAKELPARAM(35, 46));
    }
    if (!toTop.empty()) {
      EXPECT_EQ(toTop[0].lparam, MAKELPARAM(55, 66));
    }
    // The notification comes before the press itself.
    size_t notify = 0, press = 0;
    for (size_t i = 0; i < Log().size(); ++i) {
      if (Log()[i].msg == WM_PARENTNOTIFY && !notify) notify = i + 1;
      if (Log()[i].msg == WM_RBUTTONDOWN) press = i + 1;
    }
    if (notify) {
      EXPECT_LT(notify, press);
    }
    DestroyWindow(middle);
  }
}

TEST_F(InputTest, AClickActivatesAnInactiveWindowAndGivesItTheFocus) {
  HWND other = ShownTop(WS_OVERLAPPEDWINDOW, 600, 100, 200, 200);
  Run();
  EXPECT_EQ(GetActiveWindow(), other);
  ClearLog();
  w32x::Click(top_, 10, 10);
  Run();
  EXPECT_EQ(GetActiveWindow(), top_);
  EXPECT_EQ(GetFocus(), top_);
  // The order matters: the window is asked first, then activated and focused, and only then gets
  // the press.
  EXPECT_EQ(Names(MessagesOf(top_, {WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN})),
            Names({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_LBUTTONDOWN}));
  // Only the low word holds the activation kind; the high word tells whether the window is
  // minimized.
  EXPECT_EQ(LOWORD(EntriesOf(top_, WM_ACTIVATE)[0].wparam), WA_CLICKACTIVE);
  EXPECT_EQ(LOWORD(EntriesOf(other, WM_ACTIVATE).at(0).wparam), WA_INACTIVE);
  EXPECT_EQ(Names(MessagesOf(other, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS})),
            Names({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
}

// The display's keyboard focus follows activation: on a display without a window
// manager nothing else moves it, and it would go with the active window (as it does on
// this host) and never come back.
TEST_F(InputTest, TheActiveWindowHoldsTheHostsKeyboardFocus) {
  // The surface is looked up anew on each call because the focus moves between calls. It is
  // identified by its title, so each window needs its title set before the check.
  const auto focused = [] {
    w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
    const w32x::HeadlessSurface* surface = host.FindSurface(host.FocusedSurface());
    return surface ? surface->title : std::string("(none)");
  };
  SetWindowTextA(top_, "main");
  EXPECT_EQ(focused(), "main");
  HWND box = ShownTop(WS_POPUP | WS_CAPTION, 200, 200, 150, 80);
  SetWindowTextA(box, "box");
  Run();
  EXPECT_EQ(GetActiveWindow(), box);
  EXPECT_EQ(focused(), "box");
  DestroyWindow(box);
  Run();
  EXPECT_EQ(GetActiveWindow(), top_);
  EXPECT_EQ(focused(), "main") << "the window activated in the closed one's place";

  HWND other = ShownTop(WS_OVERLAPPEDWINDOW, 500, 100, 200, 200);
  SetWindowTextA(other, "other");
  Run();
  EXPECT_EQ(focused(), "other");
  // The host focus must follow at once: no messages are pumped before the next check.
  SetActiveWindow(top_);
  EXPECT_EQ(focused(), "main");
  ShowWindow(top_, SW_HIDE);
  Run();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(focused(), "other") << "the window activated when the active one was hidden";
  DestroyWindow(other);
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
  HWND child = MakeChild(top_, 1, 0, 0, 50, 50);
  Run();
  ClearLog();
  EXPECT_EQ(SetFocus(child), top_);
  EXPECT_EQ(GetFocus(), child);
  // Each focus message names the other party: WM_KILLFOCUS the window gaining the focus,
  // WM_SETFOCUS the one losing it.
  EXPECT_EQ(EntriesOf(top_, WM_KILLFOCUS).at(0).wparam, reinterpret_cast<WPARAM>(child));
  EXPECT_EQ(EntriesOf(child, WM_SETFOCUS).at(0).wparam, reinterpret_cast<WPARAM>(top_));
  w32x::PressKey('Q', 'q');
  Run();
  EXPECT_EQ(Names(MessagesOf(child, {WM_KEYDOWN, WM_CHAR, WM_KEYUP})), Names({WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_TRUE(MessagesOf(top_, {WM_KEYDOWN}).empty());
  EXPECT_EQ(GetKeyState('Q') & 0x8000, 0);

  // Without a focus window the active window gets the keys as system keys.
  SetFocus(nullptr);
  ClearLog();
  w32x::PressKey('Q');
  Run();
  EXPECT_EQ(Names(MessagesOf(top_, {WM_KEYDOWN, WM_SYSKEYDOWN})), Names({WM_SYSKEYDOWN}));
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTaken) {
  w32x::KeyDown(VK_SHIFT);
  // The two states change at different steps. Peeking without removal translates the host's event
  // and sets the async state, while GetKeyState changes only once the message is removed.
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0) << "nothing is translated before the queue is read";
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  w32x::KeyUp(VK_SHIFT);
  Run();
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, AltF4ClosesTheWindow) {
  HWND child = MakeChild(top_, 1, 0, 0, 50, 50);
  // The child has the focus, so the close must get from the focused child to its top-level window.
  SetFocus(child);
  SetHook([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Posting the quit message ends RunMessageLoop with 0, the exit code checked below.
    if (m == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  });
  w32x::RunScript({[] {
    w32x::KeyDown(VK_MENU);
    w32x::PressKey(VK_F4);
    w32x::KeyUp(VK_MENU);
  }});
  EXPECT_EQ(w32x::RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(top_));
  // The log outlives the window; the destroyed handle serves only as a key to its entries.
  EXPECT_EQ(Names(MessagesOf(top_, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})),
            Names({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(InputTest, TheHostsCloseBoxClosesTheWindowUnlessItsOwnerIsDisabled) {
  SetHook([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  });
  EnableWindow(top_, FALSE);
  // The request itself succeeds even though the disabled window stays open.
  ASSERT_TRUE(w32x::RequestClose(top_));
  Run();
  EXPECT_TRUE(IsWindow(top_));
  EnableWindow(top_, TRUE);
  w32x::RunScript({[this] { w32x::RequestClose(top_); }});
  EXPECT_EQ(w32x::RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(top_));
  const std::vector<Logged> commands = EntriesOf(top_, WM_SYSCOMMAND);
  // The log was not cleared between the two requests, so one entry proves that the refused one
  // sent no WM_SYSCOMMAND.
  ASSERT_EQ(commands.size(), 1u);
  // The system uses the low four bits of the command internally, so they are masked off before
  // comparing.
  EXPECT_EQ(commands[0].wparam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(InputTest, TheWheelGoesToTheFocusAndUpToItsParents) {
  HWND child = MakeChild(top_, 1, 0, 0, 50, 50);
  SetFocus(child);
  ClearLog();
  // The point is outside the child, so only the focus can explain the child getting the message.
  w32x::MouseWheel(top_, 200, 200, -120);
  Run();
  ASSERT_EQ(EntriesOf(child, WM_MOUSEWHEEL).size(), 1u);
  // The delta is the signed high word; without the cast -120 would read as 65416.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(EntriesOf(child, WM_MOUSEWHEEL)[0].wparam)), -120);
  EXPECT_EQ(EntriesOf(top_, WM_MOUSEWHEEL).size(), 1u) << "DefWindowProcA hands it to the parent";
}

}  // namespace
}  // namespace usertest
