// Regions: the pixel rules of each shape, region algebra against a pixel model with a
// printed seed, the banded form of GetRegionData, painting regions, and clip regions
// on top of the window system's clip.
#include <cstdlib>
#include <random>
#include <vector>

#include "gdi_test_util.h"
#include "gdi/surface_dc.h"

namespace gditest {
namespace {

// Checks GDI regions by turning each one into a set of pixels and comparing it with a set worked
// out independently. PixelsOf asks PtInRegion about each point of a fixed window, Box builds the
// expected rectangles, and DataOf and Banded read the stored rectangles and test their form. The
// shape tests use fixed figures; the algebra test joins random regions and checks the result
// against the boolean Model. The paint and clip tests draw through a region and compare the
// coloured pixels with it. Shapes must stay inside the window, or pixels and rectangles would
// disagree.
constexpr int kSide = 48;
// Random shapes reach 4 pixels past the canvas; the model looks a little further.
constexpr int kLo = -6, kHi = kSide + 6;

// The pixels of a region inside kLo..kHi-1.
PointSet PixelsOf(HRGN rgn) {
  // The window is 60 by 60 points, from -6 to 53 on both axes, so pixels at negative coordinates
  // or past the 48-pixel canvas are seen too.
  PointSet set;
  for (int y = kLo; y < kHi; y++)
    for (int x = kLo; x < kHi; x++)
      if (PtInRegion(rgn, x, y)) set.insert({x, y});
  return set;
}

// Right and bottom are exclusive: Box(3, 4, 10, 8) holds 7 x 4 = 28 pixels. Corners given in the
// wrong order give an empty set, since the loops do not run.
PointSet Box(int l, int t, int r, int b) {
  PointSet set;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) set.insert({x, y});
  return set;
}

// A copy of a region's rectangles and bounding box that stays valid after the byte buffer they
// came from is gone.
struct Rects {
  std::vector<RECT> rects;
  RECT bound;
};

Rects DataOf(HRGN rgn) {
  // With no buffer the call answers with the number of bytes needed, which depends on how many
  // rectangles the region has.
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  std::vector<unsigned char> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  EXPECT_EQ(GetRegionData(rgn, size, data), size);
  Rects out;
  out.bound = data->rdh.rcBound;
  out.rects.resize(data->rdh.nCount);
  // An empty region has no rectangles and out.rects.data() may then be null, which memcpy must not
  // be given even for zero bytes.
  if (data->rdh.nCount > 0) std::memcpy(out.rects.data(), data->Buffer, data->rdh.nCount * sizeof(RECT));
  EXPECT_EQ(data->rdh.nRgnSize, data->rdh.nCount * sizeof(RECT));
  return out;
}

// The rectangles are y-x banded: sorted by top then left, one band's rectangles of one
// height and apart, bands that touch holding different spans; together they cover
// exactly the region's pixels.
::testing::AssertionResult Banded(HRGN rgn) {
  // Works in two passes: the first checks each rectangle against the one before it and gathers the
  // pixels, the second groups the rectangles into bands to find neighbours that should have been
  // merged.
  const Rects d = DataOf(rgn);
  PointSet covered;
  for (size_t i = 0; i < d.rects.size(); i++) {
    const RECT& r = d.rects[i];
    if (r.left >= r.right || r.top >= r.bottom) return ::testing::AssertionFailure() << "empty rectangle " << i;
    if (i > 0) {
      const RECT& p = d.rects[i - 1];
      const bool sameBand = p.top == r.top;
      // Rectangles of one band must leave a gap. Spans 3..5 and 5..9 touch, so 5 >= 5 fails here:
      // they should have been stored as 3..9.
      if (sameBand && (p.bottom != r.bottom || p.right >= r.left))
        return ::testing::AssertionFailure() << "band broken at " << i;
      // Looking at the previous rectangle is enough, because all rectangles of its band have
      // already been shown to share one bottom.
      if (!sameBand && r.top < p.bottom) return ::testing::AssertionFailure() << "bands overlap at " << i;
    }
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++)
        if (!covered.insert({x, y}).second) return ::testing::AssertionFailure() << "pixel covered twice";
  }
  // PixelsOf sees nothing outside its window, so a region reaching further would fail here even
  // with perfect bands.
  if (covered != PixelsOf(rgn)) return ::testing::AssertionFailure() << "rectangles and pixels differ";
  // Bands one on top of the other hold different spans, or they would be one band.
  std::vector<std::vector<std::pair<int, int>>> spans;
  std::vector<std::pair<int, int>> rows;  // top, bottom of each band
  for (const RECT& r : d.rects) {
    // A new top starts a new band. The two vectors grow together, so spans[i] belongs to rows[i].
    if (rows.empty() || rows.back().first != r.top) {
      rows.push_back({r.top, r.bottom});
      spans.emplace_back();
    }
    spans.back().push_back({r.left, r.right});
  }
  for (size_t i = 1; i < rows.size(); i++) {
    // Rows 0..2 and 2..5 that both span 3..9 must be one rectangle 0..5. Equal spans are allowed
    // when a gap lies between the bands.
    if (rows[i].first == rows[i - 1].second && spans[i] == spans[i - 1])
      return ::testing::AssertionFailure() << "bands at " << rows[i].first << " not merged";
  }
  return ::testing::AssertionSuccess();
}

TEST(RegionShapes, RectanglesInEveryCornerOrder) {
  const RECT corners[] = {{3, 4, 10, 8}, {10, 4, 3, 8}, {3, 8, 10, 4}, {10, 8, 3, 4}};
  for (const RECT& c : corners) {
    HRGN rgn = CreateRectRgn(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(PixelsOf(rgn), Box(3, 4, 10, 8)) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.bottom, 8);
    DeleteObject(rgn);
  }
  // Left equals right, so the region has no pixels, yet it is a live object that can be given a
  // shape later.
  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  // Filled with ones so that the check for 0 shows that GetRgnBox wrote the box of the empty
  // region.
  RECT box{1, 1, 1, 1};
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box.right, 0);
  EXPECT_EQ(GetObjectType(empty), static_cast<DWORD>(OBJ_REGION));
  // The same handle takes a new shape; the move by (10, 5) below then turns 1..3 x 1..2 into
  // 11..13 x 6..7.
  EXPECT_TRUE(SetRectRgn(empty, 1, 1, 3, 2));
  EXPECT_EQ(PixelsOf(empty), Box(1, 1, 3, 2));
  EXPECT_EQ(OffsetRgn(empty, 10, 5), SIMPLEREGION);
  EXPECT_EQ(PixelsOf(empty), Box(11, 6, 13, 7));
  EXPECT_TRUE(DeleteObject(empty));
  // The handle was deleted in the line before, and using it must give ERROR.
  EXPECT_EQ(OffsetRgn(empty, 1, 1), ERROR);
  EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
}

// An elliptic region holds the pixels Ellipse draws for the same box.
TEST(RegionShapes, EllipsesHoldWhatEllipseDraws) {
  // Among the boxes are one a single pixel wide (5 to 6), one with odd sides, and one whose left
  // and right are swapped (40 to 8).
  const RECT boxes[] = {{2, 3, 30, 20}, {5, 5, 6, 9}, {0, 0, 47, 47}, {10, 10, 13, 12}, {40, 2, 8, 44}};
  for (const RECT& b : boxes) {
    Canvas canvas(kSide, kSide);
    // A white outline around the white fill of a new DC makes the whole figure one colour, so
    // everything that is not black belongs to the ellipse.
    SelectObject(canvas.dc(), GetStockObject(WHITE_PEN));
    Ellipse(canvas.dc(), b.left, b.top, b.right, b.bottom);
    HRGN rgn = CreateEllipticRgnIndirect(&b);
    EXPECT_EQ(PixelsOf(rgn), canvas.Where(RGB(0, 0, 0), true))
        << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    EXPECT_TRUE(Banded(rgn));
    DeleteObject(rgn);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  }
}

TEST(RegionShapes, RoundRectanglesCutTheirCornersSymmetrically) {
  HRGN rgn = CreateRoundRectRgn(4, 4, 24, 16, 8, 6);
  const PointSet p = PixelsOf(rgn);
  EXPECT_FALSE(p.count({4, 4})) << "corner cut";
  EXPECT_FALSE(p.count({23, 15}));
  EXPECT_TRUE(p.count({4, 10})) << "straight sides kept";
  EXPECT_TRUE(p.count({14, 4}));
  EXPECT_TRUE(p.count({14, 15}));
  // The box covers columns 4..23 and rows 4..15, so column x pairs with 27 - x and row y with 19 -
  // y: column 6 with 21, row 5 with 14.
  for (auto [x, y] : p) {
    EXPECT_TRUE(p.count({4 + 23 - x, y})) << "mirror in x of " << x << "," << y;
    EXPECT_TRUE(p.count({x, 4 + 15 - y})) << "mirror in y of " << x << "," << y;
  }
  EXPECT_TRUE(Banded(rgn));
  DeleteObject(rgn);
  // Corners of no size: a rectangle.
  rgn = CreateRoundRectRgn(4, 4, 24, 16, 0, 0);
  EXPECT_EQ(PixelsOf(rgn), Box(4, 4, 24, 16));
  DeleteObject(rgn);
}

TEST(RegionShapes, PolygonsUnderBothFillModes) {
  // A pentagram: its middle is inside under WINDING, a hole under ALTERNATE.
  const POINT star[] = {{24, 2}, {38, 44}, {2, 16}, {46, 16}, {10, 44}};
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  // The edges run around the middle twice in the same direction. An even number of crossings is
  // outside under ALTERNATE, while a winding number of 2 is not zero and so inside under WINDING.
  EXPECT_FALSE(PtInRegion(alternate, 24, 24));
  EXPECT_TRUE(PtInRegion(winding, 24, 24));
  EXPECT_TRUE(PtInRegion(alternate, 24, 8));
  EXPECT_TRUE(Banded(alternate));
  EXPECT_TRUE(Banded(winding));
  // A polygon region holds what Polygon fills with no pen.
  Canvas canvas(kSide, kSide);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  // A new DC fills polygons in ALTERNATE mode, which is why the drawing is compared with that
  // region and not with the winding one.
  Polygon(canvas.dc(), star, 5);
  EXPECT_EQ(PixelsOf(alternate), canvas.Where(RGB(255, 255, 255)));
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(alternate);
  DeleteObject(winding);

  // Two squares, wound the same way: ALTERNATE keeps what one covers, WINDING both.
  const POINT squares[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const INT counts[] = {4, 4};
  HRGN xorLike = CreatePolyPolygonRgn(squares, counts, 2, ALTERNATE);
  HRGN orLike = CreatePolyPolygonRgn(squares, counts, 2, WINDING);
  PointSet both = Box(2, 2, 20, 20), overlap = Box(10, 10, 20, 20);
  // The union has 324 + 400 - 100 = 624 pixels; without the 10 x 10 overlap, 524 remain for the
  // ALTERNATE case.
  for (const auto& p : Box(10, 10, 30, 30)) both.insert(p);
  PointSet one = both;
  for (const auto& p : overlap) one.erase(p);
  EXPECT_EQ(PixelsOf(xorLike), one);
  EXPECT_EQ(PixelsOf(orLike), both);
  DeleteObject(xorLike);
  DeleteObject(orLike);

  // A single point, no points at all, and a fill mode that is neither ALTERNATE (1) nor WINDING
  // (2) are refused with a null handle.
  EXPECT_EQ(CreatePolygonRgn(star, 1, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
  EXPECT_EQ(CreatePolygonRgn(star, 5, 3), nullptr);
}

// A random region: a few rectangles, ellipses and triangles joined or cut.
HRGN RandomRegion(std::mt19937& rng) {
  // Gives -4 to 51. The cast comes before the subtraction, since the generator's unsigned value
  // would wrap below zero.
  auto coord = [&] { return static_cast<int>(rng() % (kSide + 8)) - 4; };
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  const int parts = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < parts; i++) {
    HRGN part;
    switch (rng() % 3) {
      case 0:
        part = CreateRectRgn(coord(), coord(), coord(), coord());
        break;
      case 1:
        part = CreateEllipticRgn(coord(), coord(), coord(), coord());
        break;
      default: {
        const POINT tri[] = {{coord(), coord()}, {coord(), coord()}, {coord(), coord()}};
        part = CreatePolygonRgn(tri, 3, rng() % 2 ? WINDING : ALTERNATE);
        break;
      }
    }
    // The condition covers the whole "||": the first part is always added, because cutting from an
    // empty region would leave it empty. Later parts are added two times in three and cut
    // otherwise. The result serves as source and destination at once.
    CombineRgn(result, result, part, i == 0 || rng() % 3 ? RGN_OR : RGN_DIFF);
    DeleteObject(part);
  }
  // The caller owns the region and has to delete it.
  return result;
}

// Says for one pixel whether the combined region holds it, given whether a and b do. RGN_COPY
// falls to the default and ignores b.
bool Model(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

TEST(RegionAlgebra, CombineAgreesWithThePixelModel) {
  // A seed from the environment repeats an earlier run; without one each run draws a fresh seed
  // and prints it.
  const char* replay = std::getenv("VELDRAW_SEED");
  const unsigned seed = replay ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  std::printf("region algebra seed %u (replay with VELDRAW_SEED=%u)\n", seed, seed);
  // Attaches the seed to each failure reported in this test, so a failing run can be repeated from
  // its message alone.
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  for (int round = 0; round < 60; round++) {
    HRGN a = RandomRegion(rng), b = RandomRegion(rng), out = CreateRectRgn(0, 0, 0, 0);
    const PointSet pa = PixelsOf(a), pb = PixelsOf(b);
    // RectInRegion: whether any pixel of the rectangle (corners in any order) is in it.
    for (int probe = 0; probe < 40; probe++) {
      const RECT r{static_cast<LONG>(rng() % 56) - 4, static_cast<LONG>(rng() % 56) - 4,
                   static_cast<LONG>(rng() % 56) - 4, static_cast<LONG>(rng() % 56) - 4};
      // A rectangle without width or height has no pixels, so the loops do not run and
      // RectInRegion must answer no.
      bool any = false;
      for (int y = std::min(r.top, r.bottom); y < std::max(r.top, r.bottom); y++)
        for (int x = std::min(r.left, r.right); x < std::max(r.left, r.right); x++) any = any || pa.count({x, y});
      ASSERT_EQ(RectInRegion(a, &r) != 0, any)
          << "round " << round << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
      const int type = CombineRgn(out, a, b, mode);
      PointSet expected;
      for (int y = kLo; y < kHi; y++)
        for (int x = kLo; x < kHi; x++)
          if (Model(mode, pa.count({x, y}) > 0, pb.count({x, y}) > 0)) expected.insert({x, y});
      ASSERT_EQ(PixelsOf(out), expected) << "round " << round << " mode " << mode;
      ASSERT_TRUE(Banded(out)) << "round " << round << " mode " << mode;
      const size_t rects = DataOf(out).rects.size();
      // The returned kind must match the stored form: no pixels, exactly one rectangle, or more
      // than one.
      ASSERT_EQ(type, expected.empty() ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION);
      RECT box;
      GetRgnBox(out, &box);
      if (!expected.empty()) {
        // The set is ordered by x first, so its first point has the smallest x and its last the
        // largest. The box's right side is exclusive, hence the 1 added below.
        ASSERT_EQ(box.left, expected.begin()->first);
        ASSERT_EQ(box.right, expected.rbegin()->first + 1);
      }
    }
    // The form is canonical: the same pixels reached two ways are equal regions.
    HRGN x = CreateRectRgn(0, 0, 0, 0), y = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(x, a, b, RGN_OR);
    CombineRgn(y, b, a, RGN_OR);
    EXPECT_TRUE(EqualRgn(x, y));
    CombineRgn(x, a, b, RGN_DIFF);
    CombineRgn(y, a, b, RGN_AND);
    // x is both a source and the destination here. What a has outside b, joined with what it
    // shares with b, must give a again, rectangle for rectangle.
    CombineRgn(x, x, y, RGN_OR);
    EXPECT_TRUE(EqualRgn(x, a)) << "(a - b) | (a & b) == a, round " << round;
    for (HRGN h : {a, b, out, x, y}) DeleteObject(h);
  }
}

TEST(RegionAlgebra, FailuresAndTheRegionDataRoundTrip) {
  HRGN a = CreateEllipticRgn(0, 0, 20, 12), out = CreateRectRgn(0, 0, 0, 0);
  // RGN_AND needs two sources, so a null second one is an error; RGN_COPY reads just the first and
  // accepts it.
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_COPY), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(out, a, a, 6), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
  EXPECT_FALSE(EqualRgn(a, nullptr));
  EXPECT_FALSE(PtInRegion(nullptr, 0, 0));

  const DWORD size = GetRegionData(a, 0, nullptr);
  std::vector<unsigned char> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  // One byte short is refused outright with 0, rather than filled in part.
  EXPECT_EQ(GetRegionData(a, size - 1, data), 0u) << "too small";
  ASSERT_EQ(GetRegionData(a, size, data), size);
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  HRGN copy = ExtCreateRegion(nullptr, size, data);
  EXPECT_TRUE(EqualRgn(copy, a));
  // The header still counts all the rectangles, but the size given leaves no room for the last
  // one.
  EXPECT_EQ(ExtCreateRegion(nullptr, size - sizeof(RECT), data), nullptr) << "rectangles past the bytes";
  data->rdh.iType = 2;
  EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr);
  // The type is put back so that the data is valid again after the refused call.
  data->rdh.iType = RDH_RECTANGLES;
  // Through a transform: twice the size, moved.
  HRGN square = CreateRectRgn(1, 1, 4, 3);
  std::vector<unsigned char> sq(GetRegionData(square, 0, nullptr));
  GetRegionData(square, static_cast<DWORD>(sq.size()), reinterpret_cast<RGNDATA*>(sq.data()));
  // Maps x to 2x + 5 and y to 2y: columns 1..4 become 7..13 and rows 1..3 become 2..6.
  const XFORM twice{2, 0, 0, 2, 5, 0};
  HRGN big = ExtCreateRegion(&twice, static_cast<DWORD>(sq.size()), reinterpret_cast<RGNDATA*>(sq.data()));
  EXPECT_EQ(PixelsOf(big), Box(7, 2, 13, 6));
  for (HRGN h : {a, out, copy, square, big}) DeleteObject(h);
}

TEST(RegionPaint, AFilledRegionCoversExactlyItsPixels) {
  const POINT star[] = {{24, 2}, {38, 44}, {2, 16}, {46, 16}, {10, 44}};
  HRGN rgn = CreatePolygonRgn(star, 5, WINDING);
  HRGN hole = CreateEllipticRgn(18, 18, 30, 30);
  // Removing the ellipse makes rgn and hole disjoint, so the white painted through hole later
  // cannot cover the red.
  CombineRgn(rgn, rgn, hole, RGN_DIFF);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Canvas canvas(kSide, kSide);
  SetROP2(canvas.dc(), R2_XORPEN);  // brushes of regions paint as PATCOPY all the same
  EXPECT_TRUE(FillRgn(canvas.dc(), rgn, red));
  PointSet inside = PixelsOf(rgn);
  EXPECT_EQ(canvas.Where(RGB(255, 0, 0)), inside);
  EXPECT_EQ(canvas.Where(RGB(0, 0, 0), true), inside) << "nothing outside";
  // PaintRgn with the DC's brush, InvertRgn twice leaves it as it was.
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(PaintRgn(canvas.dc(), hole));
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), PixelsOf(hole));
  const testsupport::Image before = canvas.Image();
  EXPECT_TRUE(InvertRgn(canvas.dc(), rgn));
  // (24, 8) lies in the star's top point, above the hole, and was filled red; inverted, 255, 0, 0
  // becomes 0, 255, 255.
  EXPECT_EQ(canvas.At(24, 8), RGB(0, 255, 255));
  EXPECT_TRUE(InvertRgn(canvas.dc(), rgn));
  EXPECT_TRUE(testsupport::SameImage(canvas.Image(), before, "invert_region_twice"));
  EXPECT_FALSE(FillRgn(canvas.dc(), nullptr, red));
  EXPECT_FALSE(FillRgn(canvas.dc(), rgn, nullptr));
  EXPECT_FALSE(PaintRgn(canvas.dc(), nullptr));
  DeleteObject(red);
  DeleteObject(rgn);
  DeleteObject(hole);
}

TEST(RegionPaint, FramesAreTheRegionsBorderOfTheGivenWidths) {
  HRGN rgn = CreateRectRgn(4, 4, 14, 12);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{1, 3}}) {
    Canvas canvas(kSide, kSide);
    EXPECT_TRUE(FrameRgn(canvas.dc(), rgn, white, c.w, c.h));
    PointSet expected = Box(4, 4, 14, 12);
    // Taking the inner box away leaves the frame. For widths 2 and 1 the inner box is 6..12 x
    // 5..11, so the sides are two pixels thick and the top and bottom one.
    for (const auto& p : Box(4 + c.w, 4 + c.h, 14 - c.w, 12 - c.h)) expected.erase(p);
    EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), expected) << c.w << "x" << c.h;
  }
  Canvas canvas(kSide, kSide);
  // A width of zero is refused and draws nothing, so the same canvas can serve for the next call.
  EXPECT_FALSE(FrameRgn(canvas.dc(), rgn, white, 0, 1));
  // A frame wider than the region fills it.
  EXPECT_TRUE(FrameRgn(canvas.dc(), rgn, white, 20, 20));
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), Box(4, 4, 14, 12));
  DeleteObject(rgn);
}

TEST(ClipRegion, DrawingStaysInsideTheClipRegion) {
  Canvas canvas(kSide, kSide);
  HDC dc = canvas.dc();
  HRGN ellipse = CreateEllipticRgn(4, 4, 40, 30);
  EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
  // The DC keeps a copy: changing the region afterwards changes nothing.
  SetRectRgn(ellipse, 0, 0, 1, 1);
  // Made anew with the original numbers, because ellipse itself now holds a single pixel.
  HRGN expectedRgn = CreateEllipticRgn(4, 4, 40, 30);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  PatBlt(dc, 0, 0, kSide, kSide, PATCOPY);
  EXPECT_EQ(canvas.Where(RGB(255, 255, 255)), PixelsOf(expectedRgn));
  EXPECT_TRUE(PtVisible(dc, 20, 15));
  // (4, 4) is the corner of the ellipse's bounding box but outside the curve. The rectangle tested
  // next overlaps that box as well and still touches no pixel of the clip.
  EXPECT_FALSE(PtVisible(dc, 4, 4));
  const RECT corner{0, 0, 6, 6}, middle{18, 12, 22, 16};
  EXPECT_FALSE(RectVisible(dc, &corner));
  EXPECT_TRUE(RectVisible(dc, &middle));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.bottom, 30);

  HRGN got = CreateRectRgn(0, 0, 0, 0);
  // The answer is 1 with a clip region, 0 without one and -1 on an error, so it must not be
  // treated as a plain boolean.
  EXPECT_EQ(GetClipRgn(dc, got), 1);
  EXPECT_TRUE(EqualRgn(got, expectedRgn));
  // Removed: the whole bitmap again, and no clip region to report.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(dc, got), 0);
  EXPECT_EQ(GetClipRgn(dc, nullptr), -1);
  // A null region means "remove the clip", which makes sense for RGN_COPY but not for a mode that
  // combines.
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(ExtSelectClipRgn(dc, expectedRgn, 9), ERROR);
  for (HRGN h : {ellipse, expectedRgn, got}) DeleteObject(h);
}

TEST(ClipRegion, ModesCombineWithTheCurrentClip) {
  HRGN a = CreateRectRgn(0, 0, 20, 20), b = CreateEllipticRgn(10, 10, 40, 40), model = CreateRectRgn(0, 0, 0, 0);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY}) {
    Canvas canvas(kSide, kSide);
    SelectClipRgn(canvas.dc(), a);
    ExtSelectClipRgn(canvas.dc(), b, mode);
    ASSERT_EQ(GetClipRgn(canvas.dc(), got), 1);
    CombineRgn(model, a, b, mode == RGN_COPY ? RGN_COPY : mode);
    // The two functions copy different operands: CombineRgn takes its first source, a, while
    // ExtSelectClipRgn takes the region handed to it, b. The model is therefore rebuilt from b.
    if (mode == RGN_COPY) CombineRgn(model, b, nullptr, RGN_COPY);
    EXPECT_TRUE(EqualRgn(got, model)) << "mode " << mode;
  }
  // Without a clip of its own the DC may draw everywhere: OR leaves it so, DIFF cuts.
  Canvas canvas(kSide, kSide);
  // The clip starts as the whole 48 x 48 canvas, so cutting the ellipse leaves its surroundings.
  // (25, 25) is the middle of the ellipse, (2, 2) is outside it.
  EXPECT_EQ(ExtSelectClipRgn(canvas.dc(), b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(canvas.dc(), 25, 25));
  EXPECT_TRUE(PtVisible(canvas.dc(), 2, 2));
  SelectClipRgn(canvas.dc(), nullptr);
  ExtSelectClipRgn(canvas.dc(), b, RGN_OR);
  EXPECT_TRUE(PtVisible(canvas.dc(), 2, 2));
  // SelectObject selects a region as the clip and answers with its kind.
  EXPECT_EQ(SelectObject(canvas.dc(), a), reinterpret_cast<HGDIOBJ>(SIMPLEREGION));
  // SaveDC keeps the clip region; OffsetClipRgn moves it.
  SaveDC(canvas.dc());
  EXPECT_EQ(OffsetClipRgn(canvas.dc(), 5, 5), SIMPLEREGION);
  // The square 0..20 has moved to 5..25, so 24 is inside; after RestoreDC it ends at 20 again and
  // 24 is outside.
  EXPECT_TRUE(PtVisible(canvas.dc(), 24, 24));
  RestoreDC(canvas.dc(), -1);
  EXPECT_FALSE(PtVisible(canvas.dc(), 24, 24));
  for (HRGN h : {a, b, model, got}) DeleteObject(h);
}

TEST(ClipRegion, ClipRegionsAreDeviceUnitsOnTopOfTheWindowSystemsClip) {
  std::vector<uint32_t> pixels(40 * 30, 0);
  RECT system[] = {{5, 8, 25, 28}};
  // The DC draws into the pixels vector, whose rows are 40 pixels of 4 bytes, 160 in all. Its
  // origin is at (5, 8), and the one system rectangle limits it to 5..25 x 8..28.
  HDC dc = gdi::CreateSurfaceDC(host::PixelView{pixels.data(), 40, 30, 160}, POINT{5, 8}, system, 1);
  // Device units: the viewport origin does not move the clip region.
  SetViewportOrgEx(dc, 3, 3, nullptr);
  HRGN rgn = CreateRectRgn(10, 10, 100, 100);
  SelectClipRgn(dc, rgn);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // The box is far larger than the surface, so the edges found below come from the clips and not
  // from the blit.
  PatBlt(dc, -50, -50, 200, 200, PATCOPY);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) {
      // Client (10, 10) onward, but only inside the window's own rectangles.
      const bool in = x >= 15 && x < 25 && y >= 18 && y < 28;
      ASSERT_EQ(pixels[y * 40 + x], in ? 0x00FFFFFFu : 0u) << x << "," << y;
    }
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  gdi::DeleteSurfaceDC(dc);
  DeleteObject(rgn);
}

}  // namespace
}  // namespace gditest
