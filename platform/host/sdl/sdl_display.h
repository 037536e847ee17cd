// The connection to the display behind SDL's windows, for waiting on it directly.
#pragma once

#include <SDL.h>

namespace host::sdl {

class DisplayConnection {
 public:
  // Finds the connection that `window` lives on. False when SDL's video driver has
  // none that becomes readable as events arrive (only X11 has).
  bool Attach(SDL_Window* window);
  bool attached() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Events read from the connection already (while waiting for a reply, say) that
  // SDL has not taken yet: the connection will not become readable for them.
  bool HasBufferedEvents() const;
  // Whether the connection has bytes to read now (events, most likely).
  bool Readable() const;
  // Sends the requests waiting in the connection's buffer.
  void Flush();

 private:
  void* display_ = nullptr;  // the Xlib Display
  int fd_ = -1;
};

// The scale that Xft.dpi in the X server's resource database asks for (pixel_scale.h),
// read through a short connection of its own, as SDL's is not reachable before its
// first window; 0 when Xft.dpi is not set or the server cannot be reached.
int ScaleFromXftDpi();

}  // namespace host::sdl
