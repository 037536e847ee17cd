/*
 * Reads ICO files and icon-group directories, and builds a group directory from a parsed file.
 * ParseIcoFile bounds each directory entry's bytes and passes them to ParseIconImage, which gets
 * the header and colour table from ParseBitmapInfo and splits what follows into colour rows and
 * mask. One refused image refuses the whole file. The group functions deal with directory data
 * alone and do not look at image bytes.
 */
#include "formats/ico.h"

#include <algorithm>

#include "formats/bytes.h"

namespace formats {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The directory header shared by files and groups: reserved 0, type 1 (icon), count.
Result<uint16_t> ParseDirHeader(std::span<const uint8_t> bytes, size_t entrySize) {
  if (bytes.size() < kIconDirHeaderSize) return Failure{"icon directory truncated"};
  if (LoadU16(bytes.data()) != 0 || LoadU16(bytes.data() + 2) != 1) return Failure{"not an icon directory"};
  const uint16_t count = LoadU16(bytes.data() + 4);
  if (count == 0) return Failure{"icon directory lists no images"};
  // Passing this lets callers index every entry unchecked. The largest sum, 6 + 65535 * 16, is far
  // from overflowing.
  if (kIconDirHeaderSize + size_t{count} * entrySize > bytes.size()) return Failure{"icon directory truncated"};
  return count;
}

// The first 12 bytes of a file or group entry; a stored 0 means 256.
IconDirEntry ParseDirEntry(const uint8_t* p) {
  // Byte 3 is reserved and skipped. What starts at byte 12 differs, a 32-bit offset in files and a
  // 16-bit id in groups, so the callers read it.
  IconDirEntry e;
  e.width = p[0] ? p[0] : 256;
  e.height = p[1] ? p[1] : 256;
  e.color_count = p[2];
  e.planes = LoadU16(p + 4);
  e.bit_count = LoadU16(p + 6);
  e.bytes_in_res = LoadU32(p + 8);
  return e;
}

}  // namespace

Result<IconImage> ParseIconImage(std::span<const uint8_t> image) {
  // Must come before ParseBitmapInfo, which would take the signature for a header size and report
  // that as unknown.
  if (image.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin()))
    return Failure{"PNG-compressed icon images are not supported"};
  Result<Dib> dib = ParseBitmapInfo(image);
  if (!dib) return Failure{dib.error()};
  if (dib->top_down) return Failure{"icon image is top-down"};
  if (dib->height % 2 != 0) return Failure{"icon image height is not doubled"};
  // Has to precede the size computations, since ImageSize uses height. A 32x32 icon at 4 bits
  // stores height 64; halved, it has 32 * 16 = 512 colour bytes and 32 * 4 = 128 mask bytes.
  dib->height /= 2;

  IconImage icon;
  icon.mask_stride = static_cast<uint32_t>(DibStride(dib->width, 1));
  const uint64_t colourOffset = dib->info.size();
  const uint64_t colourSize = dib->ImageSize();
  const uint64_t maskSize = uint64_t{icon.mask_stride} * static_cast<uint64_t>(dib->height);
  // The subtraction cannot wrap because info is a prefix of image.
  if (colourSize + maskSize > image.size() - colourOffset) return Failure{"icon image bits past the end"};
  dib->bits = image.subspan(static_cast<size_t>(colourOffset), static_cast<size_t>(colourSize));
  icon.mask_bits = image.subspan(static_cast<size_t>(colourOffset + colourSize), static_cast<size_t>(maskSize));
  icon.color = std::move(*dib);
  return icon;
}

Result<IcoFile> ParseIcoFile(std::span<const uint8_t> file) {
  Result<uint16_t> count = ParseDirHeader(file, kIconDirEntrySize);
  if (!count) return Failure{count.error()};
  const uint64_t directoryEnd = kIconDirHeaderSize + uint64_t{*count} * kIconDirEntrySize;

  IcoFile ico;
  ico.images.reserve(*count);
  for (uint16_t i = 0; i < *count; ++i) {
    const uint8_t* p = file.data() + kIconDirHeaderSize + size_t{i} * kIconDirEntrySize;
    IcoFileImage out;
    out.entry = ParseDirEntry(p);
    const uint64_t offset = LoadU32(p + 12);
    if (offset < directoryEnd) return Failure{"icon image overlaps the directory"};
    // The offset test comes first so the remaining length cannot wrap; entries may still share or
    // overlap each other's bytes.
    if (offset > file.size() || out.entry.bytes_in_res > file.size() - offset)
      return Failure{"icon image past the end of the file"};
    out.bytes = file.subspan(static_cast<size_t>(offset), out.entry.bytes_in_res);
    Result<IconImage> image = ParseIconImage(out.bytes);
    if (!image) return Failure{image.error()};
    // Compares with the halved height, and with a stored 0 already read as 256. An image larger
    // than 256 on either side can therefore never match its entry.
    if (image->color.width != out.entry.width || image->color.height != out.entry.height)
      return Failure{"icon directory entry and image disagree on the size"};
    out.image = std::move(*image);
    ico.images.push_back(std::move(out));
  }
  return ico;
}

// Ids and sizes are returned as stored: duplicates are not rejected, and bytes_in_res is not
// compared with any image.
Result<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const uint8_t> group) {
  Result<uint16_t> count = ParseDirHeader(group, kIconGroupEntrySize);
  if (!count) return Failure{count.error()};
  std::vector<IconGroupEntry> entries(*count);
  for (uint16_t i = 0; i < *count; ++i) {
    const uint8_t* p = group.data() + kIconDirHeaderSize + size_t{i} * kIconGroupEntrySize;
    entries[i].entry = ParseDirEntry(p);
    entries[i].id = LoadU16(p + 12);
  }
  return entries;
}

Result<std::vector<uint8_t>> BuildIconGroup(const IcoFile& file, uint16_t firstId) {
  const size_t count = file.images.size();
  if (count == 0 || count > 0xFFFF) return Failure{"an icon group holds 1 to 65535 images"};
  // Checks the last id, not one past it: firstId 65535 is accepted for one image and refused for
  // two.
  if (firstId == 0 || uint32_t{firstId} + count - 1 > 0xFFFF) return Failure{"icon ids out of range"};
  // The vector starts zeroed, which already gives the reserved word and each entry's reserved byte
  // their value of 0.
  std::vector<uint8_t> group(kIconDirHeaderSize + count * kIconGroupEntrySize);
  uint8_t* p = group.data();
  StoreU16(p + 2, 1);
  StoreU16(p + 4, static_cast<uint16_t>(count));
  p += kIconDirHeaderSize;
  for (size_t i = 0; i < count; ++i, p += kIconGroupEntrySize) {
    const IcoFileImage& image = file.images[i];
    p[0] = static_cast<uint8_t>(image.entry.width);  // 256 is stored as 0
    p[1] = static_cast<uint8_t>(image.entry.height);
    p[2] = image.entry.color_count;
    // Constant because ParseBitmapInfo accepts no other plane count.
    StoreU16(p + 4, 1);
    StoreU16(p + 6, image.image.color.bit_count);
    StoreU32(p + 8, static_cast<uint32_t>(image.bytes.size()));
    StoreU16(p + 12, static_cast<uint16_t>(firstId + i));
  }
  return group;
}

}  // namespace formats
