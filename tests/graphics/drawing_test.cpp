// The drawing statements: what reaches the device context, in which order, and what
// happens while no paint is in progress.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "controls/control_record.h"
#include "controls/object_pointers.h"
#include "graphics/bitmap_object.h"
#include "graphics/drawing.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the drawing statements in two ways: by the list of calls recorded on the canvas DC, and
// by the pixels they leave there. The fixture sets CanvasDc before each test, and a null CanvasDc
// stands for no paint in progress. Since the arguments are then not evaluated at all, the
// statements cannot be plain functions, and a change to them must keep both that and the
// left-to-right order. Each statement is also expected to make its control the current object,
// even when it draws nothing.
ControlRecord Canvas;

class DrawingTest : public CanvasFixture {};

// Selections nest: the pen goes in first and comes out last. The pen must be out of the DC before
// DeleteObject, because GDI does not delete a pen that is still selected.
TEST_F(DrawingTest, OutlinedFiguresSelectTheirPenFirstAndRestoreTheBrushFirst) {
  const struct {
    const char* name;
    std::function<void()> draw;
    const char* shape;
  } cases[] = {
      {"DrawBox", [] { DrawBox(Canvas, 100, 170, 200, 220, 0x0000FF00); }, "Rectangle(100,170,200,220)"},
      {"DrawEllipse", [] { DrawEllipse(Canvas, 10, 100, 200, 150, 0x0000FF00); }, "Ellipse(10,100,200,150)"},
      {"unsorted corners", [] { DrawBox(Canvas, 200, 220, 100, 170, 0x0000FF00); }, "Rectangle(200,220,100,170)"},
  };
  for (const auto& c : cases) {
    // Each recorded SelectObject line shows the new object and then the one it replaced. As every
    // case starts from the stock pen and brush, a case that failed to restore them would also
    // upset the next one.
    EXPECT_EQ(Record(c.draw), (Lines{
                                  "CreatePen(PS_SOLID,0,0x0000FF00) -> pen solid 0 0x0000FF00",
                                  "SelectObject(pen solid 0 0x0000FF00) -> stock BLACK_PEN",
                                  "SelectObject(stock NULL_BRUSH) -> stock WHITE_BRUSH",
                                  c.shape,
                                  "SelectObject(stock WHITE_BRUSH) -> stock NULL_BRUSH",
                                  "SelectObject(stock BLACK_PEN) -> pen solid 0 0x0000FF00",
                                  "DeleteObject(pen solid 0 0x0000FF00) -> TRUE",
                              }))
        << c.name;
  }
}

// The reverse nesting of the outlined figures: here the brush is the created object, so it goes in
// first and comes out last, just before its deletion. For a circle the box is centre - radius + 1
// to centre + radius: 75 and 25 give 51 and 100, and the ball's 100 and 8 give 93 and 108.
TEST_F(DrawingTest, FilledFiguresSelectTheirBrushFirstAndMoveLeftAndTopInByOne) {
  const struct {
    const char* name;
    std::function<void()> draw;
    const char* shape;
  } cases[] = {
      {"DrawFilledBox", [] { DrawFilledBox(Canvas, 100, 170, 200, 220, 0x00FFA040); }, "Rectangle(101,171,200,220)"},
      {"DrawFilledEllipse", [] { DrawFilledEllipse(Canvas, 10, 170, 50, 220, 0x00FFA040); }, "Ellipse(11,171,50,220)"},
      {"DrawFilledCircle", [] { DrawFilledCircle(Canvas, 75, 195, 25, 0x00FFA040); }, "Ellipse(51,171,100,220)"},
      {"the ball's start", [] { DrawFilledCircle(Canvas, 100, 100, 8, 0x00FFA040); }, "Ellipse(93,93,108,108)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Record(c.draw), (Lines{
                                  "CreateSolidBrush(0x00FFA040) -> brush solid 0x00FFA040",
                                  "SelectObject(brush solid 0x00FFA040) -> stock WHITE_BRUSH",
                                  "SelectObject(stock NULL_PEN) -> stock BLACK_PEN",
                                  c.shape,
                                  "SelectObject(stock BLACK_PEN) -> stock NULL_PEN",
                                  "SelectObject(stock WHITE_BRUSH) -> brush solid 0x00FFA040",
                                  "DeleteObject(brush solid 0x00FFA040) -> TRUE",
                              }))
        << c.name;
  }
}

TEST_F(DrawingTest, LinePixelAndTextReachTheDcAsGiven) {
  // Colours are COLORREF values with red in the low byte, so 0x000000FF is red.
  EXPECT_EQ(Record([] { DrawLine(Canvas, 10, 100, 100, 150, 0x000000FF); }),
            (Lines{
                "CreatePen(PS_SOLID,0,0x000000FF) -> pen solid 0 0x000000FF",
                "SelectObject(pen solid 0 0x000000FF) -> stock BLACK_PEN",
                "MoveToEx(10,100,NULL)",
                "LineTo(100,150)",
                "SelectObject(stock BLACK_PEN) -> pen solid 0 0x000000FF",
                "DeleteObject(pen solid 0 0x000000FF) -> TRUE",
            }));
  // A pixel needs no pen or brush, so a single call is expected.
  EXPECT_EQ(Record([] { DrawPixel(Canvas, 110, 32, 0x00FFFFFF); }), (Lines{"SetPixelV(110,32,0x00FFFFFF)"}));
  // The text colour comes before the background colour in the arguments, but the background is set
  // first. The 10 is the length of the string.
  EXPECT_EQ(Record([] { DrawTextAt(Canvas, 110, 118, "Vel! Norix", 10, 0x000000FF, 0x00DDFFFF); }),
            (Lines{"SetBkColor(0x00DDFFFF)", "SetTextColor(0x000000FF)", "TextOutA(110,118,\"Vel! Norix\",10)"}));
}

TEST_F(DrawingTest, EveryStatementPutsBackThePenAndBrushItFound) {
  // A dotted pen and a coloured brush rather than stock objects, so a statement that merely
  // selected the defaults again would be caught.
  const HPEN pen = CreatePen(PS_DOT, 0, 0x00123456);
  const HBRUSH brush = CreateSolidBrush(0x00654321);
  SelectObject(dc_, pen);
  SelectObject(dc_, brush);
  const std::function<void()> statements[] = {
      [] { DrawPixel(Canvas, 1, 1, 0); },
      [] { DrawLine(Canvas, 1, 1, 20, 20, 0); },
      [] { DrawBox(Canvas, 1, 1, 20, 20, 0); },
      [] { DrawFilledBox(Canvas, 1, 1, 20, 20, 0); },
      [] { DrawEllipse(Canvas, 1, 1, 20, 20, 0); },
      [] { DrawFilledEllipse(Canvas, 1, 1, 20, 20, 0); },
      [] { DrawFilledCircle(Canvas, 10, 10, 5, 0); },
      [] { DrawTextAt(Canvas, 1, 1, "x", 1, 0, 0x00FFFFFF); },
  };
  // Counted after the test's own pen and brush exist, so a difference can only come from a
  // statement.
  const int liveBefore = w32x::GdiLiveObjectCount();
  for (size_t i = 0; i < std::size(statements); ++i) {
    statements[i]();
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen) << "statement " << i;
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), brush) << "statement " << i;
    EXPECT_EQ(w32x::GdiLiveObjectCount(), liveBefore) << "statement " << i << " left an object behind";
  }
}

// C++ leaves the evaluation order of function arguments open, so this order is something the
// statements themselves must provide. The recorded values 1 to 5 show both the order and that each
// argument is evaluated just once.
TEST_F(DrawingTest, ArgumentsAreEvaluatedLeftToRightIntoDrawScratch) {
  std::vector<int> order;
  auto arg = [&order](int value) {
    order.push_back(value);
    return value;
  };
  DrawBox(Canvas, arg(1), arg(2), arg(3), arg(4), static_cast<COLORREF>(arg(5)));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  // The coordinates are kept in argument order: x1 of 1 in slot 0, y2 of 4 in slot 3.
  EXPECT_EQ(Scratch.DrawScratch[0], 1);
  EXPECT_EQ(Scratch.DrawScratch[3], 4);
  order.clear();
  // The string takes no part in the count; the length is the third value, followed by the text and
  // background colours.
  DrawTextAt(Canvas, arg(1), arg(2), "ab", arg(3), static_cast<COLORREF>(arg(4)), static_cast<COLORREF>(arg(5)));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DrawingTest, WithoutAPaintNothingIsEvaluatedButTheCanvasBecomesCurrent) {
  CanvasDc = nullptr;
  int evaluated = 0;
  // Counts its own calls, so a single evaluated argument in one of the statements makes the final
  // count nonzero.
  auto arg = [&evaluated] { return ++evaluated; };
  BitmapObject bitmap;
  ControlRecord other;
  const std::function<void()> statements[] = {
      [&] { DrawPixel(Canvas, arg(), arg(), arg()); },
      [&] { DrawLine(Canvas, arg(), arg(), arg(), arg(), arg()); },
      [&] { DrawBox(Canvas, arg(), arg(), arg(), arg(), arg()); },
      [&] { DrawFilledBox(Canvas, arg(), arg(), arg(), arg(), arg()); },
      [&] { DrawEllipse(Canvas, arg(), arg(), arg(), arg(), arg()); },
      [&] { DrawFilledEllipse(Canvas, arg(), arg(), arg(), arg(), arg()); },
      [&] { DrawFilledCircle(Canvas, arg(), arg(), arg(), arg()); },
      [&] { DrawTextAt(Canvas, arg(), arg(), "x", arg(), arg(), arg()); },
      [&] { DrawBitmap(Canvas, bitmap, arg(), arg()); },
  };
  // Records on the null handle, the value that CanvasDc has in this test, to show that no call
  // slips through.
  w32x::StartDcRecording(nullptr);
  for (size_t i = 0; i < std::size(statements); ++i) {
    // Set back before each statement, otherwise the first one would leave Canvas current and hide
    // a later one that fails to set it.
    CurrentObject = &other;
    statements[i]();
    EXPECT_EQ(CurrentObject, &Canvas) << "statement " << i;
  }
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(w32x::StopDcRecording(nullptr).empty());
}

// LineTo leaves out the end point but still moves the current position there, so the position is
// (100, 150) although that pixel is not red.
TEST_F(DrawingTest, LineColoursItsStartButNotItsEnd) {
  DrawLine(Canvas, 10, 100, 100, 150, 0x000000FF);
  EXPECT_EQ(Pixel(10, 100), 0x000000FFu);
  EXPECT_NE(Pixel(100, 150), 0x000000FFu);
  POINT position;
  GetCurrentPositionEx(dc_, &position);
  EXPECT_EQ(position.x, 100);
  EXPECT_EQ(position.y, 150);
}

TEST_F(DrawingTest, FilledCircleCoversItsBoxWithoutOutline) {
  DrawFilledCircle(Canvas, 75, 195, 25, 0x000000FF);
  // Ellipse(51, 171, 100, 220) under the null pen fills the ellipse of 51..98 x 171..218.
  EXPECT_EQ(Pixel(75, 195), 0x000000FFu);
  // The left and right edges are probed on the centre row and the top edge on the centre column,
  // where the ellipse touches its box. Each probe inside is paired with one a pixel further out.
  EXPECT_EQ(Pixel(51, 195), 0x000000FFu);
  EXPECT_NE(Pixel(50, 195), 0x000000FFu);
  EXPECT_EQ(Pixel(98, 195), 0x000000FFu);
  EXPECT_NE(Pixel(99, 195), 0x000000FFu);
  EXPECT_EQ(Pixel(75, 171), 0x000000FFu);
  EXPECT_NE(Pixel(75, 170), 0x000000FFu);
}

TEST_F(DrawingTest, TextSitsOnABandOfItsBackgroundColour) {
  DrawTextAt(Canvas, 110, 118, "Vel! Norix", 10, 0x000000FF, 0x00DDFFFF);
  SIZE extent;
  // Measured in the same DC, hence with the font the text was drawn in, so the loops cover exactly
  // the text's cell.
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "Vel! Norix", 10, &extent));
  int text = 0, band = 0;
  for (int y = 118; y < 118 + extent.cy; ++y) {
    for (int x = 110; x < 110 + extent.cx; ++x) {
      const COLORREF pixel = Pixel(x, y);
      // Only the two given colours may occur, so smoothed glyph edges with mixed colours would
      // fail here.
      ASSERT_TRUE(pixel == 0x000000FF || pixel == 0x00DDFFFF) << "at " << x << "," << y;
      ++(pixel == 0x000000FF ? text : band);
    }
  }
  EXPECT_GT(text, 0);
  EXPECT_GT(band, text);
  // Unlike the pen and brush, the text colours are not put back.
  EXPECT_EQ(GetBkColor(dc_), 0x00DDFFFFu);  // the colours stay set
  EXPECT_EQ(GetTextColor(dc_), 0x000000FFu);
}

}  // namespace
