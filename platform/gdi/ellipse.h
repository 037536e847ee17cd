// The digital ellipse of a box, row by row: the pixels of Ellipse and of elliptic
// regions (platform-notes: symmetric about the box's centre, touching all four sides).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gdi {

// Largest side of an ellipse: keeps the ellipse arithmetic within 128 bits.
inline constexpr int64_t kMaxEllipseSide = int64_t{1} << 28;

// The digital ellipse filling a W x H box. In doubled coordinates from the centre
// (column i at X = 2i - A, row j at Y = 2j - B, with A = W - 1 and B = H - 1) the curve
// B²X² + A²Y² = A²B² passes through the centres of the box's extreme pixels. Each row
// takes the pixel nearest the curve by the midpoint test along the row, and each
// column the pixel nearest it along the column; a row's span reaches the outermost of
// both. The shape is symmetric about both axes and touches all four sides of the box.
class EllipseRows {
  using u128 = unsigned __int128;

 public:
  EllipseRows(int64_t width, int64_t height)
      : a_(width - 1), b_(height - 1), h_(height), narrow_(width <= (1 << 15) && height <= (1 << 15)) {}

  // Columns first..last (from the box's left) of row j; false when the row is empty.
  bool Row(int64_t j, int64_t* first, int64_t* last) const {
    if (j < 0 || j >= h_ || a_ < 0) return false;
    const int64_t half = narrow_ ? HalfWidth<uint64_t>(j) : HalfWidth<u128>(j);
    if (half < 0) return false;
    *first = (a_ - half) / 2;
    *last = (a_ + half) / 2;
    return true;
  }

 private:
  // The largest k >= 0 with B²k² <= r (B >= 1), from a floating-point estimate.
  template <class U>
  int64_t LargestK(U r) const {
    int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(r)) / static_cast<double>(b_));
    auto fits = [&](int64_t v) {
      const U bk = static_cast<U>(b_) * static_cast<U>(v);
      return bk * bk <= r;
    };
    while (fits(k + 1)) k++;
    while (k > 0 && !fits(k)) k--;
    return k;
  }

  // The largest grid value (same parity as A) not above v and not above A.
  int64_t OnGrid(int64_t v) const {
    v = std::min(v, a_);
    if ((v - a_) & 1) v--;
    return v;
  }

  // U holds A²B²: 64 bits for boxes up to 2^15 pixels a side, 128 beyond.
  template <class U>
  int64_t HalfWidth(int64_t j) const {
    if (b_ == 0) return a_;  // a single row covers the whole width
    const int64_t y = 2 * j - b_;
    const U a2 = static_cast<U>(a_) * static_cast<U>(a_);
    const U b2 = static_cast<U>(b_) * static_cast<U>(b_);
    const U y2 = static_cast<U>(y) * static_cast<U>(y);
    int64_t best = -1;
    // Along the row: the outermost X whose inner midpoint X - 1 is inside the curve.
    int64_t x = OnGrid(LargestK<U>(a2 * (b2 - y2)) + 1);
    if (x >= 1) best = x;
    // Along the columns: those whose nearest pixel reaches this row, i.e. whose curve
    // height passes the midpoint |Y| - 1 below it.
    const int64_t inner = (y < 0 ? -y : y) - 1;
    const U inner2 = static_cast<U>(inner) * static_cast<U>(inner);
    x = OnGrid(LargestK<U>(a2 * (b2 - inner2)));
    if (x >= 0) best = std::max(best, x);
    return best;
  }

  int64_t a_, b_, h_;
  bool narrow_;
};

}  // namespace gdi
