// Kept apart because the X11 headers define names (Bool, None, Status) that nothing
// else should see.
#include "host/sdl/sdl_display.h"

#include <poll.h>

#include <SDL_syswm.h>

#include "host/pixel_scale.h"

namespace host::sdl {

// Attach borrows the Xlib display and socket behind an SDL window; the other methods query or
// flush that connection, and until Attach succeeds they return false or do nothing.
bool DisplayConnection::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn the struct's layout, so it is set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
    return true;
  }
#endif
  return false;
}

bool DisplayConnection::HasBufferedEvents() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  // QueuedAlready counts without reading the socket or flushing.
  if (display_) return XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
#endif
  return false;
}

bool DisplayConnection::Readable() const {
  if (fd_ < 0) return false;
  pollfd fds{fd_, POLLIN, 0};
  // The zero timeout makes this a check, not a wait.
  return poll(&fds, 1, 0) > 0;
}

void DisplayConnection::Flush() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_) XFlush(static_cast<Display*>(display_));
#endif
}

int ScaleFromXftDpi() {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  // Xlib owns the string, so it is parsed before the display closes.
  const int scale = ScaleFromXResources(XResourceManagerString(display));
  XCloseDisplay(display);
  return scale;
#else
  return 0;
#endif
}

}  // namespace host::sdl
