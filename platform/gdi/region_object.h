// Region objects (HRGN): a Region (region.h) in the handle table. Their coordinates
// are logical units for FillRgn and its kin, device units for clipping.
#pragma once

#include "gdi/handles.h"
#include "gdi/region.h"

namespace gdi {

struct RegionObj : Object {
  static constexpr Kind kKind = Kind::Region;
  RegionObj() : Object(kKind) {}
  Region region;
};

inline RegionObj* LookupRegion(HRGN h) { return LookupAs<RegionObj>(h); }

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
inline int RegionTypeOf(const Region& r) {
  if (r.Empty()) return NULLREGION;
  return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// "NULLREGION", ... for recordings; "ERROR" for anything else.
const char* RegionTypeName(int type);

}  // namespace gdi
