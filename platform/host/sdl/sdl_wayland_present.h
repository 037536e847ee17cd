// Presents onto the Wayland surface behind an SDL window.
//
// SDL 2.26's Wayland driver has no software window surface: SDL_GetWindowSurface
// fails with framebuffer acceleration off, and with it on goes through EGL at many
// times the memory. So the pixels go as the X11 path sends them, around SDL: into a
// wl_shm buffer of the presenter's own (a memfd that the compositor maps), attached to
// the window's wl_surface, with damage for the changed rectangles only.
//
// On an output with a scale the buffer has that many pixels for each of the window's,
// each pixel of ours a block, and says so with its buffer scale: the compositor shows
// it as it is, where it would enlarge (and blur) a buffer of the window's size.
//
// A commit waits for the compositor's frame callback of the one before, so that the
// program never commits faster than the compositor shows: rectangles presented in the
// meantime gather as damage and go with the commit that the callback lets out. The
// compositor reads the buffer while it holds it, as the X server reads a shared
// segment: a rectangle written then is followed by its damage in the next commit, so
// what the screen shows is never behind the pixels for longer than a frame.
//
// A Wayland surface takes a buffer only once the shell has given it its role, which
// SDL does when it shows the window; a hidden window gets none (Shown). Its
// decorations are subsurfaces that libdecor draws, and they change with the commits of
// the window's surface only: the SDL host commits after each window event too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "host/host.h"

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_shm;
struct wl_surface;

namespace host::sdl {

class WaylandPresenter {
 public:
  WaylandPresenter() = default;
  ~WaylandPresenter() { Detach(); }
  WaylandPresenter(const WaylandPresenter&) = delete;
  WaylandPresenter& operator=(const WaylandPresenter&) = delete;

  // Takes the Wayland surface of `window`. False (and unattached) when it has none or
  // the compositor offers no shared memory buffers.
  bool Attach(SDL_Window* window);
  // Before the SDL window goes.
  void Detach();

  // Copies the rectangle `r` of `pixels` into the buffer, each pixel a block of
  // `windowScale` times the output's scale, and notes it as damage. The caller clips
  // `r` to the pixels and to what a window shows at `windowScale`. Nothing reaches the
  // compositor before Commit.
  void Put(const PixelView& pixels, const Rect& r, int windowScale);
  // The scale of the output the window is on: the buffer has that many pixels for
  // each of the window's. A new scale takes effect with the next Put, which then
  // draws a new buffer from all of the pixels.
  void SetOutputScale(int scale) {
    if (scale != outputScale_) noteNextFrame_ = true;
    outputScale_ = scale;
  }
  int outputScale() const { return outputScale_; }
  // Commits the damage gathered so far, unless the compositor has not shown the last
  // commit yet; its frame callback commits then.
  void Commit();
  // After SDL has shown the window (the whole buffer goes with the next commit), or
  // before it hides it.
  void Shown(bool visible);
  // Shows nothing of the window, which stays mapped: one transparent pixel in place of
  // the buffer. (Debian's SDL 2.26 with libdecor 0.1.1 crashes on the next configure
  // of a window it has hidden and shown again, or destroyed.) Shown(true) ends it.
  void Conceal();
  // After SDL has handled an event of the window's: what SDL and libdecor changed of
  // the surface's state (an acknowledged configure, the decorations that libdecor
  // draws in subsurfaces of ours) takes effect only with a commit of the surface,
  // which SDL leaves to whoever draws. Commits as soon as the compositor allows.
  void CommitState();

  // Whether the compositor has shown the window's first frame since it was shown or
  // given a new output scale; true once for each, and not again until the next.
  // (Weston tells a surface and its subsurfaces which output they are on before it
  // reports the frame done: libdecor has seen the output by then.)
  bool TakeFirstFrameShown() { return std::exchange(firstFrameShown_, false); }

  // For tests: commits sent, and whether one waits for its frame callback.
  uint64_t commits() const { return commits_; }
  bool waitingForFrame() const { return frame_ != nullptr; }

 private:
  // A buffer of width x height pixels; false (and none) when memory is short.
  bool MakeBuffer(int width, int height);
  void DropBuffer();
  void Send();
  static void FrameDone(void* data, wl_callback* callback, uint32_t time);

  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_shm* shm_ = nullptr;
  bool damageInBufferPixels_ = false;  // wl_surface version 4 and later
  int outputScale_ = 1;                // of the output the window is on (SetOutputScale)

  wl_buffer* buffer_ = nullptr;
  uint32_t* pixels_ = nullptr;  // the buffer's memory, mapped here too
  size_t bytes_ = 0;
  int width_ = 0, height_ = 0;

  std::vector<Rect> damage_;  // in buffer pixels, not committed yet
  bool attachNext_ = false;   // the next commit attaches the buffer (new, or shown again)
  bool shown_ = false;
  bool stateChanged_ = false;     // a commit is due even without damage
  wl_callback* frame_ = nullptr;  // the frame callback of the last commit, until done
  bool noteNextFrame_ = false;    // the next commit's frame is a first (Shown, SetOutputScale)
  bool noteFrame_ = false;        // frame_ is that first frame's callback
  bool firstFrameShown_ = false;  // TakeFirstFrameShown
  wl_buffer* clear_ = nullptr;    // one transparent pixel (Conceal)
  uint64_t commits_ = 0;
};

}  // namespace host::sdl
