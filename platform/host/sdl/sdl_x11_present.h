// Presents straight onto the X11 window behind an SDL window.
//
// SDL's window surface on X11 costs a copy into its shared-memory image and a round
// trip to the server (XSync) each time rectangles are shown, which under Xvfb was a
// third of the program's wake-ups. Here the pixels go from the window system's own
// surface to the window, and the frame only needs a flush: no wait for the server, no
// second copy of the surface in memory.
//
// Pixels that lie in a shared memory segment (PixelMemory) go with XShmPutImage: the
// request names the segment and a rectangle of it, and the server copies the pixels
// itself, so nothing of them passes through the connection. The server attaches each
// segment once, on its first put; that one time waits for its answer, to learn whether
// it can (a server on another machine cannot). Other pixels, and every put after a
// failed attach, go with XPutImage, which copies them into the request stream. Puts
// ask for no completion event: the server may read a rectangle while the next frame is
// being drawn into it, but every change is followed by a put of its rectangle, so what
// the window shows is never behind the pixels for longer than until the next flush.
//
// On a dense screen each pixel is shown as a block of scale x scale (pixel_scale.h):
// the changed rectangle is scaled into a surface-sized buffer of the presenter's own,
// in shared memory where the server can attach it, and put from there the same way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "host/host.h"
#include "host/pixel_memory.h"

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

  // Sends the rectangle `r` of `pixels` to the window at the same place, each pixel a
  // `scale` x `scale` block there. The caller clips `r` to the pixels and to what the
  // window shows at `scale`. The put may sit in the connection's buffer until Flush.
  void Put(const PixelView& pixels, const Rect& r, int scale = 1);
  // Whether the last put went through shared memory (for tests).
  bool putShared() const { return putShared_; }
  // Sends what the connection holds, without waiting for an answer.
  void Flush();

 private:
  // Put at scale 1.
  void PutView(const PixelView& pixels, const Rect& r);
  // One XPutImage of rows `pitch` bytes apart, shown at (x, y).
  void PutRows(const uint32_t* rows, int width, int height, int pitch, int x, int y);
  // XShmPutImage of `r`; false when the segment cannot be used.
  bool PutShared(const PixelView& pixels, const Rect& r);
  // Makes `segment` the one the server has attached for this window; false when the
  // server cannot attach it.
  bool AttachSegment(const SharedPixels& segment);
  void DetachSegment();

  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  void* gc_ = nullptr;  // GC
  int depth_ = 0;
  std::unique_ptr<uint32_t[]> band_;  // parts of rows, gathered (Put); made on first use
  size_t bandPixels_ = 0;

  bool shm_ = false;          // the server has the shared memory extension
  uint64_t attached_ = 0;     // serial of the segment the server has attached, 0 none
  unsigned long shmSeg_ = 0;  // its ShmSeg
  bool putShared_ = false;

  PixelMemory scaled_;  // the scaled surface, at scales above 1
  int scaledWidth_ = 0, scaledHeight_ = 0;
};

}  // namespace host::sdl
