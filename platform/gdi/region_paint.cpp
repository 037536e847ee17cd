// Painting regions: FillRgn, PaintRgn, FrameRgn and InvertRgn. A region's coordinates
// are logical units here; each rectangle maps to the device (under a rotating or
// shearing mapping, as a polygon). Brushes paint as PatBlt's PATCOPY does, ignoring
// the DC's binary raster operation (choice: as FillRect); InvertRgn inverts.
#include "gdi/paint.h"
#include "gdi/record.h"
#include "gdi/region_object.h"
#include "gdi/scan.h"

namespace gdi {
namespace {

// Paints a logical region's pixels with an ink.
void PaintRegion(const Painter& p, const Region& region, const Ink& ink) {
  if (p.Empty() || region.Empty()) return;
  const Mapping& m = p.mapping();
  if (m.Separable()) {
    for (const Rect& r : region.Rects()) {
      int64_t l = p.X(r.left), rr = p.X(r.right), t = p.Y(r.top), b = p.Y(r.bottom);
      if (l > rr) std::swap(l, rr);
      if (t > b) std::swap(t, b);
      const Rect area = MakeRect(l, t, rr, b);
      if (Intersect(area, p.clipBox()).Empty()) continue;
      p.Touch(area);
      p.Fill(area, ink);
    }
    return;
  }
  std::vector<std::vector<Point64>> polygons;
  for (const Rect& r : region.Rects()) {
    polygons.push_back(
        {p.Map(r.left, r.top), p.Map(r.right, r.top), p.Map(r.right, r.bottom), p.Map(r.left, r.bottom)});
  }
  const Rect& clip = p.clipBox();
  ScanPolygons(polygons, WINDING, clip.top, clip.bottom, [&](int64_t y, int64_t x0, int64_t x1) {
    p.Touch(MakeRect(x0, y, x1, y + 1));
    p.Span(y, x0, x1, ink);
  });
}

// The colour a brush paints on a DC, or false for the hollow brush.
bool BrushInk(const Painter& p, const BrushObj& brush, Ink* ink) {
  if (brush.IsNull()) return false;
  *ink = p.BrushInkOf(brush, R2_COPYPEN);
  return true;
}

// The border of a region: its pixels less those w pixels from its left and right
// edges and h from its top and bottom.
Region Border(const Region& region, int w, int h) {
  Region inner = region;
  for (int k = 1; k <= w && !inner.Empty(); k++) {
    Region left = region, right = region;
    left.Offset(-k, 0);
    right.Offset(k, 0);
    inner = Region::Combine(Region::Combine(inner, left, RegionOp::And), right, RegionOp::And);
  }
  for (int k = 1; k <= h && !inner.Empty(); k++) {
    Region up = region, down = region;
    up.Offset(0, -k);
    down.Offset(0, k);
    inner = Region::Combine(Region::Combine(inner, up, RegionOp::And), down, RegionOp::And);
  }
  return Region::Combine(region, inner, RegionOp::Diff);
}

std::string Name(HGDIOBJ h) { return rec::Object(h); }

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  RegionObj* region = LookupRegion(hrgn);
  BrushObj* brush = LookupAs<BrushObj>(hbr);
  const BOOL ok = region && brush;
  if (ok) {
    Painter p(*dc);
    Ink ink;
    if (BrushInk(p, *brush, &ink)) PaintRegion(p, region->region, ink);
  }
  if (rec::Active(*dc)) rec::Line(*dc, "FillRgn(" + Name(hrgn) + "," + Name(hbr) + ")" + (ok ? "" : " -> FALSE"));
  return ok;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  RegionObj* region = LookupRegion(hrgn);
  if (region) {
    Painter p(*dc);
    Ink ink;
    if (BrushInk(p, *dc->state.brush, &ink)) PaintRegion(p, region->region, ink);
  }
  if (rec::Active(*dc)) rec::Line(*dc, "PaintRgn(" + Name(hrgn) + ")" + (region ? "" : " -> FALSE"));
  return region != nullptr;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  RegionObj* region = LookupRegion(hrgn);
  if (region) {
    Painter p(*dc);
    PaintRegion(p, region->region, Ink{0, R2_NOT});
  }
  if (rec::Active(*dc)) rec::Line(*dc, "InvertRgn(" + Name(hrgn) + ")" + (region ? "" : " -> FALSE"));
  return region != nullptr;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  RegionObj* region = LookupRegion(hrgn);
  BrushObj* brush = LookupAs<BrushObj>(hbr);
  // Choice: strokes of no width are refused, as they frame nothing.
  const BOOL ok = region && brush && w > 0 && h > 0;
  if (ok) {
    Painter p(*dc);
    Ink ink;
    const Rect& b = region->region.Bounds();
    // Strokes wider than the region leave no inside.
    const int cw = std::min<int64_t>(w, int64_t{b.right} - b.left),
              chh = std::min<int64_t>(h, int64_t{b.bottom} - b.top);
    if (BrushInk(p, *brush, &ink)) PaintRegion(p, Border(region->region, cw, chh), ink);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, "FrameRgn(" + Name(hrgn) + "," + Name(hbr) + rec::Printf(",%d,%d)", w, h) + (ok ? "" : " -> FALSE"));
  }
  return ok;
}
