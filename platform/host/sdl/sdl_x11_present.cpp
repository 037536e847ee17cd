// X11 presents: one GC a window and an XImage header laid over the caller's pixels
// for each put, so nothing is allocated per frame.
#include "host/sdl/sdl_x11_present.h"

#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "host/pixel_scale.h"
#include "host/surface_limits.h"

namespace host::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The most a band of gathered rows holds: the banner's 80 x 80 pixels at once.
constexpr int kBandBytes = 32 * 1024;

// 32 bits a pixel at `depth`, the layout of our words, or the server would need them
// converted (Xlib can, one pixel at a time).
bool StoresWords(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool words = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) words = formats[i].bits_per_pixel == 32;
  }
  if (formats) XFree(formats);
  return words;
}

// An XImage header over rows of our words, `width` pixels a row and `pitch` bytes apart.
bool DescribeRows(XImage* image, const uint32_t* rows, int width, int height, int pitch, int depth) {
  *image = XImage{};
  image->width = width;
  image->height = height;
  image->format = ZPixmap;
  image->data = const_cast<char*>(reinterpret_cast<const char*>(rows));
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image->bitmap_unit = 32;
  image->bitmap_bit_order = image->byte_order;
  image->bitmap_pad = 32;
  image->depth = depth;
  image->bytes_per_line = pitch;
  image->bits_per_pixel = 32;
  image->red_mask = 0xFF0000;
  image->green_mask = 0x00FF00;
  image->blue_mask = 0x0000FF;
  return XInitImage(image) != 0;
}

// Set while an attach's answer is awaited (GUI thread only).
bool g_attachRefused = false;
int NoteAttachError(Display*, XErrorEvent*) {
  g_attachRefused = true;
  return 0;
}

}  // namespace

bool X11Presenter::Attach(SDL_Window* window) {
  Detach();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
  // The pixel values are what SDL's own framebuffer would put there too: on a
  // DirectColor visual (Xvfb's default) the colormap's ramps then apply to both.
  const Visual* visual = attributes.visual;
  if (!visual || (visual->c_class != TrueColor && visual->c_class != DirectColor) || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
      (attributes.depth != 24 && attributes.depth != 32) || !StoresWords(display, attributes.depth)) {
    return false;
  }
  XGCValues values;
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, info.info.x11.window, GCGraphicsExposures, &values);
  if (!gc) return false;
  display_ = display;
  window_ = info.info.x11.window;
  gc_ = gc;
  depth_ = attributes.depth;
  shm_ = XShmQueryExtension(display) != 0;
  return true;
}

void X11Presenter::Detach() {
  DetachSegment();
  scaled_ = PixelMemory();
  scaledWidth_ = scaledHeight_ = 0;
  if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
  window_ = 0;
}

void X11Presenter::Put(const PixelView& pixels, const Rect& r, int scale) {
  if (!gc_) return;
  if (scale <= 1) {
    PutView(pixels, r);
    return;
  }
  // The caller keeps `r` to what a window can show; so is the buffer.
  const int width = std::min(pixels.width, kMaxSurfaceSide / scale) * scale;
  const int height = std::min(pixels.height, kMaxSurfaceSide / scale) * scale;
  Rect changed = r;
  if (width != scaledWidth_ || height != scaledHeight_) {
    try {
      scaled_ = PixelMemory(static_cast<size_t>(width) * static_cast<size_t>(height), shm_);
    } catch (const std::bad_alloc&) {
      // Nothing to show from: the window keeps its old pixels until memory returns.
      scaled_ = PixelMemory();
      scaledWidth_ = scaledHeight_ = 0;
      return;
    }
    scaledWidth_ = width;
    scaledHeight_ = height;
    // A new buffer (a new size) starts from all of the pixels: the window system
    // presents only what changed, and after a resize that is only the new part.
    changed = {0, 0, width / scale, height / scale};
  }
  ScaleRect(
      pixels, changed, scale,
      scaled_.data() + static_cast<size_t>(changed.top) * scale * width + static_cast<size_t>(changed.left) * scale,
      width * 4);
  PutView(scaled_.View(width, height), ScaledRect(changed, scale));
}

void X11Presenter::PutView(const PixelView& pixels, const Rect& r) {
  putShared_ = PutShared(pixels, r);
  if (putShared_) return;
  const int width = r.right - r.left;
  const auto* first = reinterpret_cast<const uint8_t*>(pixels.pixels) + static_cast<ptrdiff_t>(r.top) * pixels.pitch +
                      static_cast<ptrdiff_t>(r.left) * 4;
  // Rows that lie next to each other go as they are. Parts of rows Xlib would gather
  // into a scratch buffer as large as the largest such rectangle ever shown, and keep
  // for the life of the connection; we gather them in bands of bounded size instead.
  if (pixels.pitch == width * 4) {
    PutRows(reinterpret_cast<const uint32_t*>(first), width, r.bottom - r.top, pixels.pitch, r.left, r.top);
    return;
  }
  // A row wider than a band makes a band of one row; the widest is a surface's.
  const int rowsPerBand = std::max(1, kBandBytes / (width * 4));
  const size_t bandPixels = static_cast<size_t>(std::max(kBandBytes / 4, width));
  if (!band_ || bandPixels > bandPixels_) {
    band_ = std::make_unique_for_overwrite<uint32_t[]>(bandPixels);
    bandPixels_ = bandPixels;
  }
  for (int top = r.top; top < r.bottom; top += rowsPerBand) {
    const int rows = std::min(rowsPerBand, r.bottom - top);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(&band_[static_cast<size_t>(y) * width],
                  first + static_cast<ptrdiff_t>(top - r.top + y) * pixels.pitch, static_cast<size_t>(width) * 4);
    }
    PutRows(band_.get(), width, rows, width * 4, r.left, top);
  }
}

void X11Presenter::PutRows(const uint32_t* rows, int width, int height, int pitch, int x, int y) {
  XImage image;
  if (!DescribeRows(&image, rows, width, height, pitch, depth_)) return;
  XPutImage(static_cast<Display*>(display_), window_, static_cast<GC>(gc_), &image, 0, 0, x, y,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool X11Presenter::PutShared(const PixelView& pixels, const Rect& r) {
  const SharedPixels& segment = pixels.shared;
  if (!shm_ || segment.id < 0 || pixels.pitch % 4 != 0) return false;
  // The server reads whole rows of the view from the segment: they must lie inside it.
  const auto base = reinterpret_cast<uintptr_t>(segment.base);
  const auto data = reinterpret_cast<uintptr_t>(pixels.pixels);
  const size_t extent = static_cast<size_t>(pixels.height) * static_cast<size_t>(pixels.pitch);
  if (data < base || data - base > segment.bytes || extent > segment.bytes - (data - base)) return false;
  if (!AttachSegment(segment)) return false;

  // The rows of the view, a pitch apart, are the image; the request picks `r` of it.
  XImage image;
  if (!DescribeRows(&image, pixels.pixels, pixels.pitch / 4, pixels.height, pixels.pitch, depth_)) return false;
  XShmSegmentInfo info{};
  info.shmseg = shmSeg_;
  info.shmid = segment.id;
  info.shmaddr = const_cast<char*>(static_cast<const char*>(segment.base));
  info.readOnly = True;
  image.obdata = reinterpret_cast<char*>(&info);
  return XShmPutImage(static_cast<Display*>(display_), window_, static_cast<GC>(gc_), &image, r.left, r.top, r.left,
                      r.top, static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top),
                      False) != 0;
}

bool X11Presenter::AttachSegment(const SharedPixels& segment) {
  if (attached_ == segment.serial) return true;
  // A surface has one segment at a time: a new one (after a resize) replaces the old,
  // which the server lets go once the puts still queued for it are done.
  DetachSegment();
  auto* display = static_cast<Display*>(display_);
  XShmSegmentInfo info{};
  info.shmid = segment.id;
  info.shmaddr = const_cast<char*>(static_cast<const char*>(segment.base));
  info.readOnly = True;
  // Errors of earlier requests go to the program's handler, not to ours.
  XSync(display, False);
  g_attachRefused = false;
  XErrorHandler previous = XSetErrorHandler(NoteAttachError);
  const bool sent = XShmAttach(display, &info) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!sent || g_attachRefused) {
    // The server cannot map our memory (it runs elsewhere, or may not): copy from now on.
    shm_ = false;
    return false;
  }
  attached_ = segment.serial;
  shmSeg_ = info.shmseg;
  return true;
}

void X11Presenter::DetachSegment() {
  if (!attached_) return;
  XShmSegmentInfo info{};
  info.shmseg = shmSeg_;
  XShmDetach(static_cast<Display*>(display_), &info);
  attached_ = 0;
  shmSeg_ = 0;
}

void X11Presenter::Flush() {
  if (display_) XFlush(static_cast<Display*>(display_));
}

#else

bool X11Presenter::Attach(SDL_Window*) { return false; }
void X11Presenter::Detach() {}
void X11Presenter::Put(const PixelView&, const Rect&, int) {}
void X11Presenter::PutView(const PixelView&, const Rect&) {}
void X11Presenter::PutRows(const uint32_t*, int, int, int, int, int) {}
bool X11Presenter::PutShared(const PixelView&, const Rect&) { return false; }
bool X11Presenter::AttachSegment(const SharedPixels&) { return false; }
void X11Presenter::DetachSegment() {}
void X11Presenter::Flush() {}

#endif

}  // namespace host::sdl
