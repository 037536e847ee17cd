// Styled cosmetic pens: the platform's dash lengths along lines, the gaps in the
// background mode and colour, the pattern running on through polylines and frames,
// and wide styled pens drawing solid.
#include <string>
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Draws with thin dashed and dotted pens on small canvases and compares the pixels with a model of
// the dash pattern. kStyles holds the on and off lengths, On turns them into a yes or no for a
// step number, and Styled keeps a pen selected while a test draws. Lines, polylines and frames are
// checked step by step, curves through DrawCurve by pixel sets and counts, polygons and wide pens
// against a second drawing. White, red and black tell pen, gap and untouched background apart.
constexpr COLORREF kPen = RGB(255, 255, 255), kGap = RGB(255, 0, 0), kBack = RGB(0, 0, 0);

struct Style {
  int style;
  const char* name;
  std::vector<int> lengths;  // on, off, on, off, ... in pixels
};

// The display's dash lengths for pens one pixel wide.
const Style kStyles[] = {
    {PS_DASH, "PS_DASH", {18, 6}},
    {PS_DOT, "PS_DOT", {3, 3}},
    {PS_DASHDOT, "PS_DASHDOT", {9, 6, 3, 6}},
    {PS_DASHDOTDOT, "PS_DASHDOTDOT", {9, 3, 3, 3, 3, 3}},
};

// Whether step i of a line is drawn by the pen.
bool On(const Style& s, int i) {
  // The lengths must add up to more than zero, since the step is reduced modulo their sum.
  int period = 0;
  for (int n : s.lengths) period += n;
  int at = i % period;
  bool on = true;
  // Takes off whole runs until the step lies inside one, flipping between pen and gap. For
  // PS_DASHDOT, step 16 loses 9 and then 6, leaving 1 inside the third run of 3, so it is on.
  for (int n : s.lengths) {
    if (at < n) return on;
    at -= n;
    on = !on;
  }
  return on;
}

// Owns one pen for the length of a scope. Declare it after its Canvas, so that it is destroyed
// first, while the device context still exists.
class Styled {
 public:
  Styled(Canvas& c, int style, int width = 0) : dc_(c.dc()), pen_(CreatePen(style, width, kPen)) {
    SelectObject(dc_, pen_);
    SetBkColor(dc_, kGap);
  }
  ~Styled() {
    // A pen must not be deleted while a device context has it selected, so a stock pen takes its
    // place first.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    DeleteObject(pen_);
  }

 private:
  HDC dc_;
  HPEN pen_;
};

TEST(PenStyle, DashLengthsAlongLinesInBothBackgroundModes) {
  for (const Style& s : kStyles) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      for (bool vertical : {false, true}) {
        Canvas canvas(80, 80, kBack);
        Styled pen(canvas, s.style);
        SetBkMode(canvas.dc(), mode);
        MoveToEx(canvas.dc(), 2, 2, nullptr);
        LineTo(canvas.dc(), vertical ? 2 : 78, vertical ? 78 : 2);
        // The 76 steps cover pixels 2 to 77, which is three full periods of 24 and 4 steps more,
        // or over twelve periods of PS_DOT.
        for (int i = 0; i < 76; i++) {
          const int x = vertical ? 2 : 2 + i, y = vertical ? 2 + i : 2;
          const COLORREF expected = On(s, i) ? kPen : (mode == OPAQUE ? kGap : kBack);
          ASSERT_EQ(canvas.At(x, y), expected) << s.name << (mode == OPAQUE ? " opaque" : " transparent")
                                               << (vertical ? " vertical" : " horizontal") << ", step " << i;
        }
        EXPECT_EQ(canvas.At(vertical ? 2 : 78, vertical ? 78 : 2), kBack) << "the end point stays undrawn";
      }
    }
  }
}

TEST(PenStyle, ThePatternRunsOnUntilMoveToEx) {
  const Style& dash = kStyles[0];
  Canvas canvas(80, 80, kBack);
  Styled pen(canvas, PS_DASH);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // A polyline: 10 steps right, then down; the second segment goes on at step 10.
  const POINT points[] = {{2, 2}, {12, 2}, {12, 60}};
  Polyline(canvas.dc(), points, 3);
  // The corner (12, 2) belongs to the second segment as step 10, so the first gap, steps 18 to 23,
  // lies at y = 10 to 15.
  for (int i = 0; i < 58; i++) {
    ASSERT_EQ(canvas.At(12, 2 + i) == kPen, On(dash, 10 + i)) << "step " << 10 + i;
  }
  // LineTo after LineTo goes on as well; MoveToEx starts the pattern again.
  Canvas second(80, 80, kBack);
  Styled pen2(second, PS_DASH);
  SetBkMode(second.dc(), TRANSPARENT);
  MoveToEx(second.dc(), 0, 5, nullptr);
  LineTo(second.dc(), 20, 5);
  // Starts at step 20, inside the gap of steps 18 to 23; a pattern begun anew here would draw x =
  // 20.
  LineTo(second.dc(), 40, 5);
  for (int i = 0; i < 40; i++) ASSERT_EQ(second.At(i, 5) == kPen, On(dash, i)) << "step " << i;
  // These 40 steps leave the pattern at 40 % 24 = 16. Without a restart the next line would have
  // only two pen pixels before its gap, instead of 18.
  MoveToEx(second.dc(), 0, 9, nullptr);
  LineTo(second.dc(), 40, 9);
  MoveToEx(second.dc(), 20, 13, nullptr);
  LineTo(second.dc(), 40, 13);
  for (int i = 0; i < 20; i++) ASSERT_EQ(second.At(20 + i, 13) == kPen, On(dash, i)) << "restarted, step " << i;
}

TEST(PenStyle, RectangleFramesRunThePatternClockwise) {
  const Style& dot = kStyles[1];
  Canvas canvas(40, 30, kBack);
  Styled pen(canvas, PS_DOT);
  SetBkMode(canvas.dc(), TRANSPARENT);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(canvas.dc(), blue);
  Rectangle(canvas.dc(), 2, 2, 32, 22);
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(blue);
  // The ring from the top-left corner: right along the top, down, left, up.
  std::vector<std::pair<int, int>> ring;
  // The right and bottom edges are exclusive, so the frame covers x 2 to 31 and y 2 to 21. Each
  // loop stops short of the next corner, which counts every corner once: 29 + 19 + 29 + 19 = 96
  // steps, or 16 periods of PS_DOT.
  for (int x = 2; x < 31; x++) ring.push_back({x, 2});
  for (int y = 2; y < 21; y++) ring.push_back({31, y});
  for (int x = 31; x > 2; x--) ring.push_back({x, 21});
  for (int y = 21; y > 2; y--) ring.push_back({2, y});
  for (size_t i = 0; i < ring.size(); i++) {
    const auto [x, y] = ring[i];
    ASSERT_EQ(canvas.At(x, y) == kPen, On(dot, static_cast<int>(i))) << "ring step " << i << " at " << x << "," << y;
  }
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255)) << "the brush fills up to the ring";
}

TEST(PenStyle, WideStyledPensDrawSolid) {
  Canvas styled(40, 10, kBack), solid(40, 10, kBack);
  {
    Styled pen(styled, PS_DASH, 3);
    MoveToEx(styled.dc(), 0, 5, nullptr);
    LineTo(styled.dc(), 40, 5);
  }
  {
    Styled pen(solid, PS_SOLID, 3);
    MoveToEx(solid.dc(), 0, 5, nullptr);
    LineTo(solid.dc(), 40, 5);
  }
  EXPECT_TRUE(testsupport::SameImage(styled.Image(), solid.Image(), "wide_dashed_pen"));
}

// Curved figures drawn through a box, with the hollow brush.
using Curve = void (*)(HDC);
const std::pair<const char*, Curve> kCurves[] = {
    {"Ellipse", [](HDC dc) { Ellipse(dc, 4, 5, 56, 41); }},
    {"RoundRect", [](HDC dc) { RoundRect(dc, 4, 5, 56, 41, 20, 14); }},
    {"Arc", [](HDC dc) { Arc(dc, 4, 5, 56, 41, 56, 5, 4, 41); }},
    {"Chord", [](HDC dc) { Chord(dc, 4, 5, 56, 41, 56, 5, 4, 41); }},
    {"Pie", [](HDC dc) { Pie(dc, 4, 5, 56, 41, 56, 5, 4, 41); }},
};

// Draws one curve and returns its pen-coloured pixels. The hollow brush keeps the inside at the
// background colour, and a null clip means the whole canvas. Clip and brush are reset before
// returning.
PointSet DrawCurve(Curve curve, int style, int mode, const RECT* clip, Canvas* out) {
  Styled pen(*out, style);
  SetBkMode(out->dc(), mode);
  SelectObject(out->dc(), GetStockObject(NULL_BRUSH));
  if (clip) IntersectClipRect(out->dc(), clip->left, clip->top, clip->right, clip->bottom);
  curve(out->dc());
  SelectClipRgn(out->dc(), nullptr);
  SelectObject(out->dc(), GetStockObject(WHITE_BRUSH));
  return out->Where(kPen);
}

TEST(PenStyle, CurvedOutlinesRunThePatternOverTheSolidPensPixels) {
  for (const auto& [name, curve] : kCurves) {
    for (const Style& s : kStyles) {
      Canvas solid(60, 46, kBack), styled(60, 46, kBack);
      const PointSet ring = DrawCurve(curve, PS_SOLID, OPAQUE, nullptr, &solid);
      const PointSet pen = DrawCurve(curve, s.style, OPAQUE, nullptr, &styled);
      // Every pixel of the outline once, in the pen or in the gap colour.
      PointSet both = pen;
      for (const Point& gap : styled.Where(kGap)) both.insert(gap);
      EXPECT_EQ(both, ring) << name << " " << s.name;
      EXPECT_EQ(styled.Where(kBack, true), ring) << name << " " << s.name;
      // As many pen pixels as the pattern has on steps over the outline's length.
      size_t on = 0;
      // Only the number of pen pixels is compared, so the starting point of the pattern is left
      // open. A ring of 100 pixels under PS_DASH would need 4 * 18 + 4 = 76.
      for (size_t i = 0; i < ring.size(); i++) on += On(s, static_cast<int>(i));
      EXPECT_EQ(pen.size(), on) << name << " " << s.name;
    }
  }
}

TEST(PenStyle, TheClipDoesNotMoveACurvesPattern) {
  const RECT clip{20, 0, 45, 30};
  for (const auto& [name, curve] : kCurves) {
    Canvas whole(60, 46, kBack), clipped(60, 46, kBack);
    const PointSet all = DrawCurve(curve, PS_DASHDOT, TRANSPARENT, nullptr, &whole);
    const PointSet part = DrawCurve(curve, PS_DASHDOT, TRANSPARENT, &clip, &clipped);
    PointSet expected;
    // Filters the unclipped drawing by the same half-open bounds as the clip rectangle. A pattern
    // that counted visible pixels only would be shifted after the curve re-enters the clip.
    for (const auto& [x, y] : all)
      if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) expected.insert({x, y});
    EXPECT_EQ(part, expected) << name;
  }
}

TEST(PenStyle, PolygonEdgesRunThePatternLikeTheClosedPolyline) {
  // The first point is repeated for Polyline, which does not close its figure; Polygon gets four
  // points and adds the closing edge itself.
  const POINT points[] = {{5, 5}, {50, 9}, {30, 40}, {8, 30}, {5, 5}};
  Canvas polygon(60, 46, kBack), polyline(60, 46, kBack);
  {
    Styled pen(polygon, PS_DASHDOTDOT);
    SelectObject(polygon.dc(), GetStockObject(NULL_BRUSH));
    Polygon(polygon.dc(), points, 4);
    SelectObject(polygon.dc(), GetStockObject(WHITE_BRUSH));
  }
  {
    Styled pen(polyline, PS_DASHDOTDOT);
    Polyline(polyline.dc(), points, 5);
  }
  EXPECT_TRUE(testsupport::SameImage(polygon.Image(), polyline.Image(), "dashed_polygon"));
  // Gap pixels must exist, otherwise two solid outlines would pass the comparison as well.
  EXPECT_FALSE(polygon.Where(kGap).empty());
}

}  // namespace
}  // namespace gditest
