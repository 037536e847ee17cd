// Arc, Chord, Pie, ArcTo, AngleArc and the arc direction: figures of the box's ellipse
// cut by the radials, checked against Ellipse and against each other.
#include "gdi_test_util.h"

namespace gditest {
namespace {

// Most tests hand a drawing lambda to DrawWith, which runs it on a canvas of its own with a white
// pen and a blue brush and returns the pixels found in either colour. The resulting sets are
// compared whole, merged with Union or cut by hand, so outline and interior can be judged apart.
// Where the state of a DC matters, such as the arc direction, the current position or the
// recording, the tests work on a Canvas directly and compare captured images or values.
constexpr COLORREF kPen = RGB(255, 255, 255), kFill = RGB(0, 0, 255);

struct Drawn {
  PointSet pen, fill;
  bool operator==(const Drawn& o) const { return pen == o.pen && fill == o.fill; }
};

// Each call has a new canvas, so no pixel or DC setting passes from one figure to the next. With
// brush false nothing is filled, and the fill set tells if a call painted anyway.
template <class Draw>
Drawn DrawWith(int penWidth, bool brush, Draw draw, const RECT* clip = nullptr) {
  Canvas canvas(60, 50);
  Owned<HPEN> pen(CreatePen(PS_SOLID, penWidth, kPen));
  Owned<HBRUSH> fill(CreateSolidBrush(kFill));
  // Locals are destroyed in reverse order: the two selections end before the pen and brush are
  // released, and the canvas goes last.
  Selected p(canvas.dc(), pen);
  Selected b(canvas.dc(), brush ? static_cast<HGDIOBJ>(fill) : GetStockObject(NULL_BRUSH));
  if (clip) IntersectClipRect(canvas.dc(), clip->left, clip->top, clip->right, clip->bottom);
  draw(canvas.dc());
  // The clip is dropped before the pixels are looked up, so the search covers the whole canvas.
  SelectClipRgn(canvas.dc(), nullptr);
  return Drawn{canvas.Where(kPen), canvas.Where(kFill)};
}

PointSet Union(const PointSet& a, const PointSet& b) {
  PointSet out = a;
  out.insert(b.begin(), b.end());
  return out;
}

// The second box is the first with its corners swapped, which must not change the figure. The
// third is 21 wide and so has its centre between whole coordinates; the last is very flat.
const RECT kBoxes[] = {{4, 5, 52, 41}, {52, 41, 4, 5}, {10, 10, 31, 30}, {3, 3, 58, 12}};

// Two radials through the same point leave no sweep to cut, which counts as the full turn. Pie
// must then draw no straight edge to the centre either.
TEST(Arcs, SameRadialsGiveTheWholeEllipse) {
  for (const RECT& b : kBoxes) {
    for (int width : {1, 3}) {
      const Drawn ellipse = DrawWith(width, true, [&](HDC dc) { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
      EXPECT_EQ(DrawWith(width, true, [&](HDC dc) { Pie(dc, b.left, b.top, b.right, b.bottom, 0, 0, 0, 0); }), ellipse);
      EXPECT_EQ(DrawWith(width, true, [&](HDC dc) { Chord(dc, b.left, b.top, b.right, b.bottom, 60, 20, 60, 20); }),
                ellipse);
      const Drawn ring = DrawWith(width, false, [&](HDC dc) { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
      // The brush is selected here but not for the ring, so equality also shows that Arc fills
      // nothing.
      EXPECT_EQ(DrawWith(width, true, [&](HDC dc) { Arc(dc, b.left, b.top, b.right, b.bottom, 1, 2, 1, 2); }), ring);
    }
  }
}

TEST(Arcs, FourQuartersMakeTheEllipseAndEachStaysInItsQuadrant) {
  for (const RECT& b : kBoxes) {
    const int l = std::min(b.left, b.right), r = std::max(b.left, b.right);
    const int t = std::min(b.top, b.bottom), bo = std::max(b.top, b.bottom);
    // The box 10..31 has its centre at 20.5, which the radial points below cut to 20, while the
    // side checks keep the exact value.
    const double cx = (l + r) / 2.0, cy = (t + bo) / 2.0;
    // Radial points right, top, left, bottom: counterclockwise on the screen.
    const POINT dirs[4] = {{100, static_cast<LONG>(cy)},
                           {static_cast<LONG>(cx), -100},
                           {-100, static_cast<LONG>(cy)},
                           {static_cast<LONG>(cx), 100}};
    const Drawn ellipse = DrawWith(1, true, [&](HDC dc) { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
    const PointSet all = Union(ellipse.pen, ellipse.fill);
    PointSet pies, arcs;
    for (int q = 0; q < 4; q++) {
      // Quarter 0 is the upper right and the count goes on counterclockwise; the modulo lets
      // quarter 3 end at the first radial again.
      const POINT s = dirs[q], e = dirs[(q + 1) % 4];
      const Drawn pie =
          DrawWith(1, true, [&](HDC dc) { Pie(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); });
      const Drawn arc =
          DrawWith(1, false, [&](HDC dc) { Arc(dc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); });
      for (const Point& p : Union(pie.pen, pie.fill)) {
        // Pixels are judged by their middle. With the centre at 20.5, column 20 has its middle
        // exactly there and may belong to either side, hence the comparisons that allow equality.
        const double px = p.first + 0.5, py = p.second + 0.5;
        const bool right = q == 0 || q == 3, up = q == 0 || q == 1;
        EXPECT_TRUE(right ? px >= cx : px <= cx) << "quarter " << q << " at " << p.first << "," << p.second;
        EXPECT_TRUE(up ? py <= cy : py >= cy) << "quarter " << q << " at " << p.first << "," << p.second;
      }
      // The arc is the ellipse's ring in the quarter.
      for (const Point& p : arc.pen) EXPECT_TRUE(ellipse.pen.count(p)) << p.first << "," << p.second;
      // Pen and fill are merged because a pie draws its straight edges with the pen where the
      // whole ellipse has fill. Arcs have no such edges, so their pen pixels compare directly.
      pies = Union(pies, Union(pie.pen, pie.fill));
      arcs = Union(arcs, arc.pen);
    }
    EXPECT_EQ(pies, all);
    EXPECT_EQ(arcs, ellipse.pen);
  }
}

TEST(Arcs, AHalfChordIsTheHalfPie) {
  // Radials through the centre's row: the chord is the line through the centre.
  const Drawn chord = DrawWith(1, true, [](HDC dc) { Chord(dc, 4, 5, 52, 41, 60, 23, 0, 23); });
  const Drawn pie = DrawWith(1, true, [](HDC dc) { Pie(dc, 4, 5, 52, 41, 60, 23, 0, 23); });
  EXPECT_EQ(chord, pie);
  // Two empty figures would be equal as well, so the fill must have pixels.
  EXPECT_FALSE(chord.fill.empty());
  for (const Point& p : Union(chord.pen, chord.fill)) EXPECT_LT(p.second, 23);
}

TEST(Arcs, ClockwiseFromAToBIsCounterclockwiseFromBToA) {
  Canvas canvas(4, 4);
  EXPECT_EQ(GetArcDirection(canvas.dc()), AD_COUNTERCLOCKWISE);
  // The setter returns the direction it replaces; 0 means failure, as for the unknown value 3 or a
  // null DC below.
  EXPECT_EQ(SetArcDirection(canvas.dc(), AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  EXPECT_EQ(GetArcDirection(canvas.dc()), AD_CLOCKWISE);
  EXPECT_EQ(SetArcDirection(canvas.dc(), 3), 0);
  EXPECT_EQ(SetArcDirection(nullptr, AD_CLOCKWISE), 0);
  EXPECT_EQ(GetArcDirection(nullptr), 0);
  for (int width : {1, 4}) {
    const Drawn ccw = DrawWith(width, true, [](HDC dc) { Pie(dc, 4, 5, 52, 41, 50, 0, 0, 48); });
    // The direction belongs to the DC, and each DrawWith has a new one, so it is set inside the
    // lambda.
    const Drawn cw = DrawWith(width, true, [](HDC dc) {
      SetArcDirection(dc, AD_CLOCKWISE);
      Pie(dc, 4, 5, 52, 41, 0, 48, 50, 0);
    });
    EXPECT_EQ(cw, ccw);
    // Swapped radials without the swapped direction give the rest of the ellipse, through the
    // lower right.
    const Drawn other = DrawWith(width, true, [](HDC dc) { Pie(dc, 4, 5, 52, 41, 0, 48, 50, 0); });
    EXPECT_NE(other, ccw);
    // The two sweeps between the same radials make the ellipse.
    const Drawn ellipse = DrawWith(1, true, [](HDC dc) { Ellipse(dc, 4, 5, 52, 41); });
    // The ellipse is drawn with a one-pixel pen, so only the thin pies can add up to it.
    if (width == 1) {
      EXPECT_EQ(Union(Union(ccw.pen, ccw.fill), Union(other.pen, other.fill)), Union(ellipse.pen, ellipse.fill));
    }
  }
}

TEST(Arcs, TheClipCutsTheFigureAndAddsNoPenAlongItsEdges) {
  const RECT clip{15, 12, 40, 33};
  for (int width : {1, 3}) {
    auto pie = [](HDC dc) { Pie(dc, 4, 5, 52, 41, 60, 0, 0, 60); };
    const Drawn whole = DrawWith(width, true, pie);
    const Drawn clipped = DrawWith(width, true, pie, &clip);
    // Right and bottom edges are outside, as for IntersectClipRect: columns 15 to 39 and rows 12
    // to 32 stay.
    auto cut = [&](const PointSet& s) {
      PointSet out;
      for (const Point& p : s)
        if (p.first >= clip.left && p.first < clip.right && p.second >= clip.top && p.second < clip.bottom)
          out.insert(p);
      return out;
    };
    // A figure first cut to the clip and then outlined would show pen pixels along the clip's
    // edges, which the cut of the whole figure lacks.
    EXPECT_EQ(clipped.pen, cut(whole.pen)) << width;
    EXPECT_EQ(clipped.fill, cut(whole.fill)) << width;
  }
}

TEST(Arcs, ArcToAndAngleArcDrawTheLineAndLeaveThePositionAtTheEnd) {
  Canvas canvas(60, 50);
  SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  // Quarter from the right (x 52) to the top (y 5) of a box centred on (28, 23).
  EXPECT_TRUE(ArcTo(canvas.dc(), 4, 5, 52, 41, 100, 23, 28, -100));
  POINT at{};
  GetCurrentPositionEx(canvas.dc(), &at);
  EXPECT_EQ(at.x, 28);
  EXPECT_EQ(at.y, 5);
  // The line from (0, 0) reaches towards (52, 23).
  EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 255));
  // At x = 50 the line is at 50 * 23 / 52 = 22.1, hence row 22.
  EXPECT_EQ(canvas.At(50, 22), RGB(255, 255, 255));

  Canvas angle(60, 50), ref(60, 50);
  for (HDC dc : {angle.dc(), ref.dc()}) SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(angle.dc(), 30, 25, nullptr);
  // Angles run counterclockwise with y downwards, so 90 degrees ends above the centre at 25 - 20 =
  // 5. The position is the centre, so a line to the start (50, 25) comes first.
  EXPECT_TRUE(AngleArc(angle.dc(), 30, 25, 20, 0, 90));
  GetCurrentPositionEx(angle.dc(), &at);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 5);
  // The same as the line to the start and Arc of the circle's box, counterclockwise.
  MoveToEx(ref.dc(), 30, 25, nullptr);
  LineTo(ref.dc(), 50, 25);
  Arc(ref.dc(), 10, 5, 50, 45, 50, 25, 30, 5);
  EXPECT_TRUE(testsupport::SameImage(testsupport::Capture(angle.dc()), testsupport::Capture(ref.dc())));
  // A negative sweep runs clockwise; whole turns draw the circle.
  Canvas down(60, 50), full(60, 50), circle(60, 50);
  for (HDC dc : {down.dc(), full.dc(), circle.dc()}) SelectObject(dc, GetStockObject(WHITE_PEN));
  // The position is already the start of the arc, so no joining line could disturb the check of
  // the rows below.
  MoveToEx(down.dc(), 50, 25, nullptr);
  AngleArc(down.dc(), 30, 25, 20, 0, -90);
  GetCurrentPositionEx(down.dc(), &at);
  EXPECT_EQ(at.y, 45);
  for (const Point& p : down.Where(RGB(255, 255, 255))) EXPECT_GE(p.second, 25);
  MoveToEx(full.dc(), 50, 25, nullptr);
  // The start is at 30 + 20 * 0.707 = 44.1 and 25 - 14.1 = 10.9, which is why the reference line
  // ends at (44, 11).
  AngleArc(full.dc(), 30, 25, 20, 45, 720);
  // AngleArc only outlines, so the reference ellipse must not fill.
  SelectObject(circle.dc(), GetStockObject(NULL_BRUSH));
  Ellipse(circle.dc(), 10, 5, 50, 45);
  MoveToEx(circle.dc(), 50, 25, nullptr);
  LineTo(circle.dc(), 44, 11);  // to the start at 45 degrees, rounded
  EXPECT_TRUE(testsupport::SameImage(testsupport::Capture(full.dc()), testsupport::Capture(circle.dc())));
  EXPECT_FALSE(AngleArc(nullptr, 1, 1, 1, 0, 90));
}

TEST(Arcs, LogicalUnitsMapToTheDeviceFigure) {
  // Twice the size, the y axis up, origin moved: the same pie as the device's box and
  // the mapped radial points give.
  auto mapped = [](HDC dc) {
    // The mode comes first, since extents set under MM_TEXT are ignored.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    // Device x is 4 + 2x and y is 46 - 2y: the corner (24, 18) becomes (52, 10), and the radial
    // point (30, 3) becomes (64, 40).
    SetViewportExtEx(dc, 2, -2, nullptr);
    SetViewportOrgEx(dc, 4, 46, nullptr);
    Pie(dc, 0, 0, 24, 18, 30, 3, -5, 16);
    // Back to device units for reading the pixels.
    SetMapMode(dc, MM_TEXT);
    // MM_TEXT resets the extents but keeps the origin, which has to be taken back separately.
    SetViewportOrgEx(dc, 0, 0, nullptr);
  };
  auto device = [](HDC dc) { Pie(dc, 4, 46, 52, 10, 64, 40, -6, 14); };
  // Width 0: one pixel in any mapping.
  EXPECT_EQ(DrawWith(0, true, mapped), DrawWith(0, true, device));
}

TEST(Arcs, CallsAreRecorded) {
  Canvas canvas(8, 8);
  w32x::StartDcRecording(canvas.dc());
  Pie(canvas.dc(), 0, 0, 8, 8, 8, 0, 0, 8);
  SetArcDirection(canvas.dc(), AD_CLOCKWISE);
  // 90.5 is exact as a float, so the recorded text has no rounding digits.
  AngleArc(canvas.dc(), 4, 4, 3, 0, 90.5f);
  const std::vector<std::string> lines = w32x::TakeDcRecording(canvas.dc());
  w32x::StopDcRecording(canvas.dc());
  EXPECT_EQ(lines, (std::vector<std::string>{"Pie(0,0,8,8,8,0,0,8)", "SetArcDirection(AD_CLOCKWISE)",
                                             "AngleArc(4,4,3,0,90.5)"}));
}

}  // namespace
}  // namespace gditest
