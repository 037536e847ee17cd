// The SDL host: one SDL2 window per surface, drawn through the window surface with
// SDL's framebuffer acceleration turned off (measured under Xvfb, a program animating
// at 10 Hz costs about 0.13 % of a core and 30 wake-ups a second this way, against
// 2.7 % and 640 with it on). SDL's video subsystem starts on first use.
//
// Presents copy into the window surface at once; the rectangles go to the screen
// together when the window system has painted a whole frame (ShowPresented, or Wait),
// because SDL waits for the display server each time it shows some.
//
// Waiting blocks in poll() on the display connection and on an eventfd that Wake
// writes, so a wake from another thread goes straight to the GUI thread without a trip
// through the display server. (SDL's own wait wakes through the server: under Xvfb
// that cost the waking thread most of its time and eight more context switches a
// second at 10 Hz.) On a display whose connection SDL does not expose, SDL's wait is
// used, and wakes reach it as SDL events. Nothing polls.
#pragma once

#include <SDL.h>

#include <atomic>
#include <deque>
#include <map>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_display.h"

namespace host::sdl {

class SdlHost final : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  SurfaceId CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) override;
  void DestroySurface(SurfaceId id) override;
  void ShowSurface(SurfaceId id, bool visible) override;
  void MoveSurface(SurfaceId id, int x, int y, int width, int height) override;
  void SetSurfaceTitle(SurfaceId id, const char* title) override;
  void RaiseSurface(SurfaceId id) override;
  void Present(SurfaceId id, const PixelView& pixels, const Rect& changed) override;
  void ShowPresented() override;
  bool PollEvent(Event* event) override;
  void Wait(int timeout_ms) override;
  void Wake() override;
  void ScreenSize(int* width, int* height) override;

  // The SDL window of a surface (for tests), or null.
  SDL_Window* WindowOf(SurfaceId id) const;

 private:
  struct Surface {
    SDL_Window* window = nullptr;
    int width = 0, height = 0;      // the client size last set or reported
    std::vector<SDL_Rect> unshown;  // in the window surface, not yet on the screen
  };

  bool EnsureVideo();
  Surface* Find(SurfaceId id);
  SurfaceId SurfaceOfWindow(Uint32 windowId) const;
  bool DrainWakes();
  // Appends the host events that one SDL event stands for to pending_ (sdl_events.cpp).
  void Translate(const SDL_Event& event);

  // GUI thread only.
  bool videoTried_ = false;
  bool videoReady_ = false;
  DisplayConnection display_;  // attached once a window shows which connection it is
  std::map<SurfaceId, Surface> surfaces_;
  SurfaceId lastId_ = 0;
  std::deque<Event> pending_;

  // Shared with the threads that call Wake.
  int wakeFd_ = -1;  // an eventfd: Wake adds to it, Wait drains it
  Uint32 wakeEventType_ = 0;
  std::atomic<bool> pushWakes_{false};        // SDL's own wait is in use
  std::atomic<bool> wakeEventQueued_{false};  // our wake event sits in SDL's queue
};

}  // namespace host::sdl
