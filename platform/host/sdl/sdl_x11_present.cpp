// X11 presents: one GC a window and an XImage header laid over the caller's pixels
// for each put, so nothing is allocated per frame.
#include "host/sdl/sdl_x11_present.h"

#include <SDL_syswm.h>

#include <bit>

namespace host::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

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
  if (!visual || (visual->c_class != TrueColor && visual->c_class != DirectColor) || visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
      visual->blue_mask != 0x0000FF || (attributes.depth != 24 && attributes.depth != 32) ||
      !StoresWords(display, attributes.depth)) {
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
  return true;
}

void X11Presenter::Detach() {
  if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
  window_ = 0;
}

void X11Presenter::Put(const PixelView& pixels, const Rect& r) {
  if (!gc_) return;
  XImage image{};
  image.width = pixels.width;
  image.height = pixels.height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(pixels.pixels);
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = pixels.pitch;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0x00FF00;
  image.blue_mask = 0x0000FF;
  if (!XInitImage(&image)) return;
  XPutImage(static_cast<Display*>(display_), window_, static_cast<GC>(gc_), &image, r.left, r.top, r.left, r.top,
            static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
}

void X11Presenter::Flush() {
  if (display_) XFlush(static_cast<Display*>(display_));
}

#else

bool X11Presenter::Attach(SDL_Window*) { return false; }
void X11Presenter::Detach() {}
void X11Presenter::Put(const PixelView&, const Rect&) {}
void X11Presenter::Flush() {}

#endif

}  // namespace host::sdl
