// LoadBitmapA, LoadIconA, LoadCursorA and LoadImageA: pictures from a module's
// resources, or drawn by the system when the instance is null.
//
// Bitmap resources are packed DIBs of any depth; the loaders turn them into 32-bit
// display bitmaps. Icons come from an RT_GROUP_ICON directory whose entries name
// RT_ICON images; the entry nearest the wanted size is taken (then the deepest), and
// scaled when its size differs. Cursors are the same with RT_GROUP_CURSOR and
// RT_CURSOR, whose images start with the hot spot.
//
// LoadImageA with LR_LOADFROMFILE reads the same pictures from files: BMP files for
// IMAGE_BITMAP (LR_CREATEDIBSECTION keeps the file's format in a DIB section,
// LR_MONOCHROME makes a monochrome bitmap), ICO files for IMAGE_ICON and CUR files
// (an ICO directory of type 2 whose entries hold the hot spot in place of planes and
// bit count) for IMAGE_CURSOR. A missing file fails with ERROR_FILE_NOT_FOUND, a
// malformed one with ERROR_INVALID_DATA.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>

#include "formats/bytes.h"
#include "formats/ico.h"
#include "gdi/bitmap_limits.h"
#include "kernel/out_of_memory.h"
#include "user/image.h"
#include "win32/kernel.h"
#include "win32/user.h"

using namespace user::image;

namespace {

constexpr DWORD kErrorInvalidData = 13;  // ERROR_INVALID_DATA

std::optional<std::span<const uint8_t>> ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const HRSRC info = FindResourceA(instance, name, type);
  if (!info) return std::nullopt;
  const HGLOBAL data = LoadResource(instance, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  const DWORD size = SizeofResource(instance, info);
  if (!bytes) return std::nullopt;
  return std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), size);
}

// Resource names match regardless of case; integer ids match as numbers.
struct NameKey {
  uintptr_t id = 0;
  std::string text;
  auto operator<=>(const NameKey&) const = default;
};

NameKey KeyOf(LPCSTR name) {
  NameKey key;
  if (IS_INTRESOURCE(name)) {
    key.id = reinterpret_cast<uintptr_t>(name);
  } else {
    for (const char* p = name; *p; ++p)
      key.text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  }
  return key;
}

// Shared icons and cursors, loaded once per module, name, kind and size.
using SharedKey = std::tuple<HINSTANCE, NameKey, UINT, int, int>;

std::map<SharedKey, HICON>& SharedIcons() {
  static std::map<SharedKey, HICON> shared;
  return shared;
}

HICON FindShared(const SharedKey& key) {
  auto& shared = SharedIcons();
  const auto it = shared.find(key);
  if (it == shared.end()) return nullptr;
  SIZE size;
  if (GetIconSize(it->second, &size)) return it->second;
  shared.erase(it);
  return nullptr;
}

// Whether a picture can be made at width x height: its 32-bit display bitmap (an icon's
// mask beside it is smaller) within the size that bitmaps may have. Checked before
// the picture is scaled, which sets aside memory for every pixel.
bool SizeAccepted(int width, int height) {
  if (gdi::BitmapSizeAccepted(width, height, 32)) return true;
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return false;
}

HBITMAP BitmapFromDib(const formats::Dib& dib, int width, int height) {
  std::vector<uint32_t> pixels = formats::ToXrgb(dib);
  if (width == dib.width && height == dib.height) return CreateDisplayBitmap(width, height, pixels.data());
  IconPixels source{dib.width, dib.height, std::move(pixels), {}};
  source.transparent.assign(source.xrgb.size(), 0);
  const IconPixels scaled = ScalePixels(source, width, height);
  return CreateDisplayBitmap(width, height, scaled.xrgb.data());
}

HBITMAP LoadResourceBitmap(HINSTANCE instance, LPCSTR name, int width, int height) {
  const auto bytes = ResourceBytes(instance, name, RT_BITMAP);
  if (!bytes) return nullptr;
  const formats::Result<formats::Dib> dib = formats::ParseDib(*bytes);
  if (!dib) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  if (width <= 0) width = dib->width;
  if (height <= 0) height = dib->height;
  if (!SizeAccepted(width, height)) return nullptr;
  const HBITMAP bitmap = BitmapFromDib(*dib, width, height);
  if (!bitmap) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return bitmap;
}

// The colour and mask of one icon image. A 32-bit image that carries alpha also
// counts its transparent pixels (alpha below one half) as masked.
IconPixels PixelsOf(const formats::IconImage& image) {
  IconPixels pixels;
  pixels.width = image.color.width;
  pixels.height = image.color.height;
  pixels.xrgb = formats::ToXrgb(image.color);
  pixels.transparent.resize(pixels.xrgb.size());
  bool hasAlpha = false;
  if (image.color.bit_count == 32 && image.color.compression == formats::kBiRgb) {
    for (int32_t y = 0; y < pixels.height && !hasAlpha; ++y) {
      const uint8_t* row = image.color.Row(y);
      for (int32_t x = 0; x < pixels.width; ++x) {
        if (row[x * 4 + 3] != 0) {
          hasAlpha = true;
          break;
        }
      }
    }
  }
  for (int32_t y = 0; y < pixels.height; ++y) {
    const uint8_t* row = hasAlpha ? image.color.Row(y) : nullptr;
    for (int32_t x = 0; x < pixels.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x);
      bool clear = image.Transparent(x, y);
      if (row && row[x * 4 + 3] < 128) clear = true;
      pixels.transparent[i] = clear;
      if (clear && row) pixels.xrgb[i] = 0;
    }
  }
  return pixels;
}

struct GroupEntry {
  int width = 0;
  int height = 0;
  int bit_count = 0;
  uint16_t id = 0;
};

// GRPCURSORDIR entries: width and doubled height as words, planes, bit count, size, id.
std::optional<std::vector<GroupEntry>> ParseCursorGroup(std::span<const uint8_t> bytes) {
  if (bytes.size() < formats::kIconDirHeaderSize) return std::nullopt;
  if (formats::LoadU16(bytes.data()) != 0 || formats::LoadU16(bytes.data() + 2) != 2) return std::nullopt;
  const size_t count = formats::LoadU16(bytes.data() + 4);
  if (count == 0 || bytes.size() < formats::kIconDirHeaderSize + count * formats::kIconGroupEntrySize) {
    return std::nullopt;
  }
  std::vector<GroupEntry> entries;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + formats::kIconDirHeaderSize + i * formats::kIconGroupEntrySize;
    entries.push_back(
        {formats::LoadU16(p), formats::LoadU16(p + 2) / 2, formats::LoadU16(p + 6), formats::LoadU16(p + 12)});
  }
  return entries;
}

std::optional<std::vector<GroupEntry>> ParseGroup(std::span<const uint8_t> bytes, bool cursor) {
  if (cursor) return ParseCursorGroup(bytes);
  const auto group = formats::ParseIconGroup(bytes);
  if (!group) return std::nullopt;
  std::vector<GroupEntry> entries;
  for (const formats::IconGroupEntry& e : *group) {
    entries.push_back({e.entry.width, e.entry.height, e.entry.bit_count, e.id});
  }
  return entries;
}

// The entry nearest the wanted size; on a tie the larger one (it scales down better),
// then the one with the most colours up to the display's 32 bits.
const GroupEntry& PickEntry(const std::vector<GroupEntry>& entries, int width, int height) {
  const GroupEntry* best = &entries.front();
  // In 64 bits: a wanted size may be anything up to INT_MAX.
  auto score = [&](const GroupEntry& e) {
    const int64_t distance = std::abs(int64_t{e.width} - width) + std::abs(int64_t{e.height} - height);
    return std::make_tuple(-distance, e.width * e.height, e.bit_count <= 32 ? e.bit_count : -e.bit_count);
  };
  for (const GroupEntry& e : entries) {
    if (score(e) > score(*best)) best = &e;
  }
  return *best;
}

HICON IconFromImage(const formats::IconImage& image, bool cursor, POINT hotspot, int width, int height,
                    bool defaultSize, bool shared);

HICON LoadResourceIcon(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height, bool defaultSize,
                       bool shared) {
  const auto groupBytes = ResourceBytes(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  if (!groupBytes) return nullptr;
  const auto entries = ParseGroup(*groupBytes, cursor);
  if (!entries) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  const int systemW = cursor ? CursorWidth() : IconWidth();
  const int systemH = cursor ? CursorHeight() : IconHeight();
  const int wantW = width > 0 ? width : systemW;
  const int wantH = height > 0 ? height : systemH;
  const GroupEntry& entry = PickEntry(*entries, wantW, wantH);

  const auto imageBytes = ResourceBytes(instance, MAKEINTRESOURCEA(entry.id), cursor ? RT_CURSOR : RT_ICON);
  if (!imageBytes) return nullptr;
  std::span<const uint8_t> dib = *imageBytes;
  POINT hotspot{};
  if (cursor) {
    if (dib.size() < 4) {
      SetLastError(kErrorInvalidData);
      return nullptr;
    }
    hotspot = {formats::LoadU16(dib.data()), formats::LoadU16(dib.data() + 2)};
    dib = dib.subspan(4);
  }
  const formats::Result<formats::IconImage> image = formats::ParseIconImage(dib);
  if (!image) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  return IconFromImage(*image, cursor, hotspot, width, height, defaultSize, shared);
}

// An icon or cursor of one parsed image, at the asked size.
HICON IconFromImage(const formats::IconImage& image, bool cursor, POINT hotspot, int width, int height,
                    bool defaultSize, bool shared) {
  const int systemW = cursor ? CursorWidth() : IconWidth();
  const int systemH = cursor ? CursorHeight() : IconHeight();
  IconPixels pixels = PixelsOf(image);
  // Without a size or LR_DEFAULTSIZE, the picked image keeps its own size.
  const int outW = width > 0 ? width : (defaultSize ? systemW : pixels.width);
  const int outH = height > 0 ? height : (defaultSize ? systemH : pixels.height);
  if (!SizeAccepted(outW, outH)) return nullptr;
  if (outW != pixels.width || outH != pixels.height) {
    hotspot.x = static_cast<LONG>(static_cast<int64_t>(hotspot.x) * outW / pixels.width);
    hotspot.y = static_cast<LONG>(static_cast<int64_t>(hotspot.y) * outH / pixels.height);
    pixels = ScalePixels(pixels, outW, outH);
  }
  if (!cursor) hotspot = {outW / 2, outH / 2};
  return CreateIconFromPixels(std::move(pixels), !cursor, hotspot, shared);
}

HICON LoadSystemIcon(WORD id, int width, int height, bool shared) {
  IconPixels pixels = DrawSystemIcon(id);
  if (pixels.width == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (width <= 0) width = IconWidth();
  if (height <= 0) height = IconHeight();
  if (!SizeAccepted(width, height)) return nullptr;
  if (width != pixels.width || height != pixels.height) pixels = ScalePixels(pixels, width, height);
  return CreateIconFromPixels(std::move(pixels), true, POINT{width / 2, height / 2}, shared);
}

HICON LoadSystemCursor(WORD id, int width, int height, bool shared) {
  IconPixels pixels;
  POINT hotspot{};
  if (!DrawSystemCursor(id, &pixels, &hotspot)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (width <= 0) width = CursorWidth();
  if (height <= 0) height = CursorHeight();
  if (!SizeAccepted(width, height)) return nullptr;
  if (width != pixels.width || height != pixels.height) {
    hotspot.x = hotspot.x * width / pixels.width;
    hotspot.y = hotspot.y * height / pixels.height;
    pixels = ScalePixels(pixels, width, height);
  }
  return CreateIconFromPixels(std::move(pixels), false, hotspot, shared);
}

HANDLE LoadIconOrCursor(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height, UINT flags) {
  const bool shared = flags & LR_SHARED;
  const bool defaultSize = flags & LR_DEFAULTSIZE;
  if (!instance && !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // A shared icon is the same handle for every load of the same picture and size;
  // a size of 0 in the key stands for the picture's own size.
  const int keyW = width > 0 ? width : (defaultSize ? (cursor ? CursorWidth() : IconWidth()) : 0);
  const int keyH = height > 0 ? height : (defaultSize ? (cursor ? CursorHeight() : IconHeight()) : 0);
  const SharedKey key{instance, KeyOf(name), cursor ? IMAGE_CURSOR : IMAGE_ICON, keyW, keyH};
  if (shared) {
    if (const HICON found = FindShared(key)) return found;
  }
  HICON icon;
  if (!instance) {
    const WORD id = LOWORD(reinterpret_cast<uintptr_t>(name));
    const bool ownSize = !defaultSize && width == 0 && height == 0;
    icon = cursor ? LoadSystemCursor(id, ownSize ? 32 : width, ownSize ? 32 : height, shared)
                  : LoadSystemIcon(id, ownSize ? 32 : width, ownSize ? 32 : height, shared);
  } else {
    icon = LoadResourceIcon(instance, name, cursor, width, height, defaultSize, shared);
  }
  if (icon && shared) SharedIcons()[key] = icon;
  return icon;
}

// Largest picture file read.
constexpr std::streamoff kMaxImageFile = std::streamoff{1} << 28;

// A whole file, or false (and the error set) when it cannot be read.
bool ReadImageFile(LPCSTR path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxImageFile) {
    SetLastError(kErrorInvalidData);
    return false;
  }
  bytes->resize(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) {
    SetLastError(kErrorInvalidData);
    return false;
  }
  return true;
}

// A monochrome bitmap of 0x00RRGGBB pixels: white where a pixel is nearer white.
HBITMAP MonochromeBitmap(int width, int height, const std::vector<uint32_t>& xrgb) {
  const size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
  std::vector<uint8_t> bits(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const uint32_t c = xrgb[static_cast<size_t>(y) * width + x];
      const uint32_t sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
      if (sum >= 384) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return CreateBitmap(width, height, 1, 1, bits.data());
}

// A DIB section in the file's own format and colours, its rows as stored.
HBITMAP SectionOfDib(const formats::Dib& dib) {
  // The BITMAPINFO copied out, as the file need not keep it aligned.
  std::vector<uint32_t> info((dib.info.size() + 3) / 4 + 1, 0);
  std::memcpy(info.data(), dib.info.data(), dib.info.size());
  void* bits = nullptr;
  const HBITMAP section =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  BITMAP bm{};
  // The section's rows are as wide as the file's: both round to 32 bits.
  if (GetObjectA(section, sizeof bm, &bm) != sizeof bm || static_cast<size_t>(bm.bmWidthBytes) != dib.stride ||
      bm.bmHeight != dib.height) {
    DeleteObject(section);
    return nullptr;
  }
  std::memcpy(bits, dib.bits.data(), dib.ImageSize());
  return section;
}

HANDLE LoadBitmapFile(LPCSTR path, int width, int height, UINT flags) {
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(path, &bytes)) return nullptr;
  const formats::Result<formats::Dib> dib = formats::ParseBmpFile(bytes);
  if (!dib) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  if (width <= 0) width = dib->width;
  if (height <= 0) height = dib->height;
  if (!SizeAccepted(width, height)) return nullptr;
  HBITMAP bitmap = nullptr;
  if ((flags & LR_CREATEDIBSECTION) && !(flags & LR_MONOCHROME) && width == dib->width && height == dib->height)
    bitmap = SectionOfDib(*dib);
  if (!bitmap && (flags & LR_MONOCHROME)) {
    std::vector<uint32_t> pixels = formats::ToXrgb(*dib);
    if (width != dib->width || height != dib->height) {
      IconPixels source{dib->width, dib->height, std::move(pixels), {}};
      source.transparent.assign(source.xrgb.size(), 0);
      pixels = ScalePixels(source, width, height).xrgb;
    }
    bitmap = MonochromeBitmap(width, height, pixels);
  }
  if (!bitmap) bitmap = BitmapFromDib(*dib, width, height);
  if (!bitmap) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return bitmap;
}

HANDLE LoadIconFile(LPCSTR path, bool cursor, int width, int height, UINT flags) {
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(path, &bytes)) return nullptr;
  // A cursor file is an icon file of type 2.
  const uint16_t type = cursor ? 2 : 1;
  if (bytes.size() < formats::kIconDirHeaderSize || formats::LoadU16(bytes.data() + 2) != type) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  bytes[2] = 1;
  const formats::Result<formats::IcoFile> file = formats::ParseIcoFile(bytes);
  if (!file || file->images.empty()) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  std::vector<GroupEntry> entries;
  for (size_t i = 0; i < file->images.size(); i++) {
    const formats::IconDirEntry& e = file->images[i].entry;
    entries.push_back({e.width, e.height, cursor ? 32 : e.bit_count, static_cast<uint16_t>(i)});
  }
  const bool defaultSize = flags & LR_DEFAULTSIZE;
  const int wantW = width > 0 ? width : (cursor ? CursorWidth() : IconWidth());
  const int wantH = height > 0 ? height : (cursor ? CursorHeight() : IconHeight());
  const formats::IcoFileImage& picked = file->images[PickEntry(entries, wantW, wantH).id];
  const POINT hotspot = cursor ? POINT{picked.entry.planes, picked.entry.bit_count} : POINT{};
  return IconFromImage(picked.image, cursor, hotspot, width, height, defaultSize, false);
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) try {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!instance) {
    if (!IS_INTRESOURCE(name)) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    const HBITMAP bitmap = CreateSystemBitmap(LOWORD(reinterpret_cast<uintptr_t>(name)));
    if (!bitmap) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return bitmap;
  }
  return LoadResourceBitmap(instance, name, 0, 0);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HICON LoadIconA(HINSTANCE instance, LPCSTR name) try {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HICON>(LoadIconOrCursor(instance, name, false, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) try {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HCURSOR>(LoadIconOrCursor(instance, name, true, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) try {
  if (!name || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags & LR_LOADFROMFILE) {
    // The name is a path; the instance is not used.
    if (IS_INTRESOURCE(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (type == IMAGE_BITMAP) return LoadBitmapFile(name, width, height, flags);
    if (type == IMAGE_ICON || type == IMAGE_CURSOR)
      return LoadIconFile(name, type == IMAGE_CURSOR, width, height, flags);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (type) {
    case IMAGE_BITMAP: {
      if (!instance) {
        if (!IS_INTRESOURCE(name)) {
          SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
          return nullptr;
        }
        const HBITMAP bitmap = CreateSystemBitmap(LOWORD(reinterpret_cast<uintptr_t>(name)));
        if (!bitmap) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return bitmap;
      }
      return LoadResourceBitmap(instance, name, width, height);
    }
    case IMAGE_ICON:
    case IMAGE_CURSOR:
      return LoadIconOrCursor(instance, name, type == IMAGE_CURSOR, width, height, flags);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
