// Text output and measurement on top of the font engine: TextOutA, ExtTextOutA,
// GetTextExtentPoint32A, GetTextMetricsA, GetTextFaceA.
//
// A run of text occupies a cell as wide as the sum of its advances (or of the lpDx
// values) and as high as the font. With TA_LEFT | TA_TOP the reference point is the
// cell's top-left corner; TA_RIGHT, TA_CENTER, TA_BOTTOM and TA_BASELINE move the cell
// around it, and TA_UPDATECP takes the current position as the reference point and
// moves it past the text. In OPAQUE mode the cell is filled with the background colour
// first. Glyph pixels take the text colour; text ignores the binary raster operation.
#include <algorithm>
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

const font::Face* FaceOf(DcObj& dc) { return dc.state.font->Face(); }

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

BOOL DrawText(DcObj& dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx) {
  if (count > kMaxTextLength || (count > 0 && !text)) return FALSE;
  const font::Face* face = FaceOf(dc);
  const font::Metrics& m = font::GetMetrics(face);

  int64_t width = 0;
  for (UINT i = 0; i < count; i++) {
    width += dx ? dx[i] : font::GetGlyph(face, static_cast<unsigned char>(text[i])).advance;
  }

  const UINT align = dc.state.textAlign;
  int64_t refX = x, refY = y;
  if (align & TA_UPDATECP) {
    refX = dc.state.position.x;
    refY = dc.state.position.y;
  }
  // The reference point is mapped; the text is laid out from it in pixels.
  Painter p(dc);
  const Point64 ref = p.Map(refX, refY);
  int64_t left = ref.x, top = ref.y;
  switch (align & TA_CENTER) {
    case TA_RIGHT:
      left = ref.x - width;
      break;
    case TA_CENTER:
      left = ref.x - width / 2;
      break;
    default:
      break;
  }
  switch (align & TA_BASELINE) {
    case TA_BOTTOM:
      top = ref.y - m.height;
      break;
    case TA_BASELINE:
      top = ref.y - m.ascent;
      break;
    default:
      break;
  }
  if (align & TA_UPDATECP && (align & TA_CENTER) != TA_CENTER) {
    // The position moves to the text's other end, back in logical units.
    const int64_t end = (align & TA_CENTER) == TA_LEFT ? ref.x + width : ref.x - width;
    Point64 logical;
    if (p.Unmap(end, ref.y, &logical)) dc.state.position.x = ClampToInt(logical.x);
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

  const int64_t cellLeft = std::min(left, left + width), cellRight = std::max(left, left + width);
  const int64_t cellTop = top;
  const Rect cell = MakeRect(cellLeft, cellTop, cellRight, cellTop + m.height);
  const uint32_t ink = p.Raw(dc.state.textColor);
  const bool opaque = dc.state.bkMode == OPAQUE;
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
      penX += dx ? dx[i] : g.advance;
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
      penX += dx ? dx[i] : g.advance;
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

std::string OptionNames(UINT options) {
  std::string out;
  auto add = [&](UINT bit, const char* name) {
    if (!(options & bit)) return;
    if (!out.empty()) out += '|';
    out += name;
    options &= ~bit;
  };
  add(ETO_OPAQUE, "ETO_OPAQUE");
  add(ETO_CLIPPED, "ETO_CLIPPED");
  if (options) out += (out.empty() ? "" : "|") + rec::Printf("0x%X", options);
  return out.empty() ? "0" : out;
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
  if (rec::Active(*dc)) {
    std::string rect =
        lprect ? rec::Printf("(%d,%d,%d,%d)", lprect->left, lprect->top, lprect->right, lprect->bottom) : "NULL";
    std::string dx = "NULL";
    if (lpDx && ok) {
      dx = "(";
      for (UINT i = 0; i < c; i++) dx += (i ? "," : "") + std::to_string(lpDx[i]);
      dx += ")";
    }
    rec::Line(*dc, rec::Printf("ExtTextOutA(%d,%d,%s,%s,%s,%u,%s)%s", x, y, OptionNames(options).c_str(), rect.c_str(),
                               rec::Text(lpString, ok ? static_cast<int>(c) : 0).c_str(), c, dx.c_str(),
                               ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = psizl && c >= 0 && (c == 0 || lpString);
  if (ok) {
    const font::Face* face = FaceOf(*dc);
    psizl->cx = font::MeasureRun(face, lpString, c);
    psizl->cy = font::GetMetrics(face).height;
  }
  if (rec::Active(*dc)) {
    std::string result = ok ? rec::Printf("(%d,%d)", psizl->cx, psizl->cy) : "FALSE";
    rec::Line(*dc, rec::Printf("GetTextExtentPoint32A(%s,%d) -> %s", rec::Text(lpString, ok ? c : 0).c_str(), c,
                               result.c_str()));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lptm) return FALSE;
  const font::Metrics& m = font::GetMetrics(FaceOf(*dc));
  TEXTMETRICA tm{};
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.aveCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
  tm.tmWeight = m.weight;
  tm.tmOverhang = m.overhang;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = m.firstChar;
  tm.tmLastChar = m.lastChar;
  tm.tmDefaultChar = m.defaultChar;
  tm.tmBreakChar = m.breakChar;
  tm.tmItalic = m.italic ? 1 : 0;
  tm.tmUnderlined = m.underlined ? 1 : 0;
  tm.tmStruckOut = m.struckOut ? 1 : 0;
  tm.tmPitchAndFamily = m.pitchAndFamily;
  tm.tmCharSet = m.charset;
  *lptm = tm;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetTextMetricsA() -> height %d ascent %d", m.height, m.ascent));
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int GetTextFaceA(HDC hdc, int c, LPSTR lpName) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const char* face = font::GetMetrics(FaceOf(*dc)).face;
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
