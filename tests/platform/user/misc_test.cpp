// The caret, window scroll bars, the host's window events, DefWindowProcA's control
// colours, RedrawWindow and minimizing.
#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

constexpr COLORREF kFace = RGB(212, 208, 200);
// What the caret makes of the face colour, channel by channel: 212, 208, 200 becomes 43, 47, 55.
// Inverting twice gives the face colour back, which is how the caret is removed.
constexpr COLORREF kInvertedFace = RGB(255 - 212, 255 - 208, 255 - 200);

class MiscTest : public UserTest {
 protected:
  // Handles what is pending, paints included, so that pixels and logs can be checked afterwards.
  static void Run() { w32x::PumpUntilIdle(); }
  // The tests call this again and again and rely on getting the same host, with its surfaces and
  // focus intact.
  static w32x::HeadlessHost& Host() { return w32x::InstallHeadlessHost(); }
  // Takes the surface in front, so it names a window only right after that window was shown. At
  // least one surface must exist.
  static host::SurfaceId TopSurface() { return Host().SurfacesTopFirst().front(); }
  // Splits each logged scroll message into its code, from the low word, and its position, from the
  // high word. The position is read as signed 16 bits. The log must be cleared first, or earlier
  // messages are counted as well.
  static std::vector<std::pair<int, int>> ScrollCodes(HWND h, UINT msg = WM_VSCROLL) {
    std::vector<std::pair<int, int>> out;
    for (const Logged& l : EntriesOf(h, msg))
      out.emplace_back(LOWORD(l.wparam), static_cast<int16_t>(HIWORD(l.wparam)));
    return out;
  }
};

TEST_F(MiscTest, TheCaretInvertsItsRectangleAndBlinksOnlyWhileShown) {
  HWND top = ShownTop();
  Run();
  // The caret is 2 wide and 10 high. At (20, 30) it covers x 20 to 21 and y 30 to 39, so (21, 39)
  // is its last corner and (22, 30) is just outside.
  ASSERT_TRUE(CreateCaret(top, nullptr, 2, 10));
  ASSERT_TRUE(SetCaretPos(20, 30));
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 30);
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kFace) << "a new caret is hidden";
  ASSERT_TRUE(ShowCaret(top));
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kInvertedFace);
  EXPECT_EQ(w32x::ClientPixel(top, 21, 39), kInvertedFace);
  EXPECT_EQ(w32x::ClientPixel(top, 22, 30), kFace);
  // The blink time is 500 ms. After 499 nothing has changed, and one more millisecond turns the
  // caret off.
  w32x::AdvanceVirtualClock(499);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kInvertedFace);
  w32x::AdvanceVirtualClock(1);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kFace) << "blinked off";
  w32x::AdvanceVirtualClock(500);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kInvertedFace) << "blinked on";

  // Painting hides it and shows it again afterwards.
  InvalidateRect(top, nullptr, TRUE);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kInvertedFace);

  // Moving a visible caret restores the pixels at the old place before inverting the new ones. No
  // paint is needed in between.
  SetCaretPos(50, 30);
  EXPECT_EQ(w32x::ClientPixel(top, 20, 30), kFace);
  EXPECT_EQ(w32x::ClientPixel(top, 50, 30), kInvertedFace);
  ASSERT_TRUE(HideCaret(top));
  EXPECT_EQ(w32x::ClientPixel(top, 50, 30), kFace);
  w32x::AdvanceVirtualClock(2000);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 50, 30), kFace) << "a hidden caret does not blink";
  EXPECT_FALSE(ShowCaret(MakeTop())) << "another window's caret";
  ASSERT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
  // With no caret left there is nothing to move, so the call fails like the second DestroyCaret.
  EXPECT_FALSE(SetCaretPos(1, 1));
}

TEST_F(MiscTest, WindowScrollBarsKeepTheirStateAndShowWhenThereIsSomethingToScroll) {
  HWND top = MakeTop(0x00CA0000 | WS_VSCROLL, 0, 0, 400, 300);
  RECT r;
  GetClientRect(top, &r);
  // The client area is 394 wide without the bar, and the bar takes 16 of it, which leaves 378.
  EXPECT_EQ(r.right, 394 - 16);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 95, 0};
  // The largest position is maximum - page + 1 = 99 - 10 + 1 = 90, so the 95 asked for becomes 90.
  EXPECT_EQ(SetScrollInfo(top, SB_VERT, &si, TRUE), 90) << "the position stops a page before the end";
  SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &got));
  EXPECT_EQ(got.nMax, 99);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(got.nPos, 90);
  // The return value is the position before the call, 90. The new one, -5, is raised to the
  // minimum 0.
  EXPECT_EQ(SetScrollPos(top, SB_VERT, -5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 0);
  int lo = -1, hi = -1;
  ASSERT_TRUE(GetScrollRange(top, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);

  // Nothing to scroll: the bar goes, and the client area takes its place.
  SetScrollRange(top, SB_VERT, 0, 0, TRUE);
  // The style bit itself is cleared, so the style tells whether the bar is there now and not
  // whether the window was created with one.
  EXPECT_EQ(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL, 0);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 394);
  SetScrollRange(top, SB_VERT, 0, 50, TRUE);
  EXPECT_NE(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL, 0);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 378);
  // The same empty range as above, but with SIF_DISABLENOSCROLL the bar stays in place instead of
  // vanishing.
  SCROLLINFO keep{sizeof(keep), SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  SetScrollInfo(top, SB_VERT, &keep, TRUE);
  EXPECT_NE(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL, 0) << "kept, disabled";

  // The number 7 names no scroll bar. The call returns 0, which is also a valid position, so the
  // error code has to tell them apart.
  EXPECT_EQ(SetScrollInfo(top, 7, &si, TRUE), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  si.cbSize = 3;
  EXPECT_EQ(SetScrollInfo(top, SB_VERT, &si, TRUE), 0);
}

TEST_F(MiscTest, ScrollBarControlsAreAskedWithSbmMessages) {
  HWND top = MakeTop();
  HWND bar = MakeChild(top, 1, 0, 0, 16, 100);
  // The hook answers for the control with a different value for each message. The results below
  // can then only come from these answers, not from a state kept for the window.
  SetHook([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (h != bar) return std::nullopt;
    if (m == SBM_SETSCROLLINFO) return reinterpret_cast<const SCROLLINFO*>(lp)->nPos + 1;
    if (m == SBM_GETPOS) return 33;
    if (m == SBM_SETPOS) return static_cast<LRESULT>(wp) * 2;
    return std::nullopt;
  });
  ClearLog();
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 6, 0};
  // The position 6 arrives in the structure, and the answer 6 + 1 is handed back unchanged.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, FALSE), 7);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 33);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 4, TRUE), 8);
  // Each call sends exactly one message to the control, in the order of the calls.
  EXPECT_EQ(Names(MessagesOf(bar)), Names({SBM_SETSCROLLINFO, SBM_GETPOS, SBM_SETPOS}));
}

TEST_F(MiscTest, PressingAWindowScrollBarSendsScrollCodes) {
  HWND top = ShownTop(0x00CA0000 | WS_VSCROLL, 0, 0, 400, 300);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  SetScrollInfo(top, SB_VERT, &si, TRUE);
  Run();
  RECT client;
  GetClientRect(top, &client);
  // Half of the bar's 16 pixels, so the pointer is in its middle. The coordinates stay relative to
  // the client area although the bar is outside it.
  const int barX = client.right + 8;  // the bar lies right of the client area
  ClearLog();

  // The down arrow, pressed and released at once.
  w32x::MouseDown(top, barX, client.bottom - 4);
  // The release is already queued before the press is handled. The press must still scroll one
  // line and then end.
  w32x::MouseUp(top, barX, client.bottom - 4);
  Run();
  EXPECT_EQ(ScrollCodes(top), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  // The bar holds the mouse while a button is down on it and must let go afterwards.
  EXPECT_EQ(GetCapture(), nullptr);

  // Below the thumb: a page.
  ClearLog();
  w32x::Click(top, barX, client.bottom - 40);
  Run();
  EXPECT_EQ(ScrollCodes(top), (std::vector<std::pair<int, int>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  // The thumb follows the pointer: the track is 243 pixels, the thumb 24 of them, and
  // the positions 0 to 91 spread over the other 219.
  ClearLog();
  // The window never acted on the codes above, so the position is still 0 and the thumb is at the
  // top of its track, where y = 20 hits it.
  w32x::MouseDown(top, barX, 20);
  w32x::MouseMove(top, barX, 80);
  w32x::MouseUp(top, barX, 80);
  Run();
  // The thumb is 243 * 10 / 101 = 24 pixels long and the last position is 100 - 10 + 1 = 91.
  // Moving 60 pixels gives 60 * 91 / 219 = 24.9, which is cut to 24.
  EXPECT_EQ(ScrollCodes(top),
            (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 24}, {SB_THUMBPOSITION, 24}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 0) << "the program sets the position itself";
  // For a window's own scroll bar lParam is zero. A scroll bar control would pass its handle
  // there.
  for (const Logged& l : EntriesOf(top, WM_VSCROLL)) EXPECT_EQ(l.lparam, 0);
}

TEST_F(MiscTest, AHeldScrollArrowRepeats) {
  HWND top = ShownTop(0x00CA0000 | WS_VSCROLL, 0, 0, 400, 300);
  Run();
  RECT client;
  GetClientRect(top, &client);
  const int x = client.right + 8, y = client.bottom - 4;
  ClearLog();
  w32x::RunScript({
      [&] { w32x::MouseDown(top, x, y); },
      w32x::WaitMs(399),
      w32x::WaitMs(1),   // the first repeat after 400 ms
      w32x::WaitMs(50),  // then every 50 ms
      [&] { w32x::MouseUp(top, x, y); },
      [] { PostQuitMessage(0); },
  });
  // The last step asks to quit with 0, so this result also shows that the script did not merely
  // run out.
  EXPECT_EQ(w32x::RunMessageLoop(), 0);
  // One line comes from the press itself, one at 400 ms and one at 450 ms. The release adds the
  // end code and no further line.
  EXPECT_EQ(ScrollCodes(top), (std::vector<std::pair<int, int>>{
                                  {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(MiscTest, TheHostsMovesResizesExposuresAndFocusReachTheWindow) {
  HWND top = ShownTop(0x00CF0000, 100, 100, 300, 200);
  Run();
  const host::SurfaceId id = TopSurface();
  ClearLog();
  host::Event moved;
  moved.kind = host::EventKind::Moved;
  moved.surface = id;
  // The host reports the corner of the client area. The window's corner follows from it: 204 - 4 =
  // 200 across and 223 - 4 - 19 = 200 down.
  moved.x = 204;  // the surface's corner; the frame is 4 and the caption 19
  moved.y = 223;
  Host().Inject(moved);
  Run();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 200);
  // WM_MOVE carries the client area's corner, while GetWindowRect gives the frame's.
  EXPECT_EQ(EntriesOf(top, WM_MOVE).at(0).lparam, MAKELPARAM(204, 223));
  EXPECT_TRUE(EntriesOf(top, WM_SIZE).empty());

  host::Event resized;
  resized.kind = host::EventKind::Resized;
  resized.surface = id;
  // The surface is the client area, so these numbers become the client size without any allowance
  // for the frame.
  resized.width = 400;
  resized.height = 250;
  Host().Inject(resized);
  MSG m;
  // One peek is enough to take in the host's event and send WM_SIZE. The client size is checked
  // before anything else is pumped.
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 250);
  EXPECT_EQ(EntriesOf(top, WM_SIZE).at(0).lparam, MAKELPARAM(400, 250));
  Run();

  host::Event exposed;
  exposed.kind = host::EventKind::Exposed;
  exposed.surface = id;
  exposed.x = 10;
  exposed.y = 20;
  exposed.width = 30;
  exposed.height = 40;
  Host().Inject(exposed);
  PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // takes the host's events only
  // The update region has to be read before Run, whose paint would empty it. Its bottom is 20 + 40
  // = 60.
  ASSERT_TRUE(GetUpdateRect(top, &r, FALSE));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 60);
  Run();

  host::Event lost;
  lost.kind = host::EventKind::FocusLost;
  lost.surface = id;
  Host().Inject(lost);
  Run();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // Copies the event for the same surface and changes only its kind.
  host::Event gained = lost;
  gained.kind = host::EventKind::FocusGained;
  Host().Inject(gained);
  Run();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
}

// Menus, tooltips and drop-down lists are topmost tool-window popups without a caption,
// shown without activation. Their surfaces never take the display's focus; a focus the
// display gives one anyway activates nothing, the active window keeps the focus, and
// the display's focus is handed back to it. Other popups and tool windows are windows
// like any other.
TEST_F(MiscTest, TheDisplaysFocusOnAMenuOrTooltipLeavesTheActiveWindowActive) {
  struct Case {
    DWORD style;
    DWORD ex;
    bool neverActive;
  };
  // The first two cases meet every condition. Each of the other three breaks one: it is not a tool
  // window, not topmost, or has a caption.
  const Case cases[] = {
      {WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true},
      {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true},
      {WS_POPUP, WS_EX_TOPMOST, false},
      {WS_POPUP, WS_EX_TOOLWINDOW, false},
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.ex);
    HWND top = ShownTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    Run();
    const host::SurfaceId main = TopSurface();
    ASSERT_EQ(GetActiveWindow(), top);
    HWND helper = MakeTop(c.style, 120, 140, 80, 60, kPlain, c.ex);
    // Shows the popup without activating it, so the main window is still the active one when the
    // host's events arrive.
    ShowWindow(helper, SW_SHOWNA);
    Run();
    const host::SurfaceId shown = TopSurface();
    // If the popup had no surface of its own in front, the events below would go to the main
    // window and prove nothing.
    ASSERT_NE(shown, main);
    EXPECT_EQ((Host().FindSurface(shown)->flags & host::kSurfaceNoFocus) != 0, c.neverActive);
    EXPECT_EQ(Host().FocusedSurface(), main);
    // Drops the messages from creating and showing, so the log holds only what the change of focus
    // causes.
    ClearLog();

    // What a bare X server does when a window shows: the focus moves to it.
    host::Event lost;
    lost.kind = host::EventKind::FocusLost;
    lost.surface = main;
    host::Event gained;
    gained.kind = host::EventKind::FocusGained;
    gained.surface = shown;
    Host().Inject(lost);
    Host().Inject(gained);
    Run();
    if (c.neverActive) {
      EXPECT_EQ(GetActiveWindow(), top);
      EXPECT_EQ(GetFocus(), top);
      // Comparing the handles before and after is not enough: the active window must not even be
      // deactivated and activated again.
      EXPECT_EQ(MessagesOf(top, {WM_ACTIVATE, WM_NCACTIVATE, WM_KILLFOCUS}), std::vector<UINT>{});
      EXPECT_EQ(MessagesOf(helper, {WM_ACTIVATE, WM_SETFOCUS}), std::vector<UINT>{});
      EXPECT_EQ(Host().FocusedSurface(), main);
    } else {
      EXPECT_EQ(GetActiveWindow(), helper);
      EXPECT_EQ(MessagesOf(top, {WM_ACTIVATE}), std::vector<UINT>{WM_ACTIVATE});
    }
    // Both windows go before the next case, which again takes the surface in front for its own new
    // window.
    DestroyWindow(helper);
    DestroyWindow(top);
    Run();
  }
}

TEST_F(MiscTest, MinimizeAsksTheHostToMinimizeAndRestoreBringsItBack) {
  HWND top = ShownTop(0x00CA0000, 100, 100, 300, 200);
  Run();
  const host::SurfaceId id = TopSurface();
  ClearLog();
  ShowWindow(top, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(top));
  EXPECT_TRUE(IsWindowVisible(top));
  // The surface stays shown, as an icon the user can restore it from.
  EXPECT_TRUE(Host().FindSurface(id)->visible);
  // The minimized state is kept apart from visibility, both on the surface and in IsWindowVisible
  // above.
  EXPECT_EQ(Host().FindSurface(id)->state, host::SurfaceState::Minimized);
  EXPECT_EQ(EntriesOf(top, WM_SIZE).at(0).wparam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_NE(GetActiveWindow(), top);
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsIconic(top));
  EXPECT_TRUE(Host().FindSurface(id)->visible);
  EXPECT_EQ(Host().FindSurface(id)->state, host::SurfaceState::Normal);
  RECT r;
  GetWindowRect(top, &r);
  // Restoring brings back the rectangle from before: left 100, right 100 + 300 = 400.
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 400);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 10, 10), kFace);
}

TEST_F(MiscTest, DefaultControlColours) {
  HWND top = MakeTop();
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    UINT msg;
    int brush;
    int background;
  } cases[] = {
      {WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_BTNFACE},       {WM_CTLCOLORBTN, COLOR_BTNFACE, COLOR_BTNFACE},
      {WM_CTLCOLORDLG, COLOR_BTNFACE, COLOR_BTNFACE},          {WM_CTLCOLORMSGBOX, COLOR_BTNFACE, COLOR_BTNFACE},
      {WM_CTLCOLOREDIT, COLOR_WINDOW, COLOR_WINDOW},           {WM_CTLCOLORLISTBOX, COLOR_WINDOW, COLOR_WINDOW},
      {WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR, COLOR_SCROLLBAR}};
  for (const Case& c : cases) {
    // Colours that no case expects, set anew each time. The values read below then cannot be left
    // over from the case before.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    const LRESULT r = DefWindowProcA(top, c.msg, reinterpret_cast<WPARAM>(dc), 0);
    // The answer is the shared system brush itself, so the handles can be compared and the caller
    // must not delete it.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(r), GetSysColorBrush(c.brush)) << MessageName(c.msg);
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT)) << MessageName(c.msg);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(c.background)) << MessageName(c.msg);
  }
  DeleteDC(dc);
  for (UINT msg : {WM_PARENTNOTIFY, WM_NOTIFY, WM_DRAWITEM, WM_COMMAND, WM_GETFONT, WM_GETDLGCODE, WM_CHAR}) {
    // These messages have no default effect to report, and with zero parameters they must simply
    // give 0.
    EXPECT_EQ(DefWindowProcA(top, msg, 0, 0), 0) << MessageName(msg);
  }
  EXPECT_EQ(DefWindowProcA(top, WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATE);
}

TEST_F(MiscTest, RedrawWindowFlags) {
  // With WS_CLIPCHILDREN, invalidating the parent does not reach its children unless
  // RDW_ALLCHILDREN is given. The first two cases rely on this.
  HWND top = ShownTop(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  HWND child = MakeChild(top, 1, 10, 10, 50, 50);
  Run();
  RECT r;
  struct Case {
    const char* name;
    UINT flags;
    bool top_dirty, child_dirty;
  } cases[] = {
      {"invalidate", RDW_INVALIDATE, true, false},
      {"all children", RDW_INVALIDATE | RDW_ALLCHILDREN, true, true},
      {"validate", RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_VALIDATE, false, false},
  };
  // In the last case RDW_VALIDATE is combined with RDW_INVALIDATE and wins, so neither window has
  // anything to paint.
  for (const Case& c : cases) {
    RedrawWindow(top, nullptr, nullptr, c.flags);
    EXPECT_EQ(GetUpdateRect(top, &r, FALSE) != FALSE, c.top_dirty) << c.name;
    EXPECT_EQ(GetUpdateRect(child, &r, FALSE) != FALSE, c.child_dirty) << c.name;
    // Paints what the case made dirty, so that the next one starts with empty update regions.
    Run();
  }
  ClearLog();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // There is no Run before this check, so the paints can only have happened inside the call. The
  // parent comes before its child.
  EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, child})) << "painted before RedrawWindow returns";
  ClearLog();
  RedrawWindow(child, nullptr, nullptr, RDW_INTERNALPAINT);
  // Nothing is invalid, and yet a WM_PAINT is owed. GetUpdateRect alone does not show such a
  // paint.
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
  Run();
  EXPECT_EQ(PaintOrder(), (std::vector<HWND>{child})) << "an internal paint comes without an update region";
  // The value 1 is not a region. The call fails and does not fall back to the whole window, as a
  // null region would.
  EXPECT_FALSE(RedrawWindow(top, nullptr, reinterpret_cast<HRGN>(1), RDW_INVALIDATE));
}

}  // namespace
}  // namespace usertest
