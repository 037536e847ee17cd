// Rules that both hosts apply to surfaces: the largest side a window system can show,
// and the part of a Present that lies inside both the given pixels and the surface.
#pragma once

#include <algorithm>

#include "host/host.h"

namespace host {

inline constexpr int kMaxSurfaceSide = 32767;  // the X11 limit

inline int ClampSurfaceSide(int side) { return std::clamp(side, 0, kMaxSurfaceSide); }

// A view that Present can read: pixels, a size, and rows at least a row of pixels apart.
inline bool Readable(const PixelView& pixels) {
  return pixels.pixels && pixels.width > 0 && pixels.height > 0 &&
         pixels.pitch >= pixels.width * static_cast<int>(sizeof(uint32_t));
}

// Empty (left >= right or top >= bottom) when nothing of `changed` can be shown.
inline Rect ClipPresented(const Rect& changed, const PixelView& pixels, int width, int height) {
  Rect r;
  r.left = std::max(changed.left, 0);
  r.top = std::max(changed.top, 0);
  r.right = std::min({changed.right, pixels.width, width});
  r.bottom = std::min({changed.bottom, pixels.height, height});
  return r;
}

}  // namespace host
