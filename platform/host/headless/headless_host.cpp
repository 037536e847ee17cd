// The headless host: surfaces in memory, scripted input, and waits on the process
// clock, so that under the virtual clock nothing ever waits for real time.
#include "w32x/headless.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>

#include "host/surface_limits.h"
#include "kernel/clock.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace w32x {

using host::Event;
using host::EventKind;
using host::SurfaceId;

// Out-of-range coordinates read as 0, the same value a pixel holds before anything is presented.
// Rows are stored without padding, so on a surface 800 wide the pixel (5, 2) is entry 1605.
uint32_t HeadlessSurface::ScreenPixel(int px, int py) const {
  if (px < 0 || py < 0 || px >= width || py >= height) return 0;
  return screen[static_cast<size_t>(py) * width + px];
}

struct HeadlessHost::State final : kernel::ClockListener {
  // GUI thread only.
  std::map<SurfaceId, HeadlessSurface> surfaces;
  // Holds the same ids as surfaces; CreateSurface and DestroySurface change both together.
  std::vector<SurfaceId> stack;  // topmost first
  SurfaceId focused = 0;
  SurfaceId lastId = 0;
  std::string clipboard;
  w32x::HeadlessPointer pointer;
  std::vector<w32x::HeadlessSound> sounds;
  bool looping = false;
  int screenWidth = 1024, screenHeight = 768;

  // Shared with the injecting and waking threads.
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<Event> queue;
  // Latched, so a Wake that comes before the Wait is not lost. Several wakes before one Wait count
  // as one.
  bool woken = false;
  uint32_t held = 0;  // modifier bits of the keys held down
  std::function<void()> idle;
  // Set by Wait and Idle around the handler; Idle checks it, so a handler that ends up in Idle
  // again is not entered twice.
  bool idleRunning = false;
  int idleHolds = 0;

  // The pointer stays good while other surfaces come and go, since map nodes do not move, but not
  // past the erasure of this one.
  HeadlessSurface* Find(SurfaceId id) {
    auto it = surfaces.find(id);
    return it == surfaces.end() ? nullptr : &it->second;
  }

  // Modifiers are fixed when the event is queued, not when it is polled. A key updates held first,
  // so pressing Shift carries MK_SHIFT itself and releasing it does not. The OR keeps bits the
  // injecting caller has already set.
  void Queue(Event event) {
    {
      std::lock_guard lock(mutex);
      if (event.kind == EventKind::Key) TrackModifier(event.vk, event.down);
      event.modifiers |= held;
      event.time = GetTickCount();
      queue.push_back(event);
    }
    changed.notify_all();
  }

  // Call with the mutex held. Shift down, then Control down gives MK_SHIFT | MK_CONTROL; Shift up
  // then leaves MK_CONTROL. Other keys leave the bits alone.
  void TrackModifier(uint32_t vk, bool down) {
    uint32_t bit = 0;
    switch (vk) {
      case VK_SHIFT:
      case VK_LSHIFT:
      case VK_RSHIFT:
        bit = MK_SHIFT;
        break;
      case VK_CONTROL:
      case VK_LCONTROL:
      case VK_RCONTROL:
        bit = MK_CONTROL;
        break;
      case VK_MENU:
      case VK_LMENU:
      case VK_RMENU:
        bit = host::kModAlt;
        break;
      default:
        return;
    }
    held = down ? held | bit : held & ~bit;
  }

  // Virtual time moved: a Wait with a timeout must look at the clock again. Taking
  // the mutex orders this after a waiter's look at the clock.
  void ClockMoved() override {
    { std::lock_guard lock(mutex); }
    changed.notify_all();
  }
};

HeadlessHost::HeadlessHost() : state_(std::make_unique<State>()) { kernel::AddClockListener(state_.get()); }

// The listener is taken off while the state still exists; members are destroyed only after this
// body.
HeadlessHost::~HeadlessHost() { kernel::RemoveClockListener(state_.get()); }

// Returns 0 when memory runs out, with no surface added and the id not used up. The new surface
// goes on top of the stack but does not take the focus.
SurfaceId HeadlessHost::CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) {
  width = host::ClampSurfaceSide(width);
  height = host::ClampSurfaceSide(height);
  const SurfaceId id = state_->lastId + 1;
  HeadlessSurface surface;
  surface.id = id;
  surface.title = title ? title : "";
  surface.x = x;
  surface.y = y;
  surface.width = width;
  surface.height = height;
  surface.flags = flags;
  // Everything that can throw happens in here, and the map entry comes last, so a failure leaves
  // at most spare capacity in the stack.
  try {
    surface.screen.assign(static_cast<size_t>(width) * height, 0);
    state_->stack.reserve(state_->stack.size() + 1);
    state_->surfaces.emplace(id, std::move(surface));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  state_->stack.insert(state_->stack.begin(), id);  // capacity reserved above
  state_->lastId = id;
  return id;
}

// Events already queued for this surface stay queued, so PollEvent can still hand out its id
// afterwards.
void HeadlessHost::DestroySurface(SurfaceId id) {
  state_->surfaces.erase(id);
  std::erase(state_->stack, id);
  // As on a display without a window manager, the focus goes with its window.
  if (state_->focused == id) state_->focused = 0;
}

void HeadlessHost::ShowSurface(SurfaceId id, bool visible) {
  if (HeadlessSurface* surface = state_->Find(id)) surface->visible = visible;
  if (!visible && state_->focused == id) state_->focused = 0;
}

// The new position is stored before the resize is tried, so it holds even when the size cannot
// change. No event is queued.
void HeadlessHost::MoveSurface(SurfaceId id, int x, int y, int width, int height) {
  HeadlessSurface* surface = state_->Find(id);
  if (!surface) return;
  surface->x = x;
  surface->y = y;
  width = host::ClampSurfaceSide(width);
  height = host::ClampSurfaceSide(height);
  if (width == surface->width && height == surface->height) return;
  // A real window loses what falls outside; what stays inside keeps its pixels. If the
  // memory for the new size cannot be had, the surface keeps its old size.
  std::vector<uint32_t> resized;
  try {
    resized.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  const int keepWidth = std::min(width, surface->width);
  const int keepHeight = std::min(height, surface->height);
  for (int row = 0; row < keepHeight; ++row) {
    // Going from 4x3 to 6x2 keeps 4 columns and 2 rows: row 1 is copied from entry 4 to entry 6,
    // and columns 4 and 5 stay 0.
    std::copy_n(surface->screen.begin() + static_cast<ptrdiff_t>(row) * surface->width, keepWidth,
                resized.begin() + static_cast<ptrdiff_t>(row) * width);
  }
  // Nothing from here on can throw, so the buffer always has width * height entries, which
  // ScreenPixel and Present index by.
  surface->screen.swap(resized);
  surface->width = width;
  surface->height = height;
}

void HeadlessHost::SetSurfaceTitle(SurfaceId id, const char* title) {
  if (HeadlessSurface* surface = state_->Find(id)) surface->title = title ? title : "";
}

void HeadlessHost::RaiseSurface(SurfaceId id) {
  auto& stack = state_->stack;
  auto it = std::find(stack.begin(), stack.end(), id);
  // Brings the id to the front and keeps the order of the rest: raising 1 in {3, 2, 1} gives {1,
  // 3, 2}.
  if (it != stack.end()) std::rotate(stack.begin(), it, it + 1);
}

void HeadlessHost::FocusSurface(SurfaceId id) {
  if (!state_->Find(id)) return;
  RaiseSurface(id);
  state_->focused = id;
}

void HeadlessHost::SetSurfaceState(SurfaceId id, host::SurfaceState state) {
  if (HeadlessSurface* surface = state_->Find(id)) surface->state = state;
}

void HeadlessHost::Present(SurfaceId id, const host::PixelView& pixels, const host::Rect& changed) {
  HeadlessSurface* surface = state_->Find(id);
  if (!surface || !host::Readable(pixels)) return;
  const host::Rect r = host::ClipPresented(changed, pixels, surface->width, surface->height);
  // An empty rectangle is not counted in presents and leaves lastPresented as it was.
  if (r.left >= r.right || r.top >= r.bottom) return;
  const auto* source = reinterpret_cast<const uint8_t*>(pixels.pixels);
  for (int row = r.top; row < r.bottom; ++row) {
    // Source and surface use the same coordinates, but pitch is in bytes while the screen is
    // indexed in pixels. With a pitch of 3200 and a surface 800 wide, row 2 from column 10 is read
    // at byte 6440 and written at entry 1610.
    std::memcpy(&surface->screen[static_cast<size_t>(row) * surface->width + r.left],
                source + static_cast<ptrdiff_t>(row) * pixels.pitch + static_cast<ptrdiff_t>(r.left) * 4,
                static_cast<size_t>(r.right - r.left) * sizeof(uint32_t));
  }
  ++surface->presents;
  surface->lastPresented = r;
}

bool HeadlessHost::PollEvent(Event* event) {
  std::lock_guard lock(state_->mutex);
  if (state_->queue.empty()) return false;
  *event = state_->queue.front();
  state_->queue.pop_front();
  return true;
}

// Returns at once if an event or a wake is pending. Otherwise, without an idle handler it blocks
// until an event, a wake or the deadline; with one it runs the handler once instead of blocking,
// ignores the timeout, and returns whether or not an event was queued.
void HeadlessHost::Wait(int timeoutMs) {
  State& s = *state_;
  std::function<void()> idle;
  {
    std::unique_lock lock(s.mutex);
    if (!s.queue.empty() || s.woken) {
      s.woken = false;
      return;
    }
    if (!s.idle) {
      // A negative timeout waits without a deadline. At clock 1000 a timeout of 50 gives 1050, and
      // the loop ends once the clock reads 1050 or more; a timeout of 0 does not wait.
      const uint64_t deadline = timeoutMs < 0 ? kernel::kNoDeadline : kernel::ClockNow() + timeoutMs;
      while (s.queue.empty() && !s.woken && (deadline == kernel::kNoDeadline || kernel::ClockNow() < deadline)) {
        kernel::WaitForClock(lock, s.changed, deadline);
      }
      s.woken = false;
      return;
    }
    // Run from a copy, so the handler may call SetIdleHandler without destroying the function that
    // is executing.
    idle = s.idle;
    s.idleRunning = true;
  }
  // Outside the lock: the script injects events and may wake us.
  idle();
  std::lock_guard lock(s.mutex);
  s.idleRunning = false;
  // A wake that came while the handler ran is answered by this return; left set, it would end the
  // next Wait too.
  s.woken = false;
}

// Runs the handler only when no event is queued, no hold is in force and it is not already
// running. Unlike Wait, it neither blocks nor clears a pending wake.
void HeadlessHost::Idle() {
  State& s = *state_;
  std::function<void()> idle;
  {
    std::lock_guard lock(s.mutex);
    if (!s.idle || s.idleRunning || s.idleHolds > 0 || !s.queue.empty()) return;
    idle = s.idle;
    s.idleRunning = true;
  }
  idle();
  std::lock_guard lock(s.mutex);
  s.idleRunning = false;
}

void HeadlessHost::Wake() {
  {
    // Setting the flag under the mutex keeps it from slipping between a waiter's check and its
    // sleep.
    std::lock_guard lock(state_->mutex);
    state_->woken = true;
  }
  state_->changed.notify_all();
}

void HeadlessHost::ScreenSize(int* width, int* height) {
  *width = state_->screenWidth;
  *height = state_->screenHeight;
}

void HeadlessHost::SetScreenSize(int width, int height) {
  // Stored before the event is queued, so whoever handles DisplayChanged already gets the new size
  // from ScreenSize.
  state_->screenWidth = width;
  state_->screenHeight = height;
  Event e;
  e.kind = EventKind::DisplayChanged;
  e.width = width;
  e.height = height;
  state_->Queue(e);
}

bool HeadlessHost::SetClipboardText(std::string_view ansi) try {
  // Text ends at the first NUL, as a C string would; without one, find returns npos and the whole
  // view is taken.
  state_->clipboard.assign(ansi.substr(0, ansi.find('\0')));
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

// Each call counts as a change, even one with no key or image. The old image is dropped first, so
// a missing image or failed allocation leaves the new key with size 0 by 0.
void HeadlessHost::SetPointer(uintptr_t key, const host::PointerImage& image) {
  HeadlessPointer& p = state_->pointer;
  ++p.changes;
  p.key = key;
  p.width = p.height = p.hotX = p.hotY = 0;
  p.argb.clear();
  if (!key || !image.argb || image.width <= 0 || image.height <= 0) return;
  try {
    p.argb.assign(image.argb, image.argb + static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  } catch (const std::bad_alloc&) {
    return;
  }
  p.width = image.width;
  p.height = image.height;
  p.hotX = image.hotX;
  p.hotY = image.hotY;
}

// Queues a move for the topmost visible surface under the screen point, in that surface's own
// coordinates: with a surface at (100, 50), warping to (130, 60) gives (30, 10). Right and bottom
// edges lie outside. Over no surface, nothing is queued.
void HeadlessHost::WarpPointer(int x, int y) {
  for (SurfaceId id : state_->stack) {
    const HeadlessSurface* s = state_->Find(id);
    if (s && s->visible && x >= s->x && y >= s->y && x < s->x + s->width && y < s->y + s->height) {
      InjectMouseMove(id, x - s->x, y - s->y);
      return;
    }
  }
}

// Records a copy of the bytes and returns without waiting, even when wait is set. A sound that
// does not loop ends an earlier loop.
bool HeadlessHost::PlayWave(const void* bytes, size_t size, bool loop, bool wait) try {
  const auto* first = static_cast<const unsigned char*>(bytes);
  state_->sounds.push_back(HeadlessSound{std::vector<unsigned char>(first, first + size), loop, wait});
  state_->looping = loop;
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

void HeadlessHost::StopWave() { state_->looping = false; }

// Only a loop counts as playing; a sound played once is over as soon as it is recorded.
bool HeadlessHost::WavePlaying() { return state_->looping; }

const std::vector<HeadlessSound>& HeadlessHost::Sounds() const { return state_->sounds; }

void HeadlessHost::ClearSounds() { state_->sounds.clear(); }

const HeadlessPointer& HeadlessHost::Pointer() const { return state_->pointer; }

// An empty clipboard gives false and leaves the output untouched.
bool HeadlessHost::GetClipboardText(std::string* ansi) {
  if (state_->clipboard.empty()) return false;
  *ansi = state_->clipboard;
  return true;
}

const HeadlessSurface* HeadlessHost::FindSurface(SurfaceId id) const {
  auto it = state_->surfaces.find(id);
  return it == state_->surfaces.end() ? nullptr : &it->second;
}

std::vector<SurfaceId> HeadlessHost::SurfacesTopFirst() const { return state_->stack; }

SurfaceId HeadlessHost::FocusedSurface() const { return state_->focused; }

namespace {

// A mouse event at (x, y) of a surface; the caller adds what its kind carries.
Event MouseEvent(EventKind kind, SurfaceId surface, int x, int y) {
  Event e;
  e.kind = kind;
  e.surface = surface;
  e.x = x;
  e.y = y;
  return e;
}

}  // namespace

void HeadlessHost::InjectMouseMove(SurfaceId surface, int x, int y) {
  state_->Queue(MouseEvent(EventKind::MouseMove, surface, x, y));
}

void HeadlessHost::InjectMouseButton(SurfaceId surface, int button, bool down, int x, int y) {
  Event e = MouseEvent(EventKind::MouseButton, surface, x, y);
  e.button = button;
  e.down = down;
  state_->Queue(e);
}

void HeadlessHost::InjectMouseWheel(SurfaceId surface, int delta, int x, int y) {
  Event e = MouseEvent(EventKind::MouseWheel, surface, x, y);
  e.delta = delta;
  state_->Queue(e);
}

void HeadlessHost::InjectKey(SurfaceId surface, uint32_t vk, bool down, bool repeat) {
  Event e;
  e.kind = EventKind::Key;
  e.surface = surface;
  e.vk = vk;
  e.down = down;
  e.repeat = repeat;
  state_->Queue(e);
}

// One event per byte, with no Key events beside them. The lock is taken anew for each, so events
// from another thread can fall in between.
void HeadlessHost::InjectText(SurfaceId surface, std::string_view ansi) {
  for (char ch : ansi) {
    Event e;
    e.kind = EventKind::Text;
    e.surface = surface;
    e.ch = ch;
    state_->Queue(e);
  }
}

void HeadlessHost::InjectClose(SurfaceId surface) {
  Event e;
  e.kind = EventKind::CloseRequest;
  e.surface = surface;
  state_->Queue(e);
}

// The state is stored first, so it is in place when the event is polled. This touches the
// surfaces, so unlike the injectors that only queue, it belongs on the GUI thread.
void HeadlessHost::InjectStateChange(SurfaceId surface, host::SurfaceState state) {
  SetSurfaceState(surface, state);
  Event e;
  e.kind = EventKind::StateChanged;
  e.surface = surface;
  e.state = state;
  state_->Queue(e);
}

void HeadlessHost::Inject(Event event) { state_->Queue(event); }

size_t HeadlessHost::PendingEvents() const {
  std::lock_guard lock(state_->mutex);
  return state_->queue.size();
}

void HeadlessHost::SetIdleHandler(std::function<void()> handler) {
  std::lock_guard lock(state_->mutex);
  state_->idle = std::move(handler);
}

// Holds are counted, so each true needs its own false before Idle runs the handler again. Wait
// does not look at them.
void HeadlessHost::HoldIdle(bool hold) {
  std::lock_guard lock(state_->mutex);
  state_->idleHolds += hold ? 1 : -1;
}

HeadlessHost& InstallHeadlessHost() {
  // Never destroyed: other threads may wake it while the process exits.
  static HeadlessHost* headless = new HeadlessHost;
  // Done on every call, so the one instance becomes the host again if another was set in between.
  host::SetHost(headless);
  return *headless;
}

}  // namespace w32x
