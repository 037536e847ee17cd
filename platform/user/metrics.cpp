// GetSystemMetrics: the classic set (96 dpi, no themes). The screen size is the host's;
// the sizes derived from it (full screen, maximized) follow it.
#include "user/window_system.h"

int GetSystemMetrics(int nIndex) {
  using namespace user;
  const System& sys = Sys();
  switch (nIndex) {
    case SM_CXSCREEN: return sys.screen_w;
    case SM_CYSCREEN: return sys.screen_h;
    case SM_CXFULLSCREEN: return sys.screen_w;
    case SM_CYFULLSCREEN: return sys.screen_h - kCaptionHeight;
    case SM_CXMAXIMIZED: return sys.screen_w + 2 * kSizingFrameWidth;
    case SM_CYMAXIMIZED: return sys.screen_h + 2 * kSizingFrameWidth;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYMENU: return kMenuHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kFixedFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrameWidth;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdgeWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaptionHeight - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return kDoubleClickWidth;
    case SM_CYDOUBLECLK: return kDoubleClickHeight;
    default: return 0;
  }
}
