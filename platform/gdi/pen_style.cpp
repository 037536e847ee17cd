// Pen styles (pen_style.h): the dash patterns of cosmetic pens, how geometric pens
// stroke, ExtCreatePen and the miter limit.
#include "gdi/pen_style.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "gdi/bitmap.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"
#include "win32/kernel.h"

namespace gdi {

namespace {

// Turns the pen selected in a DC into something that can be drawn, and makes the extended pens.
// PenDashOf answers for patterned one-pixel lines and fills a PenDash, which DrawDashedRing steps
// through pixel by pixel; GeometricPen answers for stroked pens and fills a StrokeStyle, which
// DrawStroked turns into a region and paints. Both read the pen, miter limit, style step and
// colours from the DC's state, so a change there takes effect at the next drawing call.
// ExtCreatePen validates and registers the pen objects that the two queries later tell apart.
void Fill(PenDash* dash, std::initializer_list<int64_t> lengths) {
  dash->ends.clear();
  dash->period = 0;
  for (int64_t n : lengths) {
    dash->period += n;
    dash->ends.push_back(dash->period);
  }
}

// The lengths of a style array; an odd count runs twice per period, the second time
// from a gap.
std::vector<int64_t> UserLengths(const std::vector<DWORD>& style) {
  // Lengths 5, 3, 2 become 5, 3, 2, 5, 3, 2: a period of 20 whose second run opens with a gap, so
  // steps 0-4, 8-9 and 15-17 are dashes. Without the doubling, two dashes would meet where the
  // period wraps.
  std::vector<int64_t> lengths(style.begin(), style.end());
  if (lengths.size() % 2) lengths.insert(lengths.end(), style.begin(), style.end());
  return lengths;
}

void FillRegion(const Painter& p, const Region& region, const Ink& ink) {
  if (region.Empty()) return;
  // The bounds are reported once for the whole region, before its rectangles are filled.
  p.Touch(region.Bounds());
  for (const Rect& r : region.Rects()) p.Fill(r, ink);
}

}  // namespace

bool PenDashOf(const DcObj& dc, const Painter& p, int width, PenDash* dash) {
  const PenObj& pen = *dc.state.pen;
  // A styled pen drawn wider than one pixel gets no pattern here, and geometric pens take their
  // dashes from GeometricPen instead.
  if (width != 1 || pen.Geometric()) return false;
  switch (pen.log.lopnStyle & PS_STYLE_MASK) {
    case PS_DASH:
      // Fill stores running ends, here 18 and 24 with a period of 24, so step 20 falls in the
      // second entry, a gap.
      Fill(dash, {18, 6});
      break;
    case PS_DOT:
      Fill(dash, {3, 3});
      break;
    case PS_DASHDOT:
      Fill(dash, {9, 6, 3, 6});
      break;
    case PS_DASHDOTDOT:
      Fill(dash, {9, 3, 3, 3, 3, 3});
      break;
    case PS_ALTERNATE:
      Fill(dash, {1, 1});
      break;
    case PS_USERSTYLE: {
      dash->ends.clear();
      dash->period = 0;
      for (int64_t n : UserLengths(pen.userStyle)) {
        dash->period += n;
        dash->ends.push_back(dash->period);
      }
      // A style array of zeros has no length to step through; it is drawn as a solid line, and the
      // modulo by the period below never sees zero.
      if (dash->period == 0) return false;
      break;
    }
    default:
      return false;
  }
  // The DC's step count carries the pattern over from earlier lines; with a period of 24, a count
  // of 50 starts this line at step 2.
  dash->phase = dc.state.penStyleStep % dash->period;
  dash->pen = p.PenInk();
  dash->opaque = dc.state.bkMode == OPAQUE;
  dash->gap = p.ColourInk(dc.state.bkColor, dc.state.rop2);
  return true;
}

Region RingOf(const Region& shape) {
  Region inside = shape;
  // A pixel stays inside only while it is also in the shape shifted by one pixel each way, that
  // is, while all four neighbours belong to the shape. A 3 x 3 square keeps its centre, and the
  // ring is the other eight pixels.
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    Region moved = shape;
    moved.Offset(dx, dy);
    Region::Combine(inside, moved, RegionOp::And, &inside);
  }
  return Region::Combine(shape, inside, RegionOp::Diff);
}

void DrawDashedRing(const Painter& p, const Region& ring, double cx, double cy, double startAngle,
                    const PenDash& dash) {
  struct Step {
    double angle, distance;
    int x, y;
  };
  std::vector<Step> steps;
  const double turn = 2 * std::acos(-1.0);
  for (const Rect& r : ring.Rects()) {
    for (int y = r.top; y < r.bottom; y++) {
      for (int x = r.left; x < r.right; x++) {
        // Angles are measured from the pixel's centre, and y is negated because device y grows
        // downwards while atan2 expects it to grow upwards.
        const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
        double angle = std::fmod(std::atan2(dy, dx) - startAngle, turn);
        // fmod keeps the sign of its first operand, so negative angles are moved up by a turn to
        // sort after the start angle rather than before it.
        if (angle < 0) angle += turn;
        steps.push_back(Step{angle, dx * dx + dy * dy, x, y});
      }
    }
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
    return a.angle != b.angle ? a.angle < b.angle : a.distance < b.distance;
  });
  if (!ring.Empty()) p.Touch(ring.Bounds());
  for (size_t i = 0; i < steps.size(); i++) {
    const Ink* ink = nullptr;
    // The pixel's rank in the sorted order is its pattern step. In TRANSPARENT mode At returns
    // false for gaps and the pixel is left untouched.
    if (dash.At(static_cast<int64_t>(i), &ink)) p.Pixel(steps[i].x, steps[i].y, *ink);
  }
}

bool GeometricPen(const DcObj& dc, const Painter& p, bool boxFigure, StrokeStyle* style) {
  const PenObj& pen = *dc.state.pen;
  if (pen.IsNull()) return false;
  const UINT kind = pen.log.lopnStyle & PS_STYLE_MASK;
  if (boxFigure && kind == PS_INSIDEFRAME) return false;
  // Extended cosmetic pens are left to PenDashOf.
  if (pen.ext && !pen.Geometric()) return false;
  // Clamping keeps a pen that maps to less than a pixel visible and bounds the stroke at 65536
  // pixels.
  const int64_t width = std::clamp<int64_t>(p.mapping().Length(pen.log.lopnWidth.x), 1, 1 << 16);
  // Only CreatePen's pens fall back to one-pixel drawing at this width; an extended geometric pen
  // is stroked even at width 1.
  if (!pen.ext && width <= 1) return false;
  *style = StrokeStyle{};
  style->width = static_cast<double>(width);
  style->miterLimit = dc.state.miterLimit;
  // CreatePen's pens leave before the dashes are set, which is what makes their wide styled lines
  // solid.
  if (!pen.ext) return true;
  switch (pen.log.lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
      style->cap = StrokeCap::Square;
      break;
    case PS_ENDCAP_FLAT:
      style->cap = StrokeCap::Flat;
      break;
    default:
      style->cap = StrokeCap::Round;
  }
  switch (pen.log.lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
      style->join = StrokeJoin::Bevel;
      break;
    case PS_JOIN_MITER:
      style->join = StrokeJoin::Miter;
      break;
    default:
      style->join = StrokeJoin::Round;
  }
  const double w = style->width;
  switch (kind) {
    case PS_DASH:
      // Dashes scale with the width already mapped to pixels: a pen 4 pixels wide gets dashes of
      // 12 and gaps of 4.
      style->dashes = {3 * w, w};
      break;
    case PS_DOT:
      style->dashes = {w, w};
      break;
    case PS_DASHDOT:
      style->dashes = {3 * w, w, w, w};
      break;
    case PS_DASHDOTDOT:
      style->dashes = {3 * w, w, w, w, w, w};
      break;
    case PS_USERSTYLE:
      for (DWORD n : pen.userStyle) style->dashes.push_back(static_cast<double>(p.mapping().Length(n)));
      break;
    default:
      break;
  }
  return true;
}

void DrawStroked(const Painter& p, const std::vector<StrokeFigure>& figures, const StrokeStyle& style,
                 const Region* fill) {
  if (p.Empty()) return;
  const Region pen = StrokeFigures(figures, style, p.clipBox());
  // The pen's pixels are taken out of the fill so that each pixel receives one ink; with a raster
  // operation that mixes with the destination, painting both would combine twice.
  if (fill) FillRegion(p, Region::Combine(*fill, pen, RegionOp::Diff), p.BrushInk());
  FillRegion(p, pen, p.PenInk());
}

}  // namespace gdi

using namespace gdi;

namespace {

// A geometric pen's brush, made as the brush calls make it; false for a style a pen
// cannot take.
bool MakePenBrush(const LOGBRUSH& log, BrushObj* brush) {
  brush->log = log;
  switch (log.lbStyle) {
    case BS_SOLID:
    case BS_NULL:
      brush->log.lbHatch = 0;
      return true;
    case BS_HATCHED: {
      auto image = std::make_shared<BrushImage>();
      if (log.lbHatch > HS_DIAGCROSS || !MakeHatchImage(static_cast<int>(log.lbHatch), image.get())) return false;
      brush->image = std::move(image);
      return true;
    }
    case BS_PATTERN: {
      const BitmapObj* b = LookupAs<BitmapObj>(reinterpret_cast<HGDIOBJ>(log.lbHatch));
      // The product is taken in 64 bits so that large dimensions cannot overflow before the limit
      // is applied.
      if (!b || !b->target.Valid() || int64_t{b->width} * b->height > kMaxPatternPixels) return false;
      auto image = std::make_shared<BrushImage>();
      CopyImage(b->target, image.get());
      brush->image = std::move(image);
      return true;
    }
    default:
      return false;
  }
}

// Each check runs only if the earlier ones passed, so brush is known to be non-null wherever it is
// read.
HPEN MakeExtPen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* lengths) {
  const DWORD type = style & PS_TYPE_MASK, kind = style & PS_STYLE_MASK;
  const DWORD cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
  const bool geometric = type == PS_GEOMETRIC;
  bool valid = brush != nullptr && (type == PS_COSMETIC || geometric) && kind <= PS_ALTERNATE &&
               (style & ~(PS_TYPE_MASK | PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK)) == 0 &&
               cap <= PS_ENDCAP_FLAT && join <= PS_JOIN_MITER;
  // Cosmetic pens: one pixel, a solid colour, no caps or joins, not inside a frame.
  if (valid && !geometric)
    valid = width == 1 && brush->lbStyle == BS_SOLID && cap == 0 && join == 0 && kind != PS_INSIDEFRAME;
  // Geometric pens do not alternate.
  if (valid && geometric) valid = kind != PS_ALTERNATE;
  // A style array comes with PS_USERSTYLE only, 1 to 16 entries.
  if (valid)
    valid = kind == PS_USERSTYLE ? count >= 1 && count <= 16 && lengths != nullptr : count == 0 && lengths == nullptr;
  // The object exists before validation ends because the brush is built straight into it; on
  // failure the unique_ptr frees both and nothing has been registered.
  auto object = std::make_unique<PenObj>();
  if (valid && geometric) {
    object->brush = std::make_unique<BrushObj>();
    valid = MakePenBrush(*brush, object->brush.get());
  }
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  object->ext = true;
  object->extWidth = width;
  object->log.lopnStyle = style;
  // LOGPEN's width is a signed LONG, so larger widths are cut to INT_MAX here, while extWidth
  // keeps the caller's value. Cosmetic pens store 0.
  object->log.lopnWidth = POINT{geometric ? static_cast<LONG>(std::min<DWORD>(width, INT_MAX)) : 0, 0};
  object->log.lopnColor = brush->lbColor;
  if (kind == PS_USERSTYLE) object->userStyle.assign(lengths, lengths + count);
  return static_cast<HPEN>(Register(std::move(object)));
}

}  // namespace

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) try {
  HPEN pen = MakeExtPen(iPenStyle, cWidth, plbrush, cStyle, pstyle);
  if (rec::AnyActive()) {
    // Failed calls are recorded too. The nested strings are temporaries that live until this whole
    // statement ends, so their c_str pointers stay valid for the formatting.
    rec::Global(rec::Printf(
        "ExtCreatePen(0x%05X,%u,%s,%u) -> %s", iPenStyle, cWidth,
        plbrush ? rec::Printf("%u:%s", plbrush->lbStyle, rec::Colour(plbrush->lbColor).c_str()).c_str() : "NULL",
        cStyle, rec::Object(pen).c_str()));
  }
  return pen;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL SetMiterLimit(HDC hdc, FLOAT limit, PFLOAT old) {
  DcObj* dc = LookupDc(hdc);
  // A miter limit below 1 cannot be: the miter is never shorter than the width.
  const bool ok = dc && limit >= 1.0f;
  if (ok) {
    // The old limit is stored before it is overwritten, and a rejected call changes neither it nor
    // the DC. A NaN limit fails the comparison above and is rejected too.
    if (old) *old = dc->state.miterLimit;
    dc->state.miterLimit = limit;
  }
  if (dc && rec::Active(*dc))
    rec::Line(*dc, rec::Printf("SetMiterLimit(%g)%s", static_cast<double>(limit), ok ? "" : " -> FALSE"));
  return ok;
}

BOOL GetMiterLimit(HDC hdc, PFLOAT plimit) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !plimit) return FALSE;
  *plimit = dc->state.miterLimit;
  return TRUE;
}
