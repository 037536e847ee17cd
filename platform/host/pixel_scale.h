// Whole-factor scaling of presented pixels, for dense screens: each pixel of a program
// that knows nothing of DPI becomes an N x N block, so that its 96-dpi windows show at
// their intended size with crisp edges.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace host {

inline constexpr int kMaxScale = 4;

// The factor set in VELDRAW_SCALE (1 to kMaxScale), then GDK_SCALE (clamped to
// 1..kMaxScale); 0 when neither holds a whole number, which leaves it to the display.
int ScaleFromEnvironment();

// The whole factor nearest `dpi` / 96, a half rounded down, within 1..kMaxScale; 0
// when `dpi` is not a positive number.
int ScaleFromDpi(double dpi);

// The factor that Xft.dpi in an X resource database string (XResourceManagerString's
// "name:\tvalue" lines) asks for, as ScaleFromDpi; 0 when it holds no Xft.dpi.
int ScaleFromXResources(const char* resources);

// Writes the rectangle `r` of `from` (inside it, clipped by the caller), each pixel as
// a `scale` x `scale` block, to `to`, the top-left of a block of rows `toPitch` bytes
// apart that holds (r.right - r.left) * scale x (r.bottom - r.top) * scale pixels.
void ScaleRect(const PixelView& from, const Rect& r, int scale, uint32_t* to, int toPitch);

// `r` in scaled pixels.
inline Rect ScaledRect(const Rect& r, int scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// A scaled coordinate back in the program's pixels, rounding towards minus infinity
// (a captured mouse may be left of or above the window).
inline int Unscale(int value, int scale) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); }

}  // namespace host
