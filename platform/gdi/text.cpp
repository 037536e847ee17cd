// Text output and measurement on top of the font engine: TextOutA, ExtTextOutA,
// TabbedTextOutA, the extents, character widths and metrics, GetTextFaceA, and the
// DC's character extra and justification.
//
// A run of text occupies a cell as wide as the sum of its advances (or of the lpDx
// values) and as high as the font. With TA_LEFT | TA_TOP the reference point is the
// cell's top-left corner; TA_RIGHT, TA_CENTER, TA_BOTTOM and TA_BASELINE move the cell
// around it, and TA_UPDATECP takes the current position as the reference point and
// moves it past the text. In OPAQUE mode the cell is filled with the background colour
// first. Glyph pixels take the text colour; text ignores the binary raster operation.
//
// Fonts are sized in logical units: the DC's mapping scales the font's height and
// width to device pixels, the run is laid out in pixels from the mapped reference
// point, and measurements are given back in logical units. A font's escapement turns
// the run about the reference point (counterclockwise on the device, in tenths of a
// degree), and in GM_ADVANCED its orientation turns each glyph on its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/paint.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

// Text longer than this is refused: it could never be seen, and keeps sums in range.
constexpr UINT kMaxTextLength = 1u << 20;
// Largest cell (in pixels) that opaque text gathers into one mask.
constexpr int64_t kMaxCellMask = 1 << 20;

// Fills a rectangle (target coordinates) with a raw value, inside a clip list.
void FillClipped(const Target& t, const RectList& clip, const Rect& area, uint32_t raw) {
  const Ink ink{raw, R2_COPYPEN};
  for (const Rect& c : clip) {
    Rect part = Intersect(area, c);
    for (int y = part.top; y < part.bottom; y++) FillRow(t, y, part.left, part.right, ink);
  }
}

// One row of a glyph mask onto 32-bit pixels, without branches on the mask, which
// is too irregular to predict: four pixels at a time, blended by the mask.
void PutMaskRow32(uint32_t* out, const uint8_t* mask, int n, uint32_t value) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i ink = _mm_set1_epi32(static_cast<int>(value)), zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    uint32_t bytes;
    std::memcpy(&bytes, mask + i, 4);
    if (bytes == 0) continue;
    __m128i m = _mm_cvtsi32_si128(static_cast<int>(bytes));
    m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(m, zero), zero);
    m = _mm_cmpgt_epi32(m, zero);
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    const __m128i d = _mm_loadu_si128(at);
    _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(m, d), _mm_and_si128(m, ink)));
  }
#endif
  for (; i < n; i++) {
    const uint32_t keep = static_cast<uint32_t>(mask[i] != 0) - 1u;
    out[i] = (out[i] & keep) | (value & ~keep);
  }
}

// to[i] |= from[i], eight bytes at a time.
void OrBytes(uint8_t* to, const uint8_t* from, int64_t n) {
  for (; n >= 8; n -= 8, to += 8, from += 8) {
    uint64_t a, b;
    std::memcpy(&a, to, 8);
    std::memcpy(&b, from, 8);
    a |= b;
    std::memcpy(to, &a, 8);
  }
  for (; n > 0; n--) *to++ |= *from++;
}

// One row of a cell mask onto 32-bit pixels: ink where set, background elsewhere.
void SelectRow32(uint32_t* out, const uint8_t* mask, int n, uint32_t ink, uint32_t background) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i fore = _mm_set1_epi32(static_cast<int>(ink)), back = _mm_set1_epi32(static_cast<int>(background));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    uint32_t bytes;
    std::memcpy(&bytes, mask + i, 4);
    __m128i m = _mm_cvtsi32_si128(static_cast<int>(bytes));
    m = _mm_cmpgt_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(m, zero), zero), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_andnot_si128(m, back), _mm_and_si128(m, fore)));
  }
#endif
  for (; i < n; i++) out[i] = mask[i] ? ink : background;
}

// The set pixels of a glyph mask at (x, y), inside a clip list, as runs of a row.
void DrawMask(const Target& t, const RectList& clip, const font::Glyph& g, int64_t x, int64_t y, uint32_t raw) {
  if (!g.bits || g.width <= 0 || g.height <= 0) return;
  const Rect box = MakeRect(x, y, x + g.width, y + g.height);
  const Ink ink{raw, R2_COPYPEN};
  const bool direct32 = t.format->bpp == 32 && FastPaths();
  for (const Rect& c : clip) {
    const Rect part = Intersect(box, c);
    if (part.Empty()) continue;
    if (direct32) {
      // Fast path: glyph pixels stored straight into 32-bit rows.
      const uint32_t value = raw & t.format->valueMask;
      for (int py = part.top; py < part.bottom; py++) {
        const uint8_t* mask = g.bits + static_cast<ptrdiff_t>(py - y) * g.pitch + (part.left - x);
        uint32_t* out = reinterpret_cast<uint32_t*>(t.Row(py)) + part.left;
        PutMaskRow32(out, mask, part.right - part.left, value);
      }
      continue;
    }
    for (int py = part.top; py < part.bottom; py++) {
      const uint8_t* mask = g.bits + static_cast<ptrdiff_t>(py - y) * g.pitch;
      int px = part.left;
      while (px < part.right) {
        while (px < part.right && !mask[px - x]) px++;
        const int start = px;
        while (px < part.right && mask[px - x]) px++;
        if (start < px) FillRow(t, py, start, px, ink);
      }
    }
  }
}

// How many device pixels a logical unit is along x and along y: the page mapping's
// scale and, in GM_ADVANCED, the world transform's. Fonts are asked for in logical
// units and scaled by it; measurements go back through it.
struct Scale {
  double x = 1, y = 1;
  bool unit = true;
};

Scale ScaleOf(const DcState& s) {
  Scale sc;
  sc.x = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  sc.y = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (s.graphicsMode == GM_ADVANCED) {
    sc.x *= std::hypot(s.world.eM11, s.world.eM12);
    sc.y *= std::hypot(s.world.eM21, s.world.eM22);
  }
  if (!(sc.x > 0) || !std::isfinite(sc.x)) sc.x = 1;
  if (!(sc.y > 0) || !std::isfinite(sc.y)) sc.y = 1;
  sc.unit = sc.x == 1 && sc.y == 1;
  return sc;
}

// A double rounded to the nearest integer, kept far inside int64 (any pixel beyond
// that range is off every surface anyway).
int64_t RoundClamped(double v) { return std::llround(std::clamp(v, -1e15, 1e15)); }

// A logical length in device pixels, and back; a non-zero font size stays non-zero.
int64_t ToDevice(int64_t logical, double scale) { return RoundClamped(static_cast<double>(logical) * scale); }
int ToLogical(int64_t device, double scale) { return ClampToInt(RoundClamped(static_cast<double>(device) / scale)); }
int FontSize(int logical, double scale) {
  if (logical == 0 || scale == 1) return logical;
  const int64_t d = std::clamp<int64_t>(ToDevice(logical < 0 ? -int64_t(logical) : logical, scale), 1, 1 << 20);
  return static_cast<int>(logical < 0 ? -d : d);
}

// The face a DC's font has at the DC's scale.
const font::Face* FaceOf(DcObj& dc, const Scale& sc) {
  FontObj& font = *dc.state.font;
  if (sc.unit) return font.Face();
  font::Request r = font.request;
  r.height = FontSize(r.height, sc.y);
  r.width = FontSize(r.width, sc.x);
  return font::Resolve(r);
}

// A run of characters laid out in device pixels along its baseline.
struct Run {
  const font::Face* face = nullptr;
  const font::Metrics* metrics = nullptr;
  std::vector<int64_t> advances;
  int64_t width = 0;
};

// Each character's advance: lpDx's (logical, placed by their running sums) in place
// of everything else, or the font's plus the character extra, and for each break
// character its share of the justification. The justification's error term is handed
// out one pixel per break character while it lasts; text output keeps what it used
// up (`consume`), measurement leaves it.
void LayOut(DcObj& dc, const Scale& sc, const char* text, UINT count, const INT* dx, bool consume, Run& run) {
  run.face = FaceOf(dc, sc);
  run.metrics = &font::GetMetrics(run.face);
  run.advances.resize(count);
  run.width = 0;
  if (dx) {
    int64_t sum = 0, placed = 0;
    for (UINT i = 0; i < count; i++) {
      sum += dx[i];
      const int64_t at = ToDevice(sum, sc.x);
      run.advances[i] = at - placed;
      placed = at;
    }
    run.width = placed;
    return;
  }
  const DcState& s = dc.state;
  const int64_t extra = ToDevice(s.charExtra, sc.x);
  const unsigned char breakChar = run.metrics->breakChar;
  const int share = s.breakCount > 0 ? s.breakExtra / s.breakCount : 0;
  int error = s.breakError;
  for (UINT i = 0; i < count; i++) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    int64_t a = font::Advance(run.face, ch) + extra;
    if (ch == breakChar && s.breakCount > 0) {
      const int step = error > 0 ? 1 : error < 0 ? -1 : 0;
      a += share + step;
      error -= step;
    }
    run.advances[i] = a;
    run.width += a;
  }
  if (consume) dc.state.breakError = error;
}

// The rotation of text by an angle in tenths of degrees, counterclockwise on the
// device: exact at the quarter turns.
struct Rotation {
  double c = 1, s = 0;
  bool none = true;
};

Rotation RotationOf(int tenths) {
  const int a = ((tenths % 3600) + 3600) % 3600;
  Rotation r;
  r.none = a == 0;
  if (a == 900) r = {0, 1, false};
  else if (a == 1800) r = {-1, 0, false};
  else if (a == 2700) r = {0, -1, false};
  else if (a != 0) {
    const double radians = a * 3.14159265358979323846 / 1800;
    r = {std::cos(radians), std::sin(radians), false};
  }
  return r;
}

// A text frame: u along the baseline, v down across it, both in device pixels from
// the reference point, turned by a rotation onto the target.
struct Frame {
  Rotation rot;
  double ox = 0, oy = 0;  // the reference point in target pixels
  void ToTarget(double u, double v, double* x, double* y) const {
    *x = ox + u * rot.c + v * rot.s;
    *y = oy - u * rot.s + v * rot.c;
  }
  void ToFrame(double x, double y, double* u, double* v) const {
    const double dx = x - ox, dy = y - oy;
    *u = dx * rot.c - dy * rot.s;
    *v = dx * rot.s + dy * rot.c;
  }
};

// Paints every target pixel inside the clip whose centre lands, in the frame, on a
// point that `covered` accepts; the frame box (u0, v0)-(u1, v1) bounds those points.
// Returns the target box it looked at.
template <class Covered>
Rect PaintTurned(const Target& t, const RectList& clip, const Frame& f, double u0, double v0, double u1, double v1,
                 const Ink& ink, Covered covered) {
  double xs[4], ys[4];
  f.ToTarget(u0, v0, &xs[0], &ys[0]);
  f.ToTarget(u1, v0, &xs[1], &ys[1]);
  f.ToTarget(u0, v1, &xs[2], &ys[2]);
  f.ToTarget(u1, v1, &xs[3], &ys[3]);
  const double minX = std::min({xs[0], xs[1], xs[2], xs[3]}), maxX = std::max({xs[0], xs[1], xs[2], xs[3]});
  const double minY = std::min({ys[0], ys[1], ys[2], ys[3]}), maxY = std::max({ys[0], ys[1], ys[2], ys[3]});
  const Rect box = MakeRect(RoundClamped(std::floor(minX)) - 1, RoundClamped(std::floor(minY)) - 1,
                            RoundClamped(std::ceil(maxX)) + 1, RoundClamped(std::ceil(maxY)) + 1);
  for (const Rect& c : clip) {
    const Rect part = Intersect(box, c);
    for (int y = part.top; y < part.bottom; y++) {
      int x = part.left;
      while (x < part.right) {
        auto hit = [&](int px) {
          double u, v;
          f.ToFrame(px + 0.5, y + 0.5, &u, &v);
          return covered(u, v);
        };
        while (x < part.right && !hit(x)) x++;
        const int start = x;
        while (x < part.right && hit(x)) x++;
        if (start < x) FillRow(t, y, start, x, ink);
      }
    }
  }
  return box;
}

// A run turned by its escapement, each glyph turned further by the orientation's
// difference from it about the glyph's own point on the baseline.
Rect DrawTurnedRun(const Target& t, const RectList& clip, const Frame& f, const Run& run, const char* text, double left,
                   double top, const Rotation& glyphTurn, bool opaque, uint32_t ink, uint32_t background) {
  const font::Metrics& m = *run.metrics;
  const double right = left + static_cast<double>(run.width), bottom = top + m.height;
  auto inside = [](double u, double v, double l, double tp, double r, double b) {
    return u >= l && u < r && v >= tp && v < b;
  };
  Rect touched = MakeRect(0, 0, 0, 0);
  const double lo = std::min(left, right), hi = std::max(left, right);
  if (opaque) {
    touched = Union(touched, PaintTurned(t, clip, f, lo, top, hi, bottom, Ink{background, R2_COPYPEN},
                                         [&](double u, double v) { return inside(u, v, lo, top, hi, bottom); }));
  }
  const Ink fore{ink, R2_COPYPEN};
  double pen = left;
  const double baseline = top + m.ascent;
  for (size_t i = 0; i < run.advances.size(); i++) {
    const font::Glyph& g = font::GetGlyph(run.face, static_cast<unsigned char>(text[i]));
    if (g.bits && g.width > 0 && g.height > 0) {
      const double gx = pen + g.left, gy = top + g.top;
      // The glyph's own turn, about (pen, baseline), from frame to glyph.
      auto sample = [&](double u, double v) {
        double gu = u, gv = v;
        if (!glyphTurn.none) {
          const double du = u - pen, dv = v - baseline;
          gu = pen + du * glyphTurn.c - dv * glyphTurn.s;
          gv = baseline + du * glyphTurn.s + dv * glyphTurn.c;
        }
        const double mx = std::floor(gu - gx), my = std::floor(gv - gy);
        if (mx < 0 || my < 0 || mx >= g.width || my >= g.height) return false;
        return g.bits[static_cast<ptrdiff_t>(my) * g.pitch + static_cast<ptrdiff_t>(mx)] != 0;
      };
      // The glyph's box in the frame, grown to hold it at any turn.
      const double reach = glyphTurn.none ? 0 : std::hypot(g.width + std::fabs(g.left), m.height) + 1;
      touched = Union(touched, PaintTurned(t, clip, f, gx - reach, gy - reach, gx + g.width + reach,
                                           gy + g.height + reach, fore, sample));
    }
    pen += static_cast<double>(run.advances[i]);
  }
  auto line = [&](int rowTop, int rows) {
    const double a = top + rowTop, b = a + rows;
    touched = Union(touched, PaintTurned(t, clip, f, lo, a, hi, b, fore,
                                         [&](double u, double v) { return inside(u, v, lo, a, hi, b); }));
  };
  if (m.underlined) line(m.underlineTop, m.underlineHeight);
  if (m.struckOut) line(m.strikeoutTop, m.strikeoutHeight);
  return touched;
}

BOOL DrawText(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx) {
  if (count > kMaxTextLength || (count > 0 && !text)) return FALSE;
  const Scale sc = ScaleOf(dc.state);
  thread_local Run run;
  LayOut(dc, sc, text, count, dx, true, run);
  const font::Face* face = run.face;
  const font::Metrics& m = *run.metrics;
  const int64_t width = run.width;

  const LOGFONTA& log = dc.state.font->log;
  const Rotation escapement = RotationOf(log.lfEscapement);
  // GM_COMPATIBLE turns the glyphs with the baseline; GM_ADVANCED by the orientation.
  const int orientation = dc.state.graphicsMode == GM_ADVANCED ? log.lfOrientation : log.lfEscapement;
  const Rotation glyphTurn = RotationOf(orientation - log.lfEscapement);

  const UINT align = dc.state.textAlign;
  int64_t refX = x, refY = y;
  if (align & TA_UPDATECP) {
    refX = dc.state.position.x;
    refY = dc.state.position.y;
  }
  // The reference point is mapped; the text is laid out from it in pixels, in the
  // frame of its baseline.
  Painter p(dc);
  const Point64 ref = p.Map(refX, refY);
  int64_t leftU = 0, topV = 0;
  switch (align & TA_CENTER) {
    case TA_RIGHT:
      leftU = -width;
      break;
    case TA_CENTER:
      leftU = -width / 2;
      break;
    default:
      break;
  }
  switch (align & TA_BASELINE) {
    case TA_BOTTOM:
      topV = -m.height;
      break;
    case TA_BASELINE:
      topV = -m.ascent;
      break;
    default:
      break;
  }
  Frame frame;
  frame.rot = escapement;
  frame.ox = static_cast<double>(ref.x);
  frame.oy = static_cast<double>(ref.y);
  if (align & TA_UPDATECP && (align & TA_CENTER) != TA_CENTER) {
    // The position moves to the text's other end along the baseline, back in logical
    // units.
    const int64_t end = (align & TA_CENTER) == TA_LEFT ? width : -width;
    double ex, ey;
    frame.ToTarget(static_cast<double>(end), 0, &ex, &ey);
    Point64 logical;
    if (p.Unmap(RoundClamped(ex), RoundClamped(ey), &logical)) {
      dc.state.position.x = ClampToInt(logical.x);
      // Level text moves the position along x alone.
      if (!escapement.none) dc.state.position.y = ClampToInt(logical.y);
    }
  }

  if (p.Empty()) return TRUE;
  const Target& t = p.target();
  // The DC's clip, or a copy cut to the rectangle of ETO_CLIPPED.
  const RectList* clipList = &p.clip();
  RectList cut;
  Rect optionRect;
  if (rect) {
    const Point64 a = p.Map(rect->left, rect->top), b = p.Map(rect->right, rect->bottom);
    optionRect = MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
  const uint32_t background = p.Raw(dc.state.bkColor);
  if (rect && (options & ETO_OPAQUE)) {
    FillClipped(t, *clipList, optionRect, background);
    p.Touch(optionRect);
  }
  if (rect && (options & ETO_CLIPPED)) {
    IntersectList(*clipList, optionRect, &cut);
    clipList = &cut;
  }
  const RectList& clip = *clipList;
  const uint32_t ink = p.Raw(dc.state.textColor);
  const bool opaque = dc.state.bkMode == OPAQUE;

  if (!escapement.none || !glyphTurn.none) {
    p.Touch(DrawTurnedRun(t, clip, frame, run, text, static_cast<double>(leftU), static_cast<double>(topV), glyphTurn,
                          opaque, ink, background));
    return TRUE;
  }

  const int64_t left = ref.x + leftU, top = ref.y + topV;
  const int64_t cellLeft = std::min(left, left + width), cellRight = std::max(left, left + width);
  const int64_t cellTop = top;
  const Rect cell = MakeRect(cellLeft, cellTop, cellRight, cellTop + m.height);
  Rect inked = cell;
  if (opaque && t.format->bpp == 32 && FastPaths() &&
      static_cast<int64_t>(cell.right - cell.left) * (cell.bottom - cell.top) <= kMaxCellMask) {
    // Fast path: the glyphs gathered into one mask of the cell, and each cell row
    // written once; only glyphs reaching out of the cell are drawn on their own.
    const int cw = cell.right - cell.left, ch = cell.bottom - cell.top;
    thread_local std::vector<uint8_t> cellMask;
    cellMask.assign(static_cast<size_t>(cw) * ch, 0);
    std::vector<std::pair<const font::Glyph*, int64_t>> outside;
    int64_t penX = left;
    for (UINT i = 0; i < count; i++) {
      const font::Glyph& g = font::GetGlyph(face, static_cast<unsigned char>(text[i]));
      const int64_t gx = penX + g.left - cell.left, gy = g.top;
      if (g.bits && g.width > 0 && g.height > 0) {
        if (gx < 0 || gx + g.width > cw || gy < 0 || gy + g.height > ch) outside.push_back({&g, penX + g.left});
        const int64_t x0 = std::max<int64_t>(gx, 0), x1 = std::min<int64_t>(gx + g.width, cw);
        const int64_t y0 = std::max<int64_t>(gy, 0), y1 = std::min<int64_t>(gy + g.height, ch);
        for (int64_t maskY = y0; maskY < y1; maskY++) {
          OrBytes(&cellMask[static_cast<size_t>(maskY) * cw + x0], g.bits + (maskY - gy) * g.pitch + (x0 - gx),
                  x1 - x0);
        }
      }
      inked =
          Union(inked, MakeRect(penX + g.left, cellTop + g.top, penX + g.left + g.width, cellTop + g.top + g.height));
      penX += run.advances[i];
    }
    for (const Rect& c : clip) {
      const Rect part = Intersect(cell, c);
      // A cell of no width has an empty mask, which must not be indexed at all.
      if (part.Empty()) continue;
      for (int row = part.top; row < part.bottom; row++) {
        SelectRow32(reinterpret_cast<uint32_t*>(t.Row(row)) + part.left,
                    &cellMask[static_cast<size_t>(row - cell.top) * cw + (part.left - cell.left)],
                    part.right - part.left, ink, background);
      }
    }
    for (const auto& [g, gx] : outside) DrawMask(t, clip, *g, gx, cellTop + g->top, ink);
  } else {
    if (opaque) FillClipped(t, clip, cell, background);
    int64_t penX = left;
    for (UINT i = 0; i < count; i++) {
      const font::Glyph& g = font::GetGlyph(face, static_cast<unsigned char>(text[i]));
      DrawMask(t, clip, g, penX + g.left, cellTop + g.top, ink);
      inked =
          Union(inked, MakeRect(penX + g.left, cellTop + g.top, penX + g.left + g.width, cellTop + g.top + g.height));
      penX += run.advances[i];
    }
  }
  if (m.underlined) {
    FillClipped(t, clip,
                MakeRect(cellLeft, cellTop + m.underlineTop, cellRight, cellTop + m.underlineTop + m.underlineHeight),
                ink);
  }
  if (m.struckOut) {
    FillClipped(t, clip,
                MakeRect(cellLeft, cellTop + m.strikeoutTop, cellRight, cellTop + m.strikeoutTop + m.strikeoutHeight),
                ink);
  }
  p.Touch(inked);
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathTextOut(*dc, x, y, 0, nullptr, lpString, c, nullptr, false);
  BOOL ok = c >= 0 && DrawText(*dc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("TextOutA(%d,%d,%s,%d)%s", x, y, rec::Text(lpString, ok ? c : 0).c_str(), c,
                               ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                 const INT* lpDx) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  if (InPathBracket(*dc)) return PathTextOut(*dc, x, y, options, lprect, lpString, static_cast<int>(c), lpDx, true);
  BOOL ok = DrawText(*dc, x, y, options, lprect, lpString, c, lpDx);
  if (rec::Active(*dc)) rec::Line(*dc, rec::ExtTextOut(x, y, options, lprect, lpString, c, lpDx, ok));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = psizl && c >= 0 && static_cast<UINT>(c) <= kMaxTextLength && (c == 0 || lpString);
  if (ok) {
    const Scale sc = ScaleOf(dc->state);
    thread_local Run run;
    LayOut(*dc, sc, lpString, static_cast<UINT>(c), nullptr, false, run);
    psizl->cx = ToLogical(run.width, sc.x);
    psizl->cy = ToLogical(run.metrics->height, sc.y);
  }
  if (rec::Active(*dc)) {
    std::string result = ok ? rec::Printf("(%d,%d)", psizl->cx, psizl->cy) : "FALSE";
    rec::Line(*dc, rec::Printf("GetTextExtentPoint32A(%s,%d) -> %s", rec::Text(lpString, ok ? c : 0).c_str(), c,
                               result.c_str()));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok =
      lpSize && cchString >= 0 && static_cast<UINT>(cchString) <= kMaxTextLength && (cchString == 0 || lpszString);
  int fit = 0;
  if (ok) {
    const Scale sc = ScaleOf(dc->state);
    thread_local Run run;
    LayOut(*dc, sc, lpszString, static_cast<UINT>(cchString), nullptr, false, run);
    // The partial extents, up to the last character that ends inside nMaxExtent
    // (every character when nothing asks how many fit).
    int64_t sum = 0;
    for (int i = 0; i < cchString; i++) {
      sum += run.advances[static_cast<size_t>(i)];
      const int extent = ToLogical(sum, sc.x);
      if (lpnFit && extent > nMaxExtent) break;
      if (lpnDx) lpnDx[i] = extent;
      fit = i + 1;
    }
    if (lpnFit) *lpnFit = fit;
    lpSize->cx = ToLogical(run.width, sc.x);
    lpSize->cy = ToLogical(run.metrics->height, sc.y);
  }
  if (rec::Active(*dc)) {
    std::string result = ok ? rec::Printf("(%d,%d) fit %d", lpSize->cx, lpSize->cy, fit) : "FALSE";
    rec::Line(*dc,
              rec::Printf("GetTextExtentExPointA(%s,%d,%d) -> %s", rec::Text(lpszString, ok ? cchString : 0).c_str(),
                          cchString, nMaxExtent, result.c_str()));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

namespace {

// Character codes of the ANSI calls: single bytes.
constexpr UINT kLastChar = 0xFF;

BOOL CharWidths(const char* name, HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const BOOL ok = lpBuffer && iFirst <= iLast && iLast <= kLastChar;
  if (ok) {
    const Scale sc = ScaleOf(dc->state);
    const font::Face* face = FaceOf(*dc, sc);
    for (UINT ch = iFirst; ch <= iLast; ch++)
      lpBuffer[ch - iFirst] = ToLogical(font::Advance(face, static_cast<unsigned char>(ch)), sc.x);
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("%s(%u,%u) -> %s", name, iFirst, iLast, rec::Bool(ok).c_str()));
  return ok;
}

}  // namespace

BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) try {
  return CharWidths("GetCharWidthA", hdc, iFirst, iLast, lpBuffer);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) try {
  return CharWidths("GetCharWidth32A", hdc, iFirst, iLast, lpBuffer);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const Scale sc = ScaleOf(dc->state);
  const font::Face* face = FaceOf(*dc, sc);
  // ABC spacing is an outline font's: raster faces have none.
  const bool outline = (font::GetMetrics(face).pitchAndFamily & TMPF_TRUETYPE) != 0;
  const BOOL ok = lpABC && wFirst <= wLast && wLast <= kLastChar && outline;
  if (ok) {
    for (UINT ch = wFirst; ch <= wLast; ch++) {
      // A: pen to the first inked column; B: the inked columns; C: the rest of the
      // advance. A character without ink is all advance.
      const font::Glyph& g = font::GetGlyph(face, static_cast<unsigned char>(ch));
      const bool inked = g.bits && g.width > 0 && g.height > 0;
      const int a = inked ? g.left : 0, b = inked ? g.width : 0;
      ABC& out = lpABC[ch - wFirst];
      out.abcA = ToLogical(a, sc.x);
      out.abcB = static_cast<UINT>(ToLogical(b, sc.x));
      out.abcC = ToLogical(g.advance - a - b, sc.x);
    }
  }
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("GetCharABCWidthsA(%u,%u) -> %s", wFirst, wLast, rec::Bool(ok).c_str()));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int SetTextCharacterExtra(HDC hdc, int extra) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return static_cast<int>(0x80000000u);
  const int previous = dc->state.charExtra;
  dc->state.charExtra = extra;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("SetTextCharacterExtra(%d) -> %d", extra, previous));
  return previous;
}

int GetTextCharacterExtra(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return static_cast<int>(0x80000000u);
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetTextCharacterExtra() -> %d", dc->state.charExtra));
  return dc->state.charExtra;
}

BOOL SetTextJustification(HDC hdc, int extra, int count) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  DcState& s = dc->state;
  // The extra is rounded to device pixels once, here; an extra of 0 (or no break
  // characters) ends the justification and clears its error term.
  const int64_t pixels = ToDevice(extra, ScaleOf(s).x);
  if (count <= 0 || pixels == 0) {
    s.breakExtra = s.breakCount = s.breakError = 0;
  } else {
    s.breakExtra = ClampToInt(pixels);
    s.breakCount = count;
    s.breakError = s.breakExtra % count;
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("SetTextJustification(%d,%d)", extra, count));
  return TRUE;
}

namespace {

// The tab stops of the tabbed calls, in logical units from the tab origin: none, a
// repeated interval (one value, or eight average characters with none), or a list;
// past the list's last stop tabs go on at the default interval.
int64_t NextTabStop(int64_t pen, int64_t origin, int n, const INT* stops, int64_t aveWidth) {
  const int64_t from = pen - origin;
  if (n > 1 && stops) {
    for (int i = 0; i < n; i++)
      if (stops[i] > from) return origin + stops[i];
  }
  int64_t interval = 8 * aveWidth;
  if (n == 1 && stops && stops[0] > 0) interval = stops[0];
  if (interval <= 0) return pen;
  const int64_t k = from >= 0 ? from / interval + 1 : -((-from) / interval) + ((-from) % interval == 0 ? 1 : 0);
  return origin + k * interval;
}

struct TabbedPiece {
  UINT start, count;
  int64_t x, width;  // logical, from the line's start
};

// Splits a line at its tabs into pieces placed from x = 0; the line's width in
// logical units.
int64_t LayOutTabs(DcObj& dc, const char* text, UINT count, int n, const INT* stops, int64_t originFromStart,
                   std::vector<TabbedPiece>& pieces) {
  const Scale sc = ScaleOf(dc.state);
  thread_local Run run;
  LayOut(dc, sc, text, count, nullptr, false, run);
  const int64_t ave = ToLogical(run.metrics->aveCharWidth, sc.x);
  int64_t pen = 0, device = 0;
  UINT start = 0;
  for (UINT i = 0; i <= count; i++) {
    if (i < count && text[i] != '\t') {
      device += run.advances[i];
      continue;
    }
    const int64_t pieceWidth = ToLogical(device, sc.x);
    pieces.push_back({start, i - start, pen, pieceWidth});
    pen += pieceWidth;
    device = 0;
    if (i < count) pen = std::max(pen, NextTabStop(pen, originFromStart, n, stops, ave));
    start = i + 1;
  }
  return pen;
}

LONG PackExtent(int64_t width, int height) {
  return MAKELONG(static_cast<WORD>(std::clamp<int64_t>(width, 0, 0xFFFF)),
                  static_cast<WORD>(std::clamp(height, 0, 0xFFFF)));
}

}  // namespace

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return 0;
  LONG result = 0;
  const bool ok = chCount >= 0 && static_cast<UINT>(chCount) <= kMaxTextLength && (chCount == 0 || lpString) &&
                  nTabPositions >= 0 && (nTabPositions == 0 || lpnTabStopPositions);
  if (ok) {
    DcState& s = dc->state;
    const UINT align = s.textAlign;
    int64_t startX = x, startY = y;
    if (align & TA_UPDATECP) {
      startX = s.position.x;
      startY = s.position.y;
    }
    std::vector<TabbedPiece> pieces;
    const UINT count = static_cast<UINT>(chCount);
    const int64_t width =
        LayOutTabs(*dc, lpString, count, nTabPositions, lpnTabStopPositions, nTabOrigin - startX, pieces);
    // The line as a whole is aligned; its pieces are drawn from its left end, the
    // gaps of the tabs filled in OPAQUE mode as the pieces' cells are.
    int64_t lineLeft = startX;
    if ((align & TA_CENTER) == TA_RIGHT) lineLeft -= width;
    else if ((align & TA_CENTER) == TA_CENTER) lineLeft -= width / 2;
    const UINT oldAlign = s.textAlign;
    s.textAlign = align & (TA_BASELINE | TA_RTLREADING);
    const Scale sc = ScaleOf(s);
    const font::Metrics& m = font::GetMetrics(FaceOf(*dc, sc));
    const int height = ToLogical(m.height, sc.y);
    int64_t cellTop = startY;
    if ((align & TA_BASELINE) == TA_BOTTOM) cellTop -= height;
    else if ((align & TA_BASELINE) == TA_BASELINE) cellTop -= ToLogical(m.ascent, sc.y);
    for (size_t i = 0; i < pieces.size(); i++) {
      const TabbedPiece& piece = pieces[i];
      const int px = ClampToInt(lineLeft + piece.x);
      DrawText(*dc, px, ClampToInt(startY), 0, nullptr, lpString + piece.start, piece.count, nullptr);
      if (i + 1 < pieces.size() && s.bkMode == OPAQUE) {
        RECT gap{ClampToInt(px + piece.width), ClampToInt(cellTop), ClampToInt(lineLeft + pieces[i + 1].x),
                 ClampToInt(cellTop + height)};
        if (gap.right > gap.left) DrawText(*dc, gap.left, gap.top, ETO_OPAQUE, &gap, nullptr, 0, nullptr);
      }
    }
    s.textAlign = oldAlign;
    if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
      s.position.x = ClampToInt((align & TA_CENTER) == TA_RIGHT ? startX - width : startX + width);
    result = PackExtent(width, height);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("TabbedTextOutA(%d,%d,%s,%d,%d,%d) -> 0x%08X", x, y,
                               rec::Text(lpString, ok ? chCount : 0).c_str(), chCount, nTabPositions, nTabOrigin,
                               static_cast<unsigned>(result)));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(0)

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  DWORD result = 0;
  const bool ok = chCount >= 0 && static_cast<UINT>(chCount) <= kMaxTextLength && (chCount == 0 || lpString) &&
                  nTabPositions >= 0 && (nTabPositions == 0 || lpnTabStopPositions);
  if (ok) {
    std::vector<TabbedPiece> pieces;
    const int64_t width =
        LayOutTabs(*dc, lpString, static_cast<UINT>(chCount), nTabPositions, lpnTabStopPositions, 0, pieces);
    const Scale sc = ScaleOf(dc->state);
    result = static_cast<DWORD>(PackExtent(width, ToLogical(font::GetMetrics(FaceOf(*dc, sc)).height, sc.y)));
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc,
              rec::Printf("GetTabbedTextExtentA(%s,%d,%d) -> 0x%08X", rec::Text(lpString, ok ? chCount : 0).c_str(),
                          chCount, nTabPositions, static_cast<unsigned>(result)));
  }
  return result;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lptm) return FALSE;
  const Scale sc = ScaleOf(dc->state);
  const font::Metrics& m = font::GetMetrics(FaceOf(*dc, sc));
  // Lengths in logical units.
  auto lx = [&](int v) { return ToLogical(v, sc.x); };
  auto ly = [&](int v) { return ToLogical(v, sc.y); };
  TEXTMETRICA tm{};
  font::FillTextMetric(m, lx, ly, &tm);
  tm.tmCharSet = m.charset;
  *lptm = tm;
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("GetTextMetricsA() -> height %d ascent %d", tm.tmHeight, tm.tmAscent));
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int GetTextFaceA(HDC hdc, int c, LPSTR lpName) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const char* face = font::GetMetrics(FaceOf(*dc, ScaleOf(dc->state))).face;
  const int length = static_cast<int>(strnlen(face, LF_FACESIZE - 1));
  int result;
  if (!lpName) {
    result = length + 1;
  } else if (c <= 0) {
    result = 0;
  } else {
    // Counts include the terminating zero, as the count for a null buffer does.
    const int n = std::min(length, c - 1);
    std::memcpy(lpName, face, static_cast<size_t>(n));
    lpName[n] = '\0';
    result = n + 1;
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetTextFaceA(%d) -> %s", c, rec::Text(face, length).c_str()));
  return result;
}
W32_CATCH_OUT_OF_MEMORY(0)
