// The rectangle functions of user32. A null pointer fails with FALSE and writes
// nothing; an empty result is stored as (0, 0, 0, 0), as the platform does.
#include <algorithm>

#include "user/region.h"
#include "win32/user.h"

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return FALSE;
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
  if (!lprc) return FALSE;
  *lprc = RECT{};
  return TRUE;
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (!lprcDst || !lprcSrc) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  // A negative dx or dy shrinks the rectangle, and the edges may cross: (0, 0, 10, 10) by -6, -6
  // becomes (6, 6, 4, 4), stored as it is and not zeroed.
  lprc->left -= dx;
  lprc->top -= dy;
  lprc->right += dx;
  lprc->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  *lprc = user::OffsetRectBy(*lprc, dx, dy);
  return TRUE;
}

// Null counts as empty here, so it gives TRUE, unlike the other functions.
BOOL IsRectEmpty(const RECT* lprc) { return !lprc || user::RectEmpty(*lprc); }

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst) return FALSE;
  // A missing source still clears the destination; only a null destination leaves everything
  // untouched.
  if (!lprcSrc1 || !lprcSrc2) {
    *lprcDst = RECT{};
    return FALSE;
  }
  *lprcDst = user::IntersectRects(*lprcSrc1, *lprcSrc2);
  return !user::RectEmpty(*lprcDst);
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst) return FALSE;
  // Both sources are copied before the destination is written, so it may be one of them. A null
  // source acts as an empty rectangle, and an empty one adds nothing: (0, 0, 0, 0) with (5, 5, 9,
  // 9) gives (5, 5, 9, 9), not (0, 0, 9, 9).
  const RECT a = lprcSrc1 ? *lprcSrc1 : RECT{};
  const RECT b = lprcSrc2 ? *lprcSrc2 : RECT{};
  if (user::RectEmpty(a)) {
    *lprcDst = user::RectEmpty(b) ? RECT{} : b;
  } else if (user::RectEmpty(b)) {
    *lprcDst = a;
  } else {
    *lprcDst = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
  }
  return !user::RectEmpty(*lprcDst);
}

// The result is the first rectangle, shortened only when the second covers it fully in
// one direction; anything else would not be a rectangle.
BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1) return FALSE;
  RECT r = *lprcSrc1;
  if (user::RectEmpty(r)) {
    *lprcDst = RECT{};
    return FALSE;
  }
  if (lprcSrc2) {
    const RECT cut = user::IntersectRects(r, *lprcSrc2);
    if (!user::RectEmpty(cut)) {
      // The cut must span the full width, or below the full height, and touch an edge. From (0, 0,
      // 10, 10), cutting (0, 0, 10, 4) leaves (0, 4, 10, 10), while the middle band (0, 3, 10, 6)
      // would leave two pieces, so r stays whole.
      if (cut.left == r.left && cut.right == r.right) {
        if (cut.top == r.top) r.top = cut.bottom;
        else if (cut.bottom == r.bottom) r.bottom = cut.top;
      } else if (cut.top == r.top && cut.bottom == r.bottom) {
        if (cut.left == r.left) r.left = cut.right;
        else if (cut.right == r.right) r.right = cut.left;
      }
    }
  }
  // A cut over all of r moves its top down to its bottom; that flat rectangle is stored as zeros.
  if (user::RectEmpty(r)) r = RECT{};
  *lprcDst = r;
  return !user::RectEmpty(r);
}

BOOL PtInRect(const RECT* lprc, POINT pt) { return lprc && user::RectContains(*lprc, pt); }

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (!lprc1 || !lprc2) return FALSE;
  // Edges are compared, not areas: two empty rectangles at different positions are unequal.
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
         lprc1->bottom == lprc2->bottom;
}
