// The icon table and the icon calls: CreateIconIndirect, GetIconInfo, DestroyIcon,
// DestroyCursor, DrawIcon and DrawIconEx.
#include <cstring>
#include <memory>

#include "kernel/out_of_memory.h"
#include "user/image.h"
#include "w32x/check.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace user::image {
namespace {

// One error code serves icon and cursor handles alike, since both kinds live in the same table.
constexpr DWORD kErrorInvalidIconHandle = 1402;  // ERROR_INVALID_CURSOR_HANDLE
constexpr int kDefaultIconSize = 32;

// The pixels are the master copy that GetIconInfo copies from; the two bitmaps are made from them
// once for drawing. No destructor frees the bitmaps, so code that drops an Icon must call
// DeleteObject on both.
struct Icon {
  IconPixels pixels;
  // Picks the system size that DrawIconEx uses for DI_DEFAULTSIZE: icon metrics if true, cursor
  // metrics if false.
  bool is_icon = true;
  POINT hotspot{};
  bool shared = false;
  HBITMAP color = nullptr;  // 32-bit display bitmap
  HBITMAP mask = nullptr;   // monochrome, 1 = transparent
};

// A null icon marks a free slot. The generation outlives the icon, so a reused slot gives out a
// different handle.
struct Slot {
  uint16_t generation = 1;
  std::unique_ptr<Icon> icon;
};

// Handle layout, 32 bits like the GDI handles: the slot number plus one in bits 0 to
// 15, 0xC in bits 16 to 19 (a kind code that no GDI object uses, so GDI refuses an
// icon handle and the icon table refuses a GDI one) and the slot's generation in bits
// 20 to 31.
constexpr uint32_t kKindShift = 16;
constexpr uint32_t kIconKind = 0xC;
constexpr uint32_t kGenerationShift = 20;
constexpr uint16_t kGenerationMask = 0xFFF;
// Slot number plus one must fit in 16 bits, so the last slot is 0xFFFE, stored as 0xFFFF.
constexpr size_t kMaxSlots = 0xFFFF;

class IconTable {
 public:
  // Reuses the most recently freed slot before growing the table. Slot 0 at generation 1 gives
  // 0x001C0001; after one Remove the same slot gives 0x002C0001. When the table is full the result
  // is null and the Icon is freed with the parameter, but its bitmaps are left to the caller.
  HICON Add(std::unique_ptr<Icon> icon) {
    size_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return nullptr;
      index = slots_.size();
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.icon = std::move(icon);
    const uint32_t value = static_cast<uint32_t>(index + 1) | kIconKind << kKindShift |
                           static_cast<uint32_t>(slot.generation) << kGenerationShift;
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(value));
  }

  // The pointer stays valid while the table grows, because each Icon has its own heap allocation;
  // it ends with Remove.
  Icon* Find(HICON handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    // Wider values are refused first, as the checks below look only at the low 32 bits and could
    // otherwise match a real handle.
    if (value > 0xFFFFFFFFu || ((value >> kKindShift) & 0xF) != kIconKind) return nullptr;
    const size_t index = value & 0xFFFF;
    const auto generation = static_cast<uint16_t>(value >> kGenerationShift);
    // The low half holds slot number plus one, so 0 names no slot and the table size itself is
    // still a valid value.
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (!slot.icon || slot.generation != generation) return nullptr;
    return slot.icon.get();
  }

  // Does no checking of its own: the handle must have just passed Find. The bitmaps must be
  // deleted beforehand, since their handles are lost with the Icon.
  void Remove(HICON handle) {
    const size_t index = (reinterpret_cast<uintptr_t>(handle) & 0xFFFF) - 1;
    Slot& slot = slots_[index];
    slot.icon.reset();
    // Keeps the generation to the 12 bits a handle can carry, or Find's comparison would fail.
    // After 0xFFF it wraps to 0, which is skipped, so it runs from 1 to 0xFFF.
    slot.generation = static_cast<uint16_t>((slot.generation + 1) & kGenerationMask);
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
  }

 private:
  std::vector<Slot> slots_;
  std::vector<size_t> free_;
};

IconTable& Table() {
  static IconTable table;
  return table;
}

// Monochrome bitmap bits: rows padded to 16 bits, the first pixel in the top bit.
HBITMAP CreateMaskBitmap(const IconPixels& pixels) {
  // Bytes per row: a width of 17 gives 32 / 16 * 2 = 4 bytes, a width of 16 gives 2.
  const int stride = (pixels.width + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.transparent[static_cast<size_t>(y) * pixels.width + x]) {
        // Pixel 10 lands in byte 1 as 0x80 >> 2, that is 0x20. The buffer starts zeroed, so opaque
        // pixels need no write.
        bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return CreateBitmap(pixels.width, pixels.height, 1, 1, bits.data());
}

// Reads a bitmap as 0x00RRGGBB pixels, top row first, by copying it into a 32-bit DIB
// section. A monochrome bitmap reads as black (0) and white (1).
bool ReadBitmapPixels(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* out) {
  // The outputs are written only if the copy succeeds. The bitmap stays the caller's, and is
  // deselected again before returning.
  BITMAP info{};
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof(info), &info) == 0) return false;
  if (info.bmWidth <= 0 || info.bmHeight <= 0) return false;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = info.bmWidth;
  // A negative height makes the section top-down, so its first row in memory is the top row.
  bmi.bmiHeader.biHeight = -info.bmHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  const HDC target = CreateCompatibleDC(nullptr);
  const HDC source = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  const HBITMAP section = target ? CreateDIBSection(target, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool ok = false;
  if (section && source) {
    const HGDIOBJ oldTarget = SelectObject(target, section);
    const HGDIOBJ oldSource = SelectObject(source, bitmap);
    if (oldTarget && oldSource) {
      // These colours decide how a monochrome source converts: 0 bits take the text colour, 1 bits
      // the background colour.
      SetTextColor(target, RGB(0, 0, 0));
      SetBkColor(target, RGB(255, 255, 255));
      ok = BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY) != FALSE;
      // GDI may batch drawing calls, so the blit has to be finished before the section's memory is
      // read directly.
      GdiFlush();
      if (ok) {
        const auto* pixels = static_cast<const uint32_t*>(bits);
        // Rows of 32-bit pixels have no padding, so the whole picture is one run of width times
        // height values.
        out->assign(pixels, pixels + static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
        for (uint32_t& p : *out) p &= 0x00FFFFFF;
      }
    }
    // Both original objects go back first, because a bitmap still selected into a device context
    // cannot be deleted.
    if (oldSource) SelectObject(source, oldSource);
    if (oldTarget) SelectObject(target, oldTarget);
  }
  if (section) DeleteObject(section);
  if (source) DeleteDC(source);
  if (target) DeleteDC(target);
  if (!ok) return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return true;
}

bool Blit(HDC dc, int x, int y, int w, int h, HDC source, int sw, int sh, DWORD rop) {
  if (w == sw && h == sh) return BitBlt(dc, x, y, w, h, source, 0, 0, rop);
  return StretchBlt(dc, x, y, w, h, source, 0, 0, sw, sh, rop);
}

}  // namespace

int IconWidth() {
  const int v = GetSystemMetrics(SM_CXICON);
  // Falls back to 32 if the metric is zero or negative, so callers get a usable size.
  return v > 0 ? v : kDefaultIconSize;
}
int IconHeight() {
  const int v = GetSystemMetrics(SM_CYICON);
  return v > 0 ? v : kDefaultIconSize;
}
int CursorWidth() {
  const int v = GetSystemMetrics(SM_CXCURSOR);
  return v > 0 ? v : kDefaultIconSize;
}
int CursorHeight() {
  const int v = GetSystemMetrics(SM_CYCURSOR);
  return v > 0 ? v : kDefaultIconSize;
}

HBITMAP CreateDisplayBitmap(int width, int height, const uint32_t* xrgb) {
  // At 32 bits per pixel the rows need no padding, so the pixel array can be passed as it is.
  return CreateBitmap(width, height, 1, 32, xrgb);
}

// Both source arrays must hold width times height entries, even when the caller wants only the
// colours. A target size of zero gives empty arrays, and the loops with their divisions do not
// run.
IconPixels ScalePixels(const IconPixels& source, int width, int height) {
  IconPixels out;
  out.width = width;
  out.height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.xrgb.resize(count);
  out.transparent.resize(count);
  for (int y = 0; y < height; ++y) {
    // Rounds down, so the result stays below the source height: from 32 rows to 16, row 5 reads
    // row 10; from 16 to 32, row 5 reads row 2. The product is taken in 64 bits to avoid overflow.
    const size_t sy = static_cast<size_t>(static_cast<int64_t>(y) * source.height / height);
    for (int x = 0; x < width; ++x) {
      const size_t sx = static_cast<size_t>(static_cast<int64_t>(x) * source.width / width);
      const size_t from = sy * static_cast<size_t>(source.width) + sx;
      const size_t to = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      out.xrgb[to] = source.xrgb[from];
      out.transparent[to] = source.transparent[from];
    }
  }
  return out;
}

HICON CreateIconFromPixels(IconPixels pixels, bool isIcon, POINT hotspot, bool shared) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
  // The bitmap builders below read exactly this many entries from each array.
  VELDRAW_CHECK(pixels.xrgb.size() == count && pixels.transparent.size() == count);
  auto icon = std::make_unique<Icon>();
  icon->color = CreateDisplayBitmap(pixels.width, pixels.height, pixels.xrgb.data());
  icon->mask = CreateMaskBitmap(pixels);
  if (!icon->color || !icon->mask) {
    if (icon->color) DeleteObject(icon->color);
    if (icon->mask) DeleteObject(icon->mask);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Moved only now, as both bitmaps were built from these pixels.
  icon->pixels = std::move(pixels);
  icon->is_icon = isIcon;
  icon->hotspot = hotspot;
  icon->shared = shared;
  // Copied out because Add takes the Icon and frees it on failure, while the bitmaps must still be
  // deleted here.
  const HBITMAP color = icon->color;
  const HBITMAP mask = icon->mask;
  const HICON handle = Table().Add(std::move(icon));
  if (!handle) {
    DeleteObject(color);
    DeleteObject(mask);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return handle;
}

bool GetIconSize(HICON handle, SIZE* size) {
  const Icon* icon = Table().Find(handle);
  if (!icon) return false;
  size->cx = icon->pixels.width;
  size->cy = icon->pixels.height;
  return true;
}

// The pointer leads into the table's own Icon, so callers must not keep it past DestroyIcon. The
// hotspot is left untouched when the handle is refused.
const IconPixels* GetIconPixels(HICON handle, POINT* hotspot) {
  const Icon* icon = Table().Find(handle);
  if (!icon) return nullptr;
  *hotspot = icon->hotspot;
  return &icon->pixels;
}

}  // namespace user::image

using namespace user::image;

// Only reads the caller's bitmaps, which remain the caller's to delete. With a colour bitmap, the
// mask must have exactly the same size; without one, a 32 x 64 mask makes a 32 x 32 icon.
HICON CreateIconIndirect(PICONINFO info) try {
  if (!info || !info->hbmMask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int maskW = 0, maskH = 0;
  std::vector<uint32_t> mask;
  if (!ReadBitmapPixels(info->hbmMask, &maskW, &maskH, &mask)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IconPixels pixels;
  if (info->hbmColor) {
    int w = 0, h = 0;
    if (!ReadBitmapPixels(info->hbmColor, &w, &h, &pixels.xrgb) || w != maskW || h != maskH) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    pixels.width = w;
    pixels.height = h;
    pixels.transparent.resize(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) pixels.transparent[i] = mask[i] != 0;
  } else {
    // A monochrome icon: the mask bitmap holds the AND half over the XOR half.
    if (maskH < 2 || maskH % 2 != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    pixels.width = maskW;
    pixels.height = maskH / 2;
    const size_t half = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    pixels.transparent.resize(half);
    pixels.xrgb.resize(half);
    for (size_t i = 0; i < half; ++i) {
      pixels.transparent[i] = mask[i] != 0;
      // The XOR half starts right after the AND half: at index 1024 for a 32 x 64 mask.
      pixels.xrgb[i] = mask[half + i] ? 0x00FFFFFF : 0;
    }
  }
  // An icon's hotspot is its centre, (16, 16) at 32 x 32, and the caller's values are ignored; a
  // cursor keeps the ones given.
  const POINT hotspot = info->fIcon ? POINT{pixels.width / 2, pixels.height / 2}
                                    : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return CreateIconFromPixels(std::move(pixels), info->fIcon != FALSE, hotspot, false);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL GetIconInfo(HICON handle, PICONINFO info) try {
  const Icon* icon = Table().Find(handle);
  if (!icon) {
    SetLastError(kErrorInvalidIconHandle);
    return FALSE;
  }
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller owns copies of both bitmaps.
  const HBITMAP color = CreateDisplayBitmap(icon->pixels.width, icon->pixels.height, icon->pixels.xrgb.data());
  const HBITMAP mask = CreateMaskBitmap(icon->pixels);
  if (!color || !mask) {
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The structure is filled only once both bitmaps exist, so a failed call leaves it unchanged. An
  // icon made from a double-height mask also comes back as a colour bitmap and a single-height
  // mask.
  info->fIcon = icon->is_icon;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  info->hbmMask = mask;
  info->hbmColor = color;
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DestroyIcon(HICON handle) {
  Icon* icon = Table().Find(handle);
  if (!icon) {
    SetLastError(kErrorInvalidIconHandle);
    return FALSE;
  }
  // Shared icons belong to the system and stay valid.
  if (icon->shared) return TRUE;
  // Comes first, while the handle still finds the icon and its bitmaps exist. Remove comes last,
  // as it frees the Icon that the lines between still read.
  ForgetCursorImage(handle);
  DeleteObject(icon->color);
  DeleteObject(icon->mask);
  Table().Remove(handle);
  return TRUE;
}

// Cursors share the icon table, and the kind is not checked, so either call destroys either kind.
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT /*step*/, HBRUSH background,
                UINT flags) try {
  const Icon* icon = Table().Find(handle);
  if (!icon) {
    SetLastError(kErrorInvalidIconHandle);
    return FALSE;
  }
  // DI_NORMAL is DI_MASK and DI_IMAGE together, so this refuses only calls that ask for neither
  // part.
  if (!(flags & DI_NORMAL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool defaultSize = flags & DI_DEFAULTSIZE;
  // Width and height are settled separately: a nonzero value wins even with DI_DEFAULTSIZE, and a
  // zero means the system size with that flag or the icon's own size without it.
  if (width == 0) width = defaultSize ? (icon->is_icon ? IconWidth() : CursorWidth()) : icon->pixels.width;
  if (height == 0) height = defaultSize ? (icon->is_icon ? IconHeight() : CursorHeight()) : icon->pixels.height;

  const HDC source = CreateCompatibleDC(dc);
  if (!source) return FALSE;
  // The result is the same as drawing into an off-screen bitmap filled with the brush
  // and copying that: the brush under the icon's rectangle, then the icon.
  if (background) {
    const RECT box{x, y, x + width, y + height};
    FillRect(dc, &box, background);
  }
  // A monochrome mask blits 0 as the text colour and 1 as the background colour.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  const int sw = icon->pixels.width;
  const int sh = icon->pixels.height;
  BOOL ok = TRUE;
  const HGDIOBJ old = SelectObject(source, icon->mask);
  // The mask must go first: ANDing leaves the screen where it is 1 and black where it is 0, so the
  // XOR then sets the plain colour there. Where the mask is 1, a colour of 0 changes nothing and
  // white inverts the screen. A part drawn alone is simply copied.
  if (flags & DI_MASK) ok &= Blit(dc, x, y, width, height, source, sw, sh, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
  if (flags & DI_IMAGE) {
    SelectObject(source, icon->color);
    ok &= Blit(dc, x, y, width, height, source, sw, sh, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
  }
  // Releases the icon's bitmap, which can be selected into only one device context at a time, for
  // the next draw.
  SelectObject(source, old);
  DeleteDC(source);
  // The device context is the caller's, so its colours are put back.
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  return ok ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) try {
  // The zero sizes with DI_DEFAULTSIZE mean the system size, so a 16 x 16 icon is stretched to 32
  // x 32 where that is the icon metric.
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
