// The "SCROLLBAR" class on a form: what the user's presses and drags tell the parent,
// and the position, range and page the parent gives it.
#include <algorithm>
#include <vector>

#include "platform/user/controls/form_fixture.h"
#include "support/message_table.h"
#include "w32x/clock.h"

namespace controls_test {
namespace {

// Plays the user and the parent of a scroll bar against each other. Bar() creates the control and
// installs a hook on the form that records its scroll messages and, if asked, sets each released
// position back on the bar. The tests feed mouse, key and virtual clock input, call Pump() so that
// it is handled, then compare the recorded codes, the control's position and the painted thumb
// with the geometry of ThumbAt(). The later tests send the control's own messages directly.
constexpr DWORD kBar = WS_TABSTOP | SBS_HORZ;  // the run-time layer's, less WS_CHILD and WS_VISIBLE
constexpr int kId = 13;
constexpr int kLength = 200;
constexpr int kThickness = 17;

struct Scroll {
  UINT msg;
  int code;
  int pos;
  bool operator==(const Scroll&) const = default;
};

// Lets GoogleTest print a Scroll by its fields when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Scroll& s) {
  return out << "{" << s.msg << ", " << s.code << ", " << s.pos << "}";
}

class ScrollBarTest : public FormTest {
 protected:
  // A bar over 0..100 with a page of 10, the parent taking each released position
  // as the run-time layer's window procedure does (when `take_position`).
  HWND Bar(bool takePosition, DWORD style = kBar) {
    const bool vertical = style & SBS_VERT;
    bar_ = Child("SCROLLBAR", "", style, 10, 10, vertical ? kThickness : kLength, vertical ? kLength : kThickness, kId);
    // The fields after the mask are minimum, maximum, page, position and track position. With a
    // page of 10 the last position the thumb can reach is 100 - 10 + 1 = 91.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    SetScrollInfo(bar_, SB_CTL, &si, TRUE);
    SetHook([this, takePosition](HWND, UINT msg, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
      // Only scroll messages from this bar are taken; for the rest the empty optional says that
      // the hook has no answer.
      if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || reinterpret_cast<HWND>(lparam) != bar_) return std::nullopt;
      // The low word is the scroll code and the high word a 16-bit position, cast to SHORT so that
      // a negative one keeps its sign.
      scrolls_.push_back({msg, LOWORD(wparam), static_cast<SHORT>(HIWORD(wparam))});
      if (LOWORD(wparam) == SB_THUMBTRACK) {
        // Asked while the notification is being handled, when the drag is still on. The drag test
        // compares these answers with the positions carried in the messages.
        SCROLLINFO track{sizeof(track), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar_, SB_CTL, &track);
        track_pos_.push_back(track.nTrackPos);
      }
      // Only a released thumb changes the position. Arrow, page and key codes are recorded and
      // answered but never move the bar, so it stays at its starting position in those tests.
      if (takePosition && LOWORD(wparam) == SB_THUMBPOSITION) SendMessageA(bar_, SBM_SETPOS, HIWORD(wparam), TRUE);
      return 0;
    });
    return bar_;
  }

  // Where the thumb starts: its dark outer edge is the only dark ink in the track (the
  // caret of a focused bar blinks inside the edge).
  int ThumbLeft() const {
    // Leaves out the square arrow button at each end, whose own dark edges would otherwise be
    // found first.
    const RECT track{kThickness, 0, kLength - kThickness, kThickness};
    const RECT dark = InkBox(bar_, GetSysColor(COLOR_3DDKSHADOW), &track);
    // Gives -1 when no dark ink is found, a value that no real thumb position can have.
    return IsRectEmpty(&dark) ? -1 : static_cast<int>(dark.left);
  }

  // The pixel where the thumb of `pos` starts: positions 0..91 (the last page starts at
  // 100 - 10 + 1) spread over the track less the thumb.
  static int ThumbAt(int pos) {
    // Worked through: the track is 200 - 34 = 166 pixels and the thumb 166 * 10 / 101 = 16, since
    // 0..100 holds 101 positions. That leaves 150 pixels of travel, so position 0 starts at 17,
    // position 50 at 99 and position 91 at 167.
    const int track = kLength - 2 * kThickness;
    const int thumb = track * 10 / 101;
    return kThickness + (track - thumb) * pos / 91;
  }

  static std::vector<int> Codes(const std::vector<Scroll>& scrolls) {
    std::vector<int> codes;
    for (const Scroll& s : scrolls) codes.push_back(s.code);
    return codes;
  }

  // The hook compares senders with this handle, so a test that makes its control without Bar()
  // records nothing here.
  HWND bar_ = nullptr;
  std::vector<Scroll> scrolls_;
  // One entry for each SB_THUMBTRACK received, in order.
  std::vector<int> track_pos_;
};

TEST_F(ScrollBarTest, ThumbDragTracksThenReportsThePositionWhichTheParentSets) {
  Bar(/*take_position=*/true);
  Show();
  EXPECT_EQ(ThumbLeft(), ThumbAt(0));
  // Five pixels into the 16-pixel thumb. That offset is kept during the drag, so moving the
  // pointer by 80 moves the thumb's left edge by 80.
  const int grab = ThumbAt(0) + 5;
  w32x::MouseMove(bar_, grab, 8);
  w32x::MouseDown(bar_, grab, 8);
  w32x::MouseMove(bar_, grab + 40, 8);
  w32x::MouseMove(bar_, grab + 80, 8);
  Pump();
  // While dragged the thumb follows the pointer.
  EXPECT_NEAR(ThumbLeft(), ThumbAt(0) + 80, 1);
  // The position proper stays at 0 during the drag, as only the release makes the parent set it.
  EXPECT_EQ(SendMessageA(bar_, SBM_GETPOS, 0, 0), 0);
  w32x::MouseUp(bar_, grab + 80, 8);
  Pump();
  // Pressing the thumb reports nothing by itself; the two moves give the two tracks, and the
  // release gives the last two codes.
  ASSERT_EQ(Codes(scrolls_), (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  const int finalPos = scrolls_[2].pos;
  EXPECT_EQ(scrolls_[1].pos, finalPos);
  // 80 pixels of the 150 available come to 80 * 91 / 150 = 48, with a tolerance of 1 for rounding.
  EXPECT_NEAR(finalPos, 80 * 91 / (ThumbAt(91) - ThumbAt(0)), 1);
  EXPECT_EQ(track_pos_, (std::vector<int>{scrolls_[0].pos, finalPos}));
  for (const Scroll& s : scrolls_) EXPECT_EQ(s.msg, static_cast<UINT>(WM_HSCROLL));
  // The parent's SBM_SETPOS keeps the thumb where it was released.
  EXPECT_EQ(SendMessageA(bar_, SBM_GETPOS, 0, 0), finalPos);
  EXPECT_EQ(ThumbLeft(), ThumbAt(finalPos));
}

TEST_F(ScrollBarTest, WithoutTheParentsPositionTheThumbGoesBack) {
  Bar(/*take_position=*/false);
  Show();
  const int grab = ThumbAt(0) + 5;
  w32x::MouseDown(bar_, grab, 8);
  w32x::MouseMove(bar_, grab + 60, 8);
  w32x::MouseUp(bar_, grab + 60, 8);
  Pump();
  // The release is reported just as before, but nobody sends SBM_SETPOS, so the position and the
  // painted thumb return to 0.
  EXPECT_EQ(Codes(scrolls_), (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(SendMessageA(bar_, SBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(ThumbLeft(), ThumbAt(0));
}

TEST_F(ScrollBarTest, AThumbDraggedFarAcrossTheBarGoesBackToItsStart) {
  Bar(true);
  Show();
  const int grab = ThumbAt(0) + 5;
  w32x::MouseDown(bar_, grab, 8);
  w32x::MouseMove(bar_, grab + 60, 8);
  // Goes 68 pixels down, four bar thicknesses, without moving sideways. The thumb snaps back, so
  // this second track and the release both report position 0.
  w32x::MouseMove(bar_, grab + 60, 8 + 4 * kThickness);
  w32x::MouseUp(bar_, grab + 60, 8 + 4 * kThickness);
  Pump();
  ASSERT_EQ(Codes(scrolls_), (std::vector<int>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_GT(scrolls_[0].pos, 0);
  EXPECT_EQ(scrolls_[1].pos, 0);
  EXPECT_EQ(scrolls_[2].pos, 0);
}

TEST_F(ScrollBarTest, ArrowsAndPagesRepeatWhileHeld) {
  Bar(true);
  Show();
  // The middle of the right arrow: 200 - 8 = 192, within its pixels 183 to 199.
  const int rightArrow = kLength - kThickness / 2;
  w32x::MouseMove(bar_, rightArrow, 8);
  w32x::MouseDown(bar_, rightArrow, 8);
  Pump();
  EXPECT_EQ(Codes(scrolls_), std::vector<int>{SB_LINERIGHT});
  // The first repeat comes after 250 ms and later ones every 50 ms, so 350 ms of holding adds
  // three codes to the one sent by the press. Pumping after each advance lets each repeat be
  // handled in its turn.
  w32x::AdvanceVirtualClock(250);
  Pump();
  w32x::AdvanceVirtualClock(50);
  Pump();
  w32x::AdvanceVirtualClock(50);
  Pump();
  w32x::MouseUp(bar_, rightArrow, 8);
  Pump();
  EXPECT_EQ(Codes(scrolls_), (std::vector<int>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}));

  scrolls_.clear();
  // The pauses set the clicks apart in time, so that two of them cannot pair up as a double click.
  w32x::AdvanceVirtualClock(1000);
  // Position 0 puts the thumb at 17 to 32, so pixel 77 lies in the track to its right and pages
  // right.
  w32x::Click(bar_, ThumbAt(0) + 60, 8);
  w32x::AdvanceVirtualClock(1000);
  w32x::Click(bar_, kThickness / 2, 8);
  Pump();
  EXPECT_EQ(Codes(scrolls_), (std::vector<int>{SB_PAGERIGHT, SB_ENDSCROLL, SB_LINELEFT, SB_ENDSCROLL}));

  // A press held while the pointer leaves the part does not repeat.
  scrolls_.clear();
  w32x::MouseMove(bar_, rightArrow, 8);
  w32x::MouseDown(bar_, rightArrow, 8);
  w32x::MouseMove(bar_, kLength / 2, 8 + 3 * kThickness);
  Pump();
  // Long enough for several repeats had the pointer stayed on the arrow.
  w32x::AdvanceVirtualClock(400);
  Pump();
  w32x::MouseUp(bar_, kLength / 2, 8 + 3 * kThickness);
  Pump();
  EXPECT_EQ(Codes(scrolls_), (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, VerticalBarsSendVScrollAndTheKeysWork) {
  Bar(true, WS_TABSTOP | SBS_VERT);
  Show();
  // Pixel 196 of 200 lies in the bottom arrow. The click also gives the bar the focus, which the
  // key presses below need.
  w32x::Click(bar_, 8, kLength - 4);
  Pump();
  ASSERT_EQ(scrolls_.size(), 2u);
  EXPECT_EQ(scrolls_[0], (Scroll{WM_VSCROLL, SB_LINEDOWN, 0}));
  EXPECT_EQ(GetFocus(), bar_);
  scrolls_.clear();
  for (const UINT vk : {VK_DOWN, VK_PRIOR, VK_HOME, VK_END}) w32x::PressKey(vk);
  Pump();
  EXPECT_EQ(Codes(scrolls_), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL,
                                               SB_BOTTOM, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, PositionRangeAndPageMessages) {
  // Made without Bar(), which would have given it a range and page already.
  const HWND bar = Child("SCROLLBAR", "", kBar, 10, 10, kLength, kThickness, kId);
  // A new scroll bar control has an empty range.
  int min = -1, max = -1;
  SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  SendMessageA(bar, SBM_SETRANGE, 10, 50);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 10);  // the position moved into the range
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 30, TRUE), 10);
  // 99 is cut to the maximum, 50; the answer is the previous position, not the new one.
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 99, TRUE), 30);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 50);
  // The window system's functions reach the control; a page lowers the last position.
  SCROLLINFO si{sizeof(si), SIF_PAGE, 0, 0, 11, 0, 0};
  // With a page of 11 the last position is 50 - 11 + 1 = 40, so the bar moves back from 50 and
  // returns 40.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 20, TRUE), 40);
  SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
  EXPECT_EQ(out.nMin, 10);
  EXPECT_EQ(out.nMax, 50);
  EXPECT_EQ(out.nPage, 11u);
  EXPECT_EQ(out.nPos, 20);
  EXPECT_EQ(out.nTrackPos, 20);
  // The zero size makes both calls refuse it. The 45 is a position that must not be taken, and the
  // setter answers with the current 20.
  SCROLLINFO bad{0, SIF_POS, 0, 0, 0, 45, 0};
  EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &bad));
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &bad, TRUE), 20);  // refused: the size is wrong
}

TEST_F(ScrollBarTest, TheTrackIsPaintedWithTheParentsBrush) {
  const HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  Bar(true);
  // Installed after Bar(), which sets a hook of its own. The parent's answer to
  // WM_CTLCOLORSCROLLBAR is the brush handle itself.
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_CTLCOLORSCROLLBAR && reinterpret_cast<HWND>(lparam) == bar_) return reinterpret_cast<LRESULT>(green);
    return std::nullopt;
  });
  Show();
  EXPECT_EQ(w32x::ClientPixel(bar_, kLength / 2, 8), RGB(0, 200, 0));
  // The hook goes before the brush, so that no later repaint can be handed a deleted one.
  SetHook(nullptr);
  DeleteObject(green);
}

// The scroll-info, redrawing range and arrow messages, with their documented answers
// and effects.
TEST_F(ScrollBarTest, MessagesAnswerAsDocumented) {
  Bar(/*take_position=*/false);
  Show();
  // Sent directly, because this parent takes no positions; the first rows of the table start from
  // 50.
  SendMessageA(bar_, SBM_SETPOS, 50, TRUE);
  SCROLLINFO all{};
  all.cbSize = sizeof(all);
  all.fMask = SIF_ALL;
  SCROLLINFO bad = all;
  bad.cbSize = 3;
  // Reads the state afresh, since the structure filled by the first row keeps its old answer.
  const auto info = [&] {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    SendMessageA(bar_, SBM_GETSCROLLINFO, 0, testsupport::Ptr(&si));
    return si;
  };
  // Clicks the left and then the right arrow and returns the codes, so a disabled arrow shows up
  // as a missing one.
  const auto clickArrows = [&] {
    scrolls_.clear();
    w32x::AdvanceVirtualClock(1000);
    w32x::Click(bar_, kThickness / 2, 8);
    w32x::AdvanceVirtualClock(1000);
    w32x::Click(bar_, kLength - kThickness / 2, 8);
    Pump();
    return Codes(scrolls_);
  };
  // Carries the thumb's place from one row's check to the next. The rows build on the state left
  // by those before them, so their order matters.
  int thumbBefore = 0;
  testsupport::RunMessageTable(
      bar_, {
                {"GETSCROLLINFO: everything asked for", SBM_GETSCROLLINFO, 0, testsupport::Ptr(&all), TRUE,
                 [&] {
                   EXPECT_EQ(all.nMin, 0);
                   EXPECT_EQ(all.nMax, 100);
                   EXPECT_EQ(all.nPage, 10u);
                   EXPECT_EQ(all.nPos, 50);
                   EXPECT_EQ(all.nTrackPos, 50);
                 }},
                {"GETSCROLLINFO with a wrong size", SBM_GETSCROLLINFO, 0, testsupport::Ptr(&bad), FALSE},
                {"GETSCROLLINFO without a structure", SBM_GETSCROLLINFO, 0, 0, FALSE},
                {"SETRANGEREDRAW moving the position: the previous one", SBM_SETRANGEREDRAW, 0, 40, 50,
                 [&] {
                   // The page of 10 stays in force, so position 50 is cut to 40 - 10 + 1 = 31 as
                   // the range shrinks.
                   EXPECT_EQ(info().nMax, 40);
                   EXPECT_EQ(info().nPos, 40 - 10 + 1) << "the last page starts at max - page + 1";
                   Pump();
                   thumbBefore = ThumbLeft();
                 }},
                {"SETRANGEREDRAW keeping the position: 0, and the thumb redrawn", SBM_SETRANGEREDRAW, 0, 400, 0,
                 [&] {
                   EXPECT_EQ(info().nPos, 31);
                   // The painted thumb can be measured only after the repaint has been handled.
                   Pump();
                   // Position 31 is the last one in 0..40, with the thumb at the far right; in
                   // 0..400 it is 31 out of 391 and lies near the left end.
                   EXPECT_LT(ThumbLeft(), thumbBefore) << "the same position lies further left in a longer range";
                 }},
                {"ENABLE_ARROWS disabling the left arrow", SBM_ENABLE_ARROWS, ESB_DISABLE_LEFT, 0, TRUE,
                 [&] {
                   const std::vector<int> codes = clickArrows();
                   // ESB_DISABLE_LTUP in the next row is the same value as ESB_DISABLE_LEFT, so
                   // that message changes nothing and answers FALSE.
                   EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINELEFT), 0);
                   EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINERIGHT), 1);
                 }},
                {"ENABLE_ARROWS as they are already", SBM_ENABLE_ARROWS, ESB_DISABLE_LTUP, 0, FALSE},
                {"ENABLE_ARROWS disabling both", SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH, 0, TRUE,
                 [&] {
                   const std::vector<int> codes = clickArrows();
                   EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINERIGHT), 0);
                 }},
                {"ENABLE_ARROWS enabling both", SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0, TRUE,
                 [&] {
                   const std::vector<int> codes = clickArrows();
                   // Both arrows answer again, which shows that enabling undoes the earlier rows.
                   EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINELEFT), 1);
                   EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINERIGHT), 1);
                 }},
            });
}

}  // namespace
}  // namespace controls_test
