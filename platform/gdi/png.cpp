// Pixel read-back and PNG export of bitmaps, DCs and host surfaces (w32x/gdi_debug.h).
#include <png.h>

#include "gdi/dc.h"
#include "host/host.h"
#include "w32x/gdi_debug.h"

namespace gdi {
namespace {

// Flattens a bitmap of whatever depth into tightly packed 0x00RRGGBB values, top row first. Going
// through Row() for each line handles stride padding and bottom-up DIBs, whose stride is negative.
void ReadTarget(const Target& t, w32x::PixelImage* image) {
  image->width = t.width;
  image->height = t.height;
  // Widened before multiplying, so that large dimensions don't overflow int.
  image->pixels.resize(static_cast<size_t>(t.width) * t.height);
  uint32_t* out = image->pixels.data();
  for (int y = 0; y < t.height; y++) {
    const uint8_t* row = t.Row(y);
    for (int x = 0; x < t.width; x++) *out++ = RgbFromRaw(*t.format, ReadRaw(row, x, t.format->bpp));
  }
}

}  // namespace
}  // namespace gdi

namespace w32x {

bool ReadPixels(HBITMAP bitmap, PixelImage* image) {
  const auto* b = gdi::LookupAs<gdi::BitmapObj>(bitmap);
  if (!b || !image) return false;
  gdi::ReadTarget(b->target, image);
  return true;
}

bool ReadPixels(HDC dc, PixelImage* image) {
  gdi::DcObj* object = gdi::LookupDc(dc);
  if (!object || !image) return false;
  // A DC can have no target; the read then fails with the image left as it was.
  const gdi::Target* t = object->target();
  if (!t) return false;
  gdi::ReadTarget(*t, image);
  return true;
}

bool SaveImagePng(const PixelImage& image, const char* path) {
  if (!path || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height) {
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  uint8_t* p = rgb.data();
  for (uint32_t v : image.pixels) {
    *p++ = static_cast<uint8_t>(v >> 16);
    *p++ = static_cast<uint8_t>(v >> 8);
    *p++ = static_cast<uint8_t>(v);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // Three bytes per pixel, red first, matching the order of the shifts above: 0x00102030 is stored
  // as 10, 20, 30 (hex).
  png.format = PNG_FORMAT_RGB;
  // The row stride is width * 3 because the rgb rows carry no padding; libpng returns 0 on
  // failure.
  bool ok = png_image_write_to_file(&png, path, 0, rgb.data(), image.width * 3, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

bool SaveBitmapPng(HBITMAP bitmap, const char* path) {
  PixelImage image;
  // A failed read short-circuits, so no file is created for it.
  return ReadPixels(bitmap, &image) && SaveImagePng(image, path);
}

bool SaveBitmapPng(HDC dc, const char* path) {
  PixelImage image;
  return ReadPixels(dc, &image) && SaveImagePng(image, path);
}

bool SavePixelsPng(const host::PixelView& pixels, const char* path) {
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0) return false;
  PixelImage image;
  image.width = pixels.width;
  image.height = pixels.height;
  image.pixels.resize(static_cast<size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; y++) {
    // The pitch counts bytes, hence the step through a byte pointer before the row is viewed as
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels.pixels) +
                                                        static_cast<ptrdiff_t>(y) * pixels.pitch);
    // Drops the top byte, which carries no colour: 0xFF102030 becomes 0x00102030.
    for (int x = 0; x < pixels.width; x++)
      image.pixels[static_cast<size_t>(y) * pixels.width + x] = row[x] & 0x00FFFFFF;
  }
  return SaveImagePng(image, path);
}

}  // namespace w32x
