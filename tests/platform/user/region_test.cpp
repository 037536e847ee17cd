// The window calls that take regions: InvalidateRgn, ValidateRgn, GetUpdateRgn,
// RedrawWindow with a region, the regions that scrolling fills, and window regions
// (SetWindowRgn, GetWindowRgn, GetWindowRgnBox). Regions with holes and many
// rectangles are checked pixel by pixel against PtInRegion of the region given.
#include "user_fixture.h"

namespace usertest {
namespace {

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 60 x 40 frame at (20, 10) with a 20 x 10 hole: four rectangles, one band with two.
HRGN Ring() {
  HRGN outer = CreateRectRgn(20, 10, 80, 50);
  HRGN hole = CreateRectRgn(40, 25, 60, 35);
  CombineRgn(outer, outer, hole, RGN_DIFF);
  DeleteObject(hole);
  return outer;
}

class RegionTest : public UserTest {
 protected:
  static void Run() { w32x::PumpUntilIdle(); }
  // Paints its whole client area red on WM_PAINT, through BeginPaint's clip.
  static void PaintRedOn(HWND target) {
    SetHook([target](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h != target || m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT all{0, 0, 1000, 1000};
      HBRUSH red = CreateSolidBrush(kRed);
      FillRect(dc, &all, red);
      DeleteObject(red);
      EndPaint(h, &ps);
      return 0;
    });
  }
  // Every pixel of the client area (w x h) is red exactly where `expected` holds it.
  static void ExpectRedWhere(HWND h, HRGN expected, int w, int hgt, const char* what) {
    int wrong = 0;
    for (int y = 0; y < hgt; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool red = w32x::ClientPixel(h, x, y) == kRed;
        if (red != (PtInRegion(expected, x, y) != 0) && wrong++ < 3) {
          ADD_FAILURE() << what << ": pixel " << x << "," << y << (red ? " painted" : " not painted");
        }
      }
    }
  }
  static HRGN UpdateOf(HWND h, int* type = nullptr) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const int t = GetUpdateRgn(h, r, FALSE);
    if (type) *type = t;
    return r;
  }
};

TEST_F(RegionTest, AnInvalidatedRegionWithAHoleIsTheUpdateRegionAndBeginPaintsClip) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 120, 80);
  Run();
  HRGN ring = Ring();
  // A second piece apart from the ring: the update region is their union.
  HRGN corner = CreateRectRgn(100, 60, 110, 70);
  EXPECT_TRUE(InvalidateRgn(top, ring, FALSE));
  EXPECT_TRUE(InvalidateRgn(top, corner, FALSE));
  HRGN expected = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(expected, ring, corner, RGN_OR);

  int type = 0;
  HRGN update = UpdateOf(top, &type);
  EXPECT_EQ(type, COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(update, expected));
  RECT box{};
  EXPECT_TRUE(GetUpdateRect(top, &box, FALSE));
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.bottom, 70);

  PaintRedOn(top);
  ClearLog();
  Run();
  EXPECT_EQ(MessagesOf(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT})) << "bErase FALSE";
  ExpectRedWhere(top, expected, 120, 80, "BeginPaint's clip");
  update = UpdateOf(top, &type);
  EXPECT_EQ(type, NULLREGION);

  // The region is not taken over: it stays the caller's.
  EXPECT_EQ(GetObjectType(ring), static_cast<DWORD>(OBJ_REGION));
  for (HRGN r : {ring, corner, expected, update}) DeleteObject(r);
}

TEST_F(RegionTest, InvalidateAndValidateWithoutARegionTakeTheWholeClientArea) {
  HWND top = ShownTop(WS_OVERLAPPEDWINDOW, 100, 100, 200, 150);
  Run();
  RECT client;
  GetClientRect(top, &client);
  EXPECT_TRUE(InvalidateRgn(top, nullptr, TRUE));
  int type = 0;
  HRGN update = UpdateOf(top, &type);
  EXPECT_EQ(type, SIMPLEREGION);
  HRGN whole = CreateRectRgnIndirect(&client);
  EXPECT_TRUE(EqualRgn(update, whole)) << "in client coordinates";

  // Validating a region in the middle leaves a frame around a hole.
  HRGN middle = CreateRectRgn(50, 40, 90, 70);
  EXPECT_TRUE(ValidateRgn(top, middle));
  CombineRgn(whole, whole, middle, RGN_DIFF);
  DeleteObject(update);
  update = UpdateOf(top, &type);
  EXPECT_EQ(type, COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(update, whole));

  EXPECT_TRUE(ValidateRgn(top, nullptr));
  DeleteObject(update);
  update = UpdateOf(top, &type);
  EXPECT_EQ(type, NULLREGION);
  ClearLog();
  Run();
  EXPECT_TRUE(MessagesOf(top, {WM_PAINT, WM_ERASEBKGND}).empty());
  for (HRGN r : {update, whole, middle}) DeleteObject(r);
}

TEST_F(RegionTest, BadHandlesFailAndChangeNothing) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 50, 50);
  Run();
  HBRUSH notARegion = CreateSolidBrush(kRed);
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  HGDIOBJ asRegion = notARegion;
  EXPECT_FALSE(InvalidateRgn(top, static_cast<HRGN>(asRegion), FALSE));
  EXPECT_FALSE(ValidateRgn(top, static_cast<HRGN>(asRegion)));
  EXPECT_EQ(GetUpdateRgn(top, static_cast<HRGN>(asRegion), FALSE), ERROR);
  EXPECT_FALSE(RedrawWindow(top, nullptr, static_cast<HRGN>(asRegion), RDW_INVALIDATE));
  EXPECT_EQ(ScrollWindowEx(top, 0, 5, nullptr, nullptr, static_cast<HRGN>(asRegion), nullptr, 0), ERROR);
  EXPECT_EQ(GetUpdateRgn(top, r, FALSE), NULLREGION) << "nothing was invalidated";
  EXPECT_FALSE(InvalidateRgn(reinterpret_cast<HWND>(0x7777), r, FALSE));
  EXPECT_EQ(GetUpdateRgn(reinterpret_cast<HWND>(0x7777), r, FALSE), ERROR);
  EXPECT_EQ(SetWindowRgn(top, static_cast<HRGN>(asRegion), TRUE), 0);
  EXPECT_EQ(GetObjectType(notARegion), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(notARegion);
  DeleteObject(r);
}

TEST_F(RegionTest, GetUpdateRgnWithEraseErasesOnceAndDrawsTheChildrensFrames) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 200, 150);
  HWND child = MakeChild(top, 1, 10, 10, 80, 60, WS_CHILD | WS_VISIBLE | WS_BORDER);
  Run();
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  InvalidateRect(top, nullptr, TRUE);
  ClearLog();
  EXPECT_EQ(GetUpdateRgn(top, r, FALSE), SIMPLEREGION);
  EXPECT_TRUE(Log().empty()) << "bErase FALSE draws nothing";
  EXPECT_EQ(GetUpdateRgn(top, r, TRUE), SIMPLEREGION);
  EXPECT_EQ(MessagesOf(top, {WM_ERASEBKGND, WM_NCPAINT}), (std::vector<UINT>{WM_ERASEBKGND}));
  EXPECT_EQ(MessagesOf(child, {WM_ERASEBKGND, WM_NCPAINT}), (std::vector<UINT>{WM_NCPAINT}));
  ClearLog();
  EXPECT_EQ(GetUpdateRgn(top, r, TRUE), SIMPLEREGION);
  EXPECT_TRUE(MessagesOf(top, {WM_ERASEBKGND}).empty()) << "the erase happened";
  ClearLog();
  Run();
  EXPECT_TRUE(MessagesOf(top, {WM_ERASEBKGND}).empty());
  EXPECT_EQ(MessagesOf(top, {WM_PAINT}).size(), 1u) << "the update region stays until painted";
  DeleteObject(r);
}

// RedrawWindow does with a region exactly what it does with the same rectangle: the
// messages, the update regions of the window and its child, what is painted.
TEST_F(RegionTest, RedrawWindowTakesARegionAsItTakesARectangle) {
  const UINT flagSets[] = {
      RDW_INVALIDATE,
      RDW_INVALIDATE | RDW_ERASE,
      RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ERASENOW,
      RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW,
      RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW,
      RDW_INVALIDATE | RDW_NOCHILDREN,
      RDW_VALIDATE,
      RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME,
      RDW_VALIDATE | RDW_NOCHILDREN,
      RDW_INTERNALPAINT | RDW_UPDATENOW,
  };
  const RECT area{15, 5, 70, 45};
  struct Outcome {
    std::vector<UINT> topMessages, childMessages;
    HRGN topUpdate, childUpdate;
  };
  auto run = [&](UINT flags, bool useRegion) {
    HWND top = ShownTop(WS_POPUP | WS_CLIPCHILDREN, 100, 100, 120, 80);
    HWND child = MakeChild(top, 1, 10, 10, 50, 40, WS_CHILD | WS_VISIBLE | WS_BORDER);
    Run();
    if (flags & RDW_VALIDATE) RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ClearLog();
    HRGN region = CreateRectRgnIndirect(&area);
    // With a region given, the rectangle is ignored.
    const RECT elsewhere{90, 60, 100, 70};
    EXPECT_TRUE(useRegion ? RedrawWindow(top, &elsewhere, region, flags) : RedrawWindow(top, &area, nullptr, flags));
    DeleteObject(region);
    Outcome o{MessagesOf(top, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}),
              MessagesOf(child, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}), UpdateOf(top), UpdateOf(child)};
    DestroyWindow(top);
    return o;
  };
  for (UINT flags : flagSets) {
    Outcome byRect = run(flags, false);
    Outcome byRegion = run(flags, true);
    EXPECT_EQ(Names(byRegion.topMessages), Names(byRect.topMessages)) << std::hex << flags;
    EXPECT_EQ(Names(byRegion.childMessages), Names(byRect.childMessages)) << std::hex << flags;
    EXPECT_TRUE(EqualRgn(byRegion.topUpdate, byRect.topUpdate)) << std::hex << flags;
    EXPECT_TRUE(EqualRgn(byRegion.childUpdate, byRect.childUpdate)) << std::hex << flags;
    for (HRGN r : {byRect.topUpdate, byRect.childUpdate, byRegion.topUpdate, byRegion.childUpdate}) DeleteObject(r);
  }
}

TEST_F(RegionTest, RedrawWindowUpdatesARegionWithAHoleAtOnce) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 120, 80);
  Run();
  PaintRedOn(top);
  HRGN ring = Ring();
  ClearLog();
  EXPECT_TRUE(RedrawWindow(top, nullptr, ring, RDW_INVALIDATE | RDW_UPDATENOW));
  EXPECT_EQ(MessagesOf(top, {WM_PAINT}).size(), 1u);
  ExpectRedWhere(top, ring, 120, 80, "RDW_UPDATENOW");
  DeleteObject(ring);
}

TEST_F(RegionTest, ScrollingFillsTheUpdateRegionItReports) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 120, 80);
  Run();
  // A pending paint inside the source has no valid bits to move: the uncovered part
  // is the strip the move left plus where that paint lands.
  const RECT pending{40, 40, 50, 50};
  InvalidateRect(top, &pending, FALSE);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  RECT bounds{};
  const int type = ScrollWindowEx(top, 0, 10, nullptr, nullptr, out, &bounds, 0);
  HRGN expected = CreateRectRgn(0, 0, 120, 10);
  HRGN landed = CreateRectRgn(40, 50, 50, 60);
  CombineRgn(expected, expected, landed, RGN_OR);
  EXPECT_EQ(type, COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(out, expected));
  RECT box{};
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, bounds.left);
  EXPECT_EQ(box.top, bounds.top);
  EXPECT_EQ(box.right, bounds.right);
  EXPECT_EQ(box.bottom, bounds.bottom);

  HDC dc = GetDC(top);
  const RECT scroll{0, 0, 60, 60};
  EXPECT_TRUE(ScrollDC(dc, 5, 0, &scroll, nullptr, out, &bounds));
  HRGN strip = CreateRectRgn(0, 0, 5, 60);
  EXPECT_TRUE(EqualRgn(out, strip));
  ReleaseDC(top, dc);
  for (HRGN r : {out, expected, landed, strip}) DeleteObject(r);
}

TEST_F(RegionTest, AWindowRegionWithAHoleClipsPaintingAndHitTesting) {
  HWND top = ShownTop(WS_POPUP, 100, 100, 120, 80);
  HWND child = MakeFill(top, 1, RECT{0, 0, 100, 60}, kRed);
  Run();
  HRGN ring = Ring();
  ClearLog();
  EXPECT_NE(SetWindowRgn(child, ring, TRUE), 0);
  EXPECT_EQ(MessagesOf(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  Run();
  // The child lies at the parent's client corner, so its window and the parent's
  // client coordinates agree.
  HRGN model = Ring();
  ExpectRedWhere(top, model, 120, 80, "the child draws only inside its region");
  POINT inFrame{100 + 25, 100 + 15}, inHole{100 + 50, 100 + 30};
  EXPECT_EQ(WindowFromPoint(inFrame), child);
  EXPECT_EQ(WindowFromPoint(inHole), top);

  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(child, copy), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(copy, model));
  RECT box{};
  EXPECT_EQ(GetWindowRgnBox(child, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 80);
  EXPECT_EQ(box.bottom, 50);
  EXPECT_EQ(GetWindowRgn(top, copy), ERROR) << "a window without a region";
  EXPECT_EQ(GetWindowRgnBox(top, &box), ERROR);

  // A new region replaces the old, which the system deletes; so it does with the last
  // one when the window goes.
  HRGN square = CreateRectRgn(0, 0, 10, 10);
  EXPECT_NE(SetWindowRgn(child, square, TRUE), 0);
  EXPECT_EQ(GetObjectType(ring), 0u);
  EXPECT_EQ(GetWindowRgn(child, copy), SIMPLEREGION);
  Run();
  EXPECT_EQ(w32x::ClientPixel(top, 50, 30), kFace) << "the parent repaints what the old region showed";
  DestroyWindow(child);
  EXPECT_EQ(GetObjectType(square), 0u);
  for (HRGN r : {model, copy}) DeleteObject(r);
}

TEST_F(RegionTest, SetWindowRgnRedrawsOnlyWhenAsked) {
  for (BOOL redraw : {FALSE, TRUE}) {
    HWND top = ShownTop(WS_POPUP, 100, 100, 120, 80);
    Run();
    ClearLog();
    EXPECT_NE(SetWindowRgn(top, CreateEllipticRgn(0, 0, 120, 80), redraw), 0);
    Run();
    EXPECT_EQ(MessagesOf(top, {WM_PAINT}).size(), redraw ? 1u : 0u) << redraw;
    // Without a region the whole rectangle is the window's again.
    EXPECT_NE(SetWindowRgn(top, nullptr, redraw), 0);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top, copy), ERROR);
    DeleteObject(copy);
    DestroyWindow(top);
  }
}

}  // namespace
}  // namespace usertest
