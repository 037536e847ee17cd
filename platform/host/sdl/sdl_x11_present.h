// Presents straight onto the X11 window behind an SDL window.
//
// SDL's window surface on X11 costs a copy into its shared-memory image and a round
// trip to the server (XSync) each time rectangles are shown, which under Xvfb was a
// third of the program's wake-ups. Here the pixels go from the window system's own
// surface to the window with XPutImage, which copies them into the request stream,
// so the frame only needs a flush: no wait for the server, no second copy of the
// surface in memory. (Shared-memory images would save that copy too, but then each
// put needs a completion event before the pixels may change again.)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "host/host.h"

namespace host::sdl {

class X11Presenter {
 public:
  X11Presenter() = default;
  ~X11Presenter() { Detach(); }
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Takes the X11 window of `window`. False (and unattached) when it has none, or
  // when its visual does not hold our 0x00RRGGBB words as they are.
  bool Attach(SDL_Window* window);
  // Before the SDL window goes.
  void Detach();
  bool attached() const { return gc_ != nullptr; }

  // Sends the rectangle `r` of `pixels` (inside both, clipped by the caller) to the
  // window at the same place. It may sit in the connection's buffer until Flush.
  void Put(const PixelView& pixels, const Rect& r);
  // Sends what the connection holds, without waiting for an answer.
  void Flush();

 private:
  // One XPutImage of rows `pitch` bytes apart, shown at (x, y).
  void PutRows(const uint32_t* rows, int width, int height, int pitch, int x, int y);

  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  void* gc_ = nullptr;  // GC
  int depth_ = 0;
  std::unique_ptr<uint32_t[]> band_;  // parts of rows, gathered (Put); made on first use
  size_t bandPixels_ = 0;
};

}  // namespace host::sdl
