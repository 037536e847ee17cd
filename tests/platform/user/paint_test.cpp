// Painting: order, clipping, erasing, what a change uncovers, window DCs and what
// reaches the host.
#include "user/menu_bar.h"
#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

// Drives windows through creation, showing, moving and hiding, then compares single pixels read
// from a client area or from the surface the headless host recorded. A typical test builds
// windows, clears the message log, triggers one change and checks the paint order and the pixels,
// so a wrong sequence can be told from wrong clipping. Painting waits for the message queue unless
// UpdateWindow or a repainting move forces it, so the place where a test pumps is part of what it
// checks. Hooks override a window procedure: a returned value takes the message, an empty optional
// passes it on.
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class PaintTest : public UserTest {
 protected:
  // Pumping until idle delivers the paints still waiting in the queue. A test that reads pixels or
  // the log without it sees just what was painted synchronously.
  static void Run() { w32x::PumpUntilIdle(); }
  // The host's record of the surface of the topmost window.
  static const w32x::HeadlessSurface& HostSurface() {
    // At least one surface must exist, since front() of an empty list is undefined and the result
    // of FindSurface is dereferenced unchecked. Tests therefore show a top-level window before
    // calling this.
    w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
    return *host.FindSurface(host.SurfacesTopFirst().front());
  }
  // Surface pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte, so the
  // channels are swapped before comparing: 0xD4D0C8 becomes RGB(212, 208, 200), the same value as
  // kFace.
  static COLORREF AsColorref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
  // A child that takes its paint and erase without drawing anything (as a canvas does).
  static std::optional<LRESULT> Transparent(HWND h, UINT m) {
    // A nonzero answer claims the background is erased, which keeps the default procedure from
    // filling it with the class colour.
    if (m == WM_ERASEBKGND) return 1;
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      // The empty BeginPaint and EndPaint pair is needed although nothing is drawn: it validates
      // the update region, and without that WM_PAINT would be generated again and pumping until
      // idle would not finish.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  }
};

TEST_F(PaintTest, DefWindowProcErasesWithTheSystemColourOfTheClass) {
  HWND top = ShownTop(0x00CA0000, 80, 80, 508, 254);
  // The points are the first client pixel, one in the middle and the last one. A frame of 3 on
  // each side and a caption of 19 leave 508 - 6 = 502 by 254 - 6 - 19 = 229, so the last pixel is
  // 501,228.
  for (POINT p : {POINT{0, 0}, POINT{250, 100}, POINT{501, 228}}) {
    EXPECT_EQ(w32x::ClientPixel(top, p.x, p.y), kFace) << p.x << "," << p.y;
    EXPECT_EQ(AsColorref(HostSurface().ScreenPixel(p.x, p.y)), kFace) << "what the host shows";
  }
  EXPECT_EQ(HostSurface().width, 502);
  EXPECT_EQ(HostSurface().height, 229);
  // The surface starts at the client area, inside the frame: 80 + 3 across, and 80 + 3 + 19 down
  // past the caption.
  EXPECT_EQ(HostSurface().x, 83);
  EXPECT_EQ(HostSurface().y, 80 + 3 + 19);
}

TEST_F(PaintTest, SiblingsPaintInZOrderSoTheLowerLandsOverTheHigher) {
  // The two children overlap from 40 to 60 on both axes. The upper one paints first, so the lower
  // one's blue wins there unless the lower one clips its siblings. WS_CLIPSIBLINGS on the upper
  // one changes nothing, because no sibling lies above it to be cut out.
  struct Case {
    const char* name;
    DWORD upper_style, lower_style;
    COLORREF overlap;
  } cases[] = {
      {"no clipping", 0, 0, kBlue},
      {"the lower one clips its siblings", 0, WS_CLIPSIBLINGS, kRed},
      {"the upper one clips its siblings", WS_CLIPSIBLINGS, 0, kBlue},
  };
  for (const Case& c : cases) {
    HWND top = MakeTop();
    HWND upper = MakeFill(top, 1, RECT{10, 10, 60, 60}, kRed, WS_CHILD | WS_VISIBLE | c.upper_style);
    HWND lower = MakeFill(top, 2, RECT{40, 40, 100, 100}, kBlue, WS_CHILD | WS_VISIBLE | c.lower_style);
    ClearLog();
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, upper, lower})) << c.name;
    // 50,50 lies in the overlap. The three points after it lie in the upper child alone, in the
    // lower child alone and in neither, so they must come out the same whatever the styles are.
    EXPECT_EQ(w32x::ClientPixel(top, 50, 50), c.overlap) << c.name;
    EXPECT_EQ(w32x::ClientPixel(top, 20, 20), kRed) << c.name;
    EXPECT_EQ(w32x::ClientPixel(top, 90, 90), kBlue) << c.name;
    EXPECT_EQ(w32x::ClientPixel(top, 5, 5), kFace) << c.name;
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, AParentWithoutClipChildrenPaintsOverItsChildrenFirst) {
  // The child draws nothing, so the pixel under it shows whether the parent's paint went there.
  // Without WS_CLIPCHILDREN it is the parent's green; with it neither the erase nor the fill may
  // touch the spot, which stays at the surface's initial black.
  struct Case {
    DWORD parent_style;
    COLORREF under_child;
  } cases[] = {{0, kGreen}, {WS_CLIPCHILDREN, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | c.parent_style);
    HWND child = MakeChild(top, 1, 10, 10, 40, 40);
    SetHook([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h == child) return Transparent(h, m);
      if (h == top && m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH green = CreateSolidBrush(kGreen);
        // Larger than the client area on purpose: the DC's clipping, not the rectangle, has to
        // decide which pixels turn green.
        RECT all{0, 0, 1000, 1000};
        FillRect(dc, &all, green);
        DeleteObject(green);
        EndPaint(h, &ps);
        return 0;
      }
      return std::nullopt;
    });
    ClearLog();
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, child}));
    EXPECT_EQ(w32x::ClientPixel(top, 20, 20), c.under_child) << std::hex << c.parent_style;
    EXPECT_EQ(w32x::ClientPixel(top, 5, 5), kGreen);
    // The hook refers to locals of this iteration, so it is removed before they go out of scope
    // and before the window's destruction sends more messages.
    SetHook(nullptr);
    DestroyWindow(top);
  }
}

// A parent without WS_CLIPCHILDREN that lays its children out in WM_SIZE: the child is
// painted at its new place at once (MoveWindow with repaint), and the parent's paint of
// the strip its growth exposed lands over it afterwards. The child must be painted
// again, on every host, and every pixel must match the model of the layout.
TEST_F(PaintTest, ChildrenMovedInWmSizeAreRepaintedAfterTheParentPaintsOverThem) {
  HWND top = MakeTop(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
  HWND child = MakeFill(top, 1, RECT{0, 0, 40, 40}, kRed);
  HWND sibling = MakeFill(top, 2, RECT{0, 0, 20, 20}, kBlue);
  // The children sit 50 pixels in from the right edge and 30 from the bottom one.
  auto layout = [&](int cw, int ch) {
    // Both children end 10 pixels short of the right and bottom edges. The child spans cw - 50 to
    // cw - 10 and the sibling cw - 30 to cw - 10, so the sibling covers the child's lower right
    // quarter.
    MoveWindow(child, cw - 50, ch - 50, 40, 40, TRUE);
    MoveWindow(sibling, cw - 30, ch - 30, 20, 20, TRUE);
  };
  SetHook([&](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h != top) return std::nullopt;
    if (m == WM_SIZE) {
      layout(LOWORD(lp), HIWORD(lp));
      return 0;
    }
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HBRUSH green = CreateSolidBrush(kGreen);
      // Filling rcPaint rather than the whole client area still covers the children, because this
      // parent does not clip them out of its update region.
      FillRect(dc, &ps.rcPaint, green);
      DeleteObject(green);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  });
  ShowWindow(top, SW_SHOWNORMAL);
  Run();
  // The first two sizes grow both ways; the last shrinks the width from 420 to 260 while the
  // height grows, so the children move left and down and the exposed strip is at the bottom alone.
  for (SIZE size : {SIZE{300, 260}, SIZE{420, 300}, SIZE{260, 400}}) {
    SetWindowPos(top, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    Run();
    RECT client;
    GetClientRect(top, &client);
    const RECT childAt{client.right - 50, client.bottom - 50, client.right - 10, client.bottom - 10};
    const RECT siblingAt{client.right - 30, client.bottom - 30, client.right - 10, client.bottom - 10};
    // Every third pixel in both directions is compared and mismatches are counted, so a bad layout
    // gives one failure with a count instead of thousands of messages.
    int wrong = 0;
    for (int y = 0; y < client.bottom; y += 3) {
      for (int x = 0; x < client.right; x += 3) {
        // The sibling was created second, so it is lower and paints over the child.
        const POINT p{x, y};
        // The sibling is tested first because it paints last. PtInRect leaves out the right and
        // bottom edges, which matches the pixels a filled rectangle covers.
        const COLORREF want = PtInRect(&siblingAt, p) ? kBlue : PtInRect(&childAt, p) ? kRed : kGreen;
        wrong += w32x::ClientPixel(top, x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << size.cx << "x" << size.cy;
    // Five pixels inside the child and 15 short of the sibling, so this point shows the child's
    // own colour even if the sampled grid is changed.
    EXPECT_EQ(w32x::ClientPixel(top, client.right - 45, client.bottom - 45), kRed) << size.cx << "x" << size.cy;
  }
  SetHook(nullptr);
  DestroyWindow(top);
}

TEST_F(PaintTest, HidingAChildRepaintsWhatItUncoveredAndPresentsOnlyThat) {
  HWND top = MakeTop();
  HWND upper = MakeFill(top, 1, RECT{10, 10, 60, 60}, kRed);
  HWND lower = MakeFill(top, 2, RECT{40, 40, 100, 100}, kBlue);
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  Run();
  ClearLog();
  ShowWindow(upper, SW_HIDE);
  Run();
  // The parent repaints the uncovered square from 10 to 60, and the lower sibling follows because
  // that square reaches into it.
  EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, lower}));
  EXPECT_EQ(w32x::ClientPixel(top, 20, 20), kFace);
  EXPECT_EQ(w32x::ClientPixel(top, 50, 50), kBlue);
  // The last paint is the lower sibling's, so the last rectangle presented is the uncovered 10 to
  // 60 cut with the sibling's 40 to 100, which gives 40 to 60 on both axes. Presenting the whole
  // sibling would give a right edge of 100.
  const host::Rect last = HostSurface().lastPresented;
  EXPECT_EQ(last.left, 40);
  EXPECT_EQ(last.top, 40);
  EXPECT_EQ(last.right, 60);
  EXPECT_EQ(last.bottom, 60);
  EXPECT_EQ(AsColorref(HostSurface().ScreenPixel(20, 20)), kFace);

  // Showing it again repaints it alone, over the lower sibling.
  ClearLog();
  ShowWindow(upper, SW_SHOWNORMAL);
  Run();
  EXPECT_EQ(PaintOrder(), (std::vector<HWND>{upper}));
  // Red wins here although the window is higher in the order and would be overpainted in a full
  // paint: the lower sibling was not invalidated, so nothing is drawn after it.
  EXPECT_EQ(w32x::ClientPixel(top, 50, 50), kRed);
}

TEST_F(PaintTest, InvalidationReachesChildrenNeverParents) {
  struct Case {
    DWORD parent_style;
    bool child_reached;
  } cases[] = {{0, true}, {WS_CLIPCHILDREN, false}};
  for (const Case& c : cases) {
    HWND top = ShownTop(WS_OVERLAPPEDWINDOW | c.parent_style);
    HWND child = MakeChild(top, 1, 50, 50, 100, 100);
    // The initial paints have to be finished first, or their leftover update regions would answer
    // the GetUpdateRect calls below.
    Run();
    RECT r;
    InvalidateRect(child, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
    // Clears the child's own invalidation, so an update region found later can have come just from
    // the parent.
    ValidateRect(child, nullptr);
    const RECT area{0, 0, 60, 70};
    InvalidateRect(top, &area, TRUE);
    EXPECT_TRUE(GetUpdateRect(top, &r, FALSE));
    EXPECT_EQ(GetUpdateRect(child, &r, FALSE), c.child_reached ? TRUE : FALSE);
    if (c.child_reached) {
      // The child sits at 50,50, and the parent's area ends at 60,70. Their overlap is 50 to 60 by
      // 50 to 70, which is 0 to 10 by 0 to 20 in the child's own coordinates.
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right, 10);
      EXPECT_EQ(r.bottom, 20);
    }
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, BeginPaintGivesANewDcClippedToTheUpdateRegion) {
  HWND top = ShownTop();
  HWND child = MakeChild(top, 1, 10, 10, 100, 100);
  Run();
  // An erase request sends WM_ERASEBKGND once, and fErase reports whether the erasing is still to
  // be done: answer 1 clears it, answer 0 leaves it TRUE for the painter. Without a request no
  // message is sent and fErase stays FALSE.
  struct Case {
    BOOL erase;
    LRESULT erase_answer;
    BOOL f_erase;
    size_t erase_messages;
  } cases[] = {{TRUE, 1, FALSE, 1}, {TRUE, 0, TRUE, 1}, {FALSE, 1, FALSE, 0}};
  for (const Case& c : cases) {
    PAINTSTRUCT seen{};
    RECT clip{};
    // Start values that differ from the expected white and black, so the checks fail if the paint
    // handler never ran.
    COLORREF bk = 0, text = 1;
    SetHook([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h != child) return std::nullopt;
      if (m == WM_ERASEBKGND) return c.erase_answer;
      if (m == WM_PAINT) {
        HDC dc = BeginPaint(h, &seen);
        GetClipBox(dc, &clip);
        bk = GetBkColor(dc);
        text = GetTextColor(dc);
        SetBkColor(dc, kRed);  // a change that must not reach the next paint
        SetTextColor(dc, kBlue);
        EndPaint(h, &seen);
        return 0;
      }
      return std::nullopt;
    });
    ClearLog();
    const RECT area{5, 6, 20, 30};
    InvalidateRect(child, &area, c.erase);
    Run();
    EXPECT_EQ(seen.fErase, c.f_erase);
    EXPECT_EQ(seen.rcPaint.left, 5);
    EXPECT_EQ(seen.rcPaint.top, 6);
    EXPECT_EQ(seen.rcPaint.right, 20);
    EXPECT_EQ(seen.rcPaint.bottom, 30);
    EXPECT_EQ(clip.left, 5);
    EXPECT_EQ(clip.bottom, 30);
    EXPECT_EQ(bk, RGB(255, 255, 255));
    EXPECT_EQ(text, RGB(0, 0, 0));
    EXPECT_EQ(EntriesOf(child, WM_ERASEBKGND).size(), c.erase_messages);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(child, &r, FALSE)) << "BeginPaint validates";
  }
}

TEST_F(PaintTest, WindowDcsAreClippedToTheClientAreasOfTheWindowAndItsAncestors) {
  // In the top window's coordinates the child spans 10 to 50 and the grandchild 40 to 80. Filling
  // through the grandchild's DC may therefore colour just 40 to 50, the part inside its parent.
  HWND top = ShownTop();
  HWND child = MakeChild(top, 1, 10, 10, 40, 40);
  HWND grandchild = MakeChild(child, 2, 30, 30, 40, 40);  // reaches past its parent
  HWND hidden = MakeChild(top, 3, 100, 100, 20, 20, WS_CHILD);
  Run();
  HBRUSH red = CreateSolidBrush(kRed);
  RECT everything{-1000, -1000, 1000, 1000};
  for (HWND h : {grandchild, hidden}) {
    HDC dc = GetDC(h);
    // A hidden window still gets a DC that names it; it is the clipping that makes drawing through
    // it have no effect.
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), h);
    FillRect(dc, &everything, red);
    EXPECT_EQ(ReleaseDC(h, dc), 1);
  }
  DeleteObject(red);
  EXPECT_EQ(w32x::ClientPixel(top, 45, 45), kRed);
  EXPECT_EQ(w32x::ClientPixel(top, 49, 49), kRed);
  EXPECT_EQ(w32x::ClientPixel(top, 50, 50), kFace) << "outside the parent's client area";
  EXPECT_EQ(w32x::ClientPixel(top, 39, 39), kFace);
  EXPECT_EQ(w32x::ClientPixel(top, 110, 110), kFace) << "a hidden window's DC draws nothing";
  // A handle that was never given out is refused with 0 instead of being released.
  EXPECT_EQ(ReleaseDC(top, reinterpret_cast<HDC>(0x1234)), 0);

  // The probe of a transparent window reads what its parent painted there.
  HDC dc = GetDC(child);
  EXPECT_EQ(GetPixel(dc, 2, 2), kFace);
  ReleaseDC(child, dc);
}

TEST_F(PaintTest, TheDesktopDcHasPixelsOfItsOwn) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), GetDesktopWindow());
  // The last pixel of a 1024 by 768 screen. One column further is outside, where GetPixel reports
  // CLR_INVALID.
  SetPixel(dc, 1023, 767, RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1023, 767), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1024, 767), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST_F(PaintTest, ADisplayDcDrawsWhereTheDesktopDcDoes) {
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(display, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(SetPixelV(display, 700, 500, RGB(9, 8, 7)));
  HDC desktop = GetDC(nullptr);
  // The pixel was set through the display DC and is read through the desktop's, which shows that
  // both draw on the same pixels.
  EXPECT_EQ(GetPixel(desktop, 700, 500), RGB(9, 8, 7));
  ReleaseDC(nullptr, desktop);
  EXPECT_EQ(WindowFromDC(display), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, display), 0) << "the caller's, not the window system's";
  EXPECT_TRUE(DeleteDC(display));
}

TEST_F(PaintTest, GetDCOrgExIsTheDcsCornerOnTheScreen) {
  HWND top = ShownTop(WS_OVERLAPPEDWINDOW, 120, 90, 300, 200);
  HWND child = MakeChild(top, 1, 30, 20, 100, 60);
  for (HWND h : {top, child}) {
    POINT corner{0, 0};
    ClientToScreen(h, &corner);
    HDC dc = GetDC(h);
    // Set to -1,-1 so that a call which returns success without writing the point is noticed.
    POINT org{-1, -1};
    EXPECT_TRUE(GetDCOrgEx(dc, &org));
    EXPECT_EQ(org.x, corner.x);
    EXPECT_EQ(org.y, corner.y);
    ReleaseDC(h, dc);
    RECT window;
    GetWindowRect(h, &window);
    // A window DC starts at the outer corner, so for the top window its origin differs from the
    // client DC's by frame and caption. The child has no border, and both origins agree.
    dc = GetWindowDC(h);
    EXPECT_TRUE(GetDCOrgEx(dc, &org));
    EXPECT_EQ(org.x, window.left);
    EXPECT_EQ(org.y, window.top);
    ReleaseDC(h, dc);
  }
  // Moved: the DC handed out next follows.
  MoveWindow(top, 10, 15, 300, 200, TRUE);
  POINT corner{0, 0};
  // The child itself was not moved. Its screen corner changed with its parent, so the origin has
  // to be worked out again when the DC is handed out.
  ClientToScreen(child, &corner);
  HDC dc = GetDC(child);
  POINT org;
  GetDCOrgEx(dc, &org);
  EXPECT_EQ(org.x, corner.x);
  EXPECT_EQ(org.y, corner.y);
  ReleaseDC(child, dc);
}

TEST_F(PaintTest, ChildBordersAndEdgesArePaintedInTheParentsSurface) {
  HWND top = MakeTop();
  HWND bordered = MakeChild(top, 1, 10, 10, 40, 40, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND sunken = MakeChild(top, 2, 100, 10, 40, 40, WS_CHILD | WS_VISIBLE, kPlain, WS_EX_CLIENTEDGE);
  ClearLog();
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  // WM_PAINT comes first because BeginPaint sends the other two from inside its handling: the
  // border first, then the background.
  EXPECT_EQ(Names(MessagesOf(bordered, {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND})),
            Names({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
  EXPECT_EQ(w32x::ClientPixel(top, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(w32x::ClientPixel(top, 49, 30), RGB(0, 0, 0));
  EXPECT_EQ(w32x::ClientPixel(top, 11, 11), kFace);
  // The sunken edge is two pixels wide. On the top left the outer line is at 100,10 and the inner
  // one at 101,11; on the bottom right the outer is at 139,49 and the inner at 138,48. The client
  // area begins at 102,12.
  EXPECT_EQ(w32x::ClientPixel(top, 100, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(top, 101, 11), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(w32x::ClientPixel(top, 139, 49), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(w32x::ClientPixel(top, 138, 48), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(w32x::ClientPixel(top, 102, 12), kFace);
  (void)sunken;
}

TEST_F(PaintTest, TheMenuBarSitsAtTheTopOfTheSurface) {
  user::SetMenuBarHooks({});  // no menu module: an empty bar
  HWND top = MakeTop(0x00CA0000, 0, 0, 300, 200);
  SetMenu(top, reinterpret_cast<HMENU>(1));
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  const w32x::HeadlessSurface& s = HostSurface();
  // Frame and caption are taken off, but the bar is not: it occupies the first 19 rows of the
  // surface. Surface row 19 is therefore client row 0, as the next checks confirm.
  EXPECT_EQ(s.height, 200 - 6 - 19);
  EXPECT_EQ(AsColorref(s.ScreenPixel(5, 5)), GetSysColor(COLOR_MENU));
  EXPECT_EQ(AsColorref(s.ScreenPixel(5, 19)), kFace);
  EXPECT_EQ(w32x::ClientPixel(top, 5, 0), kFace);
  RECT bar;
  ASSERT_TRUE(user::GetMenuBarRect(top, &bar));
  // With the window at 0,0 the bar runs between the side frames, 3 to 297, and from 3 + 19 = 22
  // below the caption to 41.
  EXPECT_EQ(bar.left, 3);
  EXPECT_EQ(bar.top, 3 + 19);
  EXPECT_EQ(bar.right, 297);
  EXPECT_EQ(bar.bottom, 3 + 19 + 19);
}

// What the hooks saw. They capture nothing, so they leave their arguments here for the test to
// read.
struct HookCalls {
  std::vector<RECT> painted;
  std::vector<POINT> pressed;
  HWND window = nullptr;
};
HookCalls g_hook_calls;

TEST_F(PaintTest, TheMenuModuleDrawsAndTracksTheBarThroughItsHooks) {
  // The record is global and outlives a test, so it starts empty each time the test runs.
  g_hook_calls = HookCalls{};
  user::MenuBarHooks hooks;
  hooks.paint = [](HWND w, HDC dc, const RECT& bar) {
    g_hook_calls.window = w;
    g_hook_calls.painted.push_back(bar);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{-100, -100, 1000, 1000};
    FillRect(dc, &all, blue);  // clipped to the bar
    DeleteObject(blue);
  };
  hooks.mouse_down = [](HWND, POINT p) { g_hook_calls.pressed.push_back(p); };
  user::SetMenuBarHooks(hooks);
  HWND top = MakeTop(0x00CA0000, 0, 0, 300, 200);
  SetMenu(top, reinterpret_cast<HMENU>(1));
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  ASSERT_EQ(g_hook_calls.painted.size(), 1u);
  EXPECT_EQ(g_hook_calls.window, top);
  // The hook gets the bar in its own coordinates, starting at 0,0: 300 - 6 = 294 wide and 19 high.
  // Pixel 293,18 is its last one, and the row below belongs to the client area.
  EXPECT_EQ(g_hook_calls.painted[0].right, 294);
  EXPECT_EQ(g_hook_calls.painted[0].bottom, 19);
  EXPECT_EQ(AsColorref(HostSurface().ScreenPixel(293, 18)), kBlue);
  EXPECT_EQ(AsColorref(HostSurface().ScreenPixel(293, 19)), kFace);
  // The hook runs inside this call; the second paint is counted without pumping.
  DrawMenuBar(top);
  EXPECT_EQ(g_hook_calls.painted.size(), 2u);
  // A press on the bar (above the client area) reaches the hook in bar coordinates.
  w32x::Click(top, 40, -10);
  Run();
  ASSERT_EQ(g_hook_calls.pressed.size(), 1u);
  EXPECT_EQ(g_hook_calls.pressed[0].x, 40);
  // The bar starts 19 rows above the client area, so client row -10 is bar row 19 - 10 = 9.
  EXPECT_EQ(g_hook_calls.pressed[0].y, 9);
  EXPECT_EQ(EntriesOf(top, WM_NCLBUTTONDOWN).at(0).wparam, static_cast<WPARAM>(HTMENU));
  // The hooks stay installed beyond this window, so they are emptied again for later tests.
  user::SetMenuBarHooks({});
}

TEST_F(PaintTest, MoveWindowWithRepaintPaintsAtOnce) {
  HWND top = ShownTop();
  HWND child = MakeFill(top, 1, RECT{10, 10, 30, 30}, kRed);
  Run();
  ClearLog();
  MoveWindow(child, 100, 100, 20, 20, TRUE);
  // Checked before pumping: the child was painted inside MoveWindow, and the parent, whose area it
  // uncovered, was not.
  EXPECT_EQ(PaintOrder(), (std::vector<HWND>{child}));
  EXPECT_EQ(w32x::ClientPixel(top, 105, 105), kRed);
  EXPECT_EQ(w32x::ClientPixel(top, 15, 15), kRed) << "the uncovered part waits for the queue";
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 15, 15), kFace);
}

TEST_F(PaintTest, ASizeChangeKeepsWhatStaysValidUnlessTheClassRedrawsWhole) {
  struct Case {
    const char* cls;
    bool marker_survives;
  } cases[] = {{kPlain, true}, {kRedraw, false}};
  for (const Case& c : cases) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, c.cls);
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);
    HDC dc = GetDC(top);
    // A marker drawn outside any paint. No handler would draw it again, so it lasts just as long
    // as its pixel is not invalidated.
    SetPixel(dc, 5, 5, kRed);
    ReleaseDC(top, dc);
    SetWindowPos(top, nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER);
    Run();
    EXPECT_EQ(w32x::ClientPixel(top, 5, 5), c.marker_survives ? kRed : kFace) << c.cls;
    // Outside the old width of 200, so this pixel is newly exposed and must be erased for both
    // classes.
    EXPECT_EQ(w32x::ClientPixel(top, 250, 200), kFace) << c.cls;
    DestroyWindow(top);
  }
}

}  // namespace
}  // namespace usertest
