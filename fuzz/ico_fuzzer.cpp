// The ICO parser on arbitrary bytes: as an ICO file, as a group directory
// (RT_GROUP_ICON) and as one icon image (RT_ICON), and behind LoadImageA as the
// program's icon resources.
//
// A parsed image's colour rows and AND mask lie inside the input and every pixel of
// both can be read; a file's group, built the way the resource compiler builds it,
// parses back to the same entries; the loader turns whatever it accepts into an icon
// that DestroyIcon takes back completely.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "formats/ico.h"
#include "kernel/resource_table.h"
#include "w32x/check.h"
#include "w32x/gdi_debug.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;

bool Inside(Bytes part, Bytes whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckImage(const formats::IconImage& image, Bytes input) {
  const formats::Dib& color = image.color;
  VELDRAW_CHECK(color.width > 0 && color.height > 0);
  VELDRAW_CHECK(Inside(color.bits, input) && Inside(image.mask_bits, input));
  VELDRAW_CHECK(image.mask_stride == formats::DibStride(color.width, 1));
  VELDRAW_CHECK(image.mask_bits.size() >= static_cast<size_t>(image.mask_stride) * static_cast<size_t>(color.height));
  const std::vector<uint32_t> pixels = formats::ToXrgb(color);
  VELDRAW_CHECK(pixels.size() == static_cast<size_t>(color.width) * static_cast<size_t>(color.height));
  size_t transparent = 0;
  for (int32_t y = 0; y < color.height; ++y) {
    for (int32_t x = 0; x < color.width; ++x) transparent += image.Transparent(x, y);
  }
  VELDRAW_CHECK(transparent <= pixels.size());
}

// The icon resources each input registers: one group, "FUZZ", and its images.
struct IconResources {
  std::vector<kernel::ResourceEntry> entries;

  void Register() { kernel::RegisterResources(entries.data(), entries.size()); }
  ~IconResources() {
    if (!entries.empty()) kernel::UnregisterResources(entries.data());
  }
};

// LoadImageA at the image's own size and scaled; every handle it gives is an icon of
// the size asked for, and destroying it leaves the GDI objects as they were.
void CheckLoader() {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  const int before = w32x::GdiLiveObjectCount();
  for (const int size : {0, 20}) {
    const auto icon = static_cast<HICON>(LoadImageA(module, "FUZZ", IMAGE_ICON, size, size, 0));
    if (!icon) continue;
    ICONINFO info{};
    VELDRAW_CHECK(GetIconInfo(icon, &info));
    if (size) {
      BITMAP colour{};
      VELDRAW_CHECK(info.hbmColor && GetObjectA(info.hbmColor, sizeof colour, &colour) == sizeof colour);
      VELDRAW_CHECK(colour.bmWidth == size && colour.bmHeight == size);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    VELDRAW_CHECK(DestroyIcon(icon));
  }
  VELDRAW_CHECK(w32x::GdiLiveObjectCount() == before);
}

void CheckFile(Bytes input) {
  const auto file = formats::ParseIcoFile(input);
  if (!file) return;
  VELDRAW_CHECK(!file->images.empty());
  for (const formats::IcoFileImage& image : file->images) {
    VELDRAW_CHECK(Inside(image.bytes, input));
    CheckImage(image.image, input);
  }
  const auto group = formats::BuildIconGroup(*file, 1);
  if (!group) return;
  const auto entries = formats::ParseIconGroup(*group);
  VELDRAW_CHECK(entries && entries->size() == file->images.size());
  for (size_t i = 0; i < entries->size(); ++i) VELDRAW_CHECK((*entries)[i].id == i + 1);

  IconResources resources;
  resources.entries.push_back({nullptr, kRtGroupIcon, "FUZZ", 0, group->data(), static_cast<uint32_t>(group->size())});
  for (size_t i = 0; i < file->images.size(); ++i) {
    const Bytes image = file->images[i].bytes;
    resources.entries.push_back(
        {nullptr, kRtIcon, nullptr, static_cast<uint16_t>(i + 1), image.data(), static_cast<uint32_t>(image.size())});
  }
  resources.Register();
  CheckLoader();
}

// The raw bytes as a group whose every entry names the same bytes as its image.
void CheckGroupAndImage(Bytes input) {
  if (const auto image = formats::ParseIconImage(input)) CheckImage(*image, input);
  const auto group = formats::ParseIconGroup(input);
  std::set<uint16_t> ids;
  if (group) {
    for (const formats::IconGroupEntry& entry : *group) {
      VELDRAW_CHECK(entry.entry.width >= 1 && entry.entry.width <= 256);
      VELDRAW_CHECK(entry.entry.height >= 1 && entry.entry.height <= 256);
      ids.insert(entry.id);
    }
  }
  IconResources resources;
  resources.entries.push_back({nullptr, kRtGroupIcon, "FUZZ", 0, input.data(), static_cast<uint32_t>(input.size())});
  for (const uint16_t id : ids) {
    if (id == 0) continue;
    resources.entries.push_back({nullptr, kRtIcon, nullptr, id, input.data(), static_cast<uint32_t>(input.size())});
  }
  resources.Register();
  CheckLoader();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  w32x::UseHeadlessTesting();
  // The window system makes its own objects when it starts; counts are taken after.
  GetDesktopWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input(data, size);
  CheckFile(input);
  CheckGroupAndImage(input);
  return 0;
}
