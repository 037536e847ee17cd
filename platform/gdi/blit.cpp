// BitBlt, PatBlt, StretchBlt and MaskBlt.
//
// A blit combines pattern (the DC's brush), source and destination pixels by a ternary
// raster operation, bit by bit on raw destination values: source pixels are first
// brought into the destination's format. A monochrome bitmap as the source takes the
// destination DC's text colour for 0 bits and its background colour for 1 bits; a
// monochrome bitmap as the destination gets 1 (white) where the source shows the source
// DC's background colour and 0 elsewhere. Other formats convert through their colours,
// palette formats to the nearest entry.
//
// Clipping: the destination rectangle is cut to the destination's clip. The source is
// not clipped by its DC, but destination pixels whose source lies outside the source
// bitmap are left unchanged (the platform leaves this undefined). A blit within one
// bitmap or surface reads the source as it was before the blit, as memmove does.
//
// The general path handles every format and raster operation. Fast paths, rows of the
// table below, take over common cases when w32x::SetGdiFastPaths allows; they must
// give the very same pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/blit.h"
#include "gdi/paint.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"
#include "win32/kernel.h"

namespace gdi {
namespace {

struct Rop3 {
  uint8_t code;
  bool usesSource, usesPattern, usesDest;
  explicit Rop3(DWORD rop)
      : code(static_cast<uint8_t>(rop >> 16)),
        usesSource((((code >> 2) ^ code) & 0x33) != 0),
        usesPattern((((code >> 4) ^ code) & 0x0F) != 0),
        usesDest((((code >> 1) ^ code) & 0x55) != 0) {}
};

// d = rop(p, s, d) for n pixels. Bit i of the code is the result for pattern, source
// and destination bits (i >> 2, i >> 1, i) & 1.
void ApplyRop3(uint8_t code, uint32_t p, const uint32_t* s, uint32_t* d, int n) {
  switch (code) {
    case 0x00:  // BLACKNESS
      std::fill_n(d, n, 0u);
      return;
    case 0xFF:  // WHITENESS
      std::fill_n(d, n, ~0u);
      return;
    case 0xCC:  // SRCCOPY
      std::copy_n(s, n, d);
      return;
    case 0xF0:  // PATCOPY
      std::fill_n(d, n, p);
      return;
    case 0x55:  // DSTINVERT
      for (int i = 0; i < n; i++) d[i] = ~d[i];
      return;
    case 0x5A:  // PATINVERT
      for (int i = 0; i < n; i++) d[i] ^= p;
      return;
    case 0x66:  // SRCINVERT
      for (int i = 0; i < n; i++) d[i] ^= s[i];
      return;
    case 0x88:  // SRCAND
      for (int i = 0; i < n; i++) d[i] &= s[i];
      return;
    case 0xEE:  // SRCPAINT
      for (int i = 0; i < n; i++) d[i] |= s[i];
      return;
    case 0x33:  // NOTSRCCOPY
      for (int i = 0; i < n; i++) d[i] = ~s[i];
      return;
    default:
      break;
  }
  for (int i = 0; i < n; i++) {
    const uint32_t sv = s ? s[i] : 0, dv = d[i];
    uint32_t r = 0;
    for (int m = 0; m < 8; m++) {
      if (!((code >> m) & 1)) continue;
      r |= ((m & 4) ? p : ~p) & ((m & 2) ? sv : ~sv) & ((m & 1) ? dv : ~dv);
    }
    d[i] = r;
  }
}

// How source pixels become destination pixels.
struct SourceMap {
  enum class Kind { Verbatim, FromMono, ToMono, Convert };
  Kind kind = Kind::Convert;
  const Target* target = nullptr;
  uint32_t monoZero = 0, monoOne = 0;  // FromMono: destination raw values of 0 and 1 bits
  uint32_t background = 0;             // ToMono: the source DC's background as the source shows it
};

struct Blit {
  const Target* dst = nullptr;
  SourceMap source;
  int64_t sdx = 0, sdy = 0;  // source point = destination point + (sdx, sdy)
  Rop3 rop{0};
  uint32_t pattern = 0;  // raw, destination format
  // Hatched and pattern brushes: the tiles, in place of `pattern`.
  const BrushPattern* tiles = nullptr;
  // Everything but a copy of pixels as stored writes only the colour bits.
  bool masked = true;
  // MaskBlt: the monochrome mask (mask point = destination point + (mdx, mdy)), whose
  // 1 bits take `rop` and 0 bits `backCode`.
  const Target* mask = nullptr;
  int64_t mdx = 0, mdy = 0;
  uint8_t backCode = 0;
};

SourceMap MapSource(const Target& src, const DcObj& srcDc, const PixelFormat& dstFormat, const DcObj& dstDc) {
  SourceMap map;
  map.target = &src;
  const PixelFormat& sf = *src.format;
  if (SameLayout(sf, dstFormat)) {
    map.kind = SourceMap::Kind::Verbatim;
  } else if (sf.mono) {
    map.kind = SourceMap::Kind::FromMono;
    map.monoZero = RawFromRgb(dstFormat, RgbOf(dstDc.state.textColor));
    map.monoOne = RawFromRgb(dstFormat, RgbOf(dstDc.state.bkColor));
  } else if (dstFormat.mono) {
    map.kind = SourceMap::Kind::ToMono;
    map.background = RgbFromRaw(sf, RawFromRgb(sf, RgbOf(srcDc.state.bkColor)));
  }
  return map;
}

// One source pixel as a destination raw value.
inline uint32_t ConvertSource(const SourceMap& map, const PixelFormat& df, uint32_t raw) {
  const PixelFormat& sf = *map.target->format;
  switch (map.kind) {
    case SourceMap::Kind::Verbatim:
      return raw;
    case SourceMap::Kind::FromMono:
      return (raw & 1) ? map.monoOne : map.monoZero;
    case SourceMap::Kind::ToMono:
      return RgbFromRaw(sf, raw) == map.background ? 1 : 0;
    case SourceMap::Kind::Convert:
      break;
  }
  return RawFromRgb(df, RgbFromRaw(sf, raw));
}

// n source pixels for destination pixels x.. of row y, as destination raw values.
void SourceRow(const Blit& b, int y, int x, int n, uint32_t* out) {
  const Target& src = *b.source.target;
  const int sy = static_cast<int>(y + b.sdy), sx = static_cast<int>(x + b.sdx);
  ReadRawRow(src.Row(sy), sx, n, src.format->bpp, out);
  if (b.source.kind == SourceMap::Kind::Verbatim) return;
  const PixelFormat& df = *b.dst->format;
  for (int i = 0; i < n; i++) out[i] = ConvertSource(b.source, df, out[i]);
}

// d = rop(p, s, d) for n pixels of row y from x. A tiled brush gives each pixel its
// own pattern value, and leaves the pixels of its gaps as they were.
void CombineRowWith(const Blit& b, uint8_t code, int64_t y, int64_t x, const uint32_t* s, uint32_t* d, int n) {
  if (!b.tiles) {
    ApplyRop3(code, b.pattern, s, d, n);
    return;
  }
  std::vector<uint32_t> p(n);
  std::vector<uint8_t> draws(n);
  b.tiles->Read(y, x, n, p.data(), draws.data());
  for (int i = 0; i < n; i++) {
    if (draws[i]) ApplyRop3(code, p[i], s ? s + i : nullptr, d + i, 1);
  }
}

// The same with the blit's operation; under a mask, each pixel takes the foreground
// or the background operation by its mask bit.
void CombineRow(const Blit& b, int64_t y, int64_t x, const uint32_t* s, uint32_t* d, int n) {
  if (!b.mask) {
    CombineRowWith(b, b.rop.code, y, x, s, d, n);
    return;
  }
  std::vector<uint32_t> back(d, d + n), bits(n);
  CombineRowWith(b, b.rop.code, y, x, s, d, n);
  CombineRowWith(b, b.backCode, y, x, s, back.data(), n);
  ReadRawRow(b.mask->Row(static_cast<int>(y + b.mdy)), static_cast<int>(x + b.mdx), n, 1, bits.data());
  for (int i = 0; i < n; i++) {
    if (!(bits[i] & 1)) d[i] = back[i];
  }
}

// The general path over one clipped destination rectangle.
void GeneralBlit(const Blit& b, const Rect& r) {
  const int n = r.right - r.left;
  std::vector<uint32_t> s(b.rop.usesSource ? n : 0), d(n);
  const int bpp = b.dst->format->bpp;
  const uint32_t mask = b.dst->format->valueMask;
  const bool masked = b.masked && !(b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Verbatim);
  for (int y = r.top; y < r.bottom; y++) {
    if (b.rop.usesSource) SourceRow(b, y, r.left, n, s.data());
    // The gaps of a hatch keep the destination.
    if (b.rop.usesDest || (b.tiles && b.tiles->HasGaps())) {
      ReadRawRow(b.dst->Row(y), r.left, n, bpp, d.data());
    } else {
      std::fill(d.begin(), d.end(), 0u);
    }
    CombineRow(b, y, r.left, b.rop.usesSource ? s.data() : nullptr, d.data(), n);
    if (masked) {
      for (uint32_t& v : d) v &= mask;
    }
    WriteRawRow(b.dst->Row(y), r.left, n, bpp, d.data());
  }
}

// ---- Fast paths ----

bool IsDisplay32(const PixelFormat& f) { return f.bpp == 32 && SameLayout(f, DisplayFormat()); }

bool MatchSolidFill32(const Blit& b) {
  return b.dst->format->bpp == 32 && !b.rop.usesSource && !b.rop.usesDest && !(b.tiles && b.rop.usesPattern) &&
         (b.rop.code == 0xF0 || b.rop.code == 0x00 || b.rop.code == 0xFF || b.rop.code == 0x0F);
}
void RunSolidFill32(const Blit& b, const Rect& r) {
  const uint32_t mask = b.dst->format->valueMask;
  uint32_t value = b.rop.code == 0xF0 ? b.pattern : b.rop.code == 0x0F ? ~b.pattern : b.rop.code == 0xFF ? ~0u : 0u;
  value &= mask;
  // The row pointer in a local: stores through it could otherwise alias the Blit.
  uint8_t* row = b.dst->Row(r.top);
  const ptrdiff_t stride = b.dst->stride;
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; y++, row += stride) FillRawRow(row, r.left, width, 32, value);
}

bool MatchTileFill32(const Blit& b) {
  return b.dst->format->bpp == 32 && b.rop.code == 0xF0 && b.tiles && !b.tiles->HasGaps();
}
void RunTileFill32(const Blit& b, const Rect& r) {
  // Resolved tiles hold colour bits only, as every fill writes.
  const BrushPattern& tiles = *b.tiles;
  const int column = tiles.Column(r.left);
  for (int y = r.top; y < r.bottom; y++) {
    const uint32_t* tile = tiles.raw.data() + static_cast<size_t>(tiles.RowOf(y)) * tiles.width;
    TileRow32(reinterpret_cast<uint32_t*>(b.dst->Row(y)) + r.left, tile, tiles.width, column, r.right - r.left);
  }
}

bool MatchCopySame(const Blit& b) {
  return b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Verbatim && b.dst->format->bpp >= 8;
}
// Rows of a few hundred bytes: 16-byte moves in line are quicker than a call each.
// The source never overlaps the destination here (blits within one bitmap read from
// a snapshot).
inline void CopyBytes(uint8_t* to, const uint8_t* from, size_t count) {
#if defined(__SSE2__)
  // Up to the first 16-byte boundary of the destination, then aligned stores.
  const size_t head = std::min(count, static_cast<size_t>((16 - (reinterpret_cast<uintptr_t>(to) & 15)) & 15));
  std::memcpy(to, from, head);
  to += head;
  from += head;
  count -= head;
  for (; count >= 64; count -= 64, from += 64, to += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 48));
    _mm_store_si128(reinterpret_cast<__m128i*>(to), a);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + 16), b);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + 32), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(to + 48), d);
  }
  for (; count >= 16; count -= 16, from += 16, to += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
#endif
  std::memcpy(to, from, count);
}

void RunCopySame(const Blit& b, const Rect& r) {
  const int bytes = b.dst->format->bpp / 8;
  const size_t count = static_cast<size_t>(r.right - r.left) * bytes;
  const uint8_t* from = b.source.target->Row(static_cast<int>(r.top + b.sdy)) + (r.left + b.sdx) * bytes;
  uint8_t* to = b.dst->Row(r.top) + static_cast<ptrdiff_t>(r.left) * bytes;
  const ptrdiff_t fromStride = b.source.target->stride, toStride = b.dst->stride;
  for (int y = r.top; y < r.bottom; y++, from += fromStride, to += toStride) {
    if (count >= 4096) {
      std::memcpy(to, from, count);
    } else {
      CopyBytes(to, from, count);
    }
  }
}

bool MatchPalette8To32(const Blit& b) {
  return b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Convert && b.source.target->format->bpp == 8 &&
         IsDisplay32(*b.dst->format);
}
void RunPalette8To32(const Blit& b, const Rect& r) {
  const uint32_t* lut = b.source.target->format->palette.data();
  const int n = r.right - r.left;
  for (int y = r.top; y < r.bottom; y++) {
    const uint8_t* from = b.source.target->Row(static_cast<int>(y + b.sdy)) + r.left + b.sdx;
    auto* to = reinterpret_cast<uint32_t*>(b.dst->Row(y)) + r.left;
    for (int i = 0; i < n; i++) to[i] = lut[from[i]];
  }
}

bool MatchRgb24To32(const Blit& b) {
  return b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Convert && b.source.target->format->bpp == 24 &&
         IsDisplay32(*b.dst->format);
}
void RunRgb24To32(const Blit& b, const Rect& r) {
  const int n = r.right - r.left;
  for (int y = r.top; y < r.bottom; y++) {
    const uint8_t* from = b.source.target->Row(static_cast<int>(y + b.sdy)) + (r.left + b.sdx) * 3;
    auto* to = reinterpret_cast<uint32_t*>(b.dst->Row(y)) + r.left;
    for (int i = 0; i < n; i++, from += 3) to[i] = from[0] | (from[1] << 8) | (from[2] << 16);
  }
}

bool MatchMonoTo32(const Blit& b) {
  return b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::FromMono && b.dst->format->bpp == 32;
}
void RunMonoTo32(const Blit& b, const Rect& r) {
  const uint32_t colours[2] = {b.source.monoZero, b.source.monoOne};
  const int n = r.right - r.left;
  for (int y = r.top; y < r.bottom; y++) {
    const uint8_t* from = b.source.target->Row(static_cast<int>(y + b.sdy));
    auto* to = reinterpret_cast<uint32_t*>(b.dst->Row(y)) + r.left;
    int64_t sx = r.left + b.sdx;
    for (int i = 0; i < n; i++, sx++) to[i] = colours[(from[sx >> 3] >> (7 - (sx & 7))) & 1];
  }
}

struct FastBlit {
  const char* name;
  bool (*matches)(const Blit&);
  void (*run)(const Blit&, const Rect&);
};

constexpr FastBlit kFastBlits[] = {
    {"solid fill, 32 bits", MatchSolidFill32, RunSolidFill32},
    {"tiled pattern fill, 32 bits", MatchTileFill32, RunTileFill32},
    {"copy between equal formats", MatchCopySame, RunCopySame},
    {"copy, 8-bit palette to 32 bits", MatchPalette8To32, RunPalette8To32},
    {"copy, 24 to 32 bits", MatchRgb24To32, RunRgb24To32},
    {"copy, monochrome to 32 bits", MatchMonoTo32, RunMonoTo32},
};

void RunBlit(const Blit& b, const Rect& r) {
  if (FastPaths() && !b.mask) {
    for (const FastBlit& fast : kFastBlits) {
      if (fast.matches(b)) {
        fast.run(b, r);
        return;
      }
    }
  }
  GeneralBlit(b, r);
}

// The rows of a source that a blit reads, copied away, for blits within one bitmap.
struct Snapshot {
  std::vector<uint8_t> bytes;
  Target target;
};

void TakeSnapshot(const Target& src, int top, int bottom, Snapshot* shot) {
  const size_t rowBytes = static_cast<size_t>(src.stride < 0 ? -src.stride : src.stride);
  shot->bytes.resize(rowBytes * (bottom - top));
  for (int y = top; y < bottom; y++) std::memcpy(&shot->bytes[rowBytes * (y - top)], src.Row(y), rowBytes);
  shot->target = Target{shot->bytes.data(), static_cast<ptrdiff_t>(rowBytes), src.width, bottom - top, src.format};
}

// A blit's rectangle of a DC, a corner and extents in logical units, in target
// coordinates: the mapped corner, and extents that come out negative along a flipped
// axis. A rotated or sheared mapping takes the bounds of the mapped rectangle.
struct TargetRun {
  int64_t x, y, w, h;
};

TargetRun ToTarget(const DcObj& dc, int64_t x, int64_t y, int64_t w, int64_t h) {
  const Mapping m(dc.state);
  Point64 a = m.Map(x, y), b = m.Map(x + w, y + h);
  if (!m.Separable()) {
    const Point64 c = m.Map(x + w, y), d = m.Map(x, y + h);
    const Point64 lo{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
    const Point64 hi{std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    a = Point64{w < 0 ? hi.x : lo.x, h < 0 ? hi.y : lo.y};
    b = Point64{w < 0 ? lo.x : hi.x, h < 0 ? lo.y : hi.y};
  }
  return TargetRun{a.x + dc.origin.x, a.y + dc.origin.y, b.x - a.x, b.y - a.y};
}

// Destination (target coordinates) of a blit, its source corner (the source's target
// coordinates) and operation, the clip, and the run over every clip rectangle.
// MaskBlt's mask: the bitmap's pixels and the mask's corner for the blit's corner.
struct BlitMask {
  const Target* target = nullptr;
  int64_t x = 0, y = 0;
  uint8_t backCode = 0;
};

BOOL DoBlit(DcObj& dc, int64_t x, int64_t y, int64_t cx, int64_t cy, DcObj* srcDc, int64_t sx, int64_t sy, DWORD rop,
            const BlitMask* mask = nullptr) {
  Blit b;
  b.rop = Rop3(rop);
  if (mask) {
    // Either operation may need the source, the brush or the destination.
    const Rop3 back(DWORD{mask->backCode} << 16);
    b.rop.usesSource |= back.usesSource;
    b.rop.usesPattern |= back.usesPattern;
    b.rop.usesDest |= back.usesDest;
    b.mask = mask->target;
    b.mdx = mask->x - x;
    b.mdy = mask->y - y;
    b.backCode = mask->backCode;
  }
  if (b.rop.usesSource && !srcDc) return FALSE;
  if (cx <= 0 || cy <= 0) return TRUE;
  Painter p(dc);
  if (p.Empty()) return TRUE;
  b.dst = &p.target();
  if (b.rop.usesPattern) {
    // A hollow brush paints nothing.
    if (dc.state.brush->IsNull()) return TRUE;
    const Ink ink = p.BrushInk();
    b.pattern = ink.raw;
    b.tiles = ink.pattern;
  }
  Rect area = MakeRect(x, y, x + cx, y + cy);
  // Under a mask, only the pixels the mask covers.
  if (b.mask) area = Intersect(area, MakeRect(-b.mdx, -b.mdy, b.mask->width - b.mdx, b.mask->height - b.mdy));
  Snapshot shot;
  if (b.rop.usesSource) {
    const Target* src = srcDc->target();
    if (!src) return TRUE;
    b.sdx = sx - x;
    b.sdy = sy - y;
    // Only the destination pixels with a source inside the source bitmap.
    Rect fromSource = MakeRect(-b.sdx, -b.sdy, src->width - b.sdx, src->height - b.sdy);
    area = Intersect(area, fromSource);
    b.source = MapSource(*src, *srcDc, *b.dst->format, dc);
    if (src->top == b.dst->top) {
      Rect read = Offset(Intersect(area, p.clipBox()), b.sdx, b.sdy);
      if (!read.Empty()) {
        TakeSnapshot(*src, read.top, read.bottom, &shot);
        b.source.target = &shot.target;
        b.sdy -= read.top;
      }
    }
  }
  if (Intersect(area, p.clipBox()).Empty()) return TRUE;
  p.Touch(area);
  for (const Rect& clip : p.clip()) {
    Rect part = Intersect(area, clip);
    if (!part.Empty()) RunBlit(b, part);
  }
  return TRUE;
}

std::string SourceName(HDC src) { return src ? rec::Object(src) : "NULL"; }

}  // namespace

void CopyPixels(const Target& src, int64_t sdx, int64_t sdy, const Target& dst, const Rect& area) {
  if (area.Empty()) return;
  Blit b;
  b.rop = Rop3(SRCCOPY);
  b.dst = &dst;
  b.sdx = sdx;
  b.sdy = sdy;
  b.source.target = &src;
  b.source.kind = SameLayout(*src.format, *dst.format) ? SourceMap::Kind::Verbatim : SourceMap::Kind::Convert;
  RunBlit(b, area);
}
}  // namespace gdi

using namespace gdi;

namespace gdi {
namespace {
BOOL DoStretch(DcObj& dc, int64_t xd, int64_t yd, int64_t wd, int64_t hd, DcObj& srcDc, int64_t xs, int64_t ys,
               int64_t ws, int64_t hs, DWORD rop);

// A blit between two rectangles in target coordinates: a copy where they are the same
// size and neither is mirrored, a stretch otherwise.
BOOL Transfer(DcObj& dc, const TargetRun& d, DcObj& src, const TargetRun& s, DWORD rop) {
  if (d.w == s.w && d.h == s.h && d.w > 0 && d.h > 0) return DoBlit(dc, d.x, d.y, d.w, d.h, &src, s.x, s.y, rop);
  return DoStretch(dc, d.x, d.y, d.w, d.h, src, s.x, s.y, s.w, s.h, rop);
}

// A blit without a source: the rectangle with its corners in order.
BOOL Fill(DcObj& dc, TargetRun d, DWORD rop) {
  if (d.w < 0) {
    d.x += d.w;
    d.w = -d.w;
  }
  if (d.h < 0) {
    d.y += d.h;
    d.h = -d.h;
  }
  return DoBlit(dc, d.x, d.y, d.w, d.h, nullptr, 0, 0, rop);
}

}  // namespace
}  // namespace gdi

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  DcObj* src = hdcSrc ? LookupDc(hdcSrc) : nullptr;
  BOOL ok;
  if (Rop3(rop).usesSource && !src) {
    ok = FALSE;
  } else if (cx <= 0 || cy <= 0) {
    ok = TRUE;
  } else if (!Rop3(rop).usesSource) {
    ok = Fill(*dc, ToTarget(*dc, x, y, cx, cy), rop);
  } else {
    // Each DC maps its own rectangle; where the two differ the blit stretches.
    ok = Transfer(*dc, ToTarget(*dc, x, y, cx, cy), *src, ToTarget(*src, x1, y1, cx, cy), rop);
  }
  if (rec::Active(*dc) || (src && src->recording)) {
    std::string line = rec::Printf("BitBlt(%d,%d,%d,%d,%s,%d,%d,%s)%s", x, y, cx, cy, SourceName(hdcSrc).c_str(), x1,
                                   y1, rec::Rop(rop).c_str(), ok ? "" : " -> FALSE");
    // The source DC receives the call too.
    if (src && src->recording && src->recording != dc->recording) src->recording->push_back(line);
    if (rec::Active(*dc)) rec::Line(*dc, line);
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) try {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = FALSE;
  if (!Rop3(rop).usesSource) {
    // A negative extent reaches left of or above the point.
    int64_t left = x, top = y, width = w, height = h;
    if (width < 0) {
      left += width;
      width = -width;
    }
    if (height < 0) {
      top += height;
      height = -height;
    }
    ok = Fill(*dc, ToTarget(*dc, left, top, width, height), rop);
  }
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("PatBlt(%d,%d,%d,%d,%s)%s", x, y, w, h, rec::Rop(rop).c_str(), ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

namespace gdi {
namespace {

// The source pixels [first, last) that destination pixel i of a run of dn stands for
// when the run shrinks from sn > dn, counted from the other end when mirrored.
void ShrinkBlock(int64_t i, int64_t dn, int64_t sn, bool mirror, int64_t* first, int64_t* last) {
  int64_t k0 = static_cast<int64_t>((static_cast<__int128>(i) * sn) / dn);
  int64_t k1 = static_cast<int64_t>((static_cast<__int128>(i + 1) * sn) / dn);
  if (mirror) {
    const int64_t m0 = sn - k1;
    k1 = sn - k0;
    k0 = m0;
  }
  *first = k0;
  *last = k1;
}

// Nearest-neighbour stretching: destination pixel i of a run of dn takes source pixel
// ((2i + 1) sn) / (2 dn) of a run of sn, counted from the other end when mirrored.
int64_t StretchIndex(int64_t i, int64_t dn, int64_t sn, bool mirror) {
  const int64_t k = static_cast<int64_t>((static_cast<__int128>(2 * i + 1) * sn) / (2 * dn));
  return mirror ? sn - 1 - k : k;
}

// StretchIndex of count consecutive destination pixels from i0, each as origin plus
// the index, or -1 where that falls outside 0..limit-1. Only the first takes a
// division; the others step its quotient and remainder.
void StretchIndices(int64_t i0, int64_t count, int64_t dn, int64_t sn, bool mirror, int64_t origin, int64_t limit,
                    int* out) {
  if (count <= 0) return;
  const int64_t den = 2 * dn;
  const __int128 start = static_cast<__int128>(2 * i0 + 1) * sn;
  int64_t q = static_cast<int64_t>(start / den), r = static_cast<int64_t>(start % den);
  const int64_t stepQ = 2 * sn / den, stepR = 2 * sn % den;
  for (int64_t k = 0; k < count; k++) {
    const int64_t at = origin + (mirror ? sn - 1 - q : q);
    out[k] = at < 0 || at >= limit ? -1 : static_cast<int>(at);
    q += stepQ;
    r += stepR;
    if (r >= den) {
      q++;
      r -= den;
    }
  }
}

// Shrinking in a mode other than COLORONCOLOR: each destination pixel combines the
// source pixels it stands for along the shrinking axes (nearest along the others):
// their colours ANDed (BLACKONWHITE: black wins), ORed (WHITEONBLACK: white wins) or
// averaged (HALFTONE). Colours combine as the destination shows them.
void ShrinkingStretch(const Blit& b, const Painter& p, const Target& src, const Rect& area, const Rect& visible,
                      int64_t xs, int64_t ys, int64_t ws, int64_t hs, bool mirrorX, bool mirrorY, int mode) {
  const int64_t wd = area.right - area.left, hd = area.bottom - area.top;
  // Source ranges of every visible column, cut to the source bitmap (empty: none).
  std::vector<std::pair<int, int>> columns(static_cast<size_t>(visible.right - visible.left));
  auto range = [](int64_t i, int64_t dn, int64_t sn, bool mirror, int64_t origin, int64_t limit) {
    int64_t first, last;
    if (sn > dn) {
      ShrinkBlock(i, dn, sn, mirror, &first, &last);
    } else {
      first = StretchIndex(i, dn, sn, mirror);
      last = first + 1;
    }
    first = std::clamp<int64_t>(origin + first, 0, limit);
    last = std::clamp<int64_t>(origin + last, 0, limit);
    return std::pair<int, int>(static_cast<int>(first), static_cast<int>(last));
  };
  for (int x = visible.left; x < visible.right; x++)
    columns[x - visible.left] = range(x - area.left, wd, ws, mirrorX, xs, src.width);
  const PixelFormat& df = *b.dst->format;
  const int bpp = df.bpp;
  const uint32_t mask = df.valueMask;
  std::vector<uint32_t> s, d, row(static_cast<size_t>(src.width));
  for (const Rect& clip : p.clip()) {
    const Rect part = Intersect(area, clip);
    if (part.Empty()) continue;
    for (int y = part.top; y < part.bottom; y++) {
      const auto [r0, r1] = range(y - area.top, hd, hs, mirrorY, ys, src.height);
      if (r0 >= r1) continue;
      // Per column: AND and OR of the colours, and channel sums for the average.
      const int n = part.right - part.left;
      std::vector<uint32_t> andRgb(n, 0xFFFFFFFFu), orRgb(n, 0);
      std::vector<uint64_t> sums(static_cast<size_t>(n) * 3, 0), counts(n, 0);
      for (int sy = r0; sy < r1; sy++) {
        ReadRawRow(src.Row(sy), 0, src.width, src.format->bpp, row.data());
        for (int k = 0; k < n; k++) {
          const auto [c0, c1] = columns[part.left + k - visible.left];
          for (int sx = c0; sx < c1; sx++) {
            const uint32_t rgb = RgbFromRaw(df, ConvertSource(b.source, df, row[sx]));
            andRgb[k] &= rgb;
            orRgb[k] |= rgb;
            for (int c = 0; c < 3; c++) sums[k * 3 + c] += (rgb >> (8 * c)) & 0xFF;
            counts[k]++;
          }
        }
      }
      // The columns with a source form one run, as the ranges are monotone.
      int first = -1;
      s.clear();
      for (int k = 0; k < n; k++) {
        if (counts[k] == 0) {
          if (first >= 0) break;
          continue;
        }
        if (first < 0) first = part.left + k;
        uint32_t rgb;
        if (mode == BLACKONWHITE) {
          rgb = andRgb[k];
        } else if (mode == WHITEONBLACK) {
          rgb = orRgb[k];
        } else {
          rgb = 0;
          for (int c = 0; c < 3; c++)
            rgb |= static_cast<uint32_t>((sums[k * 3 + c] + counts[k] / 2) / counts[k]) << (8 * c);
        }
        s.push_back(RawFromRgb(df, rgb & 0x00FFFFFF));
      }
      if (first < 0) continue;
      const int count = static_cast<int>(s.size());
      d.resize(count);
      ReadRawRow(b.dst->Row(y), first, count, bpp, d.data());
      CombineRow(b, y, first, s.data(), d.data(), count);
      for (uint32_t& v : d) v &= mask;
      WriteRawRow(b.dst->Row(y), first, count, bpp, d.data());
    }
  }
}

BOOL DoStretch(DcObj& dc, int64_t xd, int64_t yd, int64_t wd, int64_t hd, DcObj& srcDc, int64_t xs, int64_t ys,
               int64_t ws, int64_t hs, DWORD rop) {
  const bool mirrorX = (wd < 0) != (ws < 0), mirrorY = (hd < 0) != (hs < 0);
  // Negative extents run left of or above the point, as half-open ranges.
  auto normalise = [](int64_t& at, int64_t& extent) {
    if (extent < 0) {
      at += extent;
      extent = -extent;
    }
  };
  normalise(xd, wd);
  normalise(yd, hd);
  normalise(xs, ws);
  normalise(ys, hs);
  if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return TRUE;
  Blit b;
  b.rop = Rop3(rop);
  Painter p(dc);
  const Target* src = srcDc.target();
  if (p.Empty() || !src) return TRUE;
  b.dst = &p.target();
  if (b.rop.usesPattern) {
    if (dc.state.brush->IsNull()) return TRUE;
    const Ink ink = p.BrushInk();
    b.pattern = ink.raw;
    b.tiles = ink.pattern;
  }
  const Rect area = MakeRect(xd, yd, xd + wd, yd + hd);
  if (Intersect(area, p.clipBox()).Empty()) return TRUE;
  p.Touch(area);
  Snapshot shot;
  if (src->top == b.dst->top) {
    TakeSnapshot(*src, 0, src->height, &shot);
    src = &shot.target;
  }
  b.source = MapSource(*src, srcDc, *b.dst->format, dc);
  const int64_t sx0 = xs, sy0 = ys;
  const int bpp = b.dst->format->bpp;
  const uint32_t mask = b.dst->format->valueMask;
  const bool masked = !(b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Verbatim);
  const Rect visible = Intersect(area, p.clipBox());
  const int mode = dc.state.stretchBltMode;
  if (mode != COLORONCOLOR && (ws > wd || hs > hd)) {
    ShrinkingStretch(b, p, *src, area, visible, xs, ys, ws, hs, mirrorX, mirrorY, mode);
    return TRUE;
  }
  // The source column of each visible destination column and the source row of each
  // visible destination row, once for the whole call (-1: outside the source bitmap).
  std::vector<int> columns(static_cast<size_t>(visible.right - visible.left));
  StretchIndices(visible.left - area.left, visible.right - visible.left, wd, ws, mirrorX, sx0, src->width,
                 columns.data());
  std::vector<int> rows(static_cast<size_t>(visible.bottom - visible.top));
  StretchIndices(visible.top - area.top, visible.bottom - visible.top, hd, hs, mirrorY, sy0, src->height, rows.data());
  // Fast path: copies between 32-bit pixels of the same layout, through the table.
  const bool copy32 = FastPaths() && b.rop.code == 0xCC && b.source.kind == SourceMap::Kind::Verbatim && bpp == 32 &&
                      src->format->bpp == 32;
  std::vector<uint32_t> s, d;
  for (const Rect& clip : p.clip()) {
    const Rect part = Intersect(area, clip);
    if (part.Empty()) continue;
    const int* cols = columns.data() + (part.left - visible.left);
    const int n = part.right - part.left;
    // The columns inside the source bitmap form one run, as they are monotone.
    int kFirst = 0, kLast = n;
    while (kFirst < n && cols[kFirst] < 0) kFirst++;
    while (kLast > kFirst && cols[kLast - 1] < 0) kLast--;
    const uint32_t* previousRow = nullptr;
    int previousSy = -1;
    for (int y = part.top; y < part.bottom; y++) {
      const int sy = rows[y - visible.top];
      if (sy < 0) continue;
      const uint8_t* srow = src->Row(sy);
      if (copy32) {
        uint32_t* to = reinterpret_cast<uint32_t*>(b.dst->Row(y)) + part.left;
        if (sy == previousSy) {
          // An enlarged row repeats the destination row above it.
          std::memcpy(to + kFirst, previousRow + kFirst, sizeof(uint32_t) * static_cast<size_t>(kLast - kFirst));
        } else {
          // Four loads before their stores, which go out as two 64-bit pairs.
          const uint32_t* from = reinterpret_cast<const uint32_t*>(srow);
          int k = kFirst;
          for (; k + 4 <= kLast; k += 4) {
            const uint64_t p01 = from[cols[k]] | uint64_t{from[cols[k + 1]]} << 32;
            const uint64_t p23 = from[cols[k + 2]] | uint64_t{from[cols[k + 3]]} << 32;
            std::memcpy(to + k, &p01, sizeof p01);
            std::memcpy(to + k + 2, &p23, sizeof p23);
          }
          for (; k < kLast; k++) to[k] = from[cols[k]];
        }
        previousRow = to;
        previousSy = sy;
        continue;
      }
      // The source columns of a row are monotone, so those inside the source bitmap
      // form one run.
      s.clear();
      int first = -1;
      for (int k = 0; k < n; k++) {
        if (cols[k] < 0) {
          if (first >= 0) break;
          continue;
        }
        if (first < 0) first = part.left + k;
        s.push_back(ConvertSource(b.source, *b.dst->format, ReadRaw(srow, cols[k], src->format->bpp)));
      }
      if (first < 0) continue;
      const int count = static_cast<int>(s.size());
      d.resize(count);
      ReadRawRow(b.dst->Row(y), first, count, bpp, d.data());
      CombineRow(b, y, first, s.data(), d.data(), count);
      if (masked) {
        for (uint32_t& v : d) v &= mask;
      }
      WriteRawRow(b.dst->Row(y), first, count, bpp, d.data());
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace gdi

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) try {
  DcObj* dc = LookupDrawingDc(hdcDest);
  if (!dc) return FALSE;
  DcObj* src = hdcSrc ? LookupDc(hdcSrc) : nullptr;
  BOOL ok;
  if (!Rop3(rop).usesSource) {
    ok = PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
  } else if (!src) {
    ok = FALSE;
  } else {
    ok = Transfer(*dc, ToTarget(*dc, xDest, yDest, wDest, hDest), *src, ToTarget(*src, xSrc, ySrc, wSrc, hSrc), rop);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("StretchBlt(%d,%d,%d,%d,%s,%d,%d,%d,%d,%s)%s", xDest, yDest, wDest, hDest,
                               SourceName(hdcSrc).c_str(), xSrc, ySrc, wSrc, hSrc, rec::Rop(rop).c_str(),
                               ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL StretchDIBitsCore(DcObj& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, int* lines);

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DcObj* dc = LookupDrawingDc(hdc);
  if (!dc) return 0;
  int lines = 0;
  StretchDIBitsCore(*dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, lpBits, lpbmi, iUsage,
                    rop, &lines);
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("StretchDIBits(%d,%d,%d,%d,%d,%d,%d,%d,%s,%s) -> %d", xDest, yDest, destWidth,
                               destHeight, xSrc, ySrc, srcWidth, srcHeight,
                               lpbmi ? rec::Printf("%dx%dx%d", lpbmi->bmiHeader.biWidth, lpbmi->bmiHeader.biHeight,
                                                   lpbmi->bmiHeader.biBitCount)
                                           .c_str()
                                     : "NULL",
                               rec::Rop(rop).c_str(), lines));
  }
  return lines;
}

// The DIB is read where it lies: a DC of no handle holding a bitmap of no memory of its
// own stands for it as the source of the stretch.
BOOL StretchDIBitsCore(DcObj& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, int* lines) {
  *lines = 0;
  DibLayout layout;
  if (!Rop3(rop).usesSource) {
    if (!Fill(dc, ToTarget(dc, xDest, yDest, wDest, hDest), rop)) return FALSE;
    *lines = std::abs(hSrc);
    return TRUE;
  }
  if (!bits || !ReadDibLayout(info, usage, &layout)) return FALSE;
  if (layout.compression != BI_RGB && layout.compression != BI_BITFIELDS) return FALSE;
  BitmapObj picture;
  picture.format = layout.format;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.target = DibTarget(layout, bits);
  picture.target.format = &picture.format;
  picture.dibSection = true;
  DcObj source;
  source.state.bitmap = &picture;
  // Rows of a bottom-up DIB count from its bottom.
  const int64_t top = layout.topDown ? int64_t{ySrc} : int64_t{layout.height} - ySrc - hSrc;
  const TargetRun from{xSrc, top, wSrc, hSrc};
  Transfer(dc, ToTarget(dc, xDest, yDest, wDest, hDest), source, from, rop);
  source.state.bitmap = nullptr;
  const int64_t lo = std::max<int64_t>(std::min<int64_t>(top, top + hSrc), 0);
  const int64_t hi = std::min<int64_t>(std::max<int64_t>(top, top + hSrc), layout.height);
  *lines = static_cast<int>(std::max<int64_t>(hi - lo, 0));
  return TRUE;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const bool valid = mode >= BLACKONWHITE && mode <= HALFTONE;
  const int previous = valid ? dc->state.stretchBltMode : 0;
  if (valid) dc->state.stretchBltMode = mode;
  if (rec::Active(*dc)) {
    static const char* const names[] = {"BLACKONWHITE", "WHITEONBLACK", "COLORONCOLOR", "HALFTONE"};
    rec::Line(*dc, valid ? rec::Printf("SetStretchBltMode(%s)", names[mode - 1])
                         : rec::Printf("SetStretchBltMode(%d) -> 0", mode));
  }
  return previous;
}

int GetStretchBltMode(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  return dc ? dc->state.stretchBltMode : 0;
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc, HBITMAP hbmMask,
             int xMask, int yMask, DWORD rop) try {
  DcObj* dc = LookupDrawingDc(hdcDest);
  if (!dc) return FALSE;
  BOOL ok = FALSE;
  const DWORD fore = rop & 0x00FF0000, back = (rop >> 8) & 0x00FF0000;
  const bool usesSource = Rop3(fore).usesSource || Rop3(back).usesSource;
  DcObj* src = hdcSrc ? LookupDc(hdcSrc) : nullptr;
  const BitmapObj* mask = hbmMask ? LookupAs<BitmapObj>(hbmMask) : nullptr;
  if (!hbmMask) {
    // Without a mask: BitBlt with the foreground operation.
    if (usesSource && !src) {
      ok = FALSE;
    } else if (width <= 0 || height <= 0) {
      ok = TRUE;
    } else if (!Rop3(fore).usesSource) {
      ok = Fill(*dc, ToTarget(*dc, xDest, yDest, width, height), fore);
    } else {
      ok = Transfer(*dc, ToTarget(*dc, xDest, yDest, width, height), *src, ToTarget(*src, xSrc, ySrc, width, height),
                    fore);
    }
  } else if (!mask || !mask->format.mono || !mask->target.Valid() || (usesSource && !src) ||
             (src && !Mapping(src->state).Separable())) {
    // The mask must be a monochrome bitmap; the source may not be rotated or sheared.
    SetLastError(ERROR_INVALID_PARAMETER);
  } else if (width <= 0 || height <= 0) {
    ok = TRUE;
  } else {
    TargetRun d = ToTarget(*dc, xDest, yDest, width, height);
    const TargetRun s = usesSource ? ToTarget(*src, xSrc, ySrc, width, height) : d;
    // The mask covers the source rectangle (the destination's without a source), in
    // pixels from its offset; the blit does not stretch.
    const int64_t w = std::llabs(s.w), h = std::llabs(s.h);
    const bool covered = xMask >= 0 && yMask >= 0 && xMask + w <= mask->width && yMask + h <= mask->height;
    if (!covered || d.w != s.w || d.h != s.h || d.w <= 0 || d.h <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
    } else {
      BlitMask m{&mask->target, xMask, yMask, static_cast<uint8_t>(back >> 16)};
      ok = DoBlit(*dc, d.x, d.y, d.w, d.h, src, s.x, s.y, fore, &m);
    }
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("MaskBlt(%d,%d,%d,%d,%s,%d,%d,%s,%d,%d,0x%08X)%s", xDest, yDest, width, height,
                               SourceName(hdcSrc).c_str(), xSrc, ySrc, rec::Object(hbmMask).c_str(), xMask, yMask, rop,
                               ok ? "" : " -> FALSE"));
  }
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
