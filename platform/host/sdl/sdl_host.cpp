// The SDL host's surfaces, presents and waits.
#include "host/sdl/sdl_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "host/pixel_scale.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_wayland_windows.h"
#include "host/sdl/sdl_x11_focus.h"
#include "host/surface_limits.h"
#include "kernel/codepage.h"

namespace host::sdl {
namespace {

constexpr size_t kMaxUnshown = 16;

bool IsX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

SdlHost::SdlHost(PresentPath path) : presentPath_(path), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SdlHost::~SdlHost() {
  for (auto& [id, surface] : surfaces_) {
    surface.direct.reset();
    surface.wayland.reset();
    SDL_DestroyWindow(surface.window);
  }
  for (Parked& parked : parked_) {
    parked.wayland.reset();
    SDL_DestroyWindow(parked.window);
  }
  if (windowFlags_) EndWindowsWithoutEgl();
  for (auto& [key, cursor] : cursors_) SDL_FreeCursor(cursor);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool SdlHost::EnsureVideo() {
  if (videoTried_) return videoReady_;
  videoTried_ = true;
  // Before the first window: with acceleration the window surface goes through a
  // renderer, at many times the cost (see the top of sdl_host.h).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Interrupts end the program as they would any other, rather than becoming quit
  // events that nothing asks for; and the program leaves the screensaver alone.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  OpenVideoOrExit();
  windowFlags_ = UseWindowsWithoutEgl();
  scale_ = ChooseScale();
  wakeEventType_ = SDL_RegisterEvents(1);
  SDL_StartTextInput();
  videoReady_ = true;
  // Without an eventfd (no descriptors left), SDL's queue is the only way to wake.
  if (wakeFd_ < 0) pushWakes_.store(true);
  return true;
}

int SdlHost::ChooseScale() const {
  if (const int chosen = ScaleFromEnvironment()) return chosen;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    if (const int desktop = ScaleFromXftDpi()) return desktop;
  }
  return 1;
}

int SdlHost::OutputScaleOf(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode desktop, native;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0 ||
      SDL_GetDisplayMode(display, 0, &native) != 0 || desktop.w <= 0) {
    return 1;
  }
  return std::clamp((native.w + desktop.w / 2) / desktop.w, 1, kMaxScale);
}

int SdlHost::WindowSide(int side) const { return std::min(std::max(side, 1) * scale_, kMaxSurfaceSide); }

int SdlHost::ShownSide(int side) const { return std::min(side, kMaxSurfaceSide / scale_); }

int SdlHost::SurfaceSide(int windowSide) const { return (windowSide + scale_ - 1) / scale_; }

SdlHost::Surface* SdlHost::Find(SurfaceId id) {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? nullptr : &it->second;
}

SurfaceId SdlHost::SurfaceOfWindow(Uint32 windowId) const {
  for (const auto& [id, surface] : surfaces_) {
    if (SDL_GetWindowID(surface.window) == windowId) return id;
  }
  return 0;
}

bool SdlHost::IsParked(Uint32 windowId) const {
  for (const Parked& parked : parked_) {
    if (SDL_GetWindowID(parked.window) == windowId) return true;
  }
  return false;
}

SDL_Window* SdlHost::WindowOf(SurfaceId id) const {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? nullptr : it->second.window;
}

bool SdlHost::PresentsDirectly(SurfaceId id) const {
  auto it = surfaces_.find(id);
  return it != surfaces_.end() && (it->second.direct || it->second.wayland);
}

bool SdlHost::PresentedShared(SurfaceId id) const {
  auto it = surfaces_.find(id);
  return it != surfaces_.end() && it->second.direct && it->second.direct->putShared();
}

SurfaceId SdlHost::CreateSurface(const char* title, int x, int y, int width, int height, uint32_t flags) {
  if (!EnsureVideo()) return 0;
  width = ClampSurfaceSide(width);
  height = ClampSurfaceSide(height);
  Uint32 windowFlags = SDL_WINDOW_HIDDEN | windowFlags_;
  if (flags & kSurfaceResizable) windowFlags |= SDL_WINDOW_RESIZABLE;
  if (flags & kSurfaceTopmost) windowFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (flags & kSurfaceNoFrame) windowFlags |= SDL_WINDOW_BORDERLESS;
  // On X11 a window that never takes the focus is a popup menu for SDL: an
  // override-redirect window, which no window manager frames, lists or focuses.
  if ((flags & kSurfaceNoFocus) && IsX11()) windowFlags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  // SDL windows are at least one pixel wide and high; presents clip to our size.
  const std::string utf8Title = kernel::AnsiToUtf8(title ? title : "");
  SDL_Window* window = nullptr;
  std::unique_ptr<WaylandPresenter> parkedPresenter;
  if (!parked_.empty()) {
    window = parked_.back().window;
    parkedPresenter = std::move(parked_.back().wayland);
    parked_.pop_back();
    SDL_SetWindowTitle(window, utf8Title.c_str());
    SDL_SetWindowResizable(window, (flags & kSurfaceResizable) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window, (flags & kSurfaceTopmost) ? SDL_TRUE : SDL_FALSE);
    // A concealed window gets its frame back when it shows (ConcealOnWayland).
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
      SDL_SetWindowBordered(window, (flags & kSurfaceNoFrame) ? SDL_FALSE : SDL_TRUE);
    }
    SDL_SetWindowSize(window, WindowSide(width), WindowSide(height));
    SDL_SetWindowPosition(window, x * scale_, y * scale_);
  } else {
    window =
        SDL_CreateWindow(utf8Title.c_str(), x * scale_, y * scale_, WindowSide(width), WindowSide(height), windowFlags);
  }
  if (!window) return 0;
  if (!display_.attached() && !display_.Attach(window)) pushWakes_.store(true);
  std::unique_ptr<X11Presenter> direct;
  std::unique_ptr<WaylandPresenter> wayland;
  if (presentPath_ == PresentPath::Direct) {
    direct = std::make_unique<X11Presenter>();
    if (!direct->Attach(window)) direct.reset();
    if (parkedPresenter) {
      wayland = std::move(parkedPresenter);
    } else if (!direct) {
      wayland = std::make_unique<WaylandPresenter>();
      if (wayland->Attach(window)) {
        wayland->SetOutputScale(OutputScaleOf(window));
      } else {
        wayland.reset();
      }
    }
  }
  const SurfaceId id = ++lastId_;
  Surface& surface = surfaces_[id];
  surface.window = window;
  surface.width = width;
  surface.height = height;
  surface.direct = std::move(direct);
  surface.wayland = std::move(wayland);
  surface.flags = flags;
  mayHaveEvents_ = true;
  return id;
}

void SdlHost::DestroySurface(SurfaceId id) {
  Surface* surface = Find(id);
  if (!surface) return;
  surface->direct.reset();
  if (surface->wayland) {
    // Debian's SDL 2.26 leaves the window's libdecor frame behind when it destroys or
    // hides a window, and the frame's next configure (the compositor deactivating it,
    // say) then reaches freed memory, or a frame made for the next show. The window
    // is concealed and kept for the next surface instead.
    if (SDL_GetWindowFlags(surface->window) & SDL_WINDOW_SHOWN) ConcealOnWayland(*surface, true);
    parked_.push_back(Parked{surface->window, std::move(surface->wayland)});
  } else {
    SDL_DestroyWindow(surface->window);
  }
  surfaces_.erase(id);
}

void SdlHost::ConcealOnWayland(Surface& surface, bool concealed) {
  if (concealed) {
    SDL_SetWindowBordered(surface.window, SDL_FALSE);
    surface.wayland->Conceal();
  } else {
    SDL_SetWindowBordered(surface.window, (surface.flags & kSurfaceNoFrame) ? SDL_FALSE : SDL_TRUE);
    surface.wayland->Shown(true);
  }
}

void SdlHost::ShowSurface(SurfaceId id, bool visible) {
  Surface* surface = Find(id);
  if (!surface) return;
  // A Wayland window that SDL has shown stays shown for SDL (see DestroySurface).
  if (surface->wayland && (SDL_GetWindowFlags(surface->window) & SDL_WINDOW_SHOWN)) {
    ConcealOnWayland(*surface, !visible);
    return;
  }
  if (visible) {
    if (surface->flags & kSurfaceNoFocus) {
      ShowWithoutFocus(surface->window);
    } else {
      SDL_ShowWindow(surface->window);
    }
    // A transient of its owner (X11) or its owner's child (Wayland), which the window
    // manager or compositor keeps above it; SDL makes the link once the window shows.
    if (const Surface* owner = Find(surface->owner)) SDL_SetWindowModalFor(surface->window, owner->window);
    if (surface->wayland) surface->wayland->Shown(true);
  } else {
    if (surface->wayland) surface->wayland->Shown(false);
    SDL_HideWindow(surface->window);
  }
}

void SdlHost::MoveSurface(SurfaceId id, int x, int y, int width, int height) {
  Surface* surface = Find(id);
  if (!surface) return;
  SDL_SetWindowPosition(surface->window, x * scale_, y * scale_);
  width = ClampSurfaceSide(width);
  height = ClampSurfaceSide(height);
  if (width == surface->width && height == surface->height) return;
  surface->width = width;
  surface->height = height;
  // A new size makes a new window surface; what was copied into the old one is gone.
  surface->unshown.clear();
  SDL_SetWindowSize(surface->window, WindowSide(width), WindowSide(height));
}

void SdlHost::SetSurfaceTitle(SurfaceId id, const char* title) {
  if (Surface* surface = Find(id)) SDL_SetWindowTitle(surface->window, kernel::AnsiToUtf8(title ? title : "").c_str());
}

void SdlHost::RaiseSurface(SurfaceId id) {
  if (Surface* surface = Find(id)) SDL_RaiseWindow(surface->window);
}

void SdlHost::FocusSurface(SurfaceId id) {
  Surface* surface = Find(id);
  // A Wayland compositor gives the keyboard focus itself and takes no request for it;
  // a concealed window (see DestroySurface) must not be raised either.
  if (!surface || surface->wayland) return;
  // Only a window on the screen can take the focus; one that has it already is left
  // alone, so that the host's own focus changes do not come back as requests.
  const Uint32 flags = SDL_GetWindowFlags(surface->window);
  if (!(flags & SDL_WINDOW_SHOWN) || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_INPUT_FOCUS))) return;
  // Raising asks a window manager for the focus; without one, the focus is set on the
  // display directly.
  SDL_RaiseWindow(surface->window);
  SDL_SetWindowInputFocus(surface->window);
}

void SdlHost::SetSurfaceOwner(SurfaceId id, SurfaceId owner) {
  if (Surface* surface = Find(id); surface && id != owner) surface->owner = owner;
}

void SdlHost::Present(SurfaceId id, const PixelView& pixels, const Rect& changed) {
  Surface* surface = Find(id);
  if (!surface || !Readable(pixels)) return;
  if (surface->direct) {
    const Rect r = ClipPresented(changed, pixels, ShownSide(surface->width), ShownSide(surface->height));
    if (r.left >= r.right || r.top >= r.bottom) return;
    surface->direct->Put(pixels, r, scale_);
    surface->unflushed = true;
    return;
  }
  if (surface->wayland) {
    const Rect r = ClipPresented(changed, pixels, ShownSide(surface->width), ShownSide(surface->height));
    if (r.left >= r.right || r.top >= r.bottom) return;
    surface->wayland->Put(pixels, r, scale_);
    surface->uncommitted = true;
    return;
  }
  // Valid until the window's size changes; SDL makes a new one then.
  SDL_Surface* screen = SDL_GetWindowSurface(surface->window);
  if (!screen) return;
  // A new window surface (after a resize) starts from all of the pixels: the window
  // system presents only what changed, and after a resize that is only the new part.
  const bool fresh =
      screen != surface->screen || screen->w != surface->screenWidth || screen->h != surface->screenHeight;
  surface->screen = screen;
  surface->screenWidth = screen->w;
  surface->screenHeight = screen->h;
  const Rect r =
      ClipPresented(fresh ? Rect{0, 0, pixels.width, pixels.height} : changed, pixels,
                    std::min(surface->width, screen->w / scale_), std::min(surface->height, screen->h / scale_));
  if (r.left >= r.right || r.top >= r.bottom) return;
  const int width = r.right - r.left, height = r.bottom - r.top;

  // Scaled, the rectangle's blocks are made first, then converted like unscaled rows.
  const auto* source = reinterpret_cast<const uint8_t*>(pixels.pixels) + static_cast<ptrdiff_t>(r.top) * pixels.pitch +
                       static_cast<ptrdiff_t>(r.left) * 4;
  int sourcePitch = pixels.pitch;
  if (scale_ > 1) {
    try {
      scaledRect_.resize(static_cast<size_t>(width) * height * scale_ * scale_);
    } catch (const std::bad_alloc&) {
      return;
    }
    sourcePitch = width * scale_ * 4;
    ScaleRect(pixels, r, scale_, scaledRect_.data(), sourcePitch);
    source = reinterpret_cast<const uint8_t*>(scaledRect_.data());
  }
  const Rect shown = ScaledRect(r, scale_);

  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
  auto* target = static_cast<uint8_t*>(screen->pixels) + static_cast<ptrdiff_t>(shown.top) * screen->pitch +
                 static_cast<ptrdiff_t>(shown.left) * screen->format->BytesPerPixel;
  // Our pixels are 0x00RRGGBB words, SDL's RGB888; the window surface is usually the
  // same, and SDL_ConvertPixels then copies rows.
  SDL_ConvertPixels(width * scale_, height * scale_, SDL_PIXELFORMAT_RGB888, source, sourcePitch,
                    screen->format->format, target, screen->pitch);
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);

  const SDL_Rect copied{shown.left, shown.top, width * scale_, height * scale_};
  std::vector<SDL_Rect>& unshown = surface->unshown;
  if (unshown.size() < kMaxUnshown) {
    unshown.push_back(copied);
  } else {
    // A frame of many small paints: one rectangle around them all.
    SDL_Rect bounds = copied;
    for (const SDL_Rect& rect : unshown) SDL_UnionRect(&bounds, &rect, &bounds);
    unshown.assign(1, bounds);
  }
}

void SdlHost::ShowPresented() { ShowPending(); }

bool SdlHost::ShowPending() {
  bool flushed = false;
  for (auto& [id, surface] : surfaces_) {
    if (surface.unflushed) {
      // One flush sends the puts of every window on the connection.
      if (!flushed) surface.direct->Flush();
      flushed = true;
      surface.unflushed = false;
    }
    if (surface.uncommitted) {
      surface.wayland->Commit();
      surface.uncommitted = false;
    }
    if (surface.unshown.empty()) continue;
    SDL_UpdateWindowSurfaceRects(surface.window, surface.unshown.data(), static_cast<int>(surface.unshown.size()));
    surface.unshown.clear();
  }
  return flushed;
}

void SdlHost::Wait(int timeoutMs) {
  const bool flushed = ShowPending();
  if (EnsureVideo() && (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || display_.HasBufferedEvents())) return;
  const int timeout = timeoutMs < 0 ? -1 : timeoutMs;
  if (wakeFd_ < 0 || (!display_.attached() && !surfaces_.empty())) {
    if (DrainWakes()) return;
    // Leaves the event in SDL's queue for PollEvent.
    SDL_WaitEventTimeout(nullptr, timeout);
  } else {
    // Requests that SDL left in the connection's buffer go out before we sleep.
    if (!flushed) display_.Flush();
    // A wake sent before we got here has left the eventfd readable: poll returns at once.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {display_.fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout) > 0 && fds[1].revents != 0) mayHaveEvents_ = true;
  }
  DrainWakes();
}

void SdlHost::PumpIfReadable() {
  // Without a connection of our own to look at, SDL's pump decides.
  if (display_.attached() && !mayHaveEvents_ && !display_.HasBufferedEvents() && !display_.Readable()) return;
  mayHaveEvents_ = false;
  SDL_PumpEvents();
  RedrawScaledFrames();
}

void SdlHost::RedrawScaledFrames() {
  for (auto& [id, surface] : surfaces_) {
    if (!surface.wayland || !surface.wayland->TakeFirstFrameShown()) continue;
    if (surface.wayland->outputScale() == 1 || (surface.flags & kSurfaceNoFrame)) continue;
    // libdecor's parts are drawn anew when they are on the output; two more draws,
    // for a title changed and changed back, leave each part damaged whole. The
    // compositor shows neither before the window's next commit, which comes with the
    // window event of the last.
    const std::string title = SDL_GetWindowTitle(surface.window);
    SDL_SetWindowTitle(surface.window, (title + " ").c_str());
    SDL_SetWindowTitle(surface.window, title.c_str());
  }
}

bool SdlHost::DrainWakes() {
  uint64_t count = 0;
  return wakeFd_ >= 0 && read(wakeFd_, &count, sizeof count) == sizeof count;
}

void SdlHost::Wake() {
  if (wakeFd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
  }
  // One wake event in SDL's queue is enough, however many wakes come before it is taken.
  if (pushWakes_.load() && !wakeEventQueued_.exchange(true)) {
    SDL_Event event{};
    event.type = wakeEventType_;
    if (SDL_PushEvent(&event) != 1) wakeEventQueued_.store(false);
  }
}

void SdlHost::ScreenSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    // The screen as the program sees it: in blocks of scale x scale.
    *width = mode.w / scale_;
    *height = mode.h / scale_;
  } else {
    *width = 1024;
    *height = 768;
  }
}

}  // namespace host::sdl
