// The static scene of canvas 1: five rows of pixels, boxes, ellipses, a circle, a line
// and two texts on coloured bands. It paints no background: pixels that no statement
// touches show the form beneath.
#include "app/program.h"

int32_t SceneLoopX = 0;

namespace {

// Each row has its own trip counter, as a counted loop keeps one.
int32_t RowTrips[5];

// One row, x = 110 to 190. Start, end and step are taken once, at entry, as a trip
// count; the passes run also when CanvasDc is 0 (each then only finds it so).
void PixelRow(int32_t& trips, int32_t y, COLORREF colour) {
  SceneLoopX = 110;
  trips = 190 + 1 - 110;
  while (trips > 0) {
    DrawPixel(Canvas1, SceneLoopX, y, colour);
    ++SceneLoopX;
    --trips;
  }
}

}  // namespace

void PaintScene() {
  PixelRow(RowTrips[0], 32, 0x00FFFFFF);  // white
  PixelRow(RowTrips[1], 44, 0x000000FF);  // red
  PixelRow(RowTrips[2], 56, 0x0000FF00);  // green
  PixelRow(RowTrips[3], 68, 0x00FF0000);  // blue
  PixelRow(RowTrips[4], 80, 0x00000000);  // black

  DrawBox(Canvas1, 10, 10, 90, 90, 0x00FFFFFF);
  DrawLine(Canvas1, 10, 100, 100, 150, 0x000000FF);
  DrawEllipse(Canvas1, 10, 100, 200, 150, 0x00FFFFFF);
  DrawBox(Canvas1, 100, 100, 200, 150, 0x0000FF00);
  DrawFilledEllipse(Canvas1, 10, 170, 50, 220, 0x00FFFFFF);
  DrawFilledCircle(Canvas1, 75, 195, 25, 0x000000FF);
  DrawFilledBox(Canvas1, 100, 170, 200, 220, 0x00FFA040);  // light blue

  // The DC's background mode stays opaque, so each text sits on a band of its
  // background colour: pale yellow inside the green box, black over the light blue.
  DrawTextAt(Canvas1, 110, 118, "Vel! Norix", 10, 0x000000FF, 0x00DDFFFF);
  DrawTextAt(Canvas1, 110, 188, "is in town", 10, 0x0000FF00, 0x00000000);
}
