// The progress bar: range, position and step messages, and the filled fraction on
// the screen.
#include <gtest/gtest.h>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::RunMessageTable;

// Drives a real progress bar control with PBM messages and checks it two ways: by the answers it
// returns and by the pixels it paints. A test makes a bar through Make, sets its state by message,
// then calls Show or Pump so the painting is done before pixels are read. The default bar is 202
// by 18 with a one-pixel border, which leaves a 200 by 16 field, so in the control's initial range
// of 0 to 100 one unit of position is two pixels of fill.
class ProgressTest : public ComctlTest {
 protected:
  // The common controls must be initialised before Make runs, because that registers the window
  // class the bar is created from.
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
  }
  // The default style is a visible child with PBS_SMOOTH (the low bit), so the fill is one solid
  // run whose edge can be checked to the pixel.
  HWND Make(DWORD style = 0x50000001, int width = 202, int height = 18) {
    return Create(PROGRESS_CLASSA, style, 10, 10, width, height, 3);
  }
};

TEST_F(ProgressTest, RangeAndPositionMessages) {
  const HWND bar = Make();
  // The answer packs the previous range, low limit in the low word. The initial position 0 lies
  // below the new low limit, so it is pulled up to 10.
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELRESULT(0, 100));
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10) << "the position moves into the new range";
  PBRANGE range{};
  // TRUE asks for the low limit and FALSE for the high one. The structure receives both whichever
  // is asked for, and may be null.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 50);
  EXPECT_EQ(range.iLow, 10);
  EXPECT_EQ(range.iHigh, 50);

  struct Step {
    UINT msg;
    WPARAM wparam;
    LRESULT answer;  // the previous position
    int position;    // afterwards
  };
  // The rows run in order on one bar, so each starts from the position the row before left.
  // Setting or adding clamps to 10..50: 25 - 40 = -15 becomes 10. Stepping wraps instead: 40 + 15
  // = 55 is 5 past the top, and ends at 10 + 5 = 15.
  const Step steps[] = {
      {PBM_SETPOS, 30, 10, 30},
      {PBM_SETPOS, 80, 30, 50},
      {PBM_SETPOS, static_cast<WPARAM>(-5), 50, 10},
      {PBM_DELTAPOS, 15, 10, 25},
      {PBM_DELTAPOS, static_cast<WPARAM>(-40), 25, 10},
      {PBM_SETSTEP, 15, 10, 10},  // answers the previous step
      {PBM_STEPIT, 0, 10, 25},
      {PBM_STEPIT, 0, 25, 40},
      {PBM_STEPIT, 0, 40, 15},  // past 50: starts over
  };
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessageA(bar, s.msg, s.wparam, 0), s.answer) << std::hex << s.msg << std::dec << " " << s.wparam;
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), s.position) << std::hex << s.msg;
  }
  EXPECT_EQ(SendMessageA(bar, PBM_GETSTEP, 0, 0), 15);

  // These limits do not fit the 16-bit words of PBM_SETRANGE, hence the 32-bit message. Its answer
  // is still the old range packed in two words.
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE32, -1000, 100000), MAKELRESULT(10, 50));
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), -1000);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100000);
  EXPECT_EQ(SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(1, 2, 3)), static_cast<LRESULT>(CLR_DEFAULT));
  EXPECT_EQ(SendMessageA(bar, PBM_SETBARCOLOR, 0, CLR_DEFAULT), static_cast<LRESULT>(RGB(1, 2, 3)));
}

// The colour messages: each set answers the previous colour (CLR_DEFAULT while the
// system's is used), each get the current one, and the bar paints with them.
TEST_F(ProgressTest, ColourMessagesAnswerAsDocumented) {
  const HWND bar = Make();
  // Half of the default range, so the filled and the empty part are each 100 by 16 pixels.
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  Show();
  const COLORREF back = RGB(10, 200, 30), fill = RGB(200, 20, 140);
  const RECT field{1, 1, 201, 17};  // inside the one-pixel border
  // Pumps first so that the repaint caused by a colour change has happened before the pixels are
  // counted.
  const auto count = [&](COLORREF c) {
    Pump();
    return CountPixels(bar, c, &field);
  };
  // Row order matters: a set answers the colour an earlier row left, and the counts rely on the
  // position staying at 50.
  RunMessageTable(
      bar, {
               {"GETBKCOLOR: the default", PBM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(CLR_DEFAULT)},
               {"SETBKCOLOR", PBM_SETBKCOLOR, 0, static_cast<LPARAM>(back), static_cast<LRESULT>(CLR_DEFAULT),
                [&] { EXPECT_EQ(count(back), 100 * 16) << "the empty half"; }},
               {"GETBKCOLOR reads it back", PBM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(back)},
               {"GETBARCOLOR: the default", PBM_GETBARCOLOR, 0, 0, static_cast<LRESULT>(CLR_DEFAULT)},
               {"SETBARCOLOR", PBM_SETBARCOLOR, 0, static_cast<LPARAM>(fill), static_cast<LRESULT>(CLR_DEFAULT),
                [&] { EXPECT_EQ(count(fill), 100 * 16) << "the filled half"; }},
               {"GETBARCOLOR reads it back", PBM_GETBARCOLOR, 0, 0, static_cast<LRESULT>(fill)},
               {"SETBKCOLOR CLR_DEFAULT: the system colour again", PBM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT),
                static_cast<LRESULT>(back),
                [&] {
                  // No pixel may keep the old colour, and the button face must cover the whole
                  // empty half again.
                  EXPECT_EQ(count(back), 0);
                  EXPECT_EQ(count(GetSysColor(COLOR_BTNFACE)), 100 * 16);
                }},
               {"GETBKCOLOR", PBM_GETBKCOLOR, 0, 0, static_cast<LRESULT>(CLR_DEFAULT)},
           });
}

TEST_F(ProgressTest, SmoothBarFillsItsFraction) {
  const HWND bar = Make();
  SendMessageA(bar, PBM_SETPOS, 60, 0);
  Show();
  // A one-pixel sunken border around a 200 x 16 field.
  const RECT fill = InkBox(bar, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(fill.left, 1) << RectText(fill);
  // The right edge is exclusive: 60 of 100 fills 120 of the 200 pixels, starting after the border
  // at x = 1.
  EXPECT_EQ(fill.right, 1 + 120) << RectText(fill);
  EXPECT_EQ(fill.top, 1);
  EXPECT_EQ(fill.bottom, 17);
  // x = 150 lies beyond the fill, which ends at 121. Columns 0 and 201 are the border, dark on the
  // left and light on the right.
  EXPECT_EQ(w32x::ClientPixel(bar, 150, 8), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(w32x::ClientPixel(bar, 0, 8), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(bar, 201, 8), GetSysColor(COLOR_BTNHIGHLIGHT));

  SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(200, 0, 0));
  // Moving back from 60 to 25 shrinks the fill to 50 pixels, so the bar has to erase what it
  // painted before, not just add to it.
  SendMessageA(bar, PBM_SETPOS, 25, 0);
  Pump();
  const RECT red = InkBox(bar, RGB(200, 0, 0));
  EXPECT_EQ(red.right, 1 + 50) << RectText(red);
  EXPECT_EQ(CountPixels(bar, GetSysColor(COLOR_HIGHLIGHT)), 0);
}

TEST_F(ProgressTest, PlainBarFillsWithBlocks) {
  // Without PBS_SMOOTH the bar is drawn as separate blocks.
  const HWND bar = Make(0x50000000);
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  Show();
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
  int blocks = 0;
  bool inBlock = false;
  // Walks one row through the middle and counts each change from unfilled to filled, so a gap is
  // what separates two blocks. A solid fill would count as one.
  for (int x = 0; x < 202; ++x) {
    const bool on = w32x::ClientPixel(bar, x, 8) == fill;
    if (on && !inBlock) ++blocks;
    inBlock = on;
  }
  // Blocks 10 wide (two thirds of the 16-pixel field) with 2-pixel gaps, whole ones
  // up to the middle.
  EXPECT_EQ(blocks, 9);
  const RECT ink = InkBox(bar, fill);
  // Half the field ends at x = 101. Blocks start every 12 pixels from x = 1, so the ninth starts
  // at 97 and, drawn whole, ends at 107. The bounds allow up to one block width past the middle.
  EXPECT_GE(ink.right, 101);
  EXPECT_LE(ink.right, 101 + 10);
}

TEST_F(ProgressTest, VerticalBarFillsFromTheBottom) {
  // 18 by 102 leaves a field 100 pixels high, so one unit of position is one row. At 25 the fill
  // covers rows 76 to 100, measured up from the bottom border.
  const HWND bar = Make(0x50000000 | PBS_SMOOTH | PBS_VERTICAL, 18, 102);
  SendMessageA(bar, PBM_SETPOS, 25, 0);
  Show();
  const RECT fill = InkBox(bar, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(fill.bottom, 101) << RectText(fill);
  EXPECT_EQ(fill.top, 101 - 25) << RectText(fill);
}

}  // namespace
