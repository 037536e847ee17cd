#include "graphics/drawing.h"

namespace {

int32_t& X1 = Scratch.DrawScratch[0];
int32_t& Y1 = Scratch.DrawScratch[1];
int32_t& X2 = Scratch.DrawScratch[2];
int32_t& Y2 = Scratch.DrawScratch[3];

// 32-bit two's-complement arithmetic, as the device's coordinate words wrap.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

using Shape = BOOL (*)(HDC, int, int, int, int);

// The figure's own pen is selected first and its brush restored first: what was
// selected last goes back first, and the pen is deleted only once deselected.
void OutlinedFigure(Shape shape, COLORREF colour) {
  const HDC dc = CanvasDc;
  const HPEN pen = CreatePen(PS_SOLID, 0, colour);
  const HGDIOBJ previousPen = SelectObject(dc, pen);
  const HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  shape(dc, X1, Y1, X2, Y2);
  SelectObject(dc, previousBrush);
  SelectObject(dc, previousPen);
  DeleteObject(pen);
}

// The mirror image: own brush first, pen restored first. Left and top move in by one,
// right and bottom stay.
void FilledFigure(Shape shape, COLORREF colour) {
  X1 = Wrap(int64_t{X1} + 1);
  Y1 = Wrap(int64_t{Y1} + 1);
  const HDC dc = CanvasDc;
  const HBRUSH brush = CreateSolidBrush(colour);
  const HGDIOBJ previousBrush = SelectObject(dc, brush);
  const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
  shape(dc, X1, Y1, X2, Y2);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
  DeleteObject(brush);
}

}  // namespace

void PaintPixel(COLORREF colour) { SetPixelV(CanvasDc, X1, Y1, colour); }

void PaintLine(COLORREF colour) {
  const HDC dc = CanvasDc;
  const HPEN pen = CreatePen(PS_SOLID, 0, colour);
  const HGDIOBJ previousPen = SelectObject(dc, pen);
  MoveToEx(dc, X1, Y1, nullptr);
  LineTo(dc, X2, Y2);
  SelectObject(dc, previousPen);
  DeleteObject(pen);
}

void PaintBox(COLORREF colour) { OutlinedFigure(Rectangle, colour); }

void PaintEllipse(COLORREF colour) { OutlinedFigure(Ellipse, colour); }

void PaintFilledBox(COLORREF colour) { FilledFigure(Rectangle, colour); }

void PaintFilledEllipse(COLORREF colour) { FilledFigure(Ellipse, colour); }

void PaintFilledCircle(COLORREF colour) {
  // Centre (x, y) and radius r become the bounding box; circles are always filled.
  const int64_t x = X1, y = Y1, r = X2;
  X1 = Wrap(x - r);
  Y1 = Wrap(y - r);
  X2 = Wrap(x + r);
  Y2 = Wrap(y + r);
  FilledFigure(Ellipse, colour);
}

void PaintText(const char* text, int32_t length, COLORREF textColour, COLORREF backColour) {
  const HDC dc = CanvasDc;
  SetBkColor(dc, backColour);
  SetTextColor(dc, textColour);
  TextOutA(dc, X1, Y1, text, length);
}
