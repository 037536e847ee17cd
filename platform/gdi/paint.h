// What every drawing primitive starts from: a Painter resolves a DC once per call
// into the pixel memory, the clip list and the mapping from logical to target
// coordinates, and fills clipped spans and rectangles with an ink (a raw pixel value
// and a binary raster operation).
#pragma once

#include <memory>
#include <vector>

#include "gdi/brush_pattern.h"
#include "gdi/dc.h"
#include "gdi/mapping.h"

namespace gdi {

// The w32x switch between fast paths and the general path.
bool FastPaths();

struct Ink {
  uint32_t raw = 0;
  int rop2 = R2_COPYPEN;
  // Hatched and pattern brushes: the tiled raw values in place of `raw`.
  const BrushPattern* pattern = nullptr;
};

// The binary raster operation R2_* of pen (or brush) p on destination d: bit
// (p << 1 | d) of rop2 - 1 gives each result bit.
inline uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  uint32_t code = static_cast<uint32_t>(rop2 - 1);
  uint32_t r = 0;
  if (code & 8) r |= p & d;
  if (code & 4) r |= p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 1) r |= ~p & ~d;
  return r;
}

// Fills pixels x0..x1-1 of row y with an ink. Assumes the span is inside the target.
void FillRow(const Target& target, int y, int x0, int x1, const Ink& ink);

class Painter {
 public:
  explicit Painter(DcObj& dc);

  // Nothing to draw on, or everything clipped away.
  bool Empty() const { return target_ == nullptr || clip_->empty(); }
  DcObj& dc() const { return dc_; }
  const Target& target() const { return *target_; }
  const PixelFormat& format() const { return *target_->format; }
  const RectList& clip() const { return *clip_; }
  const Rect& clipBox() const { return dc_.clipBox; }

  // Logical to target coordinates: through the DC's mapping, then by the DC's origin.
  // X and Y alone only when the mapping is separable.
  const Mapping& mapping() const { return mapping_; }
  Point64 Map(int64_t x, int64_t y) const {
    const Point64 d = mapping_.Map(x, y);
    return Point64{d.x + ox_, d.y + oy_};
  }
  int64_t X(int64_t x) const { return mapping_.X(x) + ox_; }
  int64_t Y(int64_t y) const { return mapping_.Y(y) + oy_; }
  // A logical box as a target rectangle, corners sorted (separable mappings). In
  // GM_ADVANCED the right and bottom edges belong to it.
  Rect Box(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  // Target to logical.
  bool Unmap(int64_t x, int64_t y, Point64* out) const { return mapping_.Unmap(x - ox_, y - oy_, out); }

  uint32_t Raw(COLORREF colour) const { return RawFromRgb(*target_->format, RgbOf(colour)); }
  Ink ColourInk(COLORREF colour, int rop2 = R2_COPYPEN) const { return Ink{Raw(colour), rop2}; }
  // Geometric pens of ExtCreatePen paint with their brush.
  Ink PenInk() const {
    const PenObj& pen = *dc_.state.pen;
    if (pen.brush && pen.brush->image) return BrushInkOf(*pen.brush, dc_.state.rop2);
    return ColourInk(PenColor(dc_), dc_.state.rop2);
  }
  Ink BrushInk() const { return BrushInkOf(*dc_.state.brush, dc_.state.rop2); }
  // Any brush's ink on this DC: its colour, or its pattern resolved for the DC's
  // colours and brush origin (kept as long as the painter).
  Ink BrushInkOf(const BrushObj& brush, int rop2) const;

  // Clipped fills, target coordinates: the span x0..x1-1 of row y, a rectangle, a pixel.
  void Span(int64_t y, int64_t x0, int64_t x1, const Ink& ink) const;
  void Fill(const Rect& r, const Ink& ink) const;
  void Pixel(int64_t x, int64_t y, const Ink& ink) const;

  // Records the part of a figure's bounds inside the clip as drawn.
  void Touch(const Rect& bounds) const { dc_.Touch(Intersect(bounds, dc_.clipBox)); }

 private:
  DcObj& dc_;
  const Target* target_;
  const RectList* clip_;
  Mapping mapping_;
  int64_t ox_, oy_;
  mutable std::vector<std::unique_ptr<BrushPattern>> patterns_;
};

}  // namespace gdi
