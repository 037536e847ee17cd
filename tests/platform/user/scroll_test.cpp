// Scrolling pixels: ScrollWindowEx, ScrollWindow and ScrollDC against a per-pixel
// model of what moves where and what is left to paint.
#include <algorithm>
#include <ostream>

#include "user_fixture.h"
#include "w32x/headless.h"

// Rectangles compare and print in the failure output (found by argument lookup).
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace usertest {
namespace {

constexpr int kW = 120;
constexpr int kH = 90;

// A colour for every client pixel, so that each pixel tells where it came from.
COLORREF Pattern(int x, int y) { return RGB((x * 7) & 0xFF, (y * 5) & 0xFF, (x + 3 * y) & 0xFF); }

bool In(const RECT& r, long long x, long long y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT Clip(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return (r.right <= r.left || r.bottom <= r.top) ? RECT{} : r;
}

class ScrollTest : public UserTest {
 protected:
  // A visible top-level window whose kW x kH client area holds the pattern and has
  // nothing left to paint; the window paints nothing itself.
  HWND PatternWindow(DWORD style = WS_POPUP | WS_VISIBLE) {
    HWND top = MakeTop(style, 50, 50, kW, kH);
    w32x::PumpUntilIdle();
    HDC dc = GetDC(top);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) SetPixel(dc, x, y, Pattern(x, y));
    }
    ReleaseDC(top, dc);
    ValidateRect(top, nullptr);
    return top;
  }
  static std::optional<LRESULT> Inert(HWND, UINT m) {
    if (m == WM_ERASEBKGND) return 1;
    return std::nullopt;
  }
};

TEST_F(ScrollTest, BitsMoveInsideTheClipAndTheUncoveredPartIsReported) {
  struct Case {
    const char* name;
    int dx, dy;
    std::optional<RECT> scroll, clip;
  } cases[] = {
      {"down", 0, 10, {}, {}},
      {"left", -7, 0, {}, {}},
      {"diagonal up", 5, -3, {}, {}},
      {"a scroll rectangle clips the bits to itself", 0, 8, RECT{10, 10, 60, 60}, {}},
      {"a wider clip lets bits leave the scroll rectangle", 12, 4, RECT{10, 10, 60, 60}, RECT{0, 0, 100, 80}},
      {"a clip rectangle alone", 0, 15, {}, RECT{20, 0, 80, 100}},
      {"a scroll rectangle past the client area", -4, -6, RECT{-50, 30, 500, 500}, {}},
      {"further than the window is wide", 200, 0, {}, {}},
      {"nothing to move", 0, 0, {}, {}},
  };
  SetHook([](HWND h, UINT m, WPARAM, LPARAM) { return Inert(h, m); });
  for (const Case& c : cases) {
    HWND top = PatternWindow();
    const RECT client{0, 0, kW, kH};
    // The model: bits of scroll ∩ clip move by (dx, dy) and land inside the clip;
    // whatever of the source got no bits is reported.
    const RECT scroll = c.scroll ? Clip(*c.scroll, client) : client;
    const RECT clip = c.clip ? Clip(*c.clip, client) : scroll;
    const RECT src = Clip(scroll, clip);
    RECT want{kW, kH, 0, 0};
    bool any = false;
    int wrong = 0;
    RECT update{-1, -1, -1, -1};
    const int kind = ScrollWindowEx(top, c.dx, c.dy, c.scroll ? &*c.scroll : nullptr, c.clip ? &*c.clip : nullptr,
                                    nullptr, &update, 0);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool moved = In(clip, x, y) && In(src, x - c.dx, y - c.dy);
        const COLORREF expect = moved ? Pattern(x - c.dx, y - c.dy) : Pattern(x, y);
        wrong += w32x::ClientPixel(top, x, y) != expect;
        if (In(src, x, y) && !moved) {
          any = true;
          want = RECT{std::min<LONG>(want.left, x), std::min<LONG>(want.top, y), std::max<LONG>(want.right, x + 1),
                      std::max<LONG>(want.bottom, y + 1)};
        }
      }
    }
    if (!any) want = RECT{};
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(update, want) << c.name;
    EXPECT_EQ(kind == NULLREGION, !any) << c.name;
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(top, &pending, FALSE)) << c.name << ": without SW_INVALIDATE nothing is invalid";
    if (any) {
      // The same again with SW_INVALIDATE: exactly the reported part is to be painted.
      ScrollWindowEx(top, -c.dx, -c.dy, c.scroll ? &*c.scroll : nullptr, c.clip ? &*c.clip : nullptr, nullptr, &update,
                     SW_INVALIDATE);
      ASSERT_TRUE(GetUpdateRect(top, &pending, FALSE)) << c.name;
      EXPECT_EQ(pending, update) << c.name;
    }
    DestroyWindow(top);
  }
  SetHook(nullptr);
}

TEST_F(ScrollTest, WholeClientScrollsReportTheDocumentedStrips) {
  SetHook([](HWND h, UINT m, WPARAM, LPARAM) { return Inert(h, m); });
  struct Case {
    int dx, dy;
    RECT strip;
  } cases[] = {
      {0, 10, {0, 0, kW, 10}}, {0, -10, {0, kH - 10, kW, kH}}, {6, 0, {0, 0, 6, kH}}, {-6, 0, {kW - 6, 0, kW, kH}}};
  for (const Case& c : cases) {
    HWND top = PatternWindow();
    ClearLog();
    ASSERT_TRUE(ScrollWindow(top, c.dx, c.dy, nullptr, nullptr));
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(top, &pending, FALSE));
    EXPECT_EQ(pending, c.strip) << c.dx << "," << c.dy;
    w32x::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(top, {WM_ERASEBKGND}).size(), 1u) << "ScrollWindow's invalidation erases";
    DestroyWindow(top);
  }
  SetHook(nullptr);
}

TEST_F(ScrollTest, HiddenSourcesAndPendingPaintsFollowTheBits) {
  SetHook([](HWND h, UINT m, WPARAM, LPARAM) { return Inert(h, m); });
  // The bits under a WS_CLIPCHILDREN child are not the parent's: where they land is
  // to be painted.
  HWND top = PatternWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  HWND child = MakeChild(top, 1, 0, 0, 20, 20);
  w32x::PumpUntilIdle();
  ValidateRect(top, nullptr);
  RECT update;
  EXPECT_EQ(ScrollWindowEx(top, 0, 30, nullptr, nullptr, nullptr, &update, SW_INVALIDATE), COMPLEXREGION);
  EXPECT_EQ(update, (RECT{0, 0, kW, 50}));
  RECT pending;
  ASSERT_TRUE(GetUpdateRect(top, &pending, FALSE));
  EXPECT_EQ(pending, (RECT{0, 0, kW, 50}));
  // Bits that land under such a child are not shown either: when the child scrolls
  // away with them, its old place is to be painted.
  ValidateRect(top, nullptr);
  EXPECT_EQ(ScrollWindowEx(top, 0, -30, nullptr, nullptr, nullptr, &update, SW_INVALIDATE | SW_SCROLLCHILDREN),
            COMPLEXREGION);
  EXPECT_EQ(update, (RECT{0, 0, kW, kH}));
  RECT childAt;
  GetWindowRect(child, &childAt);
  EXPECT_EQ(childAt.bottom - childAt.top, 20);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  EXPECT_EQ(childAt.top, origin.y - 30);
  DestroyWindow(child);
  DestroyWindow(top);

  // A part still to be painted moves with the bits.
  top = PatternWindow();
  RECT dirty{0, 0, 10, 10};
  InvalidateRect(top, &dirty, FALSE);
  ScrollWindowEx(top, 0, 20, nullptr, nullptr, nullptr, &update, 0);
  ASSERT_TRUE(GetUpdateRect(top, &pending, FALSE));
  EXPECT_EQ(pending, (RECT{0, 20, 10, 30}));
  DestroyWindow(top);
  SetHook(nullptr);
}

TEST_F(ScrollTest, ChildrenMoveWithScrollChildrenOrAWholeScrollWindow) {
  struct Case {
    const char* name;
    bool use_ex;
    UINT flags;
    bool scroll_rect;
    bool moves;
  } cases[] = {
      {"ScrollWindow of the whole client area", false, 0, false, true},
      {"ScrollWindow of a rectangle", false, 0, true, false},
      {"SW_SCROLLCHILDREN", true, SW_SCROLLCHILDREN | SW_INVALIDATE, false, true},
      {"SW_SCROLLCHILDREN with a rectangle under the child", true, SW_SCROLLCHILDREN, true, true},
      {"no SW_SCROLLCHILDREN", true, SW_INVALIDATE, false, false},
  };
  for (const Case& c : cases) {
    HWND top = PatternWindow();
    HWND child = MakeChild(top, 1, 30, 30, 20, 20);
    HWND away = MakeChild(top, 2, 100, 70, 10, 10);
    w32x::PumpUntilIdle();
    ClearLog();
    const RECT area{20, 20, 60, 60};
    const RECT* r = c.scroll_rect ? &area : nullptr;
    if (c.use_ex) {
      ScrollWindowEx(top, 5, -4, r, nullptr, nullptr, nullptr, c.flags);
    } else {
      ScrollWindow(top, 5, -4, r, nullptr);
    }
    POINT at{0, 0};
    MapWindowPoints(child, top, &at, 1);
    EXPECT_EQ(at.x, c.moves ? 35 : 30) << c.name;
    EXPECT_EQ(at.y, c.moves ? 26 : 30) << c.name;
    EXPECT_EQ(MessagesOf(child, {WM_MOVE}).size(), c.moves ? 1u : 0u) << c.name;
    POINT far{0, 0};
    MapWindowPoints(away, top, &far, 1);
    // A rectangle moves only the children it meets; no rectangle moves them all.
    EXPECT_EQ(far.x, c.moves && !c.scroll_rect ? 105 : 100) << c.name;
    w32x::PumpUntilIdle();
    EXPECT_EQ(w32x::ClientPixel(top, at.x + 5, at.y + 5), RGB(212, 208, 200)) << c.name << ": the child is painted";
    DestroyWindow(top);
  }
}

TEST_F(ScrollTest, ScrollDcMovesTheBitsOfTheDcAndReportsTheUncoveredRectangle) {
  SetHook([](HWND h, UINT m, WPARAM, LPARAM) { return Inert(h, m); });
  const RECT area{10, 20, 70, 80};
  struct Case {
    int dx, dy;
    RECT uncovered;
  } cases[] = {{0, 9, {10, 20, 70, 29}},
               {-5, 0, {65, 20, 70, 80}},
               {3, -80, {10, 20, 70, 80}},
               {0x7FFFFFFF, 0, {10, 20, 70, 80}},
               {0, -0x7FFFFFFF - 1, {10, 20, 70, 80}}};
  for (const Case& c : cases) {
    HWND top = PatternWindow();
    HDC dc = GetDC(top);
    RECT update{};
    ASSERT_TRUE(ScrollDC(dc, c.dx, c.dy, &area, nullptr, nullptr, &update));
    EXPECT_EQ(update, c.uncovered) << c.dx << "," << c.dy;
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // In 64 bits: the model must not overflow where the system must not either.
        const bool moved =
            In(area, x, y) && In(area, x - static_cast<long long>(c.dx), y - static_cast<long long>(c.dy));
        wrong += GetPixel(dc, x, y) != (moved ? Pattern(x - c.dx, y - c.dy) : Pattern(x, y));
      }
    }
    EXPECT_EQ(wrong, 0) << c.dx << "," << c.dy;
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(top, &pending, FALSE)) << "ScrollDC invalidates nothing";
    ReleaseDC(top, dc);
    DestroyWindow(top);
  }
  SetHook(nullptr);
}

}  // namespace
}  // namespace usertest
