// Geometric pens: CreatePen's wide pens and ExtCreatePen's PS_GEOMETRIC pens against
// an independent model of the pen's shape (a pixel is inked when its centre is
// within half the width of the figure), caps, joins and the miter limit,
// PS_INSIDEFRAME, dashes, the pen's brush, and ExtCreatePen's failures and EXTLOGPEN.
#include <cmath>
#include <string>
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Draws with GDI pens on small in-memory canvases, reads the pixels back and compares them with
// positions worked out by hand or by geometry. ExpectCapsule checks every pixel against Distance,
// the shape a round-ended, round-joined stroke must have, while Runs turns one row into on/off
// lengths for dashes. Expected positions rest on one convention: logical point n at 1:1 means the
// pixel centre n + 0.5, so a stroke of width w covers n + 0.5 - w/2 to n + 0.5 + w/2. A centre
// exactly on the left or top edge counts as inked, one on the right or bottom edge does not. The
// last tests look at pen handles and recorded calls instead of pixels.
constexpr COLORREF kBack = RGB(0, 0, 0), kPen = RGB(255, 255, 255), kBrush = RGB(0, 0, 255);

// Endpoints are in continuous device coordinates, so callers add 0.5 to integer points to reach
// the pixel centre.
struct Seg {
  double x0, y0, x1, y1;
};

// Distance from a point to a segment.
double Distance(double px, double py, const Seg& s) {
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const double len2 = dx * dx + dy * dy;
  // t is the projection onto the line, 0 at the start and 1 at the end. A segment of no length
  // takes t = 0, which avoids dividing by zero and gives the distance to a point.
  double t = len2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / len2 : 0;
  // Clamping makes points beyond an end measure to that endpoint, which is what gives the model
  // its round caps. For a segment from (0,0) to (10,0), the point (13,4) has t = 1.3, clamped to
  // 1, and distance 5.
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// Pixels whose centres are nearer than half the width (less a margin) to a segment
// between pixel centres must be inked; those farther (plus a margin) must not.
void ExpectCapsule(const Canvas& canvas, COLORREF ink, const std::vector<Seg>& segs, double width,
                   const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < canvas.height(); y++) {
    for (int x = 0; x < canvas.width(); x++) {
      // Larger than any distance on these canvases, so with no segments every inked pixel would
      // count as wrong.
      double d = 1e9;
      // Taking the nearest segment makes the model the union of the capsules, so a shared vertex
      // is covered by a full disc: a round join.
      for (const Seg& s : segs) d = std::fmin(d, Distance(x + 0.5, y + 0.5, s));
      const bool inked = canvas.At(x, y) == ink;
      // Centres within 0.05 of the edge may go either way, so ties and rounding are not judged
      // here. For width 5 along row 20, row 18 (distance 2) must be inked and row 17 (distance 3)
      // must not.
      if (d < width / 2 - 0.05 && !inked) wrong++;
      if (d > width / 2 + 0.05 && inked) wrong++;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

// The caller owns the returned pen. PS_SOLID, PS_ENDCAP_ROUND and PS_JOIN_ROUND are all zero, so a
// style that names no cap or join gets round ones.
HPEN Geometric(DWORD style, DWORD width, COLORREF colour = kPen, DWORD count = 0, const DWORD* lengths = nullptr) {
  const LOGBRUSH brush{BS_SOLID, colour, 0};
  return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, count, lengths);
}

TEST(WidePen, LinesCoverThePixelsWithinHalfTheWidthOnEveryFormat) {
  struct Case {
    int x0, y0, x1, y1, width;
  };
  // The slopes run both ways and the widths are odd and even. The last line is shorter than its
  // pen is wide, so its ink is almost a disc and the caps do nearly all the work.
  const Case cases[] = {
      {5, 20, 50, 20, 5}, {8, 6, 40, 44, 7}, {30, 4, 12, 45, 4}, {6, 30, 52, 18, 9}, {20, 20, 20, 21, 6}};
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    for (const Case& c : cases) {
      Canvas canvas(60, 50, kBack, bpp);
      Owned<HPEN> pen(CreatePen(PS_SOLID, c.width, kPen));
      // Declared after the pen, so it is destroyed before the pen is.
      Selected s(canvas.dc(), pen);
      MoveToEx(canvas.dc(), c.x0, c.y0, nullptr);
      EXPECT_TRUE(LineTo(canvas.dc(), c.x1, c.y1));
      ExpectCapsule(canvas, kPen, {{c.x0 + 0.5, c.y0 + 0.5, c.x1 + 0.5, c.y1 + 0.5}}, c.width,
                    "bpp " + std::to_string(bpp) + " line to " + std::to_string(c.x1) + "," + std::to_string(c.y1));
    }
  }
}

TEST(WidePen, PolylineIsOneFigureWithRoundJoinsDrawnOncePerPixel) {
  // XOR shows a pixel drawn twice: it would come back to the background.
  Canvas canvas(60, 60, kBack);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 8, kPen));
  Selected s(canvas.dc(), pen);
  // White XORed onto black gives white once and black twice, so overlap at the joins would show as
  // missing ink. This depends on the black background.
  SetROP2(canvas.dc(), R2_XORPEN);
  const POINT points[] = {{8, 8}, {50, 12}, {14, 30}, {48, 50}};
  EXPECT_TRUE(Polyline(canvas.dc(), points, 4));
  std::vector<Seg> segs;
  for (int i = 0; i < 3; i++)
    segs.push_back({points[i].x + 0.5, points[i].y + 0.5, points[i + 1].x + 0.5, points[i + 1].y + 0.5});
  ExpectCapsule(canvas, kPen, segs, 8, "polyline");
}

TEST(WidePen, WidthIsInLogicalUnitsThroughTheMapping) {
  Canvas canvas(60, 40, kBack);
  // Must come before the two extent calls, because GDI ignores extents in fixed modes such as
  // MM_TEXT. One logical unit then spans 2 pixels.
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
  SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 3, kPen));  // 6 pixels
  Selected s(canvas.dc(), pen);
  MoveToEx(canvas.dc(), 5, 10, nullptr);
  LineTo(canvas.dc(), 25, 10);
  SetMapMode(canvas.dc(), MM_TEXT);
  // Device line (10, 20) to (50, 20): rows whose centres lie in 17.5..23.5, the last out.
  int rows = 0;
  for (int y = 0; y < 40; y++) rows += canvas.At(30, y) == kPen;
  EXPECT_EQ(rows, 6);
  // The count alone would also accept a band shifted by a row; inking both row 17 and row 22 pins
  // its ends.
  EXPECT_EQ(canvas.At(30, 17), kPen);
  EXPECT_EQ(canvas.At(30, 22), kPen);
}

TEST(WidePen, NothingOutsideTheClipAndTheSameInside) {
  // The pen and brush live only for one call, so both canvases get the same drawing from fresh
  // objects.
  auto draw = [](Canvas& canvas) {
    Owned<HPEN> pen(CreatePen(PS_SOLID, 7, kPen));
    Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
    Selected s(canvas.dc(), pen);
    Selected b(canvas.dc(), brush);
    Ellipse(canvas.dc(), 6, 6, 50, 40);
    Pie(canvas.dc(), 10, 10, 56, 56, 56, 30, 30, 56);
  };
  Canvas whole(60, 60, kBack), clipped(60, 60, kBack);
  draw(whole);
  // The right and bottom edges are exclusive: columns 15..39 and rows 3..51 stay drawable, as the
  // test for inside below assumes.
  IntersectClipRect(clipped.dc(), 15, 3, 40, 52);
  draw(clipped);
  // Lifts the clip before the pixels are compared, so it can play no part in reading them.
  SelectClipRgn(clipped.dc(), nullptr);
  for (int y = 0; y < 60; y++) {
    for (int x = 0; x < 60; x++) {
      const bool inside = x >= 15 && x < 40 && y >= 3 && y < 52;
      ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kBack) << x << "," << y;
    }
  }
}

// Figures drawn through a bounding box, for PS_INSIDEFRAME.
using Figure = void (*)(HDC);
// All share the box of columns 10..49 and rows 12..43. The last three use its top right and bottom
// left corners as radials, and with the default counterclockwise direction the curve passes over
// the top and left sides.
const std::pair<const char*, Figure> kBoxFigures[] = {
    {"Rectangle", [](HDC dc) { Rectangle(dc, 10, 12, 50, 44); }},
    {"Ellipse", [](HDC dc) { Ellipse(dc, 10, 12, 50, 44); }},
    {"RoundRect", [](HDC dc) { RoundRect(dc, 10, 12, 50, 44, 16, 12); }},
    {"Arc", [](HDC dc) { Arc(dc, 10, 12, 50, 44, 50, 12, 10, 44); }},
    {"Chord", [](HDC dc) { Chord(dc, 10, 12, 50, 44, 50, 12, 10, 44); }},
    {"Pie", [](HDC dc) { Pie(dc, 10, 12, 50, 44, 50, 12, 10, 44); }},
};

TEST(WidePen, InsideFrameInkStaysInTheBoxWhereSolidInkGoesHalfTheWidthOut) {
  for (const auto& [name, figure] : kBoxFigures) {
    for (int style : {PS_INSIDEFRAME, PS_SOLID}) {
      Canvas canvas(60, 60, kBack);
      Owned<HPEN> pen(CreatePen(style, 7, kPen));
      Selected s(canvas.dc(), pen);
      // A new DC has a white brush, the same colour as the pen, so a filled interior would be
      // counted as ink.
      Selected b(canvas.dc(), GetStockObject(NULL_BRUSH));
      figure(canvas.dc());
      int outside = 0, inked = 0, farOut = 0;
      for (const auto& [x, y] : canvas.Where(kPen)) {
        inked++;
        const bool in = x >= 10 && x < 50 && y >= 12 && y < 44;
        outside += !in;
        // The centred outline runs through 10.5 and 49.5, so a width of 7 reaches 7 to 53, columns
        // 7..52. Vertically 12.5 and 43.5 give rows 9..46.
        farOut += x < 7 || x >= 53 || y < 9 || y >= 47;
      }
      // Without this, a figure that drew nothing would pass the zero counts below.
      EXPECT_GT(inked, 0) << name;
      EXPECT_EQ(farOut, 0) << name << " more than half the width out";
      if (style == PS_INSIDEFRAME) {
        EXPECT_EQ(outside, 0) << name;
      } else {
        EXPECT_GT(outside, 0) << name << " centred";
      }
    }
  }
}

TEST(WidePen, BrushFillsWhatTheCentredPenLeavesOfTheFigure) {
  Canvas canvas(60, 60, kBack);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 5, kPen));
  Owned<HBRUSH> brush(CreateSolidBrush(kBrush));
  Selected s(canvas.dc(), pen);
  Selected b(canvas.dc(), brush);
  Rectangle(canvas.dc(), 10, 10, 40, 30);
  // Frame through 10.5 and 39.5 (x), 10.5 and 29.5 (y), 2.5 either side.
  PointSet brushPixels;
  // The frame's inner edges are 10.5 + 2.5 = 13 and 39.5 - 2.5 = 37 across, 13 and 27 down,
  // leaving 24 by 14 pixels for the brush.
  for (int y = 13; y < 27; y++)
    for (int x = 13; x < 37; x++) brushPixels.insert({x, y});
  // Comparing whole sets catches brush pixels outside the frame as well as gaps inside it.
  EXPECT_EQ(canvas.Where(kBrush), brushPixels);
  // The outer edges are 10.5 - 2.5 = 8 and 39.5 + 2.5 = 42, so columns 8 and 41 are the outermost
  // inked ones and 12 is the last of the left side.
  EXPECT_EQ(canvas.At(8, 20), kPen);
  EXPECT_EQ(canvas.At(7, 20), kBack);
  EXPECT_EQ(canvas.At(41, 20), kPen);
  EXPECT_EQ(canvas.At(42, 20), kBack);
  EXPECT_EQ(canvas.At(12, 20), kPen);
}

TEST(WidePen, EndCapsOfExtCreatePen) {
  struct Case {
    DWORD cap;
    int first, last;  // inked columns of the middle row
    bool corner;      // pixel (first, top row) inked
  };
  // Line from pixel 10 to 30 (centres 10.5, 30.5), width 6: rows 17..22.
  const Case cases[] = {
      {PS_ENDCAP_FLAT, 10, 29, true},
      {PS_ENDCAP_SQUARE, 7, 32, true},
      {PS_ENDCAP_ROUND, 7, 32, false},
  };
  // A flat cap stops at 10.5 and 30.5, and the tie rule keeps column 10 but drops 30. Square and
  // round caps add 3 at each end, 7.5 to 33.5, hence 7..32. Only the corner tells those two apart:
  // the centre of (7, 17) is 3 away on both axes, about 4.24 from the endpoint and outside a
  // radius of 3.
  for (const Case& c : cases) {
    Canvas canvas(45, 40, kBack);
    Owned<HPEN> pen(Geometric(c.cap, 6));
    ASSERT_NE(static_cast<HPEN>(pen), nullptr);
    Selected s(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 10, 20, nullptr);
    LineTo(canvas.dc(), 30, 20);
    int first = -1, last = -1;
    for (int x = 0; x < 45; x++) {
      if (canvas.At(x, 20) != kPen) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_EQ(first, c.first) << c.cap;
    EXPECT_EQ(last, c.last) << c.cap;
    EXPECT_EQ(canvas.At(c.first, 17) == kPen, c.corner) << c.cap;
    EXPECT_EQ(canvas.At(20, 16), kBack);
    EXPECT_EQ(canvas.At(20, 23), kBack);
  }
}

TEST(WidePen, JoinsAndTheMiterLimit) {
  // A right-angle corner at pixel (40, 10), width 9: the outer corner is the square
  // 36..44 x 6..14 for a miter, cut along the diagonal for a bevel, rounded for round.
  struct Case {
    DWORD join;
    float limit;
    bool tip, edge, near;  // (44, 6), (44, 7), (42, 8)
  };
  // A right angle has a miter ratio of 1/sin(45°), about 1.41, so a limit of 10 keeps the point
  // and 1.2 turns it into a bevel. From the vertex (40.5, 10.5) the probes lie 4 and 4, 4 and 3, 2
  // and 2 away. A bevel inks where the two add up to at most 4.5, so only the last passes; a round
  // join needs a distance of at most 4.5, and 5.66, 5 and 2.83 give the same answer.
  const Case cases[] = {
      {PS_JOIN_MITER, 10, true, true, true},
      {PS_JOIN_MITER, 1.2f, false, false, true},
      {PS_JOIN_BEVEL, 10, false, false, true},
      {PS_JOIN_ROUND, 10, false, false, true},
  };
  for (const Case& c : cases) {
    Canvas canvas(60, 60, kBack);
    Owned<HPEN> pen(Geometric(c.join | PS_ENDCAP_FLAT, 9));
    Selected s(canvas.dc(), pen);
    FLOAT old = 0;
    EXPECT_TRUE(SetMiterLimit(canvas.dc(), c.limit, &old));
    // Each case has a new canvas, so the former limit is the default of 10, not the previous
    // case's.
    EXPECT_EQ(old, 10.0f);
    const POINT points[] = {{10, 10}, {40, 10}, {40, 40}};
    Polyline(canvas.dc(), points, 3);
    EXPECT_EQ(canvas.At(44, 6) == kPen, c.tip) << c.join << " " << c.limit;
    EXPECT_EQ(canvas.At(44, 7) == kPen, c.edge) << c.join << " " << c.limit;
    EXPECT_EQ(canvas.At(42, 8) == kPen, c.near) << c.join << " " << c.limit;
    EXPECT_EQ(canvas.At(30, 10), kPen);
    EXPECT_EQ(canvas.At(40, 30), kPen);
  }
}

TEST(WidePen, MiterLimitIsKeptPerDcAndBelowOneFails) {
  Canvas canvas(4, 4);
  FLOAT limit = 0;
  EXPECT_TRUE(GetMiterLimit(canvas.dc(), &limit));
  EXPECT_EQ(limit, 10.0f);
  EXPECT_FALSE(SetMiterLimit(canvas.dc(), 0.5f, nullptr));
  EXPECT_TRUE(SetMiterLimit(canvas.dc(), 3.0f, nullptr));
  EXPECT_TRUE(GetMiterLimit(canvas.dc(), &limit));
  EXPECT_EQ(limit, 3.0f);
  EXPECT_FALSE(GetMiterLimit(nullptr, &limit));
  EXPECT_FALSE(SetMiterLimit(nullptr, 2.0f, nullptr));
}

// The inked columns of row y from x0 to x1, as on/off runs.
std::vector<int> Runs(const Canvas& canvas, int y, int x0, int x1, COLORREF ink) {
  std::vector<int> runs;
  // The first run is always ink, so a row starting with a gap gives a leading 0. The runs add up
  // to x1 - x0, and any colour other than ink counts as a gap.
  bool on = true;
  int n = 0;
  for (int x = x0; x < x1; x++) {
    if ((canvas.At(x, y) == ink) == on) {
      n++;
    } else {
      runs.push_back(n);
      on = !on;
      n = 1;
    }
  }
  runs.push_back(n);
  return runs;
}

TEST(WidePen, GeometricDashesScaleWithTheWidthAndUserStylesAreLogical) {
  struct Case {
    DWORD style;
    int width;
    std::vector<DWORD> user;
    std::vector<int> runs;  // along the middle row from the line's start
  };
  // Built-in styles count in pen widths: a dash is 3 on and 1 off, so width 4 gives 12 and 4. User
  // entries are lengths of their own, and 5, 3 stays 5, 3 at width 2. Each row adds up to the
  // line's 40 pixels, with the last run cut short by its end.
  const Case cases[] = {
      {PS_DASH, 4, {}, {12, 4, 12, 4, 8}},
      {PS_DOT, 4, {}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
      {PS_DASHDOT, 3, {}, {9, 3, 3, 3, 9, 3, 3, 3, 4}},
      {PS_USERSTYLE, 2, {5, 3}, {5, 3, 5, 3, 5, 3, 5, 3, 5, 3}},
      // An odd count starts again from a gap.
      {PS_USERSTYLE, 2, {6, 2, 4}, {6, 2, 4, 6, 2, 4, 6, 2, 4, 4}},
  };
  for (const Case& c : cases) {
    Canvas canvas(70, 20, kBack);
    // Flat caps keep each dash at its nominal length; round or square ones would lengthen it by
    // half the width at both ends. Built-in styles pass no array, since entries without
    // PS_USERSTYLE are refused.
    Owned<HPEN> pen(Geometric(c.style | PS_ENDCAP_FLAT, static_cast<DWORD>(c.width), kPen,
                              static_cast<DWORD>(c.user.size()), c.user.empty() ? nullptr : c.user.data()));
    ASSERT_NE(static_cast<HPEN>(pen), nullptr);
    Selected s(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 10, 10, nullptr);
    LineTo(canvas.dc(), 50, 10);
    EXPECT_EQ(Runs(canvas, 10, 10, 50, kPen), c.runs) << c.style << " width " << c.width;
    EXPECT_EQ(canvas.At(9, 10), kBack);
  }
}

TEST(WidePen, CosmeticAlternateAndUserStyles) {
  struct Case {
    DWORD style;
    std::vector<DWORD> user;
    std::vector<int> runs;
  };
  // Here each entry is a number of pixels. The line covers 0..9, as a cosmetic line leaves out its
  // endpoint, so each row adds up to 10. With 2, 1, 1 the second pass begins on a gap.
  const Case cases[] = {
      {PS_ALTERNATE, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {PS_USERSTYLE, {3, 1}, {3, 1, 3, 1, 2}},
      {PS_USERSTYLE, {2, 1, 1}, {2, 1, 1, 2, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    Canvas canvas(30, 5, kBack);
    const LOGBRUSH brush{BS_SOLID, kPen, 0};
    Owned<HPEN> pen(ExtCreatePen(PS_COSMETIC | c.style, 1, &brush, static_cast<DWORD>(c.user.size()),
                                 c.user.empty() ? nullptr : c.user.data()));
    ASSERT_NE(static_cast<HPEN>(pen), nullptr);
    Selected s(canvas.dc(), pen);
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    LineTo(canvas.dc(), 10, 2);
    EXPECT_EQ(Runs(canvas, 2, 0, 10, kPen), c.runs) << c.style;
    EXPECT_EQ(canvas.At(5, 1), kBack);
  }
}

TEST(WidePen, HatchedPenPaintsItsBrushOnlyWithinTheStroke) {
  Canvas canvas(60, 40, kBack);
  const LOGBRUSH brush{BS_HATCHED, RGB(255, 0, 0), HS_CROSS};
  Owned<HPEN> pen(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 10, &brush, 0, nullptr));
  ASSERT_NE(static_cast<HPEN>(pen), nullptr);
  Selected s(canvas.dc(), pen);
  // The default opaque mode paints the spaces between hatch lines in this colour, so it has to be
  // set before drawing.
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  MoveToEx(canvas.dc(), 10, 20, nullptr);
  LineTo(canvas.dc(), 50, 20);
  // The band: columns 10..49, rows 15..24, in the hatch's colour and the background.
  int red = 0, green = 0;
  for (int y = 0; y < 40; y++) {
    for (int x = 0; x < 60; x++) {
      const bool band = x >= 10 && x < 50 && y >= 15 && y < 25;
      const COLORREF c = canvas.At(x, y);
      if (!band) {
        ASSERT_EQ(c, kBack) << x << "," << y;
        continue;
      }
      red += c == RGB(255, 0, 0);
      green += c == RGB(0, 255, 0);
    }
  }
  // The band is 40 by 10 pixels, and a third colour anywhere in it would lower the sum.
  EXPECT_EQ(red + green, 400);
  // One-pixel hatch lines every 8 pixels cross the band in 5 columns and 1 or 2 rows, 85 or 120
  // red pixels, so both bounds hold wherever the pattern starts.
  EXPECT_GT(red, 40);
  EXPECT_GT(green, 200);
}

TEST(ExtCreatePen, RefusesTheCombinationsThePlatformRefuses) {
  const LOGBRUSH solid{BS_SOLID, kPen, 0}, hatched{BS_HATCHED, kPen, HS_CROSS}, badHatch{BS_HATCHED, kPen, 99};
  // Has 17 entries so that the count one past the limit still reads within the array.
  const DWORD style[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  struct Case {
    const char* what;
    DWORD penStyle, width;
    const LOGBRUSH* brush;
    DWORD count;
    const DWORD* lengths;
  };
  const Case cases[] = {
      {"cosmetic wider than 1", PS_COSMETIC | PS_SOLID, 2, &solid, 0, nullptr},
      {"cosmetic width 0", PS_COSMETIC | PS_SOLID, 0, &solid, 0, nullptr},
      {"cosmetic hatched", PS_COSMETIC | PS_SOLID, 1, &hatched, 0, nullptr},
      {"cosmetic with an end cap", PS_COSMETIC | PS_SOLID | PS_ENDCAP_FLAT, 1, &solid, 0, nullptr},
      {"cosmetic inside frame", PS_COSMETIC | PS_INSIDEFRAME, 1, &solid, 0, nullptr},
      {"geometric alternate", PS_GEOMETRIC | PS_ALTERNATE, 4, &solid, 0, nullptr},
      {"no brush", PS_GEOMETRIC | PS_SOLID, 4, nullptr, 0, nullptr},
      {"bad hatch", PS_GEOMETRIC | PS_SOLID, 4, &badHatch, 0, nullptr},
      {"unknown type", 0x00020000 | PS_SOLID, 4, &solid, 0, nullptr},
      {"unknown style", PS_GEOMETRIC | 9, 4, &solid, 0, nullptr},
      {"unknown join", PS_GEOMETRIC | 0x3000, 4, &solid, 0, nullptr},
      {"user style without entries", PS_GEOMETRIC | PS_USERSTYLE, 4, &solid, 0, style},
      {"user style of 17", PS_GEOMETRIC | PS_USERSTYLE, 4, &solid, 17, style},
      {"user style without an array", PS_GEOMETRIC | PS_USERSTYLE, 4, &solid, 2, nullptr},
      {"entries without user style", PS_GEOMETRIC | PS_DASH, 4, &solid, 2, style},
  };
  for (const Case& c : cases) {
    // Clears the error so that one left by the previous case cannot satisfy the check below.
    SetLastError(0);
    HPEN pen = ExtCreatePen(c.penStyle, c.width, c.brush, c.count, c.lengths);
    EXPECT_EQ(pen, nullptr) << c.what;
    if (pen) DeleteObject(pen);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }
  // The largest count allowed, showing that the refusal of 17 is a matter of the limit and not of
  // the entries.
  HPEN sixteen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 4, &solid, 16, style);
  EXPECT_NE(sixteen, nullptr);
  DeleteObject(sixteen);
}

TEST(ExtCreatePen, GetObjectGivesTheExtLogPenWithItsStyleEntries) {
  const LOGBRUSH brush{BS_HATCHED, RGB(1, 2, 3), HS_DIAGCROSS};
  const DWORD lengths[3] = {7, 2, 5};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 6, &brush, 3, lengths);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_EXTPEN));
  // EXTLOGPEN already holds one style entry, so three entries need room for two more.
  const int size = static_cast<int>(sizeof(EXTLOGPEN) + 2 * sizeof(DWORD));
  EXPECT_EQ(GetObjectA(pen, 0, nullptr), size);
  // The division is in whole DWORDs, and the extra one leaves room to spare.
  std::vector<DWORD> buffer(static_cast<size_t>(size) / sizeof(DWORD) + 1);
  // A buffer one byte short fails outright, with 0 and not a partial copy.
  EXPECT_EQ(GetObjectA(pen, size - 1, buffer.data()), 0);
  EXPECT_EQ(GetObjectA(pen, size, buffer.data()), size);
  const auto* log = reinterpret_cast<const EXTLOGPEN*>(buffer.data());
  EXPECT_EQ(log->elpPenStyle, static_cast<DWORD>(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL));
  EXPECT_EQ(log->elpWidth, 6u);
  EXPECT_EQ(log->elpBrushStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(log->elpColor, RGB(1, 2, 3));
  EXPECT_EQ(log->elpHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));
  EXPECT_EQ(log->elpNumEntries, 3u);
  EXPECT_EQ(log->elpStyleEntry[0], 7u);
  EXPECT_EQ(log->elpStyleEntry[2], 5u);
  DeleteObject(pen);

  const LOGBRUSH solid{BS_SOLID, RGB(9, 8, 7), 0};
  HPEN cosmetic = ExtCreatePen(PS_COSMETIC | PS_DOT, 1, &solid, 0, nullptr);
  // With no style entries the size is still the whole structure, including its one entry slot.
  EXPECT_EQ(GetObjectA(cosmetic, 0, nullptr), static_cast<int>(sizeof(EXTLOGPEN)));
  EXTLOGPEN one{};
  EXPECT_EQ(GetObjectA(cosmetic, sizeof one, &one), static_cast<int>(sizeof one));
  EXPECT_EQ(one.elpWidth, 1u);
  // PS_COSMETIC is zero, so the stored style is just PS_DOT.
  EXPECT_EQ(one.elpPenStyle, static_cast<DWORD>(PS_DOT));
  EXPECT_EQ(one.elpNumEntries, 0u);
  DeleteObject(cosmetic);
}

TEST(ExtCreatePen, CreationAndTheMiterLimitAreRecorded) {
  Canvas canvas(4, 4);
  // Starts before the pen is made: ExtCreatePen takes no DC, yet its call is expected in this DC's
  // recording.
  w32x::StartDcRecording(canvas.dc());
  const LOGBRUSH brush{BS_SOLID, RGB(255, 0, 0), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &brush, 0, nullptr);
  SetMiterLimit(canvas.dc(), 4.0f, nullptr);
  const std::vector<std::string> lines = w32x::StopDcRecording(canvas.dc());
  // Stops the test here if the count differs, since the lines are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  // 0x10200 is PS_GEOMETRIC (0x10000) with PS_ENDCAP_FLAT (0x200). The colour in the next check is
  // a COLORREF, with red in the low byte.
  EXPECT_NE(lines[0].find("ExtCreatePen(0x10200,3,"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("-> pen solid 3 0x000000FF"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "SetMiterLimit(4)");
  DeleteObject(pen);
}

}  // namespace
}  // namespace gditest
