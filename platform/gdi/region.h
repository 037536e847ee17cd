// The region engine: a set of pixels as y-x banded rectangles, as X11 and pixman keep
// them. The rectangles are sorted by top, then left; rectangles of one band share
// their top and bottom, do not touch, and bands that would hold the same spans one
// above the other are merged. This form is canonical: two regions hold the same
// pixels exactly when their rectangles are equal. The regions of GDI (HRGN), the clip
// regions of DCs and, through gdi's interface, the window system's regions use it.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/clip.h"

namespace gdi {

enum class RegionOp { And, Or, Xor, Diff };

class Region {
 public:
  Region() = default;
  explicit Region(const Rect& r);
  // Any rectangles, which may overlap.
  static Region FromRects(const std::vector<Rect>& rects);

  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }
  const Rect& Bounds() const { return bounds_; }
  bool operator==(const Region& other) const;

  bool Contains(int64_t x, int64_t y) const;
  bool Intersects(const Rect& r) const;
  void Offset(int64_t dx, int64_t dy);

  static Region Combine(const Region& a, const Region& b, RegionOp op);
  // The same into a region whose memory is used again (out may be a or b).
  static void Combine(const Region& a, const Region& b, RegionOp op, Region* out);

 private:
  friend class RegionRows;
  template <RegionOp kOp>
  static void CombineWith(const Region& a, const Region& b, Region* out);
  std::vector<Rect> rects_;
  Rect bounds_;
};

// Builds a region from rows given top to bottom, each row's spans left to right (the
// spans of scan-converted figures).
class RegionRows {
 public:
  // Spans x0..x1-1 of row y; rows come in increasing y, spans in increasing x, and
  // spans that meet or overlap the one before join it.
  void Span(int y, int x0, int x1);
  Region Finish();

 private:
  void EndRow();
  Region region_;
  int row_ = 0;
  bool inRow_ = false;
  std::vector<Rect> current_;
};

}  // namespace gdi
