// Clipped spans and rectangles, the row fill under every shape, and the fast-path
// switch.
#include "gdi/paint.h"

#include <algorithm>
#include <atomic>

#include "w32x/check.h"
#include "w32x/gdi_debug.h"

namespace gdi {
namespace {
// Turns fills in target coordinates into pixel writes. A Painter binds one DC's target, clip list
// and mapping; Span, Fill and Pixel cut their shape against the clip rectangles and pass the rest
// to FillRow, except that solid 32-bit fills write their rows directly. FillRow itself does no
// clipping. Pattern inks point to storage owned by the painter and must not outlive it. One
// process-wide switch turns the shortcuts off.
std::atomic<bool> g_fastPaths{true};
}

// Relaxed order is enough because the flag guards no other data; FillRow reads it afresh, so a
// change can take effect between two rows.
bool FastPaths() { return g_fastPaths.load(std::memory_order_relaxed); }

void FillRow(const Target& t, int y, int x0, int x1, const Ink& ink) {
  VELDRAW_CHECK(x0 >= 0 && x0 <= x1 && x1 <= t.width);
  uint8_t* row = t.Row(y);
  const int bpp = t.format->bpp;
  // Inverting operations set bits above the pixel's own. With a mask of 0xFFFF, R2_NOT on 0x00FF
  // gives 0xFFFFFF00, stored as 0xFF00.
  const uint32_t mask = t.format->valueMask;
  if (ink.rop2 == R2_NOP) return;
  if (ink.pattern) {
    const BrushPattern& pattern = *ink.pattern;
    const size_t rowStart = static_cast<size_t>(pattern.RowOf(y)) * pattern.width;
    int column = pattern.Column(x0);
    if (ink.rop2 == R2_COPYPEN && !pattern.HasGaps() && bpp == 32 && FastPaths()) {
      // Fast path: the tile's row repeated along the span.
      TileRow32(reinterpret_cast<uint32_t*>(row) + x0, pattern.raw.data() + rowStart, pattern.width, column, x1 - x0);
      return;
    }
    for (int x = x0; x < x1; x++) {
      const size_t i = rowStart + column;
      // Advances before the gap test, so skipped pixels still move the tile along. From column 6
      // of a tile 8 wide the order is 6, 7, 0, 1.
      if (++column == pattern.width) column = 0;
      if (pattern.HasGaps() && !pattern.drawn[i]) continue;
      const uint32_t value =
          ink.rop2 == R2_COPYPEN ? pattern.raw[i] : ApplyRop2(ink.rop2, pattern.raw[i], ReadRaw(row, x, bpp));
      WriteRaw(row, x, bpp, value & mask);
    }
    return;
  }
  if (ink.rop2 == R2_COPYPEN && FastPaths()) {
    FillRawRow(row, x0, x1 - x0, bpp, ink.raw & mask);
    return;
  }
  // General path: every pixel read, combined and written back.
  for (int x = x0; x < x1; x++) {
    uint32_t d = ReadRaw(row, x, bpp);
    WriteRaw(row, x, bpp, ApplyRop2(ink.rop2, ink.raw, d) & mask);
  }
}

// The target may be null, so callers check Empty() before filling. The mapping is fixed here,
// while colours and raster operation are read from the DC when an ink is made.
Painter::Painter(DcObj& dc)
    : dc_(dc), target_(dc.target()), clip_(&dc.Clip()), mapping_(dc.state), ox_(dc.origin.x), oy_(dc.origin.y) {}

Rect Painter::Box(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  int64_t l = X(left), r = X(right), t = Y(top), b = Y(bottom);
  // A mirrored mapping swaps the corners: 10 and 30 mapped to -10 and -30 become left -30, right
  // -10. Sorting comes first so that GM_ADVANCED widens the larger edge, to -9.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (dc_.state.graphicsMode == GM_ADVANCED) {
    r++;
    b++;
  }
  return MakeRect(l, t, r, b);
}

Ink Painter::BrushInkOf(const BrushObj& brush, int rop2) const {
  Ink ink{Raw(brush.dcBrush ? dc_.state.dcBrushColor : brush.log.lbColor), rop2};
  if (brush.image) {
    auto pattern = std::make_unique<BrushPattern>();
    if (ResolvePattern(dc_, brush, format(), ox_, oy_, pattern.get())) {
      ink.pattern = pattern.get();
      // The vector holds pointers, so its growth does not move the pattern the ink refers to. If
      // resolving fails, the ink keeps its plain colour.
      patterns_.push_back(std::move(pattern));
    }
  }
  return ink;
}

void Painter::Span(int64_t y, int64_t x0, int64_t x1, const Ink& ink) const {
  for (const Rect& r : *clip_) {
    if (y < r.top || y >= r.bottom) continue;
    // Clipping is done in 64 bits, so the casts to int below only see values inside the clip
    // rectangle.
    int64_t a = std::max<int64_t>(x0, r.left);
    int64_t b = std::min<int64_t>(x1, r.right);
    if (a < b) FillRow(*target_, static_cast<int>(y), static_cast<int>(a), static_cast<int>(b), ink);
  }
}

void Painter::Fill(const Rect& area, const Ink& ink) const {
  const bool solid32 = ink.rop2 == R2_COPYPEN && !ink.pattern && target_->format->bpp == 32 && FastPaths();
  for (const Rect& r : *clip_) {
    Rect part = Intersect(area, r);
    if (part.Empty()) continue;
    if (solid32) {
      // Fast path: rows through a pointer and the pitch, single columns stored directly.
      const uint32_t value = ink.raw & target_->format->valueMask;
      const int width = part.right - part.left;
      uint8_t* row = target_->Row(part.top);
      for (int y = part.top; y < part.bottom; y++, row += target_->stride) {
        if (width == 1) {
          reinterpret_cast<uint32_t*>(row)[part.left] = value;
        } else {
          FillRawRow(row, part.left, width, 32, value);
        }
      }
      continue;
    }
    for (int y = part.top; y < part.bottom; y++) FillRow(*target_, y, part.left, part.right, ink);
  }
}

void Painter::Pixel(int64_t x, int64_t y, const Ink& ink) const {
  for (const Rect& r : *clip_) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      FillRow(*target_, static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, ink);
      // Stops at the first hit, so an XOR ink changes the pixel once.
      return;
    }
  }
}

}  // namespace gdi

namespace w32x {

void SetGdiFastPaths(bool enabled) { gdi::g_fastPaths.store(enabled, std::memory_order_relaxed); }
bool GdiFastPaths() { return gdi::FastPaths(); }

}  // namespace w32x
