#include "host/sdl/sdl_x11_focus.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace host::sdl {
namespace {

// The two windows whose focus events the round trip made.
struct FocusPair {
  ::Window shown;
  ::Window before;
};

Bool IsRoundTripFocusEvent(Display* /*display*/, XEvent* event, XPointer arg) {
  const auto* pair = reinterpret_cast<const FocusPair*>(arg);
  if (event->type != FocusIn && event->type != FocusOut) return False;
  return event->xfocus.window == pair->shown || event->xfocus.window == pair->before ? True : False;
}

}  // namespace

void ShowWithoutFocus(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_ShowWindow(window);
    return;
  }
  Display* display = info.info.x11.display;
  FocusPair pair{info.info.x11.window, None};
  int revert = RevertToNone;
  XGetInputFocus(display, &pair.before, &revert);
  SDL_ShowWindow(window);
  ::Window now = None;
  int nowRevert = RevertToNone;
  XGetInputFocus(display, &now, &nowRevert);
  if (now != pair.shown || pair.before == pair.shown) return;
  XSetInputFocus(display, pair.before, revert, CurrentTime);
  // After the sync every focus event of the round trip is in Xlib's queue.
  XSync(display, False);
  XEvent event;
  while (XCheckIfEvent(display, &event, IsRoundTripFocusEvent, reinterpret_cast<XPointer>(&pair))) {
  }
}

}  // namespace host::sdl
