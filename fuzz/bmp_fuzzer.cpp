// The BMP parser on arbitrary bytes: as a BMP file, as a packed DIB (what a bitmap
// resource holds), and behind LoadBitmapA and LoadImageA as the program's bitmap
// resource.
//
// Whatever the input, a parse either fails or gives a Dib whose header, colour table
// and rows all lie inside the input; converting every pixel reads nothing else. The
// loaders agree with the parser, and a loaded bitmap leaves no GDI object behind once
// it is deleted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/bmp.h"
#include "kernel/resource_table.h"
#include "w32x/check.h"
#include "w32x/gdi_debug.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using Bytes = std::span<const uint8_t>;

bool Inside(Bytes part, Bytes whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// The Dib describes itself consistently and every pixel converts.
void CheckDib(const formats::Dib& dib, Bytes input) {
  VELDRAW_CHECK(dib.width > 0 && dib.height > 0);
  VELDRAW_CHECK(dib.width <= formats::kMaxDibDimension && dib.height <= formats::kMaxDibDimension);
  VELDRAW_CHECK(static_cast<uint64_t>(dib.width) * static_cast<uint64_t>(dib.height) <= formats::kMaxDibPixels);
  VELDRAW_CHECK(dib.stride == formats::DibStride(dib.width, dib.bit_count));
  VELDRAW_CHECK(dib.bits.size() >= dib.ImageSize());
  VELDRAW_CHECK(dib.palette_size <= 256);
  VELDRAW_CHECK(Inside(dib.info, input) && Inside(dib.bits, input));
  const std::vector<uint32_t> pixels = formats::ToXrgb(dib);
  VELDRAW_CHECK(pixels.size() == static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height));
}

// One bitmap resource, "FUZZ", whose bytes each input replaces.
kernel::ResourceEntry g_resource = {nullptr, 2 /* RT_BITMAP */, "FUZZ", 0, nullptr, 0};

void CheckLoaders(Bytes packed, bool parses) {
  g_resource.data = packed.data();
  g_resource.size = static_cast<uint32_t>(packed.size());
  const HINSTANCE module = GetModuleHandleA(nullptr);
  const int before = w32x::GdiLiveObjectCount();

  const HBITMAP bitmap = LoadBitmapA(module, "fuzz");
  VELDRAW_CHECK((bitmap != nullptr) == parses);
  if (bitmap) {
    const formats::Dib dib = *formats::ParseDib(packed);
    BITMAP described{};
    VELDRAW_CHECK(GetObjectA(bitmap, sizeof described, &described) == sizeof described);
    VELDRAW_CHECK(described.bmWidth == dib.width && described.bmHeight == dib.height);
    VELDRAW_CHECK(DeleteObject(bitmap));
  }
  // Scaled to a size of its own: the loader resamples the converted pixels.
  if (const HANDLE scaled = LoadImageA(module, "FUZZ", IMAGE_BITMAP, 7, 3, 0)) {
    VELDRAW_CHECK(parses);
    VELDRAW_CHECK(DeleteObject(scaled));
  }
  VELDRAW_CHECK(w32x::GdiLiveObjectCount() == before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  w32x::UseHeadlessTesting();
  // The window system makes its own objects when it starts; counts are taken after.
  GetDesktopWindow();
  kernel::RegisterResources(&g_resource, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input(data, size);

  if (const auto file = formats::ParseBmpFile(input)) CheckDib(*file, input);
  if (const auto info = formats::ParseBitmapInfo(input)) {
    VELDRAW_CHECK(info->bits.empty() && Inside(info->info, input));
  }

  // The same bytes as a packed DIB: without the file header when they start with
  // one, so that every BMP file of the corpus is also a bitmap resource.
  Bytes packed = input;
  if (size >= formats::kBmpFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
    packed = input.subspan(formats::kBmpFileHeaderSize);
  }
  const auto dib = formats::ParseDib(packed);
  if (dib) CheckDib(*dib, packed);
  CheckLoaders(packed, dib.ok());
  return 0;
}
