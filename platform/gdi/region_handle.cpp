// The window system's access to region objects (region_handle.h).
#include "gdi/region_handle.h"

#include "gdi/region_object.h"

namespace gdi {

const Region* RegionOfHandle(HRGN h) {
  const RegionObj* object = LookupRegion(h);
  return object ? &object->region : nullptr;
}

bool SetRegionOfHandle(HRGN h, const Region& region) {
  RegionObj* object = LookupRegion(h);
  if (!object) return false;
  object->region = region;
  return true;
}

}  // namespace gdi
