// A new screen size from the host: the metrics, the display DC's device and the
// desktop window take it, and every top-level window is sent WM_DISPLAYCHANGE with
// the bits per pixel and the new size, then WM_SETTINGCHANGE for the work area, which
// is the whole new screen.
//
// Choice: the desktop's own pixels, which only a DC of the desktop draws on, keep the
// size they were made with; such a DC is clipped to them and to the screen.
#include <vector>

#include "gdi/surface_dc.h"
#include "user/window_system.h"
#include "win32/gdi.h"
#include "win32/user.h"

namespace user {

void DisplayChanged(const host::Event& e) {
  System& sys = Sys();
  if (e.width <= 0 || e.height <= 0) return;
  if (e.width == sys.screen_w && e.height == sys.screen_h) return;
  // Asked before the size changes, so that the desktop's pixels, if this makes them,
  // have the size the display had.
  const HDC screen = GetDC(nullptr);
  const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 32;
  if (screen) ReleaseDC(nullptr, screen);
  sys.screen_w = e.width;
  sys.screen_h = e.height;
  // The work area was part of the old screen: it is the whole new one.
  sys.work_area_set = false;
  gdi::SetDisplaySize(e.width, e.height);
  Window* desktop = sys.desktop;
  desktop->window = desktop->client = desktop->normal = RECT{0, 0, e.width, e.height};

  // The procedures may create and destroy windows: the list is taken first and each
  // window checked before it is sent to.
  std::vector<HWND> tops;
  for (Window* w : desktop->children) tops.push_back(w->handle);
  for (HWND hwnd : tops) {
    if (Window* w = FromHandle(hwnd)) {
      Send(w, WM_DISPLAYCHANGE, static_cast<WPARAM>(bits), MAKELPARAM(e.width, e.height));
    }
  }
  // The work area changed with the screen.
  BroadcastSettingChange(SPI_SETWORKAREA, "");
}

}  // namespace user
