// The trackbar: range, position and tick messages, dragging the thumb, paging on the
// channel, the keys, and its picture.
#include <gtest/gtest.h>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::RunMessageTable;

// Drives a real trackbar control through messages, mouse and keys, then checks its answers, its
// scroll notifications and its pixels. Make creates the control on the fixture's form, input goes
// in through SendMessageA or the w32x helpers, and Scrolls turns the messages the form logged into
// pairs of code and position. Tests that use simulated input call Show first and Pump before they
// read results, so that queued work has been handled. Log().clear() separates two phases within
// one test.
class TrackbarTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }
  // The base style 0x50010040 is WS_CHILD, WS_VISIBLE, WS_TABSTOP and TBS_FIXEDLENGTH, so extra
  // can add bits but not remove these. The default 216 by 32 is what the pixel arithmetic in the
  // drag and drawing tests relies on.
  HWND Make(DWORD extra = 0, int width = 216, int height = 32) {
    return Create(TRACKBAR_CLASSA, 0x50010040 | extra, 10, 10, width, height, 51);
  }
  static RECT Thumb(HWND bar) {
    RECT r{};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The scroll codes (with the position for the thumb codes) the form received.
  static std::vector<std::pair<int, int>> Scrolls(UINT msg, HWND bar) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : Messages(msg)) {
      EXPECT_EQ(r.lparam, reinterpret_cast<LPARAM>(bar));
      // The position travels in the high word as 16 bits. The cast through short restores the
      // sign, so 0xFFD8 reads as -40 and not 65496.
      out.emplace_back(LOWORD(r.wparam), static_cast<short>(HIWORD(r.wparam)));
    }
    return out;
  }
  using Scroll = std::pair<int, int>;
};

TEST_F(TrackbarTest, RangePositionAndTickMessages) {
  const HWND bar = Make();
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 20);
  EXPECT_EQ(SendMessageA(bar, TBM_SETLINESIZE, 0, 5), 1);
  EXPECT_EQ(SendMessageA(bar, TBM_GETLINESIZE, 0, 0), 5);
  // Out of range positions are clamped, not refused: 150 becomes 100 here, and -70 becomes -40
  // further down.
  SendMessageA(bar, TBM_SETPOS, TRUE, 150);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 100);
  // Shrinking the range drags the position along, from 100 to the new maximum 60. The automatic
  // page follows as well: (60 - 10) / 5 = 10.
  SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 60));
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 60);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 10) << "a fifth of the range while none is set";
  SendMessageA(bar, TBM_SETRANGEMIN, FALSE, -40);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), -40);
  SendMessageA(bar, TBM_SETPOS, TRUE, -70);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), -40);
  // The range is now -40 to 60, so the automatic page replaced here is 100 / 5 = 20. From this
  // call on the page is the fixed 7.
  EXPECT_EQ(SendMessageA(bar, TBM_SETPAGESIZE, 0, 7), 20);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 7);

  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 2) << "the two ends";
  // A tick must lie inside the range: 5 is within -40 to 60 and is added, 500 is refused and
  // leaves the count alone.
  EXPECT_TRUE(SendMessageA(bar, TBM_SETTIC, 0, 5));
  EXPECT_FALSE(SendMessageA(bar, TBM_SETTIC, 0, 500));
  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 3);
  // TBM_GETTIC indexes the set ticks without the two ends, so index 0 is the tick at 5 and index 1
  // does not exist, although the count is 3.
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 0, 0), 5);
  EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 1, 0), -1);

  const HWND ticked = Make(TBS_AUTOTICKS);
  SendMessageA(ticked, TBM_SETTICFREQ, 10, 0);
  // Ticks at 0, 10, 20 and so on up to 100 make 100 / 10 + 1 = 11, ends included.
  EXPECT_EQ(SendMessageA(ticked, TBM_GETNUMTICS, 0, 0), 11);
  EXPECT_EQ(SendMessageA(Make(TBS_NOTICKS), TBM_GETNUMTICS, 0, 0), 0);
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenReportsThePosition) {
  const HWND bar = Make();
  Show();
  const RECT start = Thumb(bar);
  const int x = (start.left + start.right) / 2, y = (start.top + start.bottom) / 2;
  ASSERT_TRUE(w32x::MouseDown(bar, x, y));
  ASSERT_TRUE(w32x::MouseMove(bar, x + 45, y));
  // The pointer also moves 30 pixels down. The drag has to go on, with just the horizontal
  // distance of 90 counting.
  ASSERT_TRUE(w32x::MouseMove(bar, x + 90, y + 30));
  ASSERT_TRUE(w32x::MouseUp(bar, x + 90, y + 30));
  Pump();
  const int position = static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0));
  // The thumb travels the width less 8 pixels at each end and its own width, for
  // 100 positions.
  const int travel = 216 - 2 * 8 - (start.right - start.left);
  // Adding half the travel before dividing rounds to the nearest position. With a thumb 10 wide,
  // travel is 190 and (9000 + 95) / 190 gives 47.
  EXPECT_EQ(position, (90 * 100 + travel / 2) / travel);
  const auto scrolls = Scrolls(WM_HSCROLL, bar);
  ASSERT_EQ(scrolls.size(), 4u);
  EXPECT_EQ(scrolls[0].first, TB_THUMBTRACK);
  EXPECT_EQ(scrolls[1], (Scroll{TB_THUMBTRACK, position}));
  EXPECT_EQ(scrolls[2], (Scroll{TB_THUMBPOSITION, position}));
  EXPECT_EQ(scrolls[3].first, TB_ENDTRACK);
  // The thumb snaps to whole positions. One position is less than 2 pixels, so rounding shifts it
  // by less than one pixel from the pointer's 90.
  EXPECT_NEAR(Thumb(bar).left, start.left + 90, 1);
}

TEST_F(TrackbarTest, PressingTheChannelPagesTowardThePress) {
  const HWND bar = Make();
  Show();
  const RECT thumb = Thumb(bar);
  const int y = (thumb.top + thumb.bottom) / 2;
  ASSERT_TRUE(w32x::MouseDown(bar, 200, y));
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 20);
  // The timing matters: the first repeat must fall within these 500 ms and the next one by the end
  // of the following 100 ms, 20 positions each.
  Wait(500);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40) << "held, it repeats";
  Wait(100);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 60);
  ASSERT_TRUE(w32x::MouseUp(bar, 200, y));
  Pump();
  EXPECT_EQ(Scrolls(WM_HSCROLL, bar),
            (std::vector<Scroll>{{TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}));

  // On the other side it pages back.
  Log().clear();
  // With the position at 60 the thumb is well to the right of x = 12, so this press lands on its
  // other side and pages from 60 to 40.
  ASSERT_TRUE(w32x::Click(bar, 12, y));
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(Scrolls(WM_HSCROLL, bar), (std::vector<Scroll>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
}

TEST_F(TrackbarTest, KeysMoveByLinesPagesAndToTheEnds) {
  const HWND bar = Make();
  Show();
  SetFocus(bar);
  SendMessageA(bar, TBM_SETPOS, TRUE, 50);
  w32x::PressKey(VK_RIGHT);
  w32x::PressKey(VK_PRIOR);
  w32x::PressKey(VK_END);
  // The path is 50, 51, 31, 100. The second End cannot move any further, so it adds a lone
  // TB_ENDTRACK without another TB_BOTTOM.
  w32x::PressKey(VK_END);
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(Scrolls(WM_HSCROLL, bar), (std::vector<Scroll>{{TB_LINEDOWN, 0},
                                                           {TB_ENDTRACK, 0},
                                                           {TB_PAGEUP, 0},
                                                           {TB_ENDTRACK, 0},
                                                           {TB_BOTTOM, 0},
                                                           {TB_ENDTRACK, 0},
                                                           {TB_ENDTRACK, 0}}));
}

TEST_F(TrackbarTest, VerticalTrackbarReportsWithVerticalScrolls) {
  // Width and height are swapped along with the style, so the channel runs down the long side.
  const HWND bar = Make(TBS_VERT, 32, 216);
  Show();
  SetFocus(bar);
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 1);
  EXPECT_EQ(Scrolls(WM_VSCROLL, bar), (std::vector<Scroll>{{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}));
  EXPECT_TRUE(Messages(WM_HSCROLL).empty());
  const RECT thumb = Thumb(bar);
  EXPECT_GT(thumb.bottom - thumb.top, 0);
  EXPECT_LT(thumb.bottom - thumb.top, thumb.right - thumb.left) << "the thumb lies across the channel";
}

TEST_F(TrackbarTest, DrawsAChannelAThumbAndTicks) {
  const HWND bar = Make();
  SendMessageA(bar, TBM_SETPOS, TRUE, 50);
  Show();
  RECT channel{};
  SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const RECT thumb = Thumb(bar);
  // The channel looks sunken, dark on top and light below, while the thumb looks raised with a
  // light left edge. The offsets of 3 keep the samples away from the corners.
  EXPECT_EQ(w32x::ClientPixel(bar, channel.left + 3, channel.top), GetSysColor(COLOR_BTNSHADOW)) << RectText(channel);
  EXPECT_EQ(w32x::ClientPixel(bar, channel.left + 3, channel.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(w32x::ClientPixel(bar, thumb.left, thumb.top + 3), GetSysColor(COLOR_BTNHIGHLIGHT)) << RectText(thumb);
  EXPECT_EQ(w32x::ClientPixel(bar, (thumb.left + thumb.right) / 2, thumb.top + 3), GetSysColor(COLOR_BTNFACE));
  // Ticks below the thumb at both ends.
  const RECT below{0, thumb.bottom, 216, 32};
  const RECT ticks = InkBox(bar, GetSysColor(COLOR_BTNTEXT), &below);
  const int width = thumb.right - thumb.left;
  // An end tick stands under the middle of the thumb at that end. For a thumb 11 wide the left
  // tick is at 8 + 5 = 13.
  EXPECT_EQ(ticks.left, 8 + width / 2) << RectText(ticks);
  // The right edge is exclusive, hence the + 1: with the same 11 the last tick is at 202 and the
  // box ends at 203.
  EXPECT_EQ(ticks.right, 216 - 8 - width + width / 2 + 1) << RectText(ticks);
}

// The range maximum, tick clearing and thumb length messages, with their documented
// answers and effects.
TEST_F(TrackbarTest, MessagesAnswerAsDocumented) {
  const HWND bar = Make(0, 216, 60);  // TBS_FIXEDLENGTH
  const HWND plain = Create(TRACKBAR_CLASSA, WS_CHILD | WS_VISIBLE, 10, 80, 216, 60, 52);
  SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
  // Position 80 lies above the maximum of 50 set by the first row, so that row has something to
  // pull back into range. Later rows build on the state left by earlier ones.
  SendMessageA(bar, TBM_SETPOS, TRUE, 80);
  const auto get = [&](UINT msg) { return SendMessageA(bar, msg, 0, 0); };
  const int plainLength = static_cast<int>(SendMessageA(plain, TBM_GETTHUMBLENGTH, 0, 0));
  RunMessageTable(bar, {
                           {"SETRANGEMAX", TBM_SETRANGEMAX, TRUE, 50, std::nullopt,
                            [&] {
                              EXPECT_EQ(get(TBM_GETRANGEMAX), 50);
                              EXPECT_EQ(get(TBM_GETRANGEMIN), 0) << "the minimum stays";
                              EXPECT_EQ(get(TBM_GETPOS), 50) << "the position moves into the range";
                            }},
                           {"SETTIC", TBM_SETTIC, 0, 10, TRUE},
                           {"SETTIC", TBM_SETTIC, 0, 20, TRUE},
                           {"GETNUMTICS: both ends and the two set", TBM_GETNUMTICS, 0, 0, 4},
                           {"CLEARTICS keeps the ends", TBM_CLEARTICS, TRUE, 0, std::nullopt,
                            [&] {
                              EXPECT_EQ(get(TBM_GETNUMTICS), 2);
                              EXPECT_EQ(SendMessageA(bar, TBM_GETTIC, 0, 0), -1) << "no set tick left";
                            }},
                           {"SETTHUMBLENGTH with TBS_FIXEDLENGTH", TBM_SETTHUMBLENGTH, 30, 0, std::nullopt,
                            [&] {
                              const RECT thumb = Thumb(bar);
                              EXPECT_EQ(thumb.bottom - thumb.top, 30) << RectText(thumb);
                            }},
                           {"GETTHUMBLENGTH reads it back", TBM_GETTHUMBLENGTH, 0, 0, 30},
                       });
  RunMessageTable(plain,
                  {
                      {"SETTHUMBLENGTH without TBS_FIXEDLENGTH is ignored", TBM_SETTHUMBLENGTH, 30, 0, std::nullopt},
                      {"GETTHUMBLENGTH: unchanged", TBM_GETTHUMBLENGTH, 0, 0, plainLength},
                  });
  // Were the natural length already 30, the row that expects it unchanged would prove nothing.
  EXPECT_NE(plainLength, 30);
}

}  // namespace
