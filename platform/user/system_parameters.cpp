// SystemParametersInfoA for the common queries and a few settings, and the display's
// one mode for EnumDisplaySettingsA: the classic 96-dpi values, the screen the host
// has, and the fonts the window system draws its own text with.
//
// A setting changed with SPIF_SENDCHANGE is announced to every top-level window with
// WM_SETTINGCHANGE (wParam the action). Choice: lParam names the section the setting
// belongs to ("Desktop", "Mouse", "Sound"; "" for the work area). The settings last
// for the process: there is no user profile to write (SPIF_UPDATEINIFILE).
#include <array>
#include <cstring>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"

using namespace user;

namespace {

// The window system's text is in the default GUI font; captions in its bold form.
LOGFONTA InterfaceFont(bool bold) {
  LOGFONTA font = {};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  if (bold) font.lfWeight = FW_BOLD;
  return font;
}

template <typename T>
bool Put(PVOID pvParam, const T& value) {
  if (pvParam == nullptr) return false;
  std::memcpy(pvParam, &value, sizeof value);
  return true;
}

bool NonClientMetrics(UINT uiParam, PVOID pvParam) {
  auto* m = static_cast<NONCLIENTMETRICSA*>(pvParam);
  // The structure without its last member (iPaddedBorderWidth) is the older size,
  // which the platform takes as well.
  const UINT full = sizeof(NONCLIENTMETRICSA);
  const UINT older = full - sizeof(int);
  if (m == nullptr || (m->cbSize != full && m->cbSize != older) || (uiParam != 0 && uiParam != m->cbSize)) return false;
  const UINT size = m->cbSize;
  NONCLIENTMETRICSA v = {};
  v.cbSize = size;
  v.iBorderWidth = 1;
  v.iScrollWidth = kScrollBarSize;
  v.iScrollHeight = kScrollBarSize;
  v.iCaptionWidth = kCaptionHeight - 1;
  v.iCaptionHeight = kCaptionHeight - 1;
  v.lfCaptionFont = InterfaceFont(true);
  v.iSmCaptionWidth = 12;
  v.iSmCaptionHeight = 15;
  v.lfSmCaptionFont = InterfaceFont(true);
  v.iMenuWidth = kMenuHeight - 1;
  v.iMenuHeight = kMenuHeight - 1;
  v.lfMenuFont = InterfaceFont(false);
  v.lfStatusFont = InterfaceFont(false);
  v.lfMessageFont = InterfaceFont(false);
  v.iPaddedBorderWidth = 0;
  std::memcpy(m, &v, size);
  return true;
}

// The work area a program asks for: inside the screen and not empty. Null: the whole
// screen.
bool SetWorkArea(System& sys, const RECT* r) {
  if (!r) {
    sys.work_area_set = false;
    return true;
  }
  if (r->left < 0 || r->top < 0 || r->right > sys.screen_w || r->bottom > sys.screen_h || r->right <= r->left ||
      r->bottom <= r->top) {
    return false;
  }
  sys.work_area = *r;
  sys.work_area_set = true;
  return true;
}

// A setting that takes its value from uiParam.
bool SetValue(UINT* slot, UINT value) {
  *slot = value;
  return true;
}

bool SetFlag(BOOL* slot, UINT value) {
  *slot = value ? TRUE : FALSE;
  return true;
}

}  // namespace

namespace user {

RECT WorkArea() {
  const System& sys = Sys();
  return sys.work_area_set ? sys.work_area : RECT{0, 0, sys.screen_w, sys.screen_h};
}

void BroadcastSettingChange(UINT action, const char* area) {
  // The procedures may create and destroy windows: the list is taken first and each
  // window checked before it is sent to.
  std::vector<HWND> tops;
  for (Window* w : Sys().desktop->children) tops.push_back(w->handle);
  for (HWND hwnd : tops) {
    if (Window* w = FromHandle(hwnd)) Send(w, WM_SETTINGCHANGE, action, reinterpret_cast<LPARAM>(area));
  }
}

}  // namespace user

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) try {
  System& sys = Sys();
  bool ok = false;
  // The section a changed setting belongs to; null while nothing was set.
  const char* changed = nullptr;
  switch (uiAction) {
    case SPI_GETWORKAREA:
      ok = Put(pvParam, WorkArea());
      break;
    case SPI_SETWORKAREA:
      ok = SetWorkArea(sys, static_cast<const RECT*>(pvParam));
      changed = "";
      break;
    case SPI_SETBEEP:
      ok = SetFlag(&sys.beep, uiParam);
      changed = "Sound";
      break;
    case SPI_SETSCREENSAVETIMEOUT:
      ok = SetValue(&sys.screen_save_timeout, uiParam);
      changed = "Desktop";
      break;
    case SPI_SETSCREENSAVEACTIVE:
      ok = SetFlag(&sys.screen_save_active, uiParam);
      changed = "Desktop";
      break;
    case SPI_SETMOUSEHOVERWIDTH:
      ok = SetValue(&sys.hover_width, uiParam);
      changed = "Mouse";
      break;
    case SPI_SETMOUSEHOVERHEIGHT:
      ok = SetValue(&sys.hover_height, uiParam);
      changed = "Mouse";
      break;
    case SPI_SETMOUSEHOVERTIME:
      ok = SetValue(&sys.hover_time, uiParam);
      changed = "Mouse";
      break;
    case SPI_SETMENUSHOWDELAY:
      ok = SetValue(&sys.menu_show_delay, uiParam);
      changed = "Desktop";
      break;
    case SPI_GETNONCLIENTMETRICS:
      ok = NonClientMetrics(uiParam, pvParam);
      break;
    case SPI_GETICONTITLELOGFONT:
      ok = Put(pvParam, InterfaceFont(false));
      break;
    case SPI_GETICONMETRICS: {
      auto* m = static_cast<ICONMETRICSA*>(pvParam);
      if (m == nullptr || m->cbSize != sizeof(ICONMETRICSA)) break;
      m->iHorzSpacing = GetSystemMetrics(SM_CXICONSPACING);
      m->iVertSpacing = GetSystemMetrics(SM_CYICONSPACING);
      m->iTitleWrap = TRUE;
      m->lfFont = InterfaceFont(false);
      ok = true;
      break;
    }
    case SPI_GETMINIMIZEDMETRICS: {
      auto* m = static_cast<MINIMIZEDMETRICS*>(pvParam);
      if (m == nullptr || m->cbSize != sizeof(MINIMIZEDMETRICS)) break;
      m->iWidth = GetSystemMetrics(SM_CXMINIMIZED);
      m->iHorzGap = 0;
      m->iVertGap = 0;
      m->iArrange = GetSystemMetrics(SM_ARRANGE);
      ok = true;
      break;
    }
    case SPI_ICONHORIZONTALSPACING:
      ok = Put(pvParam, GetSystemMetrics(SM_CXICONSPACING));
      break;
    case SPI_ICONVERTICALSPACING:
      ok = Put(pvParam, GetSystemMetrics(SM_CYICONSPACING));
      break;
    case SPI_GETWHEELSCROLLLINES:
      ok = Put(pvParam, UINT{3});
      break;
    case SPI_GETWHEELSCROLLCHARS:
      ok = Put(pvParam, UINT{3});
      break;
    case SPI_GETBEEP:
      ok = Put(pvParam, sys.beep);
      break;
    case SPI_GETSCREENSAVEACTIVE:
      ok = Put(pvParam, sys.screen_save_active);
      break;
    case SPI_GETICONTITLEWRAP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETKEYBOARDCUES:
      ok = Put(pvParam, BOOL{TRUE});
      break;
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETSHOWSOUNDS:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETSCREENREADER:
    case SPI_GETSCREENSAVERRUNNING:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETCURSORSHADOW:
    case SPI_GETUIEFFECTS:
    case SPI_GETCLIENTAREAANIMATION:
      ok = Put(pvParam, BOOL{FALSE});
      break;
    // Mouse acceleration thresholds 6 and 10 with acceleration 1, speed 10 of 20.
    case SPI_GETMOUSE:
      ok = Put(pvParam, std::array<int, 3>{6, 10, 1});
      break;
    case SPI_GETMOUSESPEED:
      ok = Put(pvParam, int{10});
      break;
    case SPI_GETBORDER:
      ok = Put(pvParam, int{1});
      break;
    case SPI_GETKEYBOARDSPEED:
      ok = Put(pvParam, DWORD{31});
      break;
    case SPI_GETKEYBOARDDELAY:
      ok = Put(pvParam, int{1});
      break;
    case SPI_GETSCREENSAVETIMEOUT:
      ok = Put(pvParam, static_cast<int>(sys.screen_save_timeout));
      break;
    case SPI_GETMOUSEHOVERWIDTH:
      ok = Put(pvParam, sys.hover_width);
      break;
    case SPI_GETMOUSEHOVERHEIGHT:
      ok = Put(pvParam, sys.hover_height);
      break;
    case SPI_GETMOUSEHOVERTIME:
      ok = Put(pvParam, sys.hover_time);
      break;
    case SPI_GETMENUSHOWDELAY:
      ok = Put(pvParam, sys.menu_show_delay);
      break;
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
      ok = Put(pvParam, UINT{1});
      break;
    default:
      break;
  }
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (changed && (fWinIni & SPIF_SENDCHANGE)) BroadcastSettingChange(uiAction, changed);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

// The display has one mode, the current one: the host's screen at 32 bits and 60 Hz.
BOOL EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode) {
  if (lpDevMode == nullptr || (lpszDeviceName != nullptr && std::strcmp(lpszDeviceName, "\\\\.\\DISPLAY1") != 0 &&
                               std::strcmp(lpszDeviceName, "DISPLAY") != 0)) {
    return FALSE;
  }
  if (iModeNum != 0 && iModeNum != ENUM_CURRENT_SETTINGS && iModeNum != ENUM_REGISTRY_SETTINGS) return FALSE;
  const System& sys = Sys();
  const WORD driverExtra = lpDevMode->dmDriverExtra;
  DEVMODEA mode = {};
  std::strncpy(reinterpret_cast<char*>(mode.dmDeviceName), "DISPLAY", sizeof mode.dmDeviceName - 1);
  mode.dmSpecVersion = DM_SPECVERSION;
  mode.dmSize = sizeof(DEVMODEA);
  mode.dmDriverExtra = driverExtra;
  mode.dmFields =
      DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY | DM_POSITION | DM_LOGPIXELS;
  mode.dmLogPixels = 96;
  mode.dmBitsPerPel = 32;
  mode.dmPelsWidth = static_cast<DWORD>(sys.screen_w);
  mode.dmPelsHeight = static_cast<DWORD>(sys.screen_h);
  mode.dmDisplayFrequency = 60;
  std::memcpy(lpDevMode, &mode, sizeof mode);
  return TRUE;
}
