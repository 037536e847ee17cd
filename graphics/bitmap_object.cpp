#include "graphics/bitmap_object.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/process_context.h"
#include "graphics/fill_bytes.h"

DIBSECTION BitmapQueryScratch = {};

namespace {

// Bytes of pixel memory of a DIB of the header: |height| rows of the width padded to
// whole 32-bit words, worked out without overflow.
uint64_t DibBytes(const BITMAPINFOHEADER& header) {
  const uint64_t rowBits = uint64_t(std::llabs(header.biWidth)) * header.biBitCount;
  return uint64_t(std::llabs(header.biHeight)) * ((rowBits + 31) / 32 * 4);
}

uint32_t ClampToWord(uint64_t bytes) { return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes); }

template <class T>
T LoadWhole(T& field) {
  return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}

}  // namespace

HBITMAP MakeBitmap() {
  BitmapObject& b = CurrentAs<BitmapObject>();
  if (!b.FormatSection) {
    // A compatible bitmap takes the format of what the DC holds: with the section
    // selected it is a DIB section of the header's format, not a monochrome bitmap.
    // The DC's original 1 x 1 bitmap is not kept.
    void* pixels = nullptr;
    b.FormatSection = CreateDIBSection(b.MemoryDc, reinterpret_cast<const BITMAPINFO*>(&b.Header), DIB_RGB_COLORS,
                                       &pixels, nullptr, 0);
    b.Pixels = static_cast<uint8_t*>(pixels);
    b.PixelBytes = pixels ? ClampToWord(DibBytes(b.Header)) : 0;
    SelectObject(b.MemoryDc, b.FormatSection);
  }
  // What this deselects (the format section or an earlier bitmap) is abandoned.
  b.Bitmap = CreateCompatibleBitmap(b.MemoryDc, b.Header.biWidth, b.Header.biHeight);
  SelectObject(b.MemoryDc, b.Bitmap);
  return b.Bitmap;
}

HBITMAP QueryBitmap(HBITMAP bitmap) {
  BitmapObject& b = CurrentAs<BitmapObject>();
  b.Bitmap = bitmap;
  FillBytes(&BitmapQueryScratch, sizeof(BitmapQueryScratch), 0);
  BitmapQueryScratch.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  // For a DIB section the system fills the whole structure; for any other bitmap only
  // the BITMAP part, leaving a null bmBits and the header of biSize 40 and zeros.
  GetObjectA(bitmap, sizeof(BitmapQueryScratch), &BitmapQueryScratch);
  const BITMAP& bm = BitmapQueryScratch.dsBm;
  b.Pixels = static_cast<uint8_t*>(bm.bmBits);
  b.PixelBytes = bm.bmBits ? ClampToWord(uint64_t(std::llabs(bm.bmHeight)) * uint32_t(bm.bmWidthBytes)) : 0;
  std::memcpy(&b.Header, &BitmapQueryScratch.dsBmih, sizeof(BITMAPINFOHEADER));
  return bitmap;
}

void LoadBitmapResource(LPCSTR name) {
  BitmapObject& b = CurrentAs<BitmapObject>();
  const HBITMAP loaded = LoadBitmapA(AppInstance, name);
  b.Pixels = nullptr;
  b.PixelBytes = 0;
  SelectObject(b.MemoryDc, loaded);
  // Fails harmlessly when the load failed: the previous bitmap is then still selected.
  DeleteObject(b.Bitmap);
  b.Bitmap = loaded;
}

void ClearBitmap() {
  BitmapObject& b = CurrentAs<BitmapObject>();
  if (!b.Pixels) return;
  const uint64_t size = DibBytes(b.Header);
  FillBytes(b.Pixels, size < b.PixelBytes ? static_cast<uint32_t>(size) : b.PixelBytes, 0);
}

void BlitBitmap(BitmapObject& bitmap, int32_t x, int32_t y) {
  // The source rectangle is handed over unclipped; BitBlt decides what lies outside.
  BitBlt(CanvasDc, x, y, LoadWhole(bitmap.BlitWidth), LoadWhole(bitmap.BlitHeight), bitmap.MemoryDc,
         LoadWhole(bitmap.SourceX), LoadWhole(bitmap.SourceY), LoadWhole(bitmap.RasterOp));
}
