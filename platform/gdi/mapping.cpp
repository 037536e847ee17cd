// Coordinate spaces: the mapping from logical to device coordinates (mapping.h), the
// mapping modes, window and viewport origins and extents, the graphics mode and the
// world transform, and LPtoDP and DPtoLP.
//
// The fixed modes are exact at the display's 96 pixels to the logical inch: the window
// extent is an inch in the mode's units, the viewport extent an inch in pixels, with y
// growing upward. MM_ISOTROPIC starts from MM_LOMETRIC's extents; MM_ANISOTROPIC keeps
// the extents it finds.
#include "gdi/mapping.h"

#include <cmath>

#include "gdi/dc.h"
#include "gdi/devcaps.h"
#include "gdi/record.h"

namespace gdi {

// Rounds to the nearest integer with halves going up, also below zero: -3/2 gives n = -4, d = 4
// and so -1, while 3/2 gives 2. den may be negative, as extents can be, but not 0.
int64_t RoundDiv(__int128 num, __int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // floor((2 num + den) / (2 den))
  const __int128 n = 2 * num + den, d = 2 * den;
  __int128 q = n / d;
  // C++ division truncates toward zero, so a negative quotient with a remainder needs one step
  // down to become a floor: -5/3 has n = -7, d = 6, q = -1, corrected to -2.
  if (n % d != 0 && n < 0) q--;
  return static_cast<int64_t>(q);
}

namespace {

bool IsIdentity(const XFORM& x) {
  return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// Nearest integer, halves upward, kept inside int64 for any double.
int64_t RoundToInt(double v) {
  // Both tests below are negated so that a NaN, which fails every comparison, is caught by the
  // first and gives the lower bound. The bounds stay short of the int64 limits, which leaves
  // callers room to add an origin.
  const double r = std::floor(v + 0.5);
  if (!(r > -9.0e18)) return INT64_C(-9000000000000000000);
  if (!(r < 9.0e18)) return INT64_C(9000000000000000000);
  return static_cast<int64_t>(r);
}

}  // namespace

// The flags are worked out once here, so code that changes the DC's transform, extents or origins
// must build a new Mapping afterwards.
Mapping::Mapping(const DcState& s)
    : m11_(s.world.eM11),
      m12_(s.world.eM12),
      m21_(s.world.eM21),
      m22_(s.world.eM22),
      dx_(s.world.eDx),
      dy_(s.world.eDy),
      wox_(s.windowOrg.x),
      woy_(s.windowOrg.y),
      wex_(s.windowExt.cx),
      wey_(s.windowExt.cy),
      vox_(s.viewportOrg.x),
      voy_(s.viewportOrg.y),
      vex_(s.viewportExt.cx),
      vey_(s.viewportExt.cy) {
  // Outside GM_ADVANCED the world transform has no effect, and an identity one is skipped so that
  // the exact integer path in Map and Unmap is used.
  world_ = s.graphicsMode == GM_ADVANCED && !IsIdentity(s.world);
  // Without shear or rotation, device x depends on logical x alone and device y on logical y
  // alone.
  separable_ = !world_ || (m12_ == 0 && m21_ == 0);
  // The viewport origin is left out of this test: Map still adds it on the short path. Extents
  // need to match, not to be 1, since equal ones cancel.
  identity_ = !world_ && wox_ == 0 && woy_ == 0 && wex_ == vex_ && wey_ == vey_;
}

// Applies the world transform first, then the window-to-viewport step. In MM_LOMETRIC with extents
// 254 and -96, logical y = 100 gives -9600/254 = -37.8, hence -38 plus the viewport origin.
Point64 Mapping::Map(int64_t x, int64_t y) const {
  if (identity_) return Point64{x + vox_, y + voy_};
  if (!world_) {
    // The 128-bit product keeps the integer path exact; a 64-bit coordinate difference times an
    // extent could overflow int64.
    return Point64{RoundDiv(static_cast<__int128>(x - wox_) * vex_, wex_) + vox_,
                   RoundDiv(static_cast<__int128>(y - woy_) * vey_, wey_) + voy_};
  }
  const double px = static_cast<double>(x) * m11_ + static_cast<double>(y) * m21_ + dx_;
  const double py = static_cast<double>(x) * m12_ + static_cast<double>(y) * m22_ + dy_;
  return Point64{
      RoundToInt((px - static_cast<double>(wox_)) * static_cast<double>(vex_) / static_cast<double>(wex_)) + vox_,
      RoundToInt((py - static_cast<double>(woy_)) * static_cast<double>(vey_) / static_cast<double>(wey_)) + voy_};
}

// X and Y put 0 for the other coordinate, so their results hold for a whole column or row of
// points only when the mapping is separable.
int64_t Mapping::X(int64_t x) const { return Map(x, 0).x; }
int64_t Mapping::Y(int64_t y) const { return Map(0, y).y; }

// Undoes Map's steps in reverse: viewport to window, then the inverse of the world transform.
// Because both directions round, a round trip can lose detail: with extents 254 and 96, logical 1
// maps to device 0, which comes back as 0.
bool Mapping::Unmap(int64_t x, int64_t y, Point64* out) const {
  if (!world_) {
    *out = Point64{RoundDiv(static_cast<__int128>(x - vox_) * wex_, vex_) + wox_,
                   RoundDiv(static_cast<__int128>(y - voy_) * wey_, vey_) + woy_};
    return true;
  }
  const double px =
      static_cast<double>(x - vox_) * static_cast<double>(wex_) / static_cast<double>(vex_) + static_cast<double>(wox_);
  const double py =
      static_cast<double>(y - voy_) * static_cast<double>(wey_) / static_cast<double>(vey_) + static_cast<double>(woy_);
  const double det = m11_ * m22_ - m12_ * m21_;
  // A singular matrix has no inverse; `out` is then left unwritten. The outcome depends on the
  // matrix alone, not on the point.
  if (det == 0) return false;
  const double ux = px - dx_, uy = py - dy_;
  *out = Point64{RoundToInt((ux * m22_ - uy * m21_) / det), RoundToInt((uy * m11_ - ux * m12_) / det)};
  return true;
}

// Measures a horizontal logical length in device pixels. Subtracting the mapped origin cancels
// every offset, and hypot covers rotation: after a quarter turn the whole length lies in y. Both
// ends are rounded to pixels before measuring, and the result is not negative.
int64_t Mapping::Length(int64_t logical) const {
  const Point64 a = Map(0, 0), b = Map(logical, 0);
  return RoundToInt(std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)));
}

namespace {

// The table must stay in the numeric order of the MM_ constants. SetMapMode takes the null result
// as its sign of an invalid mode.
const char* MapModeName(int mode) {
  static const char* const names[] = {"MM_TEXT",      "MM_LOMETRIC", "MM_HIMETRIC",  "MM_LOENGLISH",
                                      "MM_HIENGLISH", "MM_TWIPS",    "MM_ISOTROPIC", "MM_ANISOTROPIC"};
  return mode >= MM_MIN && mode <= MM_MAX ? names[mode - MM_MIN] : nullptr;
}

// An inch in the units of a fixed mode.
int InchIn(int mode) {
  switch (mode) {
    case MM_LOMETRIC:
      return 254;
    case MM_HIMETRIC:
      return 2540;
    case MM_LOENGLISH:
      return 100;
    case MM_HIENGLISH:
      return 1000;
    case MM_TWIPS:
      return 1440;
    default:
      return 1;
  }
}

// MM_TEXT counts as fixed too, so its 1:1 extents cannot be changed through SetExtent.
bool ExtentsFixed(int mode) { return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC; }

// MM_ISOTROPIC: one logical unit is as long in x as in y (the pixels are square), so
// the viewport extent shrinks along the axis that would stretch more, keeping signs.
void AdjustIsotropic(DcState& s) {
  if (s.mapMode != MM_ISOTROPIC) return;
  // 64-bit magnitudes, because the absolute value of INT_MIN does not fit an int.
  const int64_t wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
  const int64_t vx = std::llabs(s.viewportExt.cx), vy = std::llabs(s.viewportExt.cy);
  const __int128 scaleX = static_cast<__int128>(vx) * wy, scaleY = static_cast<__int128>(vy) * wx;  // vx/wx vs vy/wy
  // Comparing cross products avoids dividing. Window 100x100 with viewport 200x-100 gives 20000
  // against 10000, so x stretches more and cx drops to 100, leaving 100x-100. The shrinking is
  // done in place and later calls do not undo it, so the order in which window and viewport
  // extents are set affects the result.
  if (scaleX > scaleY) {
    const int64_t nx = RoundDiv(static_cast<__int128>(vy) * wx, wy);
    s.viewportExt.cx = ClampToInt(s.viewportExt.cx < 0 ? -nx : nx);
  } else if (scaleY > scaleX) {
    const int64_t ny = RoundDiv(static_cast<__int128>(vx) * wy, wx);
    s.viewportExt.cy = ClampToInt(s.viewportExt.cy < 0 ? -ny : ny);
  }
  // A viewport shrunk to nothing would map every point onto one line.
  if (s.viewportExt.cx == 0) s.viewportExt.cx = 1;
  if (s.viewportExt.cy == 0) s.viewportExt.cy = 1;
}

// Points are row vectors, so the order matters: scaling by 2 and then moving by 10 takes x = 3 to
// 16, while moving first takes it to 26.
XFORM Multiply(const XFORM& a, const XFORM& b) {
  // a then b.
  XFORM r;
  r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
  r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
  r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
  r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
  r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
  r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
  return r;
}

// A transform that maps the plane onto itself: finite, not singular.
bool Usable(const XFORM& x) {
  const float values[] = {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  // The products are taken in double because two small float factors, such as 1e-30 each, would
  // underflow to 0 in float and make a regular matrix look singular.
  return static_cast<double>(x.eM11) * x.eM22 - static_cast<double>(x.eM12) * x.eM21 != 0;
}

std::string Transform(const XFORM& x) {
  return rec::Printf("(%g,%g,%g,%g,%g,%g)", x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

// Recordings note only whether a pointer was given, since its address would differ from run to
// run.
const char* Ptr(const void* p) { return p ? "ptr" : "NULL"; }

// The setters of an origin and of an extent share their shape.
BOOL SetOrigin(HDC hdc, POINT DcState::*field, const char* name, bool offset, int x, int y, LPPOINT previous) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  POINT& org = dc->state.*field;
  if (previous) *previous = org;
  if (offset) {
    org = POINT{ClampToInt(int64_t{org.x} + x), ClampToInt(int64_t{org.y} + y)};
  } else {
    org = POINT{x, y};
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("%s(%d,%d,%s)", name, x, y, Ptr(previous)));
  return TRUE;
}

// Takes 64-bit values because ScaleExtent can produce results beyond int, which must be refused
// here rather than cut short. `previous` is filled before any check, so it is written even when
// the call fails or the mode ignores the change.
BOOL SetExtent(DcObj& dc, SIZE DcState::*field, int64_t x, int64_t y, LPSIZE previous) {
  SIZE& ext = dc.state.*field;
  if (previous) *previous = ext;
  // The fixed modes ignore new extents, which is no failure.
  if (ExtentsFixed(dc.state.mapMode)) return TRUE;
  // Extents are divisors in Map and Unmap, so a 0 must not reach the state.
  if (x == 0 || y == 0 || x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return FALSE;
  ext = SIZE{static_cast<LONG>(x), static_cast<LONG>(y)};
  // Runs for either extent: in MM_ISOTROPIC a new window extent can also shrink the viewport
  // extent.
  AdjustIsotropic(dc.state);
  return TRUE;
}

// Callers work out `value` before the handle is checked here; for a bad handle they pass a
// placeholder, which is dropped when this lookup fails.
BOOL GetPair(HDC hdc, const char* name, POINT* out, POINT value) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !out) return FALSE;
  *out = value;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("%s() -> (%d,%d)", name, out->x, out->y));
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// Returns the previous mode, or 0 for a bad handle or an unknown mode, which changes nothing. The
// origins survive a mode change; only extents are reset.
int SetMapMode(HDC hdc, int iMode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const char* name = MapModeName(iMode);
  int previous = 0;
  if (name) {
    DcState& s = dc->state;
    previous = s.mapMode;
    if (iMode == MM_TEXT) {
      s.windowExt = SIZE{1, 1};
      s.viewportExt = SIZE{1, 1};
    } else if (iMode != MM_ANISOTROPIC) {
      const int inch = InchIn(iMode == MM_ISOTROPIC ? MM_LOMETRIC : iMode);
      s.windowExt = SIZE{inch, inch};
      // The negative y extent makes logical y grow upward while device y grows downward.
      s.viewportExt = SIZE{DisplayCapability(LOGPIXELSX), -DisplayCapability(LOGPIXELSY)};
    }
    s.mapMode = iMode;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, name ? std::string("SetMapMode(") + name + ")" : rec::Printf("SetMapMode(%d) -> 0", iMode));
  }
  return previous;
}

int GetMapMode(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (rec::Active(*dc)) rec::Line(*dc, std::string("GetMapMode() -> ") + MapModeName(dc->state.mapMode));
  return dc->state.mapMode;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::windowOrg, "SetWindowOrgEx", false, x, y, lppt);
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::windowOrg, "OffsetWindowOrgEx", true, x, y, lppt);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::viewportOrg, "SetViewportOrgEx", false, x, y, lppt);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::viewportOrg, "OffsetViewportOrgEx", true, x, y, lppt);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
  DcObj* dc = LookupDc(hdc);
  return GetPair(hdc, "GetWindowOrgEx", lppoint, dc ? dc->state.windowOrg : POINT{});
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
  DcObj* dc = LookupDc(hdc);
  return GetPair(hdc, "GetViewportOrgEx", lppoint, dc ? dc->state.viewportOrg : POINT{});
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize) {
  DcObj* dc = LookupDc(hdc);
  POINT p{};
  // The extent travels as a POINT to share GetPair. Passing null when `lpsize` is null makes
  // GetPair fail, so the write below happens only with a valid pointer.
  BOOL ok = GetPair(hdc, "GetWindowExtEx", lpsize ? &p : nullptr,
                    dc ? POINT{dc->state.windowExt.cx, dc->state.windowExt.cy} : p);
  if (ok) *lpsize = SIZE{p.x, p.y};
  return ok;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize) {
  DcObj* dc = LookupDc(hdc);
  POINT p{};
  BOOL ok = GetPair(hdc, "GetViewportExtEx", lpsize ? &p : nullptr,
                    dc ? POINT{dc->state.viewportExt.cx, dc->state.viewportExt.cy} : p);
  if (ok) *lpsize = SIZE{p.x, p.y};
  return ok;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // In a fixed mode this succeeds without changing the extent, and the recording shows a plain
  // success.
  BOOL ok = SetExtent(*dc, &DcState::windowExt, x, y, lpsz);
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("SetWindowExtEx(%d,%d,%s)%s", x, y, Ptr(lpsz), ok ? "" : " -> FALSE"));
  return ok;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = SetExtent(*dc, &DcState::viewportExt, x, y, lpsz);
  if (rec::Active(*dc))
    rec::Line(*dc, rec::Printf("SetViewportExtEx(%d,%d,%s)%s", x, y, Ptr(lpsz), ok ? "" : " -> FALSE"));
  return ok;
}

namespace {

// A zero denominator fails in every mode, before `lpsz` is written. Two int factors fit in int64,
// so the product cannot overflow. Truncation goes toward zero: 254 * 1/3 becomes 84, and 1 * 1/2
// becomes 0, which SetExtent refuses outside the fixed modes.
BOOL ScaleExtent(HDC hdc, SIZE DcState::*field, const char* name, int xn, int xd, int yn, int yd, LPSIZE lpsz) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = xd != 0 && yd != 0;
  if (ok) {
    const SIZE old = dc->state.*field;
    // The new extent is the old one times the ratio, truncated.
    const int64_t x = int64_t{old.cx} * xn / xd, y = int64_t{old.cy} * yn / yd;
    ok = SetExtent(*dc, field, x, y, lpsz);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, rec::Printf("%s(%d,%d,%d,%d,%s)%s", name, xn, xd, yn, yd, Ptr(lpsz), ok ? "" : " -> FALSE"));
  }
  return ok;
}

}  // namespace

BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz) {
  return ScaleExtent(hdc, &DcState::windowExt, "ScaleWindowExtEx", xn, xd, yn, yd, lpsz);
}

BOOL ScaleViewportExtEx(HDC hdc, int xn, int dx, int yn, int yd, LPSIZE lpsz) {
  return ScaleExtent(hdc, &DcState::viewportExt, "ScaleViewportExtEx", xn, dx, yn, yd, lpsz);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // A null array is accepted when the count is 0; a negative count fails.
  BOOL ok = c >= 0 && (lppt || c == 0);
  if (ok) {
    const Mapping m(dc->state);
    for (int i = 0; i < c; i++) {
      const Point64 p = m.Map(lppt[i].x, lppt[i].y);
      // Results beyond int are clamped to its range, and the call still succeeds.
      lppt[i] = POINT{ClampToInt(p.x), ClampToInt(p.y)};
    }
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("LPtoDP(%s,%d)%s", Ptr(lppt), c, ok ? "" : " -> FALSE"));
  return ok;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const Mapping m(dc->state);
  BOOL ok = c >= 0 && (lppt || c == 0);
  for (int i = 0; ok && i < c; i++) {
    Point64 p;
    // Unmap fails for every point or for none, so a failure shows at the first one and leaves the
    // array unchanged.
    ok = m.Unmap(lppt[i].x, lppt[i].y, &p);
    if (ok) lppt[i] = POINT{ClampToInt(p.x), ClampToInt(p.y)};
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("DPtoLP(%s,%d)%s", Ptr(lppt), c, ok ? "" : " -> FALSE"));
  return ok;
}

int SetGraphicsMode(HDC hdc, int iMode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  int previous = 0;
  // Back to GM_COMPATIBLE only once the world transform is the identity again.
  const bool valid = iMode == GM_ADVANCED || (iMode == GM_COMPATIBLE && IsIdentity(dc->state.world));
  // Mapping ignores the world transform outside GM_ADVANCED, so leaving that mode with one set
  // would keep it stored but without effect. A refused change returns 0.
  if (valid) {
    previous = dc->state.graphicsMode;
    dc->state.graphicsMode = iMode;
  }
  if (rec::Active(*dc)) {
    const char* name = iMode == GM_ADVANCED ? "GM_ADVANCED" : iMode == GM_COMPATIBLE ? "GM_COMPATIBLE" : nullptr;
    rec::Line(*dc, (name ? rec::Printf("SetGraphicsMode(%s)", name) : rec::Printf("SetGraphicsMode(%d)", iMode)) +
                       (valid ? "" : " -> 0"));
  }
  return previous;
}

int GetGraphicsMode(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (rec::Active(*dc)) {
    rec::Line(*dc, dc->state.graphicsMode == GM_ADVANCED ? "GetGraphicsMode() -> GM_ADVANCED"
                                                         : "GetGraphicsMode() -> GM_COMPATIBLE");
  }
  return dc->state.graphicsMode;
}

BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // A refused transform leaves the current one in place.
  const BOOL ok = lpxf && dc->state.graphicsMode == GM_ADVANCED && Usable(*lpxf);
  if (ok) dc->state.world = *lpxf;
  if (rec::Active(*dc)) {
    rec::Line(*dc,
              "SetWorldTransform(" + (lpxf ? Transform(*lpxf) : std::string("NULL")) + ")" + (ok ? "" : " -> FALSE"));
  }
  return ok;
}

// Builds the result in `next` and stores it only once every check has passed, so a failed call
// leaves the world transform as it was. MWT_IDENTITY does not read `lpxf`, which may then be null.
BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  BOOL ok = dc->state.graphicsMode == GM_ADVANCED;
  XFORM next = dc->state.world;
  switch (mode) {
    case MWT_IDENTITY:
      next = kIdentityTransform;
      break;
    // Left multiplication puts `lpxf` before the current transform. With a world that moves by 10
    // and an `lpxf` that scales by 2, x = 3 goes to 16; the right-hand form gives 26.
    case MWT_LEFTMULTIPLY:
      ok = ok && lpxf;
      if (ok) next = Multiply(*lpxf, dc->state.world);
      break;
    case MWT_RIGHTMULTIPLY:
      ok = ok && lpxf;
      if (ok) next = Multiply(dc->state.world, *lpxf);
      break;
    default:
      ok = FALSE;
      break;
  }
  // The product needs its own check: two finite matrices can multiply to an infinite one, and a
  // singular `lpxf` makes the product singular.
  ok = ok && Usable(next);
  if (ok) dc->state.world = next;
  if (rec::Active(*dc)) {
    // The temporary string behind c_str() lives until the end of this full statement, so it must
    // not be moved into a separate pointer variable.
    rec::Line(*dc, rec::Printf("ModifyWorldTransform(%s,%lu)%s", lpxf ? Transform(*lpxf).c_str() : "NULL",
                               static_cast<unsigned long>(mode), ok ? "" : " -> FALSE"));
  }
  return ok;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lpxf) return FALSE;
  *lpxf = dc->state.world;
  if (rec::Active(*dc)) rec::Line(*dc, "GetWorldTransform() -> " + Transform(*lpxf));
  return TRUE;
}

// Works without a DC, so nothing is recorded. Unlike the world transform setters it accepts a
// singular result and rejects only values that are not finite. Output is written last, so
// `lpxfOut` may be the same object as either input.
BOOL CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2) {
  if (!lpxfOut || !lpxf1 || !lpxf2) return FALSE;
  const XFORM r = Multiply(*lpxf1, *lpxf2);
  const float values[] = {r.eM11, r.eM12, r.eM21, r.eM22, r.eDx, r.eDy};
  for (float v : values) {
    if (!std::isfinite(v)) return FALSE;
  }
  *lpxfOut = r;
  return TRUE;
}
