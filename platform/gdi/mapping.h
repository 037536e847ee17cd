// The mapping from a DC's logical coordinates to its device coordinates: the world
// transform (GM_ADVANCED only), then the window-to-viewport mapping of the mapping
// mode,
//
//   device = (page - window origin) * viewport extent / window extent + viewport origin,
//
// rounded to the nearest pixel, halves upward. Without a world transform the mapping
// is exact integer arithmetic; with one it is done in doubles. Every primitive maps its
// points through one Mapping before it draws.
#pragma once

#include <cstdint>

#include "win32/gdi.h"

namespace gdi {

struct DcState;

// A logical or device point, wide enough for any mapped int coordinate.
struct Point64 {
  int64_t x = 0, y = 0;
};

class Mapping {
 public:
  explicit Mapping(const DcState& state);

  // No rotation or shear: x maps to x and y to y on their own, so axis-aligned boxes
  // stay axis-aligned and X and Y may be used.
  bool Separable() const { return separable_; }
  // The identity: logical units are device pixels.
  bool Identity() const { return identity_; }

  Point64 Map(int64_t x, int64_t y) const;
  // Separable mappings only.
  int64_t X(int64_t x) const;
  int64_t Y(int64_t y) const;
  // Device to logical; false when the mapping cannot be inverted.
  bool Unmap(int64_t x, int64_t y, Point64* out) const;
  // Device pixels of a logical length along x (pen widths), at least 0.
  int64_t Length(int64_t logical) const;

 private:
  // World transform in doubles, the page mapping as integers.
  double m11_, m12_, m21_, m22_, dx_, dy_;
  int64_t wox_, woy_, wex_, wey_, vox_, voy_, vex_, vey_;
  bool world_;  // a world transform other than the identity
  bool separable_, identity_;
};

// The transform of the identity.
inline constexpr XFORM kIdentityTransform{1, 0, 0, 1, 0, 0};

// x * num / den rounded to nearest, halves upward; den != 0.
int64_t RoundDiv(__int128 num, __int128 den);

}  // namespace gdi
