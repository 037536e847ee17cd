// Paths: what the drawing calls add between BeginPath and EndPath (GetPath's points
// and types), filled and stroked paths against the same figures drawn directly, on
// every bitmap format and a window DC, PathToRegion against a pixel model of the
// flattened figures, SelectClipPath's modes, and the calls' failures.
#include <cmath>
#include <functional>
#include <string>

#include "gdi/surface_dc.h"
#include "gdi_test_util.h"
#include "host/host.h"

namespace gditest {
namespace {

using testsupport::SameImage;

constexpr int kSide = 64;

const POINT kStar[] = {{32, 3}, {52, 60}, {3, 22}, {61, 22}, {12, 60}};

// Calls that define a figure; drawn directly or inside a path bracket.
using Draw = std::function<void(HDC)>;

struct FillCase {
  const char* name;
  Draw inPath;  // the figure added to a path
  Draw direct;  // what the filled path covers, drawn with the null pen
  int fillMode = ALTERNATE;
};

const FillCase kFillCases[] = {
    {"StarAlternate", [](HDC dc) { Polygon(dc, kStar, 5); }, [](HDC dc) { Polygon(dc, kStar, 5); }, ALTERNATE},
    {"StarWinding", [](HDC dc) { Polygon(dc, kStar, 5); }, [](HDC dc) { Polygon(dc, kStar, 5); }, WINDING},
    {"LinesClosedByCloseFigure",
     [](HDC dc) {
       MoveToEx(dc, kStar[0].x, kStar[0].y, nullptr);
       PolylineTo(dc, kStar + 1, 4);
       CloseFigure(dc);
     },
     [](HDC dc) { Polygon(dc, kStar, 5); }, WINDING},
    // FillPath closes the open figure itself.
    {"OpenFigure",
     [](HDC dc) {
       MoveToEx(dc, kStar[0].x, kStar[0].y, nullptr);
       for (int i = 1; i < 5; i++) LineTo(dc, kStar[i].x, kStar[i].y);
     },
     [](HDC dc) { Polygon(dc, kStar, 5); }},
    {"PolyPolygonWinding",
     [](HDC dc) {
       const POINT p[] = {{4, 4}, {40, 4}, {40, 40}, {4, 40}, {20, 20}, {60, 20}, {60, 60}, {20, 60}};
       const INT n[] = {4, 4};
       PolyPolygon(dc, p, n, 2);
     },
     [](HDC dc) {
       const POINT p[] = {{4, 4}, {40, 4}, {40, 40}, {4, 40}, {20, 20}, {60, 20}, {60, 60}, {20, 60}};
       const INT n[] = {4, 4};
       PolyPolygon(dc, p, n, 2);
     },
     WINDING},
    // Two rectangles of one path: their overlap is a hole under ALTERNATE.
    {"RectanglesAlternate",
     [](HDC dc) {
       Rectangle(dc, 5, 7, 40, 33);
       Rectangle(dc, 20, 21, 61, 58);
     },
     [](HDC dc) {
       HRGN a = CreateRectRgn(5, 7, 39, 32), b = CreateRectRgn(20, 21, 60, 57);
       CombineRgn(a, a, b, RGN_XOR);
       PaintRgn(dc, a);
       DeleteObject(a);
       DeleteObject(b);
     }},
    // A rectangle's path fills what Rectangle with the null pen fills, also mapped.
    {"RectangleMapped",
     [](HDC dc) {
       SetMapMode(dc, MM_ANISOTROPIC);
       SetWindowExtEx(dc, 10, 10, nullptr);
       SetViewportExtEx(dc, 20, -30, nullptr);
       SetViewportOrgEx(dc, 4, 62, nullptr);
       Rectangle(dc, 1, 0, 25, 19);
     },
     [](HDC dc) {
       SetMapMode(dc, MM_ANISOTROPIC);
       SetWindowExtEx(dc, 10, 10, nullptr);
       SetViewportExtEx(dc, 20, -30, nullptr);
       SetViewportOrgEx(dc, 4, 62, nullptr);
       Rectangle(dc, 1, 0, 25, 19);
     }},
    {"RectangleAdvanced",
     [](HDC dc) {
       SetGraphicsMode(dc, GM_ADVANCED);
       Rectangle(dc, 9, 3, 50, 44);
     },
     [](HDC dc) {
       SetGraphicsMode(dc, GM_ADVANCED);
       Rectangle(dc, 9, 3, 50, 44);
     }},
    // Text: its glyph pixels, whatever the fill mode.
    {"Text",
     [](HDC dc) {
       SelectObject(dc, GetStockObject(SYSTEM_FONT));
       TextOutA(dc, 2, 10, "Path", 4);
       ExtTextOutA(dc, 2, 30, 0, nullptr, "Wq", 2, nullptr);
     },
     [](HDC dc) {
       SelectObject(dc, GetStockObject(SYSTEM_FONT));
       SetBkMode(dc, TRANSPARENT);
       SetTextColor(dc, RGB(255, 255, 255));
       TextOutA(dc, 2, 10, "Path", 4);
       ExtTextOutA(dc, 2, 30, 0, nullptr, "Wq", 2, nullptr);
     },
     WINDING},
};

class PathFill : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  void SetUp() override { w32x::SetGdiFastPaths(std::get<1>(GetParam())); }
  void TearDown() override { w32x::SetGdiFastPaths(true); }
};

// Every figure filled through a path, on every format and both drawing paths, gives the
// pixels of the figure drawn directly.
TEST_P(PathFill, FilledPathsCoverTheDirectFigures) {
  const int bpp = std::get<0>(GetParam());
  for (const FillCase& c : kFillCases) {
    Canvas expected(kSide, kSide, RGB(0, 0, 0), bpp), actual(kSide, kSide, RGB(0, 0, 0), bpp);
    const int saved = SaveDC(expected.dc());
    SetPolyFillMode(expected.dc(), c.fillMode);
    SelectObject(expected.dc(), GetStockObject(NULL_PEN));
    SelectObject(expected.dc(), GetStockObject(WHITE_BRUSH));
    c.direct(expected.dc());
    RestoreDC(expected.dc(), saved);

    const int savedActual = SaveDC(actual.dc());
    SetPolyFillMode(actual.dc(), c.fillMode);
    SelectObject(actual.dc(), GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(BeginPath(actual.dc()));
    c.inPath(actual.dc());
    // Nothing is drawn while the bracket is open.
    EXPECT_TRUE(SameImage(actual.Image(), testsupport::Solid(kSide, kSide, 0))) << c.name;
    ASSERT_TRUE(EndPath(actual.dc()));
    EXPECT_TRUE(FillPath(actual.dc())) << c.name;
    RestoreDC(actual.dc(), savedActual);
    EXPECT_TRUE(SameImage(actual.Image(), expected.Image(), std::string("path_fill_") + c.name)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PathFill,
                         ::testing::Combine(::testing::Values(1, 4, 8, 16, 24, 32), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& c) {
                           return std::to_string(std::get<0>(c.param)) + "bpp" +
                                  (std::get<1>(c.param) ? "Fast" : "General");
                         });

// Stroked, a polygon's path is the pen's outline of Polygon, and StrokeAndFillPath the
// whole of Polygon; a wide pen and a styled pen both.
TEST(PathStroke, StrokedPathsDrawAsPolygon) {
  const struct { int style, width; } pens[] = {{PS_SOLID, 0}, {PS_SOLID, 3}, {PS_DOT, 1}};
  for (const auto& pen : pens) {
    for (bool fill : {false, true}) {
      Canvas expected(kSide, kSide), actual(kSide, kSide);
      Owned<HPEN> penHandle(CreatePen(pen.style, pen.width, RGB(255, 0, 0)));
      Owned<HBRUSH> brush(CreateSolidBrush(RGB(0, 0, 255)));
      for (HDC dc : {expected.dc(), actual.dc()}) {
        SelectObject(dc, penHandle);
        SelectObject(dc, fill ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        SetPolyFillMode(dc, WINDING);
      }
      Polygon(expected.dc(), kStar, 5);
      BeginPath(actual.dc());
      Polygon(actual.dc(), kStar, 5);
      EndPath(actual.dc());
      EXPECT_TRUE(fill ? StrokeAndFillPath(actual.dc()) : StrokePath(actual.dc()));
      for (HDC dc : {expected.dc(), actual.dc()}) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
      }
      EXPECT_TRUE(SameImage(actual.Image(), expected.Image())) << pen.style << " " << pen.width << " " << fill;
    }
  }
}

// StrokeAndFillPath's fill leaves out the stroke's pixels: under R2_XORPEN it gives
// the stroke as StrokePath draws it under R2_XORPEN (whose lines may cross themselves)
// and the fill less every pixel of the stroke, a wide pen's ring over the fill included.
TEST(PathStroke, StrokeAndFillDrawsNoFillUnderTheStroke) {
  for (int width : {1, 5}) {
    Owned<HPEN> pen(CreatePen(PS_SOLID, width, RGB(255, 255, 255)));
    // The white pixels after drawing the path one way.
    auto draw = [&](int rop2, BOOL (*use)(HDC)) {
      Canvas canvas(kSide, kSide);
      HDC dc = canvas.dc();
      SelectObject(dc, pen);
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      SetROP2(dc, rop2);
      BeginPath(dc);
      Polygon(dc, kStar, 5);
      Ellipse(dc, 8, 30, 40, 60);
      EndPath(dc);
      EXPECT_TRUE(use(dc));
      SelectObject(dc, GetStockObject(BLACK_PEN));
      return canvas.Where(RGB(255, 255, 255));
    };
    const PointSet stroke = draw(R2_COPYPEN, StrokePath), xorStroke = draw(R2_XORPEN, StrokePath);
    const PointSet fill = draw(R2_COPYPEN, FillPath);
    PointSet expected = xorStroke;
    for (const Point& q : fill)
      if (!stroke.count(q)) expected.insert(q);
    EXPECT_GT(fill.size(), 1000u);
    EXPECT_EQ(draw(R2_XORPEN, StrokeAndFillPath), expected) << width;
  }
}

// Open figures stroke as polylines; Bézier curves as PolyBezier draws them.
TEST(PathStroke, OpenFiguresAndCurvesDrawAsTheirCalls) {
  const POINT line[] = {{5, 5}, {60, 12}, {30, 50}};
  const POINT curve[] = {{4, 60}, {10, 0}, {50, 70}, {60, 6}};
  Canvas expected(kSide, kSide), actual(kSide, kSide);
  for (HDC dc : {expected.dc(), actual.dc()}) SelectObject(dc, GetStockObject(WHITE_PEN));
  Polyline(expected.dc(), line, 3);
  EXPECT_TRUE(PolyBezier(expected.dc(), curve, 4));
  BeginPath(actual.dc());
  Polyline(actual.dc(), line, 3);
  EXPECT_TRUE(PolyBezier(actual.dc(), curve, 4));
  EndPath(actual.dc());
  EXPECT_TRUE(StrokePath(actual.dc()));
  EXPECT_TRUE(SameImage(actual.Image(), expected.Image()));
  for (HDC dc : {expected.dc(), actual.dc()}) SelectObject(dc, GetStockObject(BLACK_PEN));
}

// A straight Bézier draws the line LineTo draws, and PolyBezierTo moves the position.
TEST(Bezier, StraightCurvesAreLinesAndToMovesThePosition) {
  Canvas expected(kSide, 8), actual(kSide, 8);
  for (HDC dc : {expected.dc(), actual.dc()}) SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(expected.dc(), 3, 4, nullptr);
  LineTo(expected.dc(), 60, 4);
  MoveToEx(actual.dc(), 3, 4, nullptr);
  const POINT to[] = {{20, 4}, {41, 4}, {60, 4}};
  EXPECT_TRUE(PolyBezierTo(actual.dc(), to, 3));
  POINT at;
  GetCurrentPositionEx(actual.dc(), &at);
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 4);
  EXPECT_TRUE(SameImage(actual.Image(), expected.Image()));
  // Counts that are not whole curves fail.
  EXPECT_FALSE(PolyBezierTo(actual.dc(), to, 2));
  EXPECT_FALSE(PolyBezier(actual.dc(), to, 3));
  EXPECT_FALSE(PolyBezier(actual.dc(), nullptr, 4));
  for (HDC dc : {expected.dc(), actual.dc()}) SelectObject(dc, GetStockObject(BLACK_PEN));
}

struct PathPoints {
  std::vector<POINT> points;
  std::vector<BYTE> types;
};

PathPoints ReadPath(HDC dc) {
  PathPoints p;
  const int n = GetPath(dc, nullptr, nullptr, 0);
  EXPECT_GE(n, 0);
  if (n <= 0) return p;
  p.points.resize(n);
  p.types.resize(n);
  EXPECT_EQ(GetPath(dc, p.points.data(), p.types.data(), n), n);
  return p;
}

TEST(GetPath, PointsAndTypesOfEachCall) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  // The viewport moves the device points; GetPath gives logical ones back.
  SetViewportOrgEx(dc, 7, -3, nullptr);
  BeginPath(dc);
  MoveToEx(dc, 10, 10, nullptr);
  MoveToEx(dc, 11, 12, nullptr);  // replaces the figure's start: no line came yet
  LineTo(dc, 20, 12);
  const POINT bez[] = {{25, 12}, {30, 20}, {30, 30}};
  PolyBezierTo(dc, bez, 3);
  CloseFigure(dc);
  LineTo(dc, 5, 5);               // a new figure from the current position
  Rectangle(dc, 40, 40, 50, 45);  // closed, counterclockwise, right and bottom in by one
  const POINT tri[] = {{1, 1}, {9, 1}, {5, 8}};
  Polyline(dc, tri, 3);
  EndPath(dc);

  const PathPoints p = ReadPath(dc);
  const std::vector<POINT> points = {{11, 12}, {20, 12}, {25, 12}, {30, 20}, {30, 30}, {30, 30}, {5, 5},
                                     {49, 40}, {40, 40}, {40, 44}, {49, 44}, {1, 1},   {9, 1},   {5, 8}};
  const std::vector<BYTE> types = {
      PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE, PT_MOVETO,
      PT_LINETO, PT_MOVETO, PT_LINETO,   PT_LINETO,   PT_LINETO | PT_CLOSEFIGURE,   PT_MOVETO,
      PT_LINETO, PT_LINETO};
  ASSERT_EQ(p.points.size(), points.size());
  for (size_t i = 0; i < points.size(); i++) {
    EXPECT_EQ(p.points[i].x, points[i].x) << i;
    EXPECT_EQ(p.points[i].y, points[i].y) << i;
    EXPECT_EQ(p.types[i], types[i]) << i;
  }
  // A buffer too small gives -1; nothing asked for gives the count.
  POINT few[3];
  BYTE fewTypes[3];
  EXPECT_EQ(GetPath(dc, few, fewTypes, 3), -1);
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), static_cast<int>(points.size()));
  // Flattened, the curve becomes lines ending where it ended.
  EXPECT_TRUE(FlattenPath(dc));
  const PathPoints flat = ReadPath(dc);
  for (BYTE t : flat.types) EXPECT_NE(t & ~PT_CLOSEFIGURE, PT_BEZIERTO);
  ASSERT_GE(flat.points.size(), 6u);
  EXPECT_GT(flat.points.size(), points.size());
  EXPECT_EQ(flat.types[0], PT_MOVETO);
  AbortPath(dc);
}

// Curved figures: Béziers in threes, closed figures closed, the current position left
// where the calls leave it.
TEST(GetPath, CurvedFigures) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  const struct {
    const char* name;
    Draw draw;
    int moves, lines, beziers;  // point counts by type
    bool closed;
  } cases[] = {
      {"Ellipse", [](HDC d) { Ellipse(d, 4, 4, 40, 30); }, 1, 0, 12, true},
      {"RoundRect", [](HDC d) { RoundRect(d, 4, 4, 40, 30, 10, 8); }, 1, 3, 12, true},
      // Device box 4..40 x 4..30 (right and bottom in by one): radials at 0 and 90
      // degrees give a quarter turn, one curve; at 0 and 180 two.
      {"Arc", [](HDC d) { Arc(d, 4, 4, 41, 31, 41, 17, 22, 0); }, 1, 0, 3, false},
      {"Chord", [](HDC d) { Chord(d, 4, 4, 41, 31, 41, 17, 4, 17); }, 1, 0, 6, true},
      {"Pie", [](HDC d) { Pie(d, 4, 4, 41, 31, 41, 17, 22, 0); }, 1, 1, 3, true},
      {"ArcTo", [](HDC d) { ArcTo(d, 4, 4, 41, 31, 41, 17, 22, 0); }, 1, 1, 3, false},
      {"AngleArc", [](HDC d) { AngleArc(d, 30, 30, 10, 0, 180); }, 1, 1, 6, false},
  };
  for (const auto& c : cases) {
    MoveToEx(dc, 1, 1, nullptr);
    BeginPath(dc);
    c.draw(dc);
    EndPath(dc);
    const PathPoints p = ReadPath(dc);
    int moves = 0, lines = 0, beziers = 0;
    for (BYTE t : p.types) {
      const BYTE kind = t & ~PT_CLOSEFIGURE;
      moves += kind == PT_MOVETO;
      lines += kind == PT_LINETO;
      beziers += kind == PT_BEZIERTO;
    }
    EXPECT_EQ(moves, c.moves) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(beziers, c.beziers) << c.name;
    ASSERT_FALSE(p.types.empty()) << c.name;
    EXPECT_EQ((p.types.back() & PT_CLOSEFIGURE) != 0, c.closed) << c.name;
    AbortPath(dc);
  }
  // The Ellipse's extreme points lie on its box, right and bottom in by one.
  BeginPath(dc);
  Ellipse(dc, 4, 4, 40, 30);
  EndPath(dc);
  const PathPoints e = ReadPath(dc);
  EXPECT_EQ(e.points[0].x, 39);
  EXPECT_EQ(e.points[0].y, 17);
  EXPECT_EQ(e.points[3].x, 22);  // the top, a quarter turn counterclockwise on
  EXPECT_EQ(e.points[3].y, 4);
  // ArcTo and AngleArc leave the position at the arc's end.
  MoveToEx(dc, 1, 1, nullptr);
  BeginPath(dc);
  AngleArc(dc, 30, 30, 10, 0, 90);
  POINT at;
  GetCurrentPositionEx(dc, &at);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 20);
  AbortPath(dc);
}

// The brute-force model: the pixels whose centres are inside the flattened figures
// (read back with GetPath) by the crossing or winding rule.
bool Inside(const PathPoints& p, double x, double y, int mode) {
  int winding = 0, crossings = 0;
  size_t start = 0;
  for (size_t i = 0; i < p.points.size(); i++) {
    const bool last = i + 1 == p.points.size() || (p.types[i + 1] & ~PT_CLOSEFIGURE) == PT_MOVETO;
    const POINT a = p.points[i], b = last ? p.points[start] : p.points[i + 1];
    if ((a.y <= y) != (b.y <= y)) {
      const double cx = a.x + (y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      if (cx > x) {
        crossings++;
        winding += b.y > a.y ? 1 : -1;
      }
    }
    if (last) start = i + 1;
  }
  return mode == ALTERNATE ? crossings % 2 == 1 : winding != 0;
}

TEST(PathToRegion, HoldsThePixelsInsideTheFlattenedFigures) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  for (int mode : {ALTERNATE, WINDING}) {
    SetPolyFillMode(dc, mode);
    BeginPath(dc);
    Polygon(dc, kStar, 5);
    Ellipse(dc, 10, 30, 50, 62);
    Pie(dc, 30, 0, 64, 40, 64, 20, 30, 20);
    RoundRect(dc, 2, 2, 30, 20, 12, 12);
    EndPath(dc);
    ASSERT_TRUE(FlattenPath(dc));
    const PathPoints flat = ReadPath(dc);
    HRGN rgn = PathToRegion(dc);
    ASSERT_NE(rgn, nullptr);
    int inside = 0;
    for (int y = -2; y < kSide + 2; y++) {
      for (int x = -2; x < kSide + 2; x++) {
        const bool expected = Inside(flat, x + 0.5, y + 0.5, mode);
        inside += expected;
        ASSERT_EQ(PtInRegion(rgn, x, y) != 0, expected) << x << "," << y << " mode " << mode;
      }
    }
    EXPECT_GT(inside, 500);
    DeleteObject(rgn);
    // The path is used up.
    EXPECT_EQ(PathToRegion(dc), nullptr);
  }
}

// The region is in device units: the mapping moved the points when they were added.
TEST(PathToRegion, DeviceCoordinates) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  SetViewportOrgEx(dc, 10, 5, nullptr);
  BeginPath(dc);
  Rectangle(dc, 0, 0, 10, 10);
  EndPath(dc);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  HRGN rgn = PathToRegion(dc);
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 19);
  EXPECT_EQ(box.bottom, 14);
  DeleteObject(rgn);
}

TEST(SelectClipPath, CombinesWithTheClipInEveryMode) {
  for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
    Canvas expected(kSide, kSide), actual(kSide, kSide);
    HRGN first = CreateRectRgn(0, 0, 40, 40), figure = CreatePolygonRgn(kStar, 5, ALTERNATE);
    SelectClipRgn(expected.dc(), first);
    ExtSelectClipRgn(expected.dc(), figure, mode);
    SelectClipRgn(actual.dc(), first);
    BeginPath(actual.dc());
    Polygon(actual.dc(), kStar, 5);
    EndPath(actual.dc());
    EXPECT_TRUE(SelectClipPath(actual.dc(), mode)) << mode;
    for (HDC dc : {expected.dc(), actual.dc()}) PatBlt(dc, 0, 0, kSide, kSide, WHITENESS);
    EXPECT_TRUE(SameImage(actual.Image(), expected.Image())) << mode;
    // Used up; a bad mode fails and keeps the path.
    EXPECT_FALSE(SelectClipPath(actual.dc(), mode));
    BeginPath(actual.dc());
    Rectangle(actual.dc(), 0, 0, 5, 5);
    EndPath(actual.dc());
    EXPECT_FALSE(SelectClipPath(actual.dc(), 9));
    EXPECT_EQ(GetPath(actual.dc(), nullptr, nullptr, 0), 4);
    DeleteObject(first);
    DeleteObject(figure);
  }
}

// On a window surface the path lands at the client origin, as the figure does.
TEST(PathFill, WindowDcsFillAtTheClientOrigin) {
  std::vector<uint32_t> expected(80 * 60, 0), actual(80 * 60, 0);
  RECT clip[] = {{6, 4, 70, 50}};
  HDC e = gdi::CreateSurfaceDC(host::PixelView{expected.data(), 80, 60, 320}, POINT{6, 4}, clip, 1);
  HDC a = gdi::CreateSurfaceDC(host::PixelView{actual.data(), 80, 60, 320}, POINT{6, 4}, clip, 1);
  for (HDC dc : {e, a}) SetPolyFillMode(dc, WINDING);
  SelectObject(e, GetStockObject(NULL_PEN));
  Polygon(e, kStar, 5);
  for (int i = 0; i < 2; i++) {
    BeginPath(a);
    Polygon(a, kStar, 5);
    EndPath(a);
    if (i == 1) break;
    // The region of the path is in device units, without the client origin.
    HRGN region = PathToRegion(a);
    EXPECT_TRUE(PtInRegion(region, 32, 30));
    EXPECT_FALSE(PtInRegion(region, 62, 1));
    DeleteObject(region);
  }
  EXPECT_TRUE(FillPath(a));
  for (size_t i = 0; i < actual.size(); i++) ASSERT_EQ(actual[i], expected[i]) << i % 80 << "," << i / 80;
  // Presented from the figures' left edge (the star's, 3) at the client origin.
  EXPECT_EQ(gdi::TakeDirtyRect(a).left, 9);
  SelectObject(e, GetStockObject(BLACK_PEN));
  for (HDC dc : {e, a}) gdi::DeleteSurfaceDC(dc);
}

TEST(PathCalls, FailWithoutAPathOrWhileTheBracketIsOpen) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  POINT pt;
  BYTE type;
  auto uses = [&] {
    return std::vector<bool>{FillPath(dc) != 0,
                             StrokePath(dc) != 0,
                             StrokeAndFillPath(dc) != 0,
                             SelectClipPath(dc, RGN_COPY) != 0,
                             FlattenPath(dc) != 0,
                             PathToRegion(dc) != nullptr,
                             GetPath(dc, &pt, &type, 1) != -1};
  };
  const std::vector<bool> none(7, false);
  // No path at all.
  EXPECT_FALSE(EndPath(dc));
  EXPECT_FALSE(CloseFigure(dc));
  EXPECT_EQ(uses(), none);
  EXPECT_TRUE(AbortPath(dc));
  // A bracket still open.
  BeginPath(dc);
  Rectangle(dc, 1, 1, 10, 10);
  EXPECT_EQ(uses(), none);
  EXPECT_TRUE(CloseFigure(dc));
  // Discarded: nothing to end.
  EXPECT_TRUE(AbortPath(dc));
  EXPECT_FALSE(EndPath(dc));
  // BeginPath drops the path before it.
  BeginPath(dc);
  Rectangle(dc, 1, 1, 10, 10);
  BeginPath(dc);
  LineTo(dc, 5, 5);
  EndPath(dc);
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), 2);
  // Used up by FillPath; outside the bracket the calls draw again.
  EXPECT_TRUE(FillPath(dc));
  EXPECT_FALSE(FillPath(dc));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  LineTo(dc, 20, 5);
  EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 255));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // Bad handles.
  EXPECT_FALSE(BeginPath(nullptr));
  EXPECT_FALSE(EndPath(nullptr));
  EXPECT_EQ(GetPath(nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(PathToRegion(nullptr), nullptr);
  // Bad arguments inside the bracket fail as outside it.
  BeginPath(dc);
  EXPECT_FALSE(Polygon(dc, kStar, 1));
  EXPECT_FALSE(Polyline(dc, nullptr, 3));
  EXPECT_FALSE(GetPath(dc, nullptr, nullptr, 0) >= 0);
  EndPath(dc);
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), 0);
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 4), -1);
}

TEST(PathCalls, AreRecorded) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  w32x::StartDcRecording(dc);
  BeginPath(dc);
  MoveToEx(dc, 1, 2, nullptr);
  LineTo(dc, 3, 4);
  CloseFigure(dc);
  EndPath(dc);
  HRGN rgn = PathToRegion(dc);
  EndPath(dc);
  SelectClipPath(dc, RGN_AND);
  DeleteObject(rgn);
  const std::vector<std::string> lines = w32x::StopDcRecording(dc);
  const std::vector<std::string> expected = {"BeginPath()",
                                             "MoveToEx(1,2,NULL)",
                                             "LineTo(3,4)",
                                             "CloseFigure()",
                                             "EndPath()",
                                             "PathToRegion() -> region 0",
                                             "EndPath() -> FALSE",
                                             "SelectClipPath(RGN_AND) -> FALSE",
                                             "DeleteObject(region 0) -> TRUE"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace gditest
