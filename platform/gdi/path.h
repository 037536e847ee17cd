// Paths: the figures that drawing calls add to a DC between BeginPath and EndPath,
// instead of drawing them, and what is done with them afterwards (path.cpp).
//
// A path keeps its points in device coordinates, mapped when they were added (the DC's
// origin in its surface not included), each with its GetPath type: PT_MOVETO starts a
// figure, PT_LINETO and PT_BEZIERTO (in threes) continue it, PT_CLOSEFIGURE on a last
// point closes it back to its start. While the bracket is open the calls that define
// paths (MoveToEx, LineTo, the polylines, polygons and Béziers, the box figures, the
// arcs and text) call the Path* functions below in place of drawing; each records the
// call as the drawing call would.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/mapping.h"
#include "win32/gdi.h"

namespace gdi {

struct DcObj;

struct PathData {
  enum class Stage : uint8_t { None, Open, Closed };
  Stage stage = Stage::None;
  std::vector<Point64> points;
  std::vector<BYTE> types;
  // The next line or curve starts a figure of its own at the current position.
  bool newFigure = true;
};

// The diverting check of the drawing calls: true while a path bracket is open.
bool InPathBracket(const DcObj& dc);

// The drawing calls inside a path bracket. They take the drawing calls' arguments,
// check them as those do, and return what those return.
BOOL PathMoveTo(DcObj& dc, int x, int y, LPPOINT previous);
BOOL PathLineTo(DcObj& dc, int x, int y);
BOOL PathPolyline(DcObj& dc, const POINT* points, int count);
BOOL PathPolylineTo(DcObj& dc, const POINT* points, DWORD count);
BOOL PathPolyPolyline(DcObj& dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL PathPolygon(DcObj& dc, const POINT* points, int count);
BOOL PathPolyPolygon(DcObj& dc, const POINT* points, const INT* counts, int polygons);
BOOL PathRectangle(DcObj& dc, int left, int top, int right, int bottom);
BOOL PathEllipse(DcObj& dc, int left, int top, int right, int bottom);
BOOL PathRoundRect(DcObj& dc, int left, int top, int right, int bottom, int width, int height);
// Arc, Chord and Pie: kind 0, 1 and 2.
BOOL PathArcFigure(DcObj& dc, int kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL PathArcTo(DcObj& dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL PathAngleArc(DcObj& dc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle);
BOOL PathTextOut(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count, const INT* dx,
                 bool extended);

}  // namespace gdi
