// The SDL host: one SDL2 window per surface, drawn through the window surface with
// SDL's framebuffer acceleration turned off (measured under Xvfb, a program animating
// at 10 Hz costs about 0.13 % of a core and 30 wake-ups a second this way, against
// 2.7 % and 640 with it on). SDL's video subsystem starts on first use.
//
// Waiting blocks in SDL's event wait, which sleeps on the display connection; Wake
// pushes an event, which SDL delivers to that wait. Nothing polls.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "host/host.h"

namespace host::sdl {

class SdlHost final : public Host {
 public:
  SdlHost() = default;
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
  bool PollEvent(Event* event) override;
  void Wait(int timeout_ms) override;
  void Wake() override;
  void ScreenSize(int* width, int* height) override;

  // The SDL window of a surface (for tests), or null.
  SDL_Window* WindowOf(SurfaceId id) const;

 private:
  struct Surface {
    SDL_Window* window = nullptr;
    int width = 0, height = 0;  // the client size last set or reported
  };

  bool EnsureVideo();
  Surface* Find(SurfaceId id);
  SurfaceId SurfaceOfWindow(Uint32 windowId) const;
  void WaitWithoutWindows(int timeout_ms);
  // Appends the host events that one SDL event stands for to pending_ (sdl_events.cpp).
  void Translate(const SDL_Event& event);

  // GUI thread only.
  bool videoTried_ = false;
  Uint32 wakeEventType_ = 0;
  std::map<SurfaceId, Surface> surfaces_;
  SurfaceId lastId_ = 0;
  std::deque<Event> pending_;

  // Shared with the threads that call Wake.
  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;  // for the wait while no SDL window exists
  bool videoReady_ = false;
  bool wakePending_ = false;      // a Wake that no Wait has answered yet
  bool wakeEventQueued_ = false;  // our wake event sits in SDL's queue
};

}  // namespace host::sdl
