// Region objects: creation from rectangles, round rectangles, ellipses and polygons,
// CombineRgn and the queries, and the region data of GetRegionData and
// ExtCreateRegion.
//
// Pixel rules: a rectangle region (l, t, r, b), corners in any order, holds x in
// l..r-1 and y in t..b-1, the pixels Rectangle covers; an elliptic region the pixels
// of Ellipse's figure for the same box; a round-rectangle region the box with its
// corners cut along the ellipse of w x h; a polygon region the pixels whose centres
// lie inside under its fill mode, as Polygon fills them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "gdi/ellipse.h"
#include "gdi/figures.h"
#include "gdi/record.h"
#include "gdi/region_object.h"
#include "gdi/scan.h"

namespace gdi {

// Turns rectangles, ellipses, rounded boxes, polygons and serialized data into regions held by
// handles, then combines, queries and exports them. Curved and polygon shapes are produced row by
// row through RegionRows, while plain rectangles become regions directly. The creation calls
// validate their arguments first and end in Make, which registers the object and records the call,
// so a refused creation leaves neither object nor recording. The other calls look a handle up on
// entry and report a bad one through their result, ERROR, FALSE or 0. EllipseFigure and
// RoundRectFigure work on plain boxes without handles, so drawing code can share them.
const char* RegionTypeName(int type) {
  switch (type) {
    case NULLREGION:
      return "NULLREGION";
    case SIMPLEREGION:
      return "SIMPLEREGION";
    case COMPLEXREGION:
      return "COMPLEXREGION";
    default:
      return "ERROR";
  }
}

namespace {

// Most points a polygon region may have, as for Polygon.
constexpr int64_t kMaxRegionPoints = 1 << 20;

// Moves the region into a new object and hands that object to the handle table. The recording
// comes after Register because its text includes the new handle. Callers pass the call text
// without a result, as the arrow and handle are appended here.
HRGN Make(Region region, const std::string& call) {
  auto object = std::make_unique<RegionObj>();
  object->region = std::move(region);
  HRGN h = static_cast<HRGN>(Register(std::move(object)));
  if (rec::AnyActive()) rec::Global(call + " -> " + rec::Object(h));
  return h;
}

// Equal coordinates stay equal, so corners (10,5) and (2,5) give 2,5,10,5, a rectangle of no
// height.
Rect SortedRect(int x1, int y1, int x2, int y2) {
  return Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

// Rows that the ellipse leaves empty are skipped. Row gives an inclusive last pixel and Span wants
// an exclusive end, hence the + 1: with left 10, first 2 and last 5 the span is 12 to 16 and
// covers pixels 12..15.
Region EllipseFigure(const Rect& box) {
  RegionRows rows;
  // Widened before subtracting, since the difference of two ints can overflow an int.
  const int64_t w = int64_t{box.right} - box.left, h = int64_t{box.bottom} - box.top;
  if (w <= 0 || h <= 0) return Region();
  const EllipseRows shape(w, h);
  for (int64_t j = 0; j < h; j++) {
    int64_t first, last;
    if (shape.Row(j, &first, &last)) {
      rows.Span(static_cast<int>(box.top + j), static_cast<int>(box.left + first),
                static_cast<int>(box.left + last + 1));
    }
  }
  return rows.Finish();
}

Region RoundRectFigure(const Rect& box, int64_t cw, int64_t ch) {
  const int64_t w = int64_t{box.right} - box.left, h = int64_t{box.bottom} - box.top;
  if (w <= 0 || h <= 0) return Region();
  // The sign of a corner size is dropped and the size limited to the box, so the two corners of a
  // side can meet but not cross.
  cw = std::clamp<int64_t>(cw < 0 ? -cw : cw, 0, w);
  ch = std::clamp<int64_t>(ch < 0 ? -ch : ch, 0, h);
  // A corner ellipse under two pixels in either direction cuts nothing, so the whole box is
  // returned.
  if (cw < 2 || ch < 2) return Region(box);
  // Row j of the top corners is row j of the corner ellipse, its left half at the
  // left side and its right half at the right; the bottom rows mirror the top ones.
  const EllipseRows corner(cw, ch);
  // Rounded up so that an odd corner height includes its middle row: height 5 gives rows 0..2.
  const int64_t half = (ch + 1) / 2;
  RegionRows rows;
  for (int64_t j = 0; j < h; j++) {
    // Distance to the nearer of the top and bottom rows, which mirrors the corners: for h = 6 the
    // rows give 0,1,2,2,1,0. Rows at distance half or more keep the full width.
    const int64_t fromEdge = std::min(j, h - 1 - j);
    int64_t indent = 0;
    if (fromEdge < half) {
      int64_t first, last;
      indent = corner.Row(fromEdge, &first, &last) ? first : cw / 2;
    }
    rows.Span(static_cast<int>(box.top + j), static_cast<int>(box.left + indent), static_cast<int>(box.right - indent));
  }
  return rows.Finish();
}

namespace {

// ScanPolygons reports rows downwards and spans from left to right, the order RegionRows requires.
// The row limits keep y within int, so a plain cast is enough there, but x has no such limit and
// must be clamped.
Region PolygonRegion(const std::vector<std::vector<Point64>>& polygons, int mode) {
  RegionRows rows;
  ScanPolygons(polygons, mode, INT32_MIN, INT32_MAX, [&](int64_t y, int64_t x0, int64_t x1) {
    rows.Span(static_cast<int>(y), ClampToInt(x0), ClampToInt(x1));
  });
  return rows.Finish();
}

std::string RectText(int a, int b, int c, int d) { return rec::Printf("%d,%d,%d,%d", a, b, c, d); }

}  // namespace
}  // namespace gdi

using namespace gdi;

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  return Make(Region(SortedRect(x1, y1, x2, y2)), "CreateRectRgn(" + RectText(x1, y1, x2, y2) + ")");
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  const Rect box = SortedRect(x1, y1, x2, y2);
  // Checked before the figure is built, because the work grows with the number of rows.
  if (int64_t{box.right} - box.left > kMaxEllipseSide || int64_t{box.bottom} - box.top > kMaxEllipseSide)
    return nullptr;
  return Make(EllipseFigure(box), "CreateEllipticRgn(" + RectText(x1, y1, x2, y2) + ")");
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  const Rect box = SortedRect(x1, y1, x2, y2);
  if (int64_t{box.right} - box.left > kMaxEllipseSide || int64_t{box.bottom} - box.top > kMaxEllipseSide)
    return nullptr;
  return Make(RoundRectFigure(box, w, h), rec::Printf("CreateRoundRectRgn(%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, w, h));
}

// All counts are checked before any point is read. The running total is 64-bit and tested after
// each addition, so large counts cannot wrap it past the limit.
HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode) {
  if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING)) return nullptr;
  std::vector<std::vector<Point64>> polygons(static_cast<size_t>(cPoly));
  int64_t total = 0;
  for (int i = 0; i < cPoly; i++) {
    // Every polygon needs two points at least to have an edge.
    if (pc[i] < 2 || (total += pc[i]) > kMaxRegionPoints) return nullptr;
  }
  // The points of all polygons lie one after another, so p runs on across polygons: counts 3 and 4
  // take points 0..2 and 3..6.
  const POINT* p = pptl;
  for (int i = 0; i < cPoly; i++) {
    for (int k = 0; k < pc[i]; k++, p++) polygons[i].push_back(Point64{p->x, p->y});
  }
  return Make(PolygonRegion(polygons, iMode),
              rec::Printf("CreatePolyPolygonRgn(%d,%s)", cPoly, iMode == WINDING ? "WINDING" : "ALTERNATE"));
}

// A single polygon is passed as a list of one, so its checks are those above and it is recorded as
// CreatePolyPolygonRgn.
HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  const INT count = cPoint;
  return CreatePolyPolygonRgn(pptl, &count, 1, iMode);
}

// The destination must already be a region object; its contents are replaced and its handle stays
// the same. It may also be one of the sources, which Region::Combine allows.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  RegionObj* dst = LookupRegion(hrgnDst);
  RegionObj* a = LookupRegion(hrgnSrc1);
  // A copy ignores the second source, so a null or stale handle there does not make it fail.
  RegionObj* b = iMode == RGN_COPY ? nullptr : LookupRegion(hrgnSrc2);
  int type = ERROR;
  if (dst && a && (iMode == RGN_COPY || b)) {
    switch (iMode) {
      case RGN_AND:
        Region::Combine(a->region, b->region, RegionOp::And, &dst->region);
        break;
      case RGN_OR:
        Region::Combine(a->region, b->region, RegionOp::Or, &dst->region);
        break;
      case RGN_XOR:
        Region::Combine(a->region, b->region, RegionOp::Xor, &dst->region);
        break;
      case RGN_DIFF:
        Region::Combine(a->region, b->region, RegionOp::Diff, &dst->region);
        break;
      case RGN_COPY:
        dst->region = a->region;
        break;
      default:
        break;
    }
    // An unknown mode has left the destination untouched and must still report ERROR, so the type
    // is taken only for the five known modes, whose values are consecutive.
    if (iMode >= RGN_AND && iMode <= RGN_COPY) type = RegionTypeOf(dst->region);
  }
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CombineRgn(%s,%s,%s,%d) -> %s", rec::Object(hrgnDst).c_str(),
                            rec::Object(hrgnSrc1).c_str(), rec::Object(hrgnSrc2).c_str(), iMode, RegionTypeName(type)));
  }
  return type;
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  RegionObj* r = LookupRegion(hrgn);
  if (!r) return ERROR;
  r->region.Offset(x, y);
  return RegionTypeOf(r->region);
}

// Comparing rectangles suffices because the form is canonical: a region of x 0..9 equals the union
// of its halves 0..4 and 5..9 over the same rows.
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  RegionObj* a = LookupRegion(hrgn1);
  RegionObj* b = LookupRegion(hrgn2);
  // ERROR (0) when either handle is bad, as FALSE.
  return a && b && a->region == b->region;
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  RegionObj* r = LookupRegion(hrgn);
  return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  RegionObj* r = LookupRegion(hrgn);
  if (!r || !lprect) return FALSE;
  return r->region.Intersects(SortedRect(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

// An empty region yields a zero box and NULLREGION, which differs from ERROR, where the caller's
// rectangle is not written.
int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  RegionObj* r = LookupRegion(hrgn);
  if (!r || !lprc) return ERROR;
  const Rect& b = r->region.Bounds();
  *lprc = r->region.Empty() ? RECT{0, 0, 0, 0} : RECT{b.left, b.top, b.right, b.bottom};
  return RegionTypeOf(r->region);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  RegionObj* r = LookupRegion(hrgn);
  if (!r) return FALSE;
  r->region = Region(SortedRect(left, top, right, bottom));
  return TRUE;
}

// With a null buffer it returns the bytes needed, the header plus one RECT per rectangle: three
// rectangles take 32 + 48 = 80. A buffer that is too small returns 0 and is not written. Success
// returns the caller's nCount, which may exceed the bytes filled.
DWORD GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData) {
  RegionObj* r = LookupRegion(hrgn);
  if (!r) return 0;
  const std::vector<Rect>& rects = r->region.Rects();
  const DWORD rectBytes = static_cast<DWORD>(rects.size() * sizeof(RECT));
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rectBytes;
  if (!lpRgnData) return needed;
  if (nCount < needed) return 0;
  RGNDATAHEADER& h = lpRgnData->rdh;
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = static_cast<DWORD>(rects.size());
  h.nRgnSize = rectBytes;
  const Rect& b = r->region.Bounds();
  h.rcBound = r->region.Empty() ? RECT{0, 0, 0, 0} : RECT{b.left, b.top, b.right, b.bottom};
  for (size_t i = 0; i < rects.size(); i++) {
    const RECT out{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    std::memcpy(lpRgnData->Buffer + i * sizeof(RECT), &out, sizeof out);
  }
  return nCount;
}

HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData) {
  // The size is tested before the header is read, and the subtraction in the rectangle count check
  // below relies on it not going below zero.
  if (!lpData || nCount < sizeof(RGNDATAHEADER)) return nullptr;
  const RGNDATAHEADER& h = lpData->rdh;
  if (h.dwSize != sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES) return nullptr;
  // The rectangles must lie inside the bytes given.
  if (h.nCount > (nCount - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return nullptr;
  std::vector<std::vector<Point64>> polygons;
  std::vector<Rect> rects;
  // A null or identity transform takes the direct route, which keeps the rectangles exact and
  // needs no scan conversion.
  const bool transformed =
      lpx && !(lpx->eM11 == 1 && lpx->eM12 == 0 && lpx->eM21 == 0 && lpx->eM22 == 1 && lpx->eDx == 0 && lpx->eDy == 0);
  for (DWORD i = 0; i < h.nCount; i++) {
    RECT r;
    // Copied out bytewise, as Buffer is a plain byte array.
    std::memcpy(&r, lpData->Buffer + i * sizeof(RECT), sizeof r);
    if (!transformed) {
      rects.push_back(SortedRect(r.left, r.top, r.right, r.bottom));
      continue;
    }
    // Each rectangle through the transform, as a polygon.
    std::vector<Point64> corners;
    for (const POINT& p :
         {POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.right, r.bottom}, POINT{r.left, r.bottom}}) {
      // The float factors are widened to double first, since a float cannot hold every int
      // coordinate exactly. With eM11 = 2, eM21 = 0 and eDx = 1, x = 3 becomes 7.
      const double x = p.x * static_cast<double>(lpx->eM11) + p.y * static_cast<double>(lpx->eM21) + lpx->eDx;
      const double y = p.x * static_cast<double>(lpx->eM12) + p.y * static_cast<double>(lpx->eM22) + lpx->eDy;
      // Halves round upwards for either sign, 2.5 to 3 and -2.5 to -2, where a bare cast would
      // truncate towards zero.
      corners.push_back(Point64{static_cast<int64_t>(std::floor(x + 0.5)), static_cast<int64_t>(std::floor(y + 0.5))});
    }
    polygons.push_back(std::move(corners));
  }
  // Rectangles with corners in the same order wind the same way after a common transform, so an
  // overlap of two counts 2 or -2 and stays inside; ALTERNATE would cut it out.
  Region region = transformed ? PolygonRegion(polygons, WINDING) : Region::FromRects(rects);
  return Make(std::move(region), rec::Printf("ExtCreateRegion(%s,%u)", lpx ? "ptr" : "NULL", h.nCount));
}
