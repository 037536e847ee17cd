// Wayland presents: one wl_shm buffer a window in a memfd, damage per rectangle, and a
// frame callback between commits.
#include "host/sdl/sdl_wayland_present.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "host/pixel_scale.h"
#include "host/surface_limits.h"

namespace host::sdl {
namespace {

// A frame of many small paints: one rectangle around them all.
constexpr size_t kMaxDamage = 16;

// Binds the compositor's wl_shm. The registry lives on a queue of its own for the
// round trip, so that none of SDL's events are dispatched from here; the wl_shm goes
// to the default queue at once, where its format events find no listener and are
// dropped when SDL dispatches. (Outputs are SDL's alone: the compositor tells a surface
// about every wl_output the client has bound, and SDL takes each for one of its own.)
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto** shm = static_cast<wl_shm**>(data);
  if (*shm || std::strcmp(interface, wl_shm_interface.name) != 0) return;
  *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(*shm), nullptr);
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

wl_shm* BindShm(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  if (!queue) return nullptr;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_shm* shm = nullptr;
  if (wrapper) {
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    if (registry) {
      wl_registry_add_listener(registry, &kRegistryListener, &shm);
      wl_display_roundtrip_queue(display, queue);
      wl_registry_destroy(registry);
    }
    wl_proxy_wrapper_destroy(wrapper);
  }
  wl_event_queue_destroy(queue);
  return shm;
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

bool WaylandPresenter::Attach(SDL_Window* window) {
  Detach();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  wl_shm* shm = BindShm(info.info.wl.display);
  if (!shm) return false;
  display_ = info.info.wl.display;
  surface_ = info.info.wl.surface;
  shm_ = shm;
  damageInBufferPixels_ =
      wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
  return true;
}

void WaylandPresenter::Detach() {
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  noteFrame_ = false;
  if (clear_) wl_buffer_destroy(clear_);
  clear_ = nullptr;
  DropBuffer();
  if (shm_) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shm_));
  shm_ = nullptr;
  surface_ = nullptr;
  display_ = nullptr;
  damage_.clear();
  shown_ = false;
}

bool WaylandPresenter::MakeBuffer(int width, int height) {
  DropBuffer();
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  const int fd = memfd_create("veldraw-window", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  // Created from the wl_shm, the pool and the buffer live on the default queue too;
  // the buffer's release events are not needed, as it is never swapped for another.
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  if (!buffer) {
    munmap(memory, bytes);
    return false;
  }
  buffer_ = buffer;
  pixels_ = static_cast<uint32_t*>(memory);
  bytes_ = bytes;
  width_ = width;
  height_ = height;
  attachNext_ = true;
  return true;
}

void WaylandPresenter::DropBuffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (pixels_) munmap(pixels_, bytes_);
  buffer_ = nullptr;
  pixels_ = nullptr;
  bytes_ = 0;
  width_ = height_ = 0;
}

void WaylandPresenter::Put(const PixelView& pixels, const Rect& r, int windowScale) {
  if (!shm_) return;
  // The buffer holds the output's pixels: a buffer scale of the output's makes the
  // compositor show it as it is, where a buffer of the window's size would be
  // enlarged, and blurred, by the compositor.
  const int scale = windowScale * outputScale_;
  // The caller keeps `r` to what a window can show; so is the buffer.
  const int width = std::min(pixels.width, kMaxSurfaceSide / scale) * scale;
  const int height = std::min(pixels.height, kMaxSurfaceSide / scale) * scale;
  Rect changed = r;
  if (width != width_ || height != height_) {
    if (!MakeBuffer(width, height)) return;
    // A new buffer (a new size) starts from all of the pixels: the window system
    // presents only what changed, and after a resize that is only the new part.
    changed = {0, 0, width / scale, height / scale};
  }
  ScaleRect(pixels, changed, scale,
            pixels_ + static_cast<size_t>(changed.top) * scale * width + static_cast<size_t>(changed.left) * scale,
            width * 4);
  const Rect shown = ScaledRect(changed, scale);
  if (damage_.size() < kMaxDamage) {
    damage_.push_back(shown);
  } else {
    Rect all = shown;
    for (const Rect& d : damage_) all = Union(all, d);
    damage_.assign(1, all);
  }
}

void WaylandPresenter::Commit() {
  if (!frame_) Send();
}

void WaylandPresenter::CommitState() {
  stateChanged_ = true;
  Commit();
}

void WaylandPresenter::Shown(bool visible) {
  // A hidden surface gets no frame callbacks: one asked for before may never come.
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  noteFrame_ = false;
  shown_ = visible;
  if (!visible) return;
  attachNext_ = true;
  noteNextFrame_ = true;
  Send();
}

void WaylandPresenter::Conceal() {
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  noteFrame_ = false;
  shown_ = false;
  if (!shm_) return;
  if (!clear_) {
    const int fd = memfd_create("veldraw-clear", MFD_CLOEXEC);
    if (fd < 0) return;
    // ftruncate leaves the pixel zero: transparent black.
    if (ftruncate(fd, 4) == 0) {
      wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, 4);
      clear_ = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
      wl_shm_pool_destroy(pool);
    }
    close(fd);
    if (!clear_) return;
  }
  wl_surface_set_buffer_scale(surface_, 1);
  wl_surface_attach(surface_, clear_, 0, 0);
  wl_surface_damage(surface_, 0, 0, 1, 1);
  wl_surface_commit(surface_);
  wl_display_flush(display_);
  // Shown(true) attaches the window's own buffer again.
}

void WaylandPresenter::Send() {
  if (!shown_ || !buffer_ || frame_ || (damage_.empty() && !attachNext_ && !stateChanged_)) return;
  stateChanged_ = false;
  // Attached again each commit: the compositor takes the damaged rectangles from the
  // buffer it is given, not from one it may have let go of.
  wl_surface_attach(surface_, buffer_, 0, 0);
  const bool attaching = attachNext_;
  if (attachNext_) {
    damage_.assign(1, Rect{0, 0, width_, height_});
    wl_surface_set_buffer_scale(surface_, outputScale_);
  }
  attachNext_ = false;
  for (const Rect& d : damage_) {
    if (damageInBufferPixels_) {
      wl_surface_damage_buffer(surface_, d.left, d.top, d.right - d.left, d.bottom - d.top);
    } else {
      // In the surface's own coordinates, rounded outwards.
      const int s = outputScale_;
      wl_surface_damage(surface_, d.left / s, d.top / s, (d.right + s - 1) / s - d.left / s,
                        (d.bottom + s - 1) / s - d.top / s);
    }
  }
  damage_.clear();
  static constexpr wl_callback_listener kFrameListener{&WaylandPresenter::FrameDone};
  frame_ = wl_surface_frame(surface_);
  if (frame_) wl_callback_add_listener(frame_, &kFrameListener, this);
  // The first frame after a show or a scale change is the one with the whole buffer.
  noteFrame_ = frame_ && noteNextFrame_ && attaching;
  if (noteFrame_) noteNextFrame_ = false;
  wl_surface_commit(surface_);
  ++commits_;
  wl_display_flush(display_);
}

void WaylandPresenter::FrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<WaylandPresenter*>(data);
  wl_callback_destroy(callback);
  self->frame_ = nullptr;
  if (self->noteFrame_) self->firstFrameShown_ = true;
  self->noteFrame_ = false;
  self->Send();
}

}  // namespace host::sdl
