// GetSystemMetrics: the classic set (96 dpi, no themes). The screen size is the host's;
// the sizes derived from it (full screen, maximized) follow it.
#include "user/window_system.h"

int GetSystemMetrics(int nIndex) {
  using namespace user;
  const System& sys = Sys();
  switch (nIndex) {
    case SM_CXSCREEN:
      return sys.screen_w;
    case SM_CYSCREEN:
      return sys.screen_h;
    case SM_CXFULLSCREEN:
      return sys.screen_w;
    case SM_CYFULLSCREEN:
      return sys.screen_h - kCaptionHeight;
    case SM_CXMAXIMIZED:
      return sys.screen_w + 2 * kSizingFrameWidth;
    case SM_CYMAXIMIZED:
      return sys.screen_h + 2 * kSizingFrameWidth;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return kScrollBarSize;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CYMENU:
      return kMenuHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kFixedFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kSizingFrameWidth;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdgeWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kCaptionHeight - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXDOUBLECLK:
      return kDoubleClickWidth;
    case SM_CYDOUBLECLK:
      return kDoubleClickHeight;
    // The maximized window's frame lies outside the screen, and tracking may go a
    // little further still.
    case SM_CXMAXTRACK:
      return sys.screen_w + 12;
    case SM_CYMAXTRACK:
      return sys.screen_h + 12;
    // One screen, at the origin of the virtual screen.
    case SM_CXVIRTUALSCREEN:
      return sys.screen_w;
    case SM_CYVIRTUALSCREEN:
      return sys.screen_h;
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
      return 1;
    // A mouse with three buttons and a wheel, over a network.
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_NETWORK:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    // Minimized windows are 160 x 24 and hidden, as with a task bar.
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING:
      return 160;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING:
      return 24;
    case SM_ARRANGE:
      return ARW_HIDE;
    // Small captions are 15 pixels high with 12 x 15 buttons; menu-bar buttons and
    // check marks as the platform's classic metrics have them.
    case SM_CYSMCAPTION:
      return 16;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 15;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return kCaptionHeight - 1;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return 1;
    case SM_CARETBLINKINGENABLED:
      return 1;
    // Everything else is absent on this display: no second monitor origin, no pen,
    // debugging, swapped buttons, East Asian or right-to-left input, tablet, media
    // centre, horizontal wheel, padded border, touch, remote session or shutdown.
    default:
      return 0;
  }
}
