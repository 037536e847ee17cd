// The SDL host: one SDL2 window per surface. SDL creates the windows and delivers
// their events; the pixels reach the screen one of three ways.
//
// On Wayland they go into a shared memory buffer of our own that is attached to the
// window's Wayland surface (sdl_wayland_present.h): SDL 2.26 has no software window
// surface there. Waiting then uses SDL's wait (below). The windows are made without
// the EGL surface that SDL 2.26 gives a Wayland window (sdl_wayland_windows.h).
//
// On X11 they go from the window system's surface straight to the window, from shared
// memory where the server can read it (SharesPixels) and with XPutImage otherwise,
// and a frame ends with a flush (sdl_x11_present.h): no copy into SDL's window
// surface, no second copy of the surface in memory and no round trip to the server
// per frame.
//
// Elsewhere (or when asked) the window surface is used, with SDL's framebuffer
// acceleration turned off, which costs far less. Presents copy into the window
// surface at once; the rectangles go to the screen together when the window system
// has painted a whole frame (ShowPresented, or Wait), because SDL waits for the
// display server each time it shows some.
//
// Waiting blocks in poll() on the display connection and on an eventfd that Wake
// writes, so a wake from another thread goes straight to the GUI thread without a trip
// through the display server. (SDL's own wait wakes through the server: under Xvfb
// that cost the waking thread most of its time and eight more context switches a
// second at 10 Hz.) SDL's events are pumped from the connection only when the wait
// saw it readable or Xlib holds events already read. On a display whose connection
// SDL does not expose, SDL's wait is used, and wakes reach it as SDL events. Nothing
// polls.
//
// On a dense screen the program, which knows nothing of DPI, keeps its 96-dpi sizes:
// each window is the surface's size times a whole factor, each pixel shown as a block
// (pixel_scale.h), and positions, sizes and mouse points from the display are divided
// by the factor before the window system sees them.
//
// docs/performance.md has the measurements behind these choices.
#pragma once

#include <SDL.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_wayland_present.h"
#include "host/sdl/sdl_x11_present.h"

namespace host::sdl {

class SdlHost final : public Host {
 public:
  enum class PresentPath {
    Direct,         // XPutImage where the window is an X11 window, else the window surface
    WindowSurface,  // always SDL's window surface
  };

  explicit SdlHost(PresentPath path = PresentPath::Direct);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  SurfaceId CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) override;
  void DestroySurface(SurfaceId id) override;
  void ShowSurface(SurfaceId id, bool visible) override;
  void MoveSurface(SurfaceId id, int x, int y, int width, int height) override;
  void SetSurfaceTitle(SurfaceId id, const char* title) override;
  void RaiseSurface(SurfaceId id) override;
  void FocusSurface(SurfaceId id) override;
  void SetSurfaceOwner(SurfaceId id, SurfaceId owner) override;
  void SetSurfaceState(SurfaceId id, SurfaceState state) override;  // sdl_window_state.cpp
  void Present(SurfaceId id, const PixelView& pixels, const Rect& changed) override;
  void ShowPresented() override;
  bool SharesPixels() const override { return presentPath_ == PresentPath::Direct; }
  bool PollEvent(Event* event) override;
  void Wait(int timeout_ms) override;
  void Wake() override;
  void ScreenSize(int* width, int* height) override;
  bool SetClipboardText(std::string_view ansi) override;  // sdl_clipboard.cpp
  bool GetClipboardText(std::string* ansi) override;
  void SetPointer(uintptr_t key, const PointerImage& image) override;  // sdl_pointer.cpp
  void ForgetPointer(uintptr_t key) override;
  void WarpPointer(int x, int y) override;
  bool PlayWave(const void* bytes, size_t size, bool loop, bool wait) override;  // sdl_audio.cpp
  void StopWave() override;
  bool WavePlaying() override;
  // The sound's player (for tests).
  WavePlayer& audio() { return audio_; }

  // The SDL cursor made for a pointer key (for tests), or null.
  SDL_Cursor* CursorOf(uintptr_t key) const;
  // The SDL window of a surface (for tests), or null.
  SDL_Window* WindowOf(SurfaceId id) const;
  // Whether a surface's presents go straight to its X11 window or Wayland surface (for
  // tests).
  bool PresentsDirectly(SurfaceId id) const;
  // Whether the last present of a surface went through shared memory (for tests).
  bool PresentedShared(SurfaceId id) const;
  // Each surface pixel is shown as a scale x scale block (for tests; 1 before the
  // display is open).
  int scale() const { return scale_; }

 private:
  struct Surface {
    SDL_Window* window = nullptr;
    int width = 0, height = 0;      // the client size last set or reported
    std::vector<SDL_Rect> unshown;  // in the window surface, not yet on the screen
    SDL_Surface* screen = nullptr;  // the window surface last presented into, and its size
    int screenWidth = 0, screenHeight = 0;
    std::unique_ptr<X11Presenter> direct;       // null where presents go through the window surface
    bool unflushed = false;                     // direct puts not yet sent
    std::unique_ptr<WaylandPresenter> wayland;  // on Wayland, in place of `direct`
    bool uncommitted = false;                   // Wayland puts not yet committed
    SurfaceId owner = 0;                        // kept above this one (SetSurfaceOwner)
    uint32_t flags = 0;                         // kSurface* of CreateSurface
    SurfaceState state = SurfaceState::Normal;  // as last asked for or reported
  };

  bool EnsureVideo();
  Surface* Find(SurfaceId id);
  SurfaceId SurfaceOfWindow(Uint32 windowId) const;
  // Whether the window is a concealed one kept for reuse; the compositor may still
  // give it the keyboard.
  bool IsParked(Uint32 windowId) const;
  bool DrainWakes();
  // ShowPresented; true when it flushed the display connection.
  bool ShowPending();
  // Moves what the display connection brought into SDL's queue, when it brought any.
  void PumpIfReadable();
  // On Wayland, has libdecor draw the frame of each window again that the compositor
  // has just shown on an output with a scale. libdecor 0.1.1's cairo plugin commits
  // each part of a frame before it damages it, so a draw shows with the damage of the
  // draw before: when the parts come onto an output of scale 2 and are drawn at twice
  // the pixels, the compositor takes only the part that the draw at scale 1 damaged,
  // and half the title bar stays blank.
  void RedrawScaledFrames();
  // Appends the host events that one SDL event stands for to pending_ (sdl_events.cpp).
  void Translate(const SDL_Event& event);
  // Queues DisplayChanged when the screen's size is not the one last reported.
  void NoteScreenSize();
  // The whole factor surfaces are shown at: the environment's, else the desktop's.
  int ChooseScale() const;
  // On Wayland, the scale of the output `window` is on: SDL 2.26 lists the output's
  // own resolution as its display's first mode, and the logical one as the desktop's.
  static int OutputScaleOf(SDL_Window* window);
  // A surface side as the window's side, and the part of one a window can show.
  int WindowSide(int side) const;
  int ShownSide(int side) const;
  // A window side, or a distance on the screen, in surface pixels.
  int SurfaceSide(int windowSide) const;

  // GUI thread only.
  const PresentPath presentPath_;
  bool videoTried_ = false;
  bool videoReady_ = false;
  DisplayConnection display_;         // attached once a window shows which connection it is
  int scale_ = 1;                     // chosen when the display opens
  Uint32 windowFlags_ = 0;            // for every window (UseWindowsWithoutEgl)
  std::vector<uint32_t> scaledRect_;  // a presented rectangle, scaled for the window surface
  std::map<SurfaceId, Surface> surfaces_;
  // Wayland windows of destroyed surfaces, concealed and kept for reuse (DestroySurface).
  struct Parked {
    SDL_Window* window = nullptr;
    std::unique_ptr<WaylandPresenter> wayland;
  };
  std::vector<Parked> parked_;
  // On Wayland, shows or conceals a window that SDL has shown once (ShowSurface).
  void ConcealOnWayland(Surface& surface, bool concealed);
  SurfaceId lastId_ = 0;
  std::deque<Event> pending_;
  std::map<uintptr_t, SDL_Cursor*> cursors_;  // SetPointer's, by key
  WavePlayer audio_;
  int reportedWidth_ = 0, reportedHeight_ = 0;  // the screen size the window system has
  // The time of the focus gain just translated, while only key presses follow it: SDL
  // reports the keys held when a window gets the focus as presses queued right behind
  // the gain, at its time or a moment later (its keymap reconciling on X11).
  bool heldKeysMayFollow_ = false;
  Uint32 focusGainedAt_ = 0;
  // The connection may have brought events SDL has not taken: at start, after a wait
  // that saw it readable, and after calls that talk to the server.
  bool mayHaveEvents_ = true;

  // Shared with the threads that call Wake.
  int wakeFd_ = -1;  // an eventfd: Wake adds to it, Wait drains it
  Uint32 wakeEventType_ = 0;
  std::atomic<bool> pushWakes_{false};        // SDL's own wait is in use
  std::atomic<bool> wakeEventQueued_{false};  // our wake event sits in SDL's queue
};

}  // namespace host::sdl
