// Icons: ICO files, the icon images inside them, and the icon-group directory that
// replaces the file's directory when the icon is a resource.
//
// An ICO file is an ICONDIR (reserved 0, type 1, count) followed by 16-byte entries
// (width, height, colours, reserved, planes, bit count, bytes, offset; a width or
// height of 0 means 256). Each image is a DIB whose header gives twice the icon's
// height: the colour (XOR) rows, then a 1-bit AND mask of the same size, both
// bottom-up. As resources, every image becomes an RT_ICON and the directory becomes
// an RT_GROUP_ICON whose 14-byte entries end in the RT_ICON's id instead of an offset.
//
// Same rules as bmp.h: pure functions on byte spans, every size and offset checked,
// results that point into the caller's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/bmp.h"
#include "formats/result.h"

namespace formats {

inline constexpr size_t kIconDirHeaderSize = 6;
inline constexpr size_t kIconDirEntrySize = 16;
inline constexpr size_t kIconGroupEntrySize = 14;

struct IconImage {
  Dib color;                           // height already halved
  std::span<const uint8_t> mask_bits;  // bottom-up rows of 1 bit per pixel
  uint32_t mask_stride = 0;

  // Whether the AND mask keeps the screen at (x, y), y counted from the top.
  bool Transparent(int32_t x, int32_t y) const {
    const uint8_t* row = mask_bits.data() + static_cast<size_t>(color.height - 1 - y) * mask_stride;
    return (row[x / 8] >> (7 - x % 8)) & 1;
  }
};

// The fields that a file's directory entry and a group's entry share.
struct IconDirEntry {
  uint16_t width = 0;  // 1 to 256
  uint16_t height = 0;
  uint8_t color_count = 0;
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  uint32_t bytes_in_res = 0;
};

struct IcoFileImage {
  IconDirEntry entry;
  std::span<const uint8_t> bytes;  // the image as stored: what an RT_ICON resource holds
  IconImage image;
};

struct IcoFile {
  std::vector<IcoFileImage> images;  // in directory order
};

struct IconGroupEntry {
  IconDirEntry entry;
  uint16_t id = 0;  // of the RT_ICON resource
};

// One icon image: a BITMAPINFOHEADER with doubled height, the colour table, the
// colour rows and the AND mask. PNG-compressed images are refused.
Result<IconImage> ParseIconImage(std::span<const uint8_t> image);

// An ICO file with every image parsed. The directory's width and height must agree
// with each image's header.
Result<IcoFile> ParseIcoFile(std::span<const uint8_t> file);

// An RT_GROUP_ICON resource: GRPICONDIR and its 14-byte entries.
Result<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const uint8_t> group);

// The RT_GROUP_ICON bytes for `file`, whose images become RT_ICON resources with
// the ids first_id, first_id + 1, ... Planes and bit count come from each image's
// header, which is what the loaders choose by (files often leave them 0). Fails
// when the ids would not fit in 16 bits or start at 0.
Result<std::vector<uint8_t>> BuildIconGroup(const IcoFile& file, uint16_t firstId);

}  // namespace formats
