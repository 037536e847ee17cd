// The host interface: the one boundary between the window system and whatever shows
// its top-level windows. Everything above it (window tree, Z-order, queues, painting,
// controls) lives once in platform/user; a host only keeps surfaces, shows pixels,
// waits for events and reports input.
//
// Threading: every call is made on the GUI thread except Wake(), which any thread
// may call to end a Wait() early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

using SurfaceId = uint32_t;  // 0 is never a valid surface

// The shared memory segment that holds a block of pixels (pixel_memory.h), so that a
// display server on the same machine can read them where they are.
struct SharedPixels {
  int id = -1;                 // System V segment id; -1: the pixels are not in one
  uint64_t serial = 0;         // unique in the process, unlike ids, which come back
  const void* base = nullptr;  // where the segment starts in this process
  size_t bytes = 0;
};

// A block of 32-bit pixels, each 0x00RRGGBB (the byte order of a 32-bit DIB).
struct PixelView {
  PixelView() = default;
  PixelView(uint32_t* pixels_, int width_, int height_, int pitch_, const SharedPixels& shared_ = {})
      : pixels(pixels_), width(width_), height(height_), pitch(pitch_), shared(shared_) {}

  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;        // bytes from one row to the next
  SharedPixels shared;  // the segment the pixels lie in, if any
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A pointer image: width * height pixels, 0xAARRGGBB with straight alpha, top row
// first, rows width apart; the hotspot is the pixel that points.
struct PointerImage {
  const uint32_t* argb = nullptr;
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
};

enum SurfaceFlags : uint32_t {
  kSurfaceResizable = 1u << 0,  // the frame can be dragged to a new size
  kSurfaceTopmost = 1u << 1,    // stays above the other surfaces (system-modal boxes)
  kSurfaceNoFrame = 1u << 2,    // no caption or border from the window manager (popups)
  // Never takes the display's keyboard focus, not even when it shows (menus, tooltips,
  // drop-down lists): the window that has the focus keeps it.
  kSurfaceNoFocus = 1u << 3,
};

// How the window manager shows a surface: at its own rectangle, maximized over the
// screen, or minimized to an icon or a task-bar entry.
enum class SurfaceState : uint8_t { Normal, Minimized, Maximized };

enum class EventKind : uint8_t {
  MouseMove,     // x, y in surface coordinates
  MouseButton,   // button 1 left, 2 right, 3 middle; down; x, y
  MouseWheel,    // delta in wheel units (120 a notch)
  Key,           // vk (Win32 virtual-key code), down, repeat
  Text,          // one ANSI character typed (after keyboard layout), in ch; the host is the
                 // layout, so Return, Backspace, Tab, Escape and Ctrl+letter give their
                 // control characters here too
  CloseRequest,  // the user asked to close the surface (close box, window manager)
  Moved,         // the window manager moved the surface to x, y (screen)
  Resized,       // the user resized the surface to width, height (client area)
  Exposed,       // the host lost the pixels of a rectangle and asks for them again
  FocusGained,
  FocusLost,
  DisplayChanged,  // the screen is now width x height pixels (surface 0)
  StateChanged,    // the user minimized, maximized or restored the surface through the
                   // window manager: it is now in `state`
};

struct Event {
  EventKind kind = EventKind::MouseMove;
  SurfaceId surface = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;
  int button = 0;
  int delta = 0;
  bool down = false;
  bool repeat = false;
  uint32_t vk = 0;
  char ch = 0;
  uint32_t modifiers = 0;  // MK_SHIFT / MK_CONTROL bits, plus kModAlt
  uint32_t time = 0;       // host tick count in milliseconds
  SurfaceState state = SurfaceState::Normal;
};

constexpr uint32_t kModAlt = 1u << 16;

class Host {
 public:
  virtual ~Host() = default;

  // Surfaces: the client-area-sized pixel content of a top-level window. The window
  // system owns the pixels; Present hands the host a rectangle of them to show.
  // Positions are screen coordinates of the surface's top-left pixel; the window
  // manager puts its caption and frame around it. A surface is created hidden. Sides
  // are clamped to 0..32767, the most a window system shows.
  virtual SurfaceId CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) = 0;
  virtual void DestroySurface(SurfaceId id) = 0;
  virtual void ShowSurface(SurfaceId id, bool visible) = 0;
  virtual void MoveSurface(SurfaceId id, int x, int y, int width, int height) = 0;
  virtual void SetSurfaceTitle(SurfaceId id, const char* title) = 0;
  virtual void RaiseSurface(SurfaceId id) = 0;
  // Raises the surface and gives it the display's keyboard focus, for the top-level
  // window that the window system activates. Where no window manager moves the focus
  // (a bare X server), it would otherwise stay wherever the last window left it, with
  // none at all once that window is gone.
  virtual void FocusSurface(SurfaceId id) = 0;
  // The surface of the window that owns this one (a message box's form): where the
  // display lets it, the host keeps the surface above its owner. Before the first show.
  virtual void SetSurfaceOwner(SurfaceId id, SurfaceId owner) { (void)id, (void)owner; }
  // Asks the window manager to minimize, maximize or restore a shown surface; the
  // window system has moved and sized it for the state already. Where no window
  // manager acts on the request (a bare X server), the surface stays as it is.
  virtual void SetSurfaceState(SurfaceId id, SurfaceState state) { (void)id, (void)state; }
  virtual void Present(SurfaceId id, const PixelView& pixels, const Rect& changed) = 0;
  // A host may hold presented rectangles back to show those of one frame together (the
  // SDL host pays a round trip to the display server per showing). ShowPresented shows
  // everything presented so far, and Wait does so before it blocks. The window system
  // calls it when it has painted all it can without waiting (at the end of a peek).
  virtual void ShowPresented() = 0;
  // Whether surfaces' pixels should live in shared memory segments (PixelMemory), which
  // this host hands to its display server by name instead of copying their contents.
  virtual bool SharesPixels() const { return false; }

  // Events: PollEvent takes one pending event without blocking. Wait blocks until an
  // event is pending, Wake() is called, or timeout_ms passes (negative: no timeout).
  // A Wake() that comes while nobody waits ends the next Wait at once, so a wake sent
  // between the window system's last look at its queues and its Wait is not lost.
  virtual bool PollEvent(Event* event) = 0;
  virtual void Wait(int timeout_ms) = 0;
  virtual void Wake() = 0;
  // The program looked for a message without waiting and found none (a PeekMessageA
  // loop polls this way instead of blocking). A host that drives the program from
  // its idle time (the headless host's scripts) does so here as well as in Wait.
  virtual void Idle() {}

  // The screen's size in pixels (1024 x 768 where the host has no real screen).
  virtual void ScreenSize(int* width, int* height) = 0;

  // The pointer over the surfaces: the image of the cursor named `key`, or no pointer
  // at all for key 0. A host may keep what it makes of a key's image and reuse it the
  // next time the key comes, until ForgetPointer.
  virtual void SetPointer(uintptr_t key, const PointerImage& image) { (void)key, (void)image; }
  virtual void ForgetPointer(uintptr_t key) { (void)key; }
  // Moves the pointer to a point of the screen; the host reports the move as a
  // MouseMove where the point lies over a surface.
  virtual void WarpPointer(int x, int y) { (void)x, (void)y; }

  // Sound: the bytes of a RIFF WAVE file (PCM), played after whatever plays now is
  // stopped, once or in a loop until StopWave. With `wait` it returns when the sound
  // has ended. False where the host cannot decode the file; a host without an audio
  // device plays nothing and succeeds.
  virtual bool PlayWave(const void* bytes, size_t size, bool loop, bool wait) {
    return (void)bytes, (void)size, (void)loop, (void)wait, true;
  }
  virtual void StopWave() {}
  // Whether a sound is playing now.
  virtual bool WavePlaying() { return false; }

  // The display's clipboard, as text in the ANSI code page with CR LF line ends. A
  // host without a clipboard keeps nothing: SetClipboardText fails and
  // GetClipboardText finds no text.
  virtual bool SetClipboardText(std::string_view ansi) { return (void)ansi, false; }
  // False when the clipboard holds no text.
  virtual bool GetClipboardText(std::string* ansi) { return (void)ansi, false; }
};

// The host that the process uses: the one installed with SetHost, otherwise the SDL
// host, created on first use. This is the only place that picks a host.
Host& CurrentHost();

// Installs a host before the first window exists (tests, the snapshot tool). The
// caller keeps ownership.
void SetHost(Host* host);

}  // namespace host
