// DCs for the display as a whole: CreateDCA and CreateICA for "DISPLAY" (or the
// primary display's device name). A display DC draws on the screen's pixels that the
// window system provides, the desktop's (as GetDC(NULL) does), clipped to nothing else;
// before the window system runs there are none and drawing changes nothing. It
// answers every query of the display (GetDeviceCaps, text metrics) and makes
// compatible bitmaps in the display's 32-bit format. An information context answers
// the same queries and refuses to draw. Both belong to the caller (DeleteDC).
#include <strings.h>

#include <cstring>
#include <memory>

#include "gdi/dc.h"
#include "gdi/record.h"

namespace gdi {
namespace {

bool IsDisplayName(const char* name) {
  return name && (strcasecmp(name, "DISPLAY") == 0 || strcasecmp(name, "\\\\.\\DISPLAY1") == 0);
}

// The display named by a driver and device as CreateDCA takes them: the driver names
// it (the device, if given, the same display), or with no driver, the device does.
bool NamesDisplay(LPCSTR driver, LPCSTR device) {
  if (driver) return IsDisplayName(driver) && (!device || IsDisplayName(device));
  return IsDisplayName(device);
}

HDC CreateDisplayDc(const char* call, LPCSTR driver, LPCSTR device, const DEVMODEA* mode, bool info) {
  HDC result = nullptr;
  // There is no printer and no other display; a display takes no device mode.
  if (NamesDisplay(driver, device) && !mode) {
    auto dc = std::make_unique<DcObj>();
    DcObj* raw = dc.get();
    raw->display = true;
    raw->info = info;
    raw->state = DefaultState(false);
    result = static_cast<HDC>(Register(std::move(dc)));
    if (result) HoldObjects(*raw, raw->state);
  }
  if (rec::AnyActive()) {
    auto name = [](LPCSTR s) { return s ? rec::Text(s, static_cast<int>(strlen(s))) : std::string("NULL"); };
    rec::Global(std::string(call) + "(" + name(driver) + "," + name(device) + ") -> " + rec::Object(result));
  }
  return result;
}

}  // namespace
}  // namespace gdi

HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR, const DEVMODEA* pdm) {
  return gdi::CreateDisplayDc("CreateDCA", pwszDriver, pwszDevice, pdm, false);
}

HDC CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR, const DEVMODEA* pdm) {
  return gdi::CreateDisplayDc("CreateICA", pszDriver, pszDevice, pdm, true);
}
