/*
 * Writes a palette canvas as the bytes of a BMP file or of a one-image ICO file. Both encoders
 * work out the sizes and offsets first, allocate the whole file zeroed and then store fields in
 * place, so bytes left unwritten, such as reserved fields and row padding, stay zero. They share
 * Stride for row lengths and PutInfoHeader for the header, and both flip the canvas, since a
 * positive height means the bottom row is stored first.
 */
#include "encode.h"

#include "formats/bytes.h"

namespace make_resources {
namespace {

using formats::StoreU16;
using formats::StoreU32;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Rounds a row up to whole 32-bit units, as the format requires: 5 pixels of 8 bits give (40 + 31)
// / 32 * 4 = 8 bytes.
uint32_t Stride(int width, int bits) { return (static_cast<uint32_t>(width) * bits + 31) / 32 * 4; }

// A BITMAPINFOHEADER at p.
void PutInfoHeader(uint8_t* p, int width, int height, uint16_t bits, uint32_t imageSize, uint32_t colours) {
  StoreU32(p, kInfoHeaderSize);
  StoreU32(p + 4, static_cast<uint32_t>(width));
  StoreU32(p + 8, static_cast<uint32_t>(height));
  StoreU16(p + 12, 1);
  StoreU16(p + 14, bits);
  StoreU32(p + 16, 0);  // BI_RGB
  StoreU32(p + 20, imageSize);
  StoreU32(p + 24, static_cast<uint32_t>(kPixelsPerMetre));
  StoreU32(p + 28, static_cast<uint32_t>(kPixelsPerMetre));
  StoreU32(p + 32, colours);
  StoreU32(p + 36, 0);
}

}  // namespace

std::vector<uint8_t> EncodeBmp8(const Canvas& canvas) {
  const uint32_t stride = Stride(canvas.width, 8);
  const uint32_t imageSize = stride * static_cast<uint32_t>(canvas.height);
  // The pixels follow the file header, the info header and 256 four-byte colours: 14 + 40 + 1024 =
  // 1078.
  const uint32_t bitsOffset = 14 + kInfoHeaderSize + 256 * 4;
  std::vector<uint8_t> file(bitsOffset + imageSize);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  StoreU32(p + 2, static_cast<uint32_t>(file.size()));
  StoreU32(p + 10, bitsOffset);
  PutInfoHeader(p + 14, canvas.width, canvas.height, 8, imageSize, 256);
  uint8_t* table = p + 14 + kInfoHeaderSize;
  for (const Rgb& c : canvas.palette) {
    *table++ = c.blue;
    *table++ = c.green;
    *table++ = c.red;
    *table++ = 0;
  }
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = p + bitsOffset + static_cast<size_t>(canvas.height - 1 - y) * stride;
    for (int x = 0; x < canvas.width; ++x) row[x] = canvas.At(x, y);
  }
  return file;
}

// `transparent` needs one entry per pixel, top row first like the canvas; a nonzero entry masks
// the pixel out.
std::vector<uint8_t> EncodeIco24(const Canvas& canvas, const std::vector<uint8_t>& transparent) {
  const uint32_t colourStride = Stride(canvas.width, 24);
  const uint32_t maskStride = Stride(canvas.width, 1);
  const uint32_t h = static_cast<uint32_t>(canvas.height);
  const uint32_t imageSize = kInfoHeaderSize + (colourStride + maskStride) * h;
  const uint32_t imageOffset = 6 + 16;
  std::vector<uint8_t> file(imageOffset + imageSize);
  uint8_t* p = file.data();
  StoreU16(p + 2, 1);  // an icon
  StoreU16(p + 4, 1);  // one image
  uint8_t* entry = p + 6;
  entry[0] = static_cast<uint8_t>(canvas.width);  // 256 would be stored as 0
  entry[1] = static_cast<uint8_t>(canvas.height);
  StoreU16(entry + 4, 1);
  StoreU16(entry + 6, 24);
  StoreU32(entry + 8, imageSize);
  StoreU32(entry + 12, imageOffset);

  uint8_t* image = p + imageOffset;
  // An icon's header counts colour rows and mask rows together, hence the doubled height; the
  // directory entry above keeps the single height.
  PutInfoHeader(image, canvas.width, 2 * canvas.height, 24, (colourStride + maskStride) * h, 0);
  uint8_t* colour = image + kInfoHeaderSize;
  uint8_t* mask = colour + colourStride * h;
  for (int y = 0; y < canvas.height; ++y) {
    const size_t stored = static_cast<size_t>(canvas.height - 1 - y);
    uint8_t* colourRow = colour + stored * colourStride;
    uint8_t* maskRow = mask + stored * maskStride;
    for (int x = 0; x < canvas.width; ++x) {
      if (transparent[static_cast<size_t>(y) * canvas.width + x]) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The colour stays
        // zero, black, which under a set mask bit leaves the screen unchanged.
        maskRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        continue;
      }
      const Rgb& c = canvas.palette[canvas.At(x, y)];
      colourRow[3 * x] = c.blue;
      colourRow[3 * x + 1] = c.green;
      colourRow[3 * x + 2] = c.red;
    }
  }
  return file;
}

}  // namespace make_resources
