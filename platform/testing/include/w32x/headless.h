// Our own extension, not Win32: the headless host, for tests and the snapshot tool.
//
// Surfaces live in memory, and the host keeps a copy of everything presented to each,
// so a test sees exactly what reached the "screen". Input is scripted: injected events
// queue up in order, from any thread. An idle handler lets a script run on the GUI
// thread whenever the program has nothing left to do: the window system calls Wait
// only when nothing at all is pending and every window is painted, and with a handler
// set, Wait runs it once instead of blocking. Together with the virtual clock
// (w32x/clock.h) this drives a program deterministically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace w32x {

// What the headless host knows of one surface.
struct HeadlessSurface {
  host::SurfaceId id = 0;
  std::string title;  // ANSI, as given
  int x = 0, y = 0;
  int width = 0, height = 0;
  uint32_t flags = 0;  // host::SurfaceFlags
  bool visible = false;
  // What the window system last asked the window manager for, or what a scripted user
  // did (InjectStateChange).
  host::SurfaceState state = host::SurfaceState::Normal;
  // width * height pixels, 0x00RRGGBB, rows width apart: the last pixels presented at
  // each point, black where nothing was presented yet. A resize keeps the overlap.
  std::vector<uint32_t> screen;
  int presents = 0;          // Present calls that showed at least one pixel
  host::Rect lastPresented;  // the clipped rectangle of the latest of them

  // The pixel on the screen at (px, py); 0 outside the surface.
  uint32_t ScreenPixel(int px, int py) const;
};

// The pointer the window system last asked the headless host to show.
struct HeadlessPointer {
  uintptr_t key = 0;  // 0: no pointer shown
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> argb;  // a copy of the image
  int changes = 0;             // SetPointer calls
};

// A sound the window system asked the headless host to play.
struct HeadlessSound {
  std::vector<unsigned char> wave;  // the WAV file's bytes
  bool loop = false;
  bool wait = false;
};

class HeadlessHost final : public host::Host {
 public:
  HeadlessHost();
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // host::Host
  host::SurfaceId CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) override;
  void DestroySurface(host::SurfaceId id) override;
  void ShowSurface(host::SurfaceId id, bool visible) override;
  void MoveSurface(host::SurfaceId id, int x, int y, int width, int height) override;
  void SetSurfaceTitle(host::SurfaceId id, const char* title) override;
  void RaiseSurface(host::SurfaceId id) override;
  void FocusSurface(host::SurfaceId id) override;
  void SetSurfaceState(host::SurfaceId id,
                       host::SurfaceState state) override;  // raises it and makes it the focused one
  void Present(host::SurfaceId id, const host::PixelView& pixels, const host::Rect& changed) override;
  void ShowPresented() override {}  // presents reach the screen copy at once
  bool PollEvent(host::Event* event) override;
  // Runs the idle handler if one is set and nothing is pending; otherwise blocks until
  // an event is injected, Wake() is called or timeout_ms passes on the clock (under the
  // virtual clock, when virtual time reaches it).
  void Wait(int timeoutMs) override;
  void Wake() override;
  // Runs the idle handler once, unless an idle handler is running already (a step
  // that polls must not run the steps after it from inside itself) or idle time is
  // held.
  void Idle() override;
  void ScreenSize(int* width, int* height) override;  // 1024 x 768 unless SetScreenSize
  // An in-memory clipboard, kept as given; empty text counts as no text.
  bool SetClipboardText(std::string_view ansi) override;
  bool GetClipboardText(std::string* ansi) override;
  void SetPointer(uintptr_t key, const host::PointerImage& image) override;
  // Queues a MouseMove to the topmost visible surface under the point, if any.
  void WarpPointer(int x, int y) override;
  const HeadlessPointer& Pointer() const;  // GUI thread
  // Sounds are recorded, not heard. A looping sound plays until StopWave or the next
  // sound; any other ends at once.
  bool PlayWave(const void* bytes, size_t size, bool loop, bool wait) override;
  void StopWave() override;
  bool WavePlaying() override;
  const std::vector<HeadlessSound>& Sounds() const;  // every sound played, in order
  void ClearSounds();

  // Surfaces, on the GUI thread. Null for an id that does not (or no longer) exist.
  const HeadlessSurface* FindSurface(host::SurfaceId id) const;
  // Every surface, the topmost first: each new or raised surface goes on top.
  std::vector<host::SurfaceId> SurfacesTopFirst() const;
  // The surface that has the keyboard focus of the screen, 0 for none.
  host::SurfaceId FocusedSurface() const;

  // Scripted input, from any thread. Each event is stamped with GetTickCount() and
  // with the modifier keys (Shift, Ctrl, Alt) that the injected key events hold down.
  // Events for a surface that does not exist are delivered all the same; the window
  // system ignores them, as it must for a real host's late events.
  void InjectMouseMove(host::SurfaceId surface, int x, int y);
  void InjectMouseButton(host::SurfaceId surface, int button, bool down, int x, int y);  // 1 left, 2 right, 3 middle
  void InjectMouseWheel(host::SurfaceId surface, int delta, int x, int y);
  void InjectKey(host::SurfaceId surface, uint32_t vk, bool down, bool repeat = false);
  void InjectText(host::SurfaceId surface, std::string_view ansi);  // one Text event per byte
  void InjectClose(host::SurfaceId surface);
  // The user minimizes, maximizes or restores the surface with the window manager: its
  // state changes at once and the event is queued. On the GUI thread, which owns the
  // surfaces.
  void InjectStateChange(host::SurfaceId surface, host::SurfaceState state);
  // Any other event (moves, resizes, exposes, focus changes), as given but for the
  // stamp; its own modifiers are added to those held.
  void Inject(host::Event event);
  size_t PendingEvents() const;
  // On the GUI thread: the screen changes to width x height; ScreenSize reports it, and a
  // DisplayChanged event is queued as a display would send one.
  void SetScreenSize(int width, int height);

  // The handler Wait runs on the GUI thread when the program is idle; an empty one
  // makes Wait block again.
  void SetIdleHandler(std::function<void()> handler);
  // While held, a peek that finds nothing runs no idle handler: the test driver's own
  // pumping is not the program's idle time.
  void HoldIdle(bool hold);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The process's headless host: created on the first call, installed with
// host::SetHost (again on every call), and kept until the process ends.
HeadlessHost& InstallHeadlessHost();

}  // namespace w32x
