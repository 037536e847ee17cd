// Classes, creation and destruction, the window tree, geometry, styles and window data.
#include <cstring>

#include "user/menu_bar.h"
#include "user_fixture.h"

namespace usertest {
namespace {

using WindowTest = UserTest;

// Checks windows from the outside: a test makes them through the fixture, usually clears the
// message log just before the step it examines, then compares messages, rectangles and tree links
// with fixed values. WindowRect and ClientRect start from a zeroed rectangle, and SameRect
// compares it edge by edge. Where a test sets a hook, the hook sees a message before
// DefWindowProcA and may answer it, edit its data or only watch. The expected sizes rest on a 1024
// by 768 screen, frames of 3 or 4 pixels and caption and menu bars of 19, the metrics that the
// last test pins down.
RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

RECT ClientRect(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

::testing::AssertionResult SameRect(const RECT& a, const RECT& b) {
  // The failure text prints both rectangles as left, top, right, bottom, which a plain boolean
  // check would not show.
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << "," << a.bottom << ") != ("
                                       << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

TEST_F(WindowTest, TopLevelCreationSendsTheMessagesInOrder) {
  HWND top = MakeTop();
  // Both sides go through Names, so a mismatch prints message names instead of numbers. The filter
  // is left empty, so an extra message fails the test as well.
  EXPECT_EQ(Names(MessagesOf(top)), Names({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  const Logged size = EntriesOf(top, WM_SIZE).at(0);
  EXPECT_EQ(size.wparam, static_cast<WPARAM>(SIZE_RESTORED));
  // MakeTop's default window is 480 by 320. The sizing frame takes 4 pixels on each side and the
  // caption 19, which leaves a client area of 472 by 293.
  EXPECT_EQ(size.lparam, MAKELPARAM(480 - 8, 320 - 8 - 19));
  EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowTest, ChildCreationNotifiesTheParentChainUnlessTheChildSaysNo) {
  struct Case {
    DWORD ex_style;
    bool notified;
  } cases[] = {{0, true}, {WS_EX_NOPARENTNOTIFY, false}};
  for (const Case& c : cases) {
    // Three levels are needed to see the notice climb: the child is created in `middle`, which is
    // itself a child of `top`. Each case builds a new chain.
    HWND top = MakeTop();
    HWND middle = MakeChild(top, 1, 0, 0, 200, 200);
    ClearLog();
    HWND child = MakeChild(middle, 7, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE, kPlain, c.ex_style);
    std::vector<UINT> sequence;
    // Keeps everything the child received, but only WM_PARENTNOTIFY from the other windows. The
    // two notices in the expected list are therefore the ones to `middle` and to `top`.
    for (const Logged& l : Log()) {
      if (l.hwnd == child || l.msg == WM_PARENTNOTIFY) sequence.push_back(l.msg);
    }
    if (c.notified) {
      EXPECT_EQ(Names(sequence), Names({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY,
                                        WM_PARENTNOTIFY, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
      const Logged toMiddle = EntriesOf(middle, WM_PARENTNOTIFY).at(0);
      // The low word of wParam names the event and the high word carries the child's ID, 7; lParam
      // is the child's handle.
      EXPECT_EQ(toMiddle.wparam, MAKEWPARAM(WM_CREATE, 7));
      EXPECT_EQ(toMiddle.lparam, reinterpret_cast<LPARAM>(child));
      EXPECT_EQ(EntriesOf(top, WM_PARENTNOTIFY).size(), 1u);
    } else {
      EXPECT_TRUE(EntriesOf(middle, WM_PARENTNOTIFY).empty());
      EXPECT_TRUE(EntriesOf(top, WM_PARENTNOTIFY).empty());
    }
    DestroyWindow(top);
  }
}

TEST_F(WindowTest, CreationFailsWhenNcCreateOrCreateRefuses) {
  // The two refusals differ in value and in clean-up. FALSE from WM_NCCREATE ends creation with
  // WM_NCDESTROY alone, while -1 from WM_CREATE brings both WM_DESTROY and WM_NCDESTROY.
  struct Case {
    UINT msg;
    LRESULT answer;
    std::vector<UINT> expected;
  } cases[] = {
      {WM_NCCREATE, FALSE, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    ClearLog();
    HWND seen = nullptr;
    SetHook([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      // CreateWindowExA returns null in these cases, so the hook is the only place where the test
      // can learn the handle.
      seen = h;
      if (m == c.msg) return c.answer;
      return std::nullopt;
    });
    HWND h = CreateWindowExA(0, kPlain, "x", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, nullptr);
    EXPECT_FALSE(IsWindow(seen));
    // The window is gone, but its log entries remain and can still be picked out by the old handle
    // value.
    EXPECT_EQ(Names(MessagesOf(seen)), Names(c.expected));
  }
}

TEST_F(WindowTest, NewChildrenGoToTheBottomSoTheFirstCreatedIsOnTop) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1, 0, 0, 100, 100);
  HWND b = MakeChild(top, 2, 50, 50, 100, 100);
  HWND c = MakeChild(top, 3, 60, 60, 100, 100);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetTopWindow(top), a);
  // The point (70, 70) lies in all three children, and `a` wins as the first in z-order. (155,
  // 155) is only in `c`, which reaches to 160. (300, 10) is in no child, so the parent itself is
  // returned.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{70, 70}), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{155, 155}), c);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{300, 10}), top);
  EXPECT_EQ(GetDlgItem(top, 2), b);
  EXPECT_EQ(GetDlgCtrlID(c), 3);
  EXPECT_EQ(GetParent(b), top);
  EXPECT_TRUE(IsChild(top, b));
  EXPECT_FALSE(IsChild(b, top));

  // With SWP_NOMOVE and SWP_NOSIZE the zero coordinates are ignored and only the z-order changes.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  // The second argument is the window to be placed behind, so `c` goes from the top back to just
  // below `b`.
  SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
}

TEST_F(WindowTest, ClientAreaFollowsTheStyle) {
  // Client size is window size less the borders. The first row has a 3-pixel frame and a 19-pixel
  // caption: 508 - 6 = 502 and 254 - 6 - 19 = 229. WS_DLGFRAME with WS_EX_STATICEDGE takes 3 + 1
  // on each side, so 100 by 50 leaves 92 by 42; scroll bars take 16 from each dimension.
  struct Case {
    DWORD style;
    DWORD ex_style;
    int w, h;
    int client_w, client_h;
  } cases[] = {
      {0x00CA0000, 0, 508, 254, 502, 229},  // fixed frame and caption
      {0x00CF0000, 0, 508, 254, 500, 227},  // sizing frame and caption
      {WS_POPUP | WS_BORDER, 0, 100, 50, 98, 48},
      {WS_POPUP, WS_EX_CLIENTEDGE, 100, 50, 96, 46},
      {WS_POPUP | WS_DLGFRAME, WS_EX_STATICEDGE, 100, 50, 92, 42},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 100, 50, 84, 34},
  };
  for (const Case& c : cases) {
    HWND h = MakeTop(c.style, 10, 10, c.w, c.h, kPlain, c.ex_style);
    EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, c.client_w, c.client_h})) << std::hex << c.style;
    RECT adjusted{0, 0, c.client_w, c.client_h};
    // AdjustWindowRectEx does not allow for scroll bars, so that row cannot be checked in reverse.
    // For the others it must undo the subtraction: 502 by 229 grows back to 508 by 254.
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex_style);
      EXPECT_EQ(adjusted.right - adjusted.left, c.w) << std::hex << c.style;
      EXPECT_EQ(adjusted.bottom - adjusted.top, c.h) << std::hex << c.style;
    }
    DestroyWindow(h);
  }
  // Created with WS_MAXIMIZE, a window starts maximized.
  HWND h = MakeTop(0x01CA0000, 10, 10, 508, 254);
  EXPECT_TRUE(IsZoomed(h));
  // A maximized window's frame hangs over the screen edges, so the client area has the full width
  // and loses only the caption's 19 pixels of height.
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 1024, 768 - 19}));
}

// The program's start-up: the style is written twice, the frame follows with the moves.
TEST_F(WindowTest, StyleWritesChangeTheFrameOnlyWithTheNextSizeChange) {
  HWND h = MakeTop(WS_OVERLAPPEDWINDOW, 80, 80, 480, 320);
  const RECT before = ClientRect(h);
  ClearLog();
  // SetWindowLongA returns the old style. The mask leaves its top byte out of the comparison, so
  // bits held there, such as WS_CLIPSIBLINGS, do not matter.
  EXPECT_EQ(SetWindowLongA(h, GWL_STYLE, 0x01CB0000) & 0x00FFFFFF, 0x00CF0000);
  SetWindowLongA(h, GWL_STYLE, 0x01CA0000);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), 0x01CA0000u);
  EXPECT_EQ(Names(MessagesOf(h)), Names({WM_STYLECHANGING, WM_STYLECHANGED, WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(SameRect(ClientRect(h), before));
  EXPECT_TRUE(SameRect(WindowRect(h), RECT{80, 80, 560, 400}));
  // The style now contains the WS_MAXIMIZE bit, yet IsZoomed says no: writing the bit does not
  // maximize the window.
  EXPECT_FALSE(IsZoomed(h));

  // The new width makes the window recompute its client area, now with the fixed 3-pixel frame of
  // the new style. After the second call 508 by 254 gives 502 by 229.
  SetWindowPos(h, nullptr, 80, 80, 508, 320, SWP_NOZORDER);
  SetWindowPos(h, nullptr, 80, 80, 508, 254, SWP_NOZORDER);
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 502, 229}));

  // SW_SHOWNORMAL shows the window at its normal rectangle although WS_MAXIMIZE is set.
  ShowWindow(h, SW_SHOWNORMAL);
  EXPECT_TRUE(SameRect(WindowRect(h), RECT{80, 80, 588, 334}));
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_FALSE(IsZoomed(h));

  // Without a caption and frame the client area could fill the window, but the style write alone
  // leaves it at 502 by 229.
  SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 502, 229}));
  // SWP_FRAMECHANGED forces the recalculation although neither position nor size changes, and the
  // client area becomes the whole 508 by 254.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 508, 254}));
}

TEST_F(WindowTest, MaximizeFillsTheScreenAndRestoreGoesBack) {
  HWND h = MakeTop(0x00CA0000, 80, 80, 508, 254);
  // Fixes the normal rectangle that SW_RESTORE has to bring back: from (80, 80) to (80 + 508, 80 +
  // 254).
  ShowWindow(h, SW_SHOWNORMAL);
  ClearLog();
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  // The window extends past the screen by its 3-pixel frame on each side. Its height is 774; less
  // 6 for the frame and 19 for the caption, that leaves the 749 checked next.
  EXPECT_TRUE(SameRect(WindowRect(h), RECT{-3, -3, 1027, 771}));
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 1024, 768 - 19}));
  const std::vector<Logged> sizes = EntriesOf(h, WM_SIZE);
  // Maximizing must report its size once; a second WM_SIZE for an intermediate size would fail
  // here.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wparam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  EXPECT_NE(GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE, 0);

  ClearLog();
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_TRUE(SameRect(WindowRect(h), RECT{80, 80, 588, 334}));
  EXPECT_EQ(EntriesOf(h, WM_SIZE).at(0).wparam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE, 0);
}

TEST_F(WindowTest, SetWindowPosReportsWhatChanged) {
  // `expected` shows which messages depend on what changed: WM_NCCALCSIZE and WM_SIZE need a new
  // size, WM_MOVE a new position. The last row passes the rectangle the child already has, so only
  // the WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED pair is left.
  struct Case {
    const char* name;
    int x, y, w, h;
    UINT flags;
    std::vector<UINT> expected;
  } cases[] = {
      {"move and size",
       5,
       6,
       200,
       150,
       SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {"move", 5, 6, 0, 0, SWP_NOZORDER | SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"size",
       0,
       0,
       200,
       150,
       SWP_NOZORDER | SWP_NOMOVE,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"nothing", 10, 20, 100, 80, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  HWND top = MakeTop();
  for (const Case& c : cases) {
    // Every row needs a new child at the same starting rectangle, since "nothing" and the single
    // changes are measured against it.
    HWND child = MakeChild(top, 1, 10, 20, 100, 80);
    ClearLog();
    EXPECT_TRUE(SetWindowPos(child, nullptr, c.x, c.y, c.w, c.h, c.flags));
    // The filter keeps messages outside this set from disturbing the comparison.
    EXPECT_EQ(Names(MessagesOf(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
              Names(c.expected))
        << c.name;
    DestroyWindow(child);
  }
  HWND child = MakeChild(top, 1, 10, 20, 100, 80, WS_CHILD | WS_VISIBLE | WS_BORDER);
  ClearLog();
  MoveWindow(child, 30, 40, 60, 50, FALSE);
  // WM_MOVE gives the client area's origin, not the window's: 30 + 1 and 40 + 1 with the one-pixel
  // border. WM_SIZE gives the client size, 60 - 2 by 50 - 2.
  EXPECT_EQ(EntriesOf(child, WM_MOVE).at(0).lparam, MAKELPARAM(31, 41));
  EXPECT_EQ(EntriesOf(child, WM_SIZE).at(0).lparam, MAKELPARAM(58, 48));
}

TEST_F(WindowTest, WindowPosChangingMayEditTheChange) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1, 10, 20, 100, 80);
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    // lParam points to the WINDOWPOS that the window system goes on to use, so an edit here
    // changes the result even though the hook returns nullopt and DefWindowProcA still runs. Only
    // the width is replaced: 200 by 200 becomes 33 by 200.
    if (h == child && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 33;
    return std::nullopt;
  });
  SetWindowPos(child, nullptr, 0, 0, 200, 200, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_TRUE(SameRect(ClientRect(child), RECT{0, 0, 33, 200}));

  HWND other = MakeChild(top, 2, 0, 0, 10, 10);
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == other && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->hwndInsertAfter = HWND_TOP;
    return std::nullopt;
  });
  // The flags leave out SWP_NOZORDER, so the order is part of the request. The call asks for the
  // bottom, where `other` already is as the newest child; ending up first can only come from the
  // hook's edit.
  SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), other);
}

// Positions and sizes at the ends of the int range, from the arguments, from what the
// program answers, or in a rectangle it sends, are brought inside the window system's
// bounds: nothing overflows (the sanitizer build checks), and the window keeps a
// frame and a client area inside its rectangle.
TEST_F(WindowTest, CoordinatesAtTheEndsOfTheRangeAreBounded) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  // Left plus width would be kMax + kMax here, past the int range, so the values have to be
  // bounded before a right edge is computed.
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW, kMax, kMin, kMax, kMax);
  ASSERT_NE(top, nullptr);
  // Checks that the edges lie within 2^26 of zero, about 67 million, that the rectangle is not
  // inverted, and that the client area is no larger than the window.
  const auto inside = [](HWND hwnd) {
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // Screen coordinates add the parent's origin to the child's position.
    const auto small = [](LONG v) { return v > -(1 << 26) && v < (1 << 26); };
    return small(window.left) && small(window.top) && small(window.right) && small(window.bottom) &&
           window.left <= window.right && window.top <= window.bottom && client.right <= window.right - window.left &&
           client.bottom <= window.bottom - window.top;
  };
  EXPECT_TRUE(inside(top));

  HWND child = MakeChild(top, 1, kMin, kMax, kMax, kMax);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(inside(child));
  SetWindowPos(child, nullptr, kMax, kMax, kMax, kMax, SWP_NOZORDER);
  EXPECT_TRUE(inside(child));

  SetHook([&](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    // `top` is left alone, so the extreme values reach only the child.
    if (h != child) return std::nullopt;
    if (m == WM_WINDOWPOSCHANGING) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      *pos = WINDOWPOS{pos->hwnd, pos->hwndInsertAfter, kMin, kMin, kMax, kMax, pos->flags};
    }
    return std::nullopt;
  });
  // The arguments are ordinary this time; the extreme values come only from the hook's rewrite of
  // WINDOWPOS.
  SetWindowPos(child, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
  EXPECT_TRUE(inside(child));

  // Takes the rewriting hook off before the next part, which sends its rectangles directly to
  // `top`.
  SetHook(nullptr);
  // The second rectangle is inverted, with left and top beyond right and bottom. WM_NCCALCSIZE
  // still has to give back an ordered one.
  for (const RECT& sent : {RECT{kMin, kMin, kMax, kMax}, RECT{kMax, kMax, kMin, kMin}, RECT{0, 0, kMax, kMax}}) {
    RECT r = sent;
    SendMessageA(top, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.top, r.bottom);
    RECT adjusted = sent;
    EXPECT_TRUE(AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CLIENTEDGE));
    // An edge already at the end of the range has no room to move outwards, so it may stay equal
    // to the one sent; it must not move inwards.
    EXPECT_LE(adjusted.left, sent.left);
    EXPECT_GE(adjusted.right, sent.right);
  }
}

TEST_F(WindowTest, RectanglesAndPointMapping) {
  HWND top = MakeTop(0x00CA0000, 100, 50, 508, 254);
  HWND child = MakeChild(top, 1, 10, 20, 100, 80, WS_CHILD | WS_VISIBLE | WS_BORDER);
  // The top-level's client area starts inside the 3-pixel frame and the caption.
  EXPECT_TRUE(SameRect(WindowRect(child), RECT{113, 73 + 19, 213, 153 + 19}));
  EXPECT_TRUE(SameRect(ClientRect(child), RECT{0, 0, 98, 78}));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // The top-level's client origin is (100 + 3, 50 + 3 + 19) = (103, 72). The child lies at (10,
  // 20) in it, so its window starts at (113, 92), and its one-pixel border puts its own client
  // origin at (114, 93).
  EXPECT_EQ(p.x, 114);
  EXPECT_EQ(p.y, 93);
  // Back into the parent's client area: 114 - 103 = 11 and 93 - 72 = 21. This is the offset that
  // MapWindowPoints must report next.
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);
  POINT pts[2] = {{0, 0}, {5, 5}};
  const int delta = MapWindowPoints(child, top, pts, 2);
  // The return value packs the shift, x in the low word and y in the high word. Each point moves
  // by it, so (5, 5) becomes (16, 26).
  EXPECT_EQ(delta, MAKELONG(11, 21));
  EXPECT_EQ(pts[1].x, 16);
  EXPECT_EQ(pts[1].y, 26);
  EXPECT_EQ(WindowFromPoint(POINT{150, 130}), nullptr) << "hidden windows are not found";
  ShowWindow(top, SW_SHOWNORMAL);
  // (150, 130) lies inside the child, which covers 113 to 213 by 92 to 172. (400, 130) is right of
  // it but still within `top`.
  EXPECT_EQ(WindowFromPoint(POINT{150, 130}), child);
  EXPECT_EQ(WindowFromPoint(POINT{400, 130}), top);
}

TEST_F(WindowTest, ShowWindowSendsShowWindowOnEveryRealChange) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1, 0, 0, 50, 50, WS_CHILD);
  ClearLog();
  // ShowWindow returns whether the window was visible before, so the first call gives FALSE and
  // the repeat gives TRUE. The answer follows the child's own state, not the hidden parent's.
  EXPECT_FALSE(ShowWindow(child, SW_SHOWNORMAL));
  EXPECT_TRUE(ShowWindow(child, SW_SHOWNORMAL));
  EXPECT_FALSE(IsWindowVisible(child)) << "the parent is hidden";
  // Showing the parent makes the child visible on screen, but the child gets no WM_SHOWWINDOW for
  // it; the count of two below depends on that.
  ShowWindow(top, SW_SHOWNORMAL);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(ShowWindow(child, SW_HIDE));
  const std::vector<Logged> shows = EntriesOf(child, WM_SHOWWINDOW);
  // Of the four calls on the child only two changed anything, one show and one hide, and each of
  // those sent one message.
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].wparam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(shows[1].wparam, static_cast<WPARAM>(FALSE));
}

TEST_F(WindowTest, DestroyTakesOwnedWindowsThenTheWindowThenItsChildren) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND a = MakeChild(top, 1, 0, 0, 50, 50);
  HWND b = MakeChild(top, 2, 0, 0, 50, 50);
  // With WS_POPUP the parent argument makes `top` the owner, not the parent, so this window is
  // outside the child list. GetParent still returns the owner for such a popup.
  HWND owned = CreateWindowExA(0, kPlain, "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetParent(owned), top);
  // Puts the focus inside the tree that is about to go, so the null GetFocus at the end shows that
  // it was released.
  SetFocus(b);
  ClearLog();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  // The log holds the messages of every window in arrival order, so filtering it shows how the
  // windows' destruction interleaves. WM_DESTROY reaches `top` before its children, WM_NCDESTROY
  // reaches it after them.
  for (const Logged& l : Log()) {
    if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) order.emplace_back(l.hwnd, l.msg);
  }
  const std::vector<std::pair<HWND, UINT>> expected = {{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},
                                                       {a, WM_DESTROY},     {b, WM_DESTROY},       {a, WM_NCDESTROY},
                                                       {b, WM_NCDESTROY},   {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {top, a, b, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, TheMenuGoesWithTheWindowUnlessTakenOffFirst) {
  // Returns a menu bar with one popup and hands the popup's handle out through `sub`, so a test
  // can check both. With MF_POPUP the ID argument carries the submenu's handle.
  auto menuWithSubmenu = [](HMENU* sub) {
    HMENU bar = CreateMenu();
    *sub = CreatePopupMenu();
    AppendMenuA(*sub, MF_STRING, 1, "Item");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*sub), "File");
    return bar;
  };
  HMENU sub = nullptr;
  HMENU bar = menuWithSubmenu(&sub);
  HWND h = MakeTop(WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(SetMenu(h, bar));
  HMENU seenInNcDestroy = nullptr;
  SetHook([&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // WM_NCDESTROY is the last message a window gets, so this is the latest point at which the
    // hook can ask for its menu.
    if (hwnd == h && m == WM_NCDESTROY) seenInNcDestroy = GetMenu(hwnd);
    return std::nullopt;
  });
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_EQ(seenInNcDestroy, bar) << "the menu is still the window's while it goes";
  // GetMenuItemCount gives -1 for a handle that is not a menu, which is how the test sees that the
  // bar was destroyed.
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(GetMenuItemCount(sub), -1) << "with its submenus";

  // A menu taken off first stays, and so does one the program destroyed itself.
  HMENU kept = menuWithSubmenu(&sub);
  HWND other = MakeTop(WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(SetMenu(other, kept));
  // Setting a null menu detaches the bar without destroying it. From here on the test owns it and
  // has to call DestroyMenu itself.
  ASSERT_TRUE(SetMenu(other, nullptr));
  EXPECT_TRUE(DestroyWindow(other));
  EXPECT_EQ(GetMenuItemCount(kept), 1);
  EXPECT_TRUE(DestroyMenu(kept));
}

TEST_F(WindowTest, BadHandlesFailAndChangeNothing) {
  HWND top = MakeTop();
  HWND gone = MakeTop();
  DestroyWindow(gone);
  // Two kinds of bad handle are tried: one that was a window until a moment ago, and a number made
  // up for the test.
  HWND garbage = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345679));
  // Handed to the rectangle calls as their output. They must fail without writing to it, so these
  // four distinct values have to be intact at the end.
  RECT r{1, 2, 3, 4};
  for (HWND bad : {gone, garbage}) {
    // `fails` is true when the call reports failure in its own way: FALSE, zero or null. That
    // alone proves little for EnableWindow, whose FALSE also means the window was enabled before,
    // so the loop checks the error code too.
    struct Call {
      const char* name;
      std::function<bool()> fails;
    } calls[] = {
        {"GetWindowRect", [&] { return !GetWindowRect(bad, &r); }},
        {"GetClientRect", [&] { return !GetClientRect(bad, &r); }},
        {"SetWindowPos", [&] { return !SetWindowPos(bad, nullptr, 0, 0, 5, 5, 0); }},
        {"MoveWindow", [&] { return !MoveWindow(bad, 0, 0, 5, 5, TRUE); }},
        {"ShowWindow", [&] { return !ShowWindow(bad, SW_SHOW); }},
        {"DestroyWindow", [&] { return !DestroyWindow(bad); }},
        {"SetWindowTextA", [&] { return !SetWindowTextA(bad, "x"); }},
        {"GetWindowLongA", [&] { return GetWindowLongA(bad, GWL_STYLE) == 0; }},
        {"SetWindowLongA", [&] { return SetWindowLongA(bad, GWL_STYLE, 0) == 0; }},
        {"SendMessageA", [&] { return SendMessageA(bad, WM_USER, 0, 0) == 0; }},
        {"PostMessageA", [&] { return !PostMessageA(bad, WM_USER, 0, 0); }},
        {"InvalidateRect", [&] { return !InvalidateRect(bad, nullptr, TRUE); }},
        {"UpdateWindow", [&] { return !UpdateWindow(bad); }},
        {"GetDC", [&] { return GetDC(bad) == nullptr; }},
        {"SetTimer", [&] { return SetTimer(bad, 1, 100, nullptr) == 0; }},
        {"SetParent", [&] { return SetParent(bad, top) == nullptr; }},
        {"EnableWindow", [&] { return !EnableWindow(bad, FALSE); }},
        {"SetFocus", [&] { return SetFocus(bad) == nullptr; }},
        {"GetWindow", [&] { return GetWindow(bad, GW_CHILD) == nullptr; }},
        {"SetMenu", [&] { return !SetMenu(bad, reinterpret_cast<HMENU>(1)); }},
    };
    for (const Call& c : calls) {
      // Cleared before each call, so that every function has to set the error itself and cannot
      // pass on what the previous one left.
      SetLastError(0);
      EXPECT_TRUE(c.fails()) << c.name;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << c.name;
    }
  }
  EXPECT_TRUE(SameRect(r, RECT{1, 2, 3, 4}));
  EXPECT_TRUE(SameRect(WindowRect(top), RECT{80, 80, 560, 400}));
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(WindowTest, WindowLongsAndExtraBytes) {
  HWND h = MakeTop();
  EXPECT_EQ(SetWindowLongA(h, 12, 0x11223344), 0);  // the last four of 16 bytes
  EXPECT_EQ(GetWindowLongA(h, 12), 0x11223344);
  // Offset 8 spans the last two four-byte slots. Its upper half holds the 0x11223344 just written
  // at 12 and its lower half is still zero, hence 0x1122334400000000.
  EXPECT_EQ(SetWindowLongPtrA(h, 8, 0x0102030405060708), 0x1122334400000000);
  SetLastError(0);
  // A read must fit as a whole: four bytes at 13 end at 17, past the 16 available. Eight bytes at
  // 9 end at 17 as well.
  EXPECT_EQ(GetWindowLongA(h, 13), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrA(h, 9, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongA(h, -1000), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // The 32-bit forms cannot carry a 64-bit procedure.
  EXPECT_EQ(GetWindowLongA(h, GWLP_WNDPROC), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

  SetWindowLongPtrA(h, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 77);
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_HWNDPARENT), 0);

  // Subclassing: the new procedure sees the messages first and hands them on.
  static WNDPROC previous = nullptr;
  // The replacement procedure is a lambda without captures, so its counter has to be static. A
  // static keeps its value if the test runs again in the same process, hence the reset before use.
  static int seen = 0;
  seen = 0;
  // The unary plus turns the lambda into a plain function pointer, which reinterpret_cast needs.
  // `previous` receives the fixture's procedure, the one that logs.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 5) ++seen;
        return CallWindowProcA(previous, w, m, wp, lp);
      })));
  ASSERT_NE(previous, nullptr);
  ClearLog();
  SendMessageA(h, WM_USER + 5, 0, 0);
  EXPECT_EQ(seen, 1);
  // One entry in the log shows that the subclass passed the message on exactly once to the logging
  // procedure.
  EXPECT_EQ(MessagesOf(h).size(), 1u);
}

TEST_F(WindowTest, WindowTextTravelsThroughMessages) {
  HWND h = MakeTop();
  EXPECT_EQ(GetWindowTextLengthA(h), 4);
  ClearLog();
  EXPECT_TRUE(SetWindowTextA(h, "Velnorix"));
  char buf[16];
  EXPECT_EQ(GetWindowTextA(h, buf, sizeof(buf)), 8);
  EXPECT_STREQ(buf, "Velnorix");
  // The size counts the terminating null, so a buffer of 4 takes three characters, and the return
  // value leaves the null out.
  EXPECT_EQ(GetWindowTextA(h, buf, 4), 3);
  EXPECT_STREQ(buf, "Vel");
  // Each text call must reach the window as a message; that is what lets a window procedure supply
  // its own text, as the hook below does.
  EXPECT_EQ(Names(MessagesOf(h)), Names({WM_SETTEXT, WM_GETTEXT, WM_GETTEXT}));

  SetHook([](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_GETTEXTLENGTH) return 42;
    // wParam is the buffer size. "ok" needs three bytes with its null, so smaller buffers are left
    // to DefWindowProcA. The answer is 2 because the null is not counted.
    if (m == WM_GETTEXT && wp > 2) {
      std::memcpy(reinterpret_cast<char*>(lp), "ok", 3);
      return 2;
    }
    return std::nullopt;
  });
  // The length comes straight from the window's answer; 42 is returned although the text the hook
  // supplies has two characters.
  EXPECT_EQ(GetWindowTextLengthA(h), 42);
  EXPECT_EQ(GetWindowTextA(h, buf, sizeof(buf)), 2);
  EXPECT_STREQ(buf, "ok");
  EXPECT_EQ(GetWindowTextA(h, buf, 0), 0);
}

// Each window keeps a big and a small icon of its own, apart from its class's; each
// WM_SETICON returns the icon it replaces.
TEST_F(WindowTest, WindowIconsAreSetAndReadThroughMessages) {
  HWND h = MakeTop();
  HWND other = MakeTop();
  const HICON big = LoadIconA(nullptr, IDI_APPLICATION);
  const HICON small = LoadIconA(nullptr, IDI_INFORMATION);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  // A new window has no icon of its own, so the first reads and writes return 0 rather than a
  // default icon.
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
  // ICON_SMALL2 is a way of asking, not a third slot: it returns the icon set with ICON_SMALL.
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(SendMessageA(other, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(GetClassLongPtrA(h, GCLP_HICON), 0u);

  // Null removes an icon; a type that is neither changes nothing.
  EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
  // Type 7 selects neither slot. The write returns 0, the read finds nothing, and the small icon
  // is still in place afterwards.
  EXPECT_EQ(SendMessageA(h, WM_SETICON, 7, reinterpret_cast<LPARAM>(big)), 0);
  EXPECT_EQ(SendMessageA(h, WM_GETICON, 7, 0), 0);
  EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
}

TEST_F(WindowTest, ClassesMatchWithoutCaseAndStayWhileInUse) {
  WNDCLASSEXA wc{};
  EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "usertestplain", &wc));
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // The returned name is the one asked for, in the caller's spelling, not the "UserTestPlain" that
  // was registered.
  EXPECT_STREQ(wc.lpszClassName, "usertestplain");

  WNDCLASSEXA again{};
  again.cbSize = sizeof(again);
  again.lpfnWndProc = DefWindowProcA;
  again.hInstance = GetModuleHandleA(nullptr);
  // Only the letter case differs from the registered name, so this counts as the same class and is
  // refused.
  again.lpszClassName = "USERTESTPLAIN";
  SetLastError(0);
  EXPECT_EQ(RegisterClassExA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  again.cbSize = 0;
  EXPECT_EQ(RegisterClassExA(&again), 0);

  // A global class serves every module; a local one only its own.
  WNDCLASSA local{};
  local.lpfnWndProc = DefWindowProcA;
  local.hInstance = reinterpret_cast<HINSTANCE>(0x4000);
  local.lpszClassName = "LocalOnly";
  const ATOM atom = RegisterClassA(&local);
  ASSERT_NE(atom, 0);
  // The class belongs to module 0x4000 and is not global, so a creation with a null instance does
  // not find it.
  EXPECT_EQ(CreateWindowExA(0, "LocalOnly", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // The atom stands in for the name, and the instance matches the one that registered the class;
  // together they find it.
  HWND h = CreateWindowExA(0, MAKEINTRESOURCEA(atom), nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, local.hInstance,
                           nullptr);
  ASSERT_NE(h, nullptr);
  char name[8];
  // Eight bytes hold seven characters and the null, so "LocalOnly" is cut to "LocalOn" and the
  // return value is 7.
  EXPECT_EQ(GetClassNameA(h, name, sizeof(name)), 7);
  EXPECT_STREQ(name, "LocalOn");
  EXPECT_EQ(GetClassLongPtrA(h, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(DefWindowProcA));
  // `h` still uses the class, so unregistering fails. After DestroyWindow the same request
  // succeeds, even with the name in lower case.
  EXPECT_FALSE(UnregisterClassA("LocalOnly", local.hInstance));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA("localonly", local.hInstance));
  EXPECT_FALSE(GetClassInfoExA(local.hInstance, "LocalOnly", &wc));

  WNDCLASSEXA global{};
  global.cbSize = sizeof(global);
  global.style = CS_GLOBALCLASS;
  global.lpfnWndProc = DefWindowProcA;
  // Registered under a module that neither lookup below names; CS_GLOBALCLASS is what makes both
  // of them find it.
  global.hInstance = reinterpret_cast<HINSTANCE>(0x5000);
  global.lpszClassName = "EveryModule";
  ASSERT_NE(RegisterClassExA(&global), 0);
  EXPECT_TRUE(GetClassInfoExA(nullptr, "everymodule", &wc));
  EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "EVERYMODULE", &wc));
}

TEST_F(WindowTest, EnableWindowSendsEnableAndReportsThePreviousState) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = MakeChild(top, 1, 0, 0, 50, 50);
  SetFocus(child);
  ClearLog();
  // EnableWindow returns whether the window was disabled before: FALSE for the first call, TRUE
  // for the repeat and TRUE again when it is enabled.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(GetFocus(), nullptr) << "a disabled window loses the focus";
  // A disabled window cannot take the focus, so the call returns null and the focus stays where it
  // was, on no window.
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(child, TRUE));
  const std::vector<Logged> enables = EntriesOf(child, WM_ENABLE);
  // Three calls but two changes: disabling a window that is already disabled sends no WM_ENABLE.
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wparam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(enables[1].wparam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowTest, SetMenuShrinksTheClientAreaAndSendsSize) {
  user::SetMenuBarHooks({});  // no menu module: any handle is a menu
  HWND h = MakeTop(0x00CA0000, 0, 0, 508, 254);
  ClearLog();
  EXPECT_TRUE(SetMenu(h, reinterpret_cast<HMENU>(0x1234)));
  EXPECT_EQ(GetMenu(h), reinterpret_cast<HMENU>(0x1234));
  // The menu bar takes 19 more pixels from the height, 229 - 19 = 210, while the window rectangle
  // stays as it was. The client size changed, so one WM_SIZE follows.
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 502, 229 - 19}));
  ASSERT_EQ(EntriesOf(h, WM_SIZE).size(), 1u);
  EXPECT_EQ(EntriesOf(h, WM_SIZE)[0].lparam, MAKELPARAM(502, 210));
  POINT p{0, 0};
  ClientToScreen(h, &p);
  // The window is at the screen's origin, so the client area starts below the 3-pixel frame, the
  // caption and the menu bar: 41 in all.
  EXPECT_EQ(p.y, 3 + 19 + 19);
  HWND child = MakeChild(h, 1, 0, 0, 10, 10);
  // A child window cannot have a menu bar. GetMenu gives null for it, although it was created with
  // ID 1.
  EXPECT_FALSE(SetMenu(child, reinterpret_cast<HMENU>(1)));
  EXPECT_EQ(GetMenu(child), nullptr);
  EXPECT_TRUE(SetMenu(h, nullptr));
  EXPECT_TRUE(SameRect(ClientRect(h), RECT{0, 0, 502, 229}));

  // With a menu module, it decides what a menu is.
  user::MenuBarHooks hooks;
  // Only 0x77 counts as a menu now, so 0x1234, which was accepted without a hook, is refused with
  // ERROR_INVALID_MENU_HANDLE.
  hooks.is_menu = [](HMENU m) -> BOOL { return m == reinterpret_cast<HMENU>(0x77); };
  user::SetMenuBarHooks(hooks);
  SetLastError(0);
  EXPECT_FALSE(SetMenu(h, reinterpret_cast<HMENU>(0x1234)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_TRUE(SetMenu(h, reinterpret_cast<HMENU>(0x77)));
  // The hooks are set through a free function, not through a window or the fixture, so the test
  // takes its own off before it ends.
  user::SetMenuBarHooks({});
}

TEST_F(WindowTest, SetParentMovesAChildUnderAnotherWindow) {
  HWND a = MakeTop();
  HWND b = MakeTop();
  HWND child = MakeChild(a, 1, 5, 5, 20, 20);
  HWND first = MakeChild(b, 2, 0, 0, 20, 20);
  EXPECT_EQ(SetParent(child, b), a);
  EXPECT_EQ(GetParent(child), b);
  // A window moved in with SetParent goes in front of the existing children, unlike a newly
  // created one, which goes to the bottom.
  EXPECT_EQ(GetWindow(b, GW_CHILD), child);
  EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  // `child` is now inside `b`, so putting `b` under it would close a loop in the window tree.
  EXPECT_EQ(SetParent(b, child), nullptr) << "a window cannot go under its own child";
}

TEST_F(WindowTest, EnumChildWindowsVisitsDescendantsInZOrder) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1, 0, 0, 10, 10);
  HWND a1 = MakeChild(a, 11, 0, 0, 5, 5);
  HWND b = MakeChild(top, 2, 0, 0, 10, 10);
  std::vector<HWND> seen;
  // The vector travels through lParam, since the callback has no captures; returning TRUE keeps
  // the enumeration going. A window's own children come directly after it, so `a1` is visited
  // before `b`.
  EnumChildWindows(
      top,
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
}

TEST_F(WindowTest, SystemMetricsAreTheClassicSet) {
  // The frame, caption, menu, border and scroll-bar values are the ones the rectangle tests above
  // compute with, so changing one here means changing those expectations too. The index -1 is
  // unknown and gives 0.
  struct Case {
    int index, value;
  } cases[] = {{SM_CXSCREEN, 1024},
               {SM_CYSCREEN, 768},
               {SM_CYCAPTION, 19},
               {SM_CYMENU, 19},
               {SM_CXFIXEDFRAME, 3},
               {SM_CYFIXEDFRAME, 3},
               {SM_CXFRAME, 4},
               {SM_CYFRAME, 4},
               {SM_CXBORDER, 1},
               {SM_CYBORDER, 1},
               {SM_CXEDGE, 2},
               {SM_CXVSCROLL, 16},
               {SM_CYHSCROLL, 16},
               {SM_CXICON, 32},
               {SM_CXSMICON, 16},
               {SM_CXDOUBLECLK, 4},
               {SM_CYDOUBLECLK, 4},
               {SM_CXMINTRACK, 112},
               {SM_CYMINTRACK, 27},
               {-1, 0},
               {SM_MOUSEPRESENT, 1},
               {SM_CMOUSEBUTTONS, 3},
               {SM_MOUSEWHEELPRESENT, 1},
               {SM_SWAPBUTTON, 0},
               {SM_CXVIRTUALSCREEN, 1024},
               {SM_CYVIRTUALSCREEN, 768},
               {SM_XVIRTUALSCREEN, 0},
               {SM_CMONITORS, 1},
               {SM_SAMEDISPLAYFORMAT, 1},
               {SM_CXMAXTRACK, 1036},
               {SM_CYMAXTRACK, 780},
               {SM_CXMENUCHECK, 13},
               {SM_CXDRAG, 4},
               {SM_CYDRAG, 4},
               {SM_CYSMCAPTION, 16},
               {SM_CXFOCUSBORDER, 1},
               {SM_CXMINIMIZED, 160},
               {SM_CYMINIMIZED, 24},
               {SM_ARRANGE, ARW_HIDE},
               {SM_CXICONSPACING, 75},
               {SM_DBCSENABLED, 0},
               {SM_REMOTESESSION, 0},
               {SM_CXPADDEDBORDER, 0}};
  // The rows have no names, so the index is printed to show which metric failed.
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
}

}  // namespace
}  // namespace usertest
