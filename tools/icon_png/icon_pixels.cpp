/*
 * Turns the images of a parsed icon file into RGBA pictures and adds enlarged ones for further
 * sizes. PicturesBySize keeps the deepest image of each width and hands it to ToRgba, which takes
 * alpha from StoredAlpha or, failing that, from the AND mask. WithSizes then takes such pictures
 * and has Enlarged build the sizes they lack. Both gather their results in a map keyed by size,
 * which makes the output ascending and free of duplicates.
 */
#include "icon_pixels.h"

#include <algorithm>
#include <map>

namespace icon_png {
namespace {

// Alpha of each pixel from a 32-bit image's fourth byte (or its stored alpha mask),
// or an empty vector when the image carries none: all-zero alpha means the writer
// used the AND mask alone, as 24-bit images do.
std::vector<uint8_t> StoredAlpha(const formats::Dib& dib) {
  if (dib.bit_count != 32) return {};
  uint32_t mask = dib.alpha_mask;
  if (dib.compression == formats::kBiRgb) mask = 0xFF000000u;
  // The shift loop below ends properly only if the mask has a set bit.
  if (mask == 0) return {};
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t top = mask >> shift;

  std::vector<uint8_t> alpha(static_cast<size_t>(dib.width) * dib.height);
  bool any = false;
  for (int32_t y = 0; y < dib.height; ++y) {
    const uint8_t* row = dib.Row(y);
    for (int32_t x = 0; x < dib.width; ++x) {
      const uint8_t* p = row + 4 * x;
      const uint32_t pixel = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      const uint32_t value = (pixel & mask) >> shift;
      // Scales the field to 0..255 whatever its width: with a 5-bit mask top is 31, and 16 becomes
      // 16 * 255 / 31 = 131. The 64-bit product cannot overflow under a wide mask.
      const uint8_t a = static_cast<uint8_t>(uint64_t{value} * 255 / top);
      alpha[static_cast<size_t>(y) * dib.width + x] = a;
      any = any || a != 0;
    }
  }
  if (!any) return {};
  return alpha;
}

}  // namespace

RgbaImage ToRgba(const formats::IconImage& image) {
  const formats::Dib& dib = image.color;
  const std::vector<uint32_t> xrgb = formats::ToXrgb(dib);
  const std::vector<uint8_t> alpha = StoredAlpha(dib);

  RgbaImage out;
  // Only the width sets the size, so the image must be square; PicturesBySize checks that before
  // it calls.
  out.size = dib.width;
  out.pixels.resize(static_cast<size_t>(dib.width) * dib.height * 4);
  uint8_t* p = out.pixels.data();
  for (int32_t y = 0; y < dib.height; ++y) {
    for (int32_t x = 0; x < dib.width; ++x, p += 4) {
      const size_t i = static_cast<size_t>(y) * dib.width + x;
      const uint8_t a = alpha.empty() ? (image.Transparent(x, y) ? 0 : 255) : alpha[i];
      // A fully transparent pixel's colour is nobody's business; zero keeps the
      // files the same whatever the writer left in the colour bits there.
      const uint32_t c = a == 0 ? 0 : xrgb[i];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = a;
    }
  }
  return out;
}

formats::Result<std::vector<RgbaImage>> PicturesBySize(const formats::IcoFile& file) {
  std::map<int, const formats::IconImage*> best;
  for (const formats::IcoFileImage& entry : file.images) {
    const formats::Dib& dib = entry.image.color;
    if (dib.width != dib.height) return formats::Failure{"icon image is not square"};
    // An existing entry is left alone here. The pointers lead into `file`, which outlives the map.
    auto [it, inserted] = best.try_emplace(dib.width, &entry.image);
    if (!inserted && dib.bit_count > it->second->color.bit_count) it->second = &entry.image;
  }
  std::vector<RgbaImage> pictures;
  for (const auto& [size, image] : best) pictures.push_back(ToRgba(*image));
  return pictures;
}

RgbaImage Enlarged(const RgbaImage& picture, int factor) {
  RgbaImage out;
  out.size = picture.size * factor;
  out.pixels.resize(static_cast<size_t>(out.size) * out.size * 4);
  for (int y = 0; y < out.size; ++y) {
    // With factor 3, output rows 0 to 2 read source row 0 and row 3 reads source row 1.
    const uint8_t* from = picture.pixels.data() + static_cast<size_t>(y / factor) * picture.size * 4;
    uint8_t* to = out.pixels.data() + static_cast<size_t>(y) * out.size * 4;
    for (int x = 0; x < out.size; ++x) std::copy_n(from + (x / factor) * 4, 4, to + x * 4);
  }
  return out;
}

formats::Result<std::vector<RgbaImage>> WithSizes(std::vector<RgbaImage> pictures, const std::vector<int>& sizes) {
  std::map<int, RgbaImage> bySize;
  for (const int size : sizes) {
    if (size <= 0) return formats::Failure{"a size asked for is not a positive number"};
    const RgbaImage* source = nullptr;
    for (const RgbaImage& picture : pictures) {
      // From pictures of 16, 32 and 48, size 64 takes the 32: 48 does not divide it and 16 is
      // smaller.
      if (picture.size > 0 && size % picture.size == 0 && (!source || picture.size > source->size)) source = &picture;
    }
    if (!source) return formats::Failure{"no picture of the icon has a size that divides a size asked for"};
    if (source->size != size) bySize.try_emplace(size, Enlarged(*source, size / source->size));
  }
  // The pictures are moved only now, as `source` points into them during the loop. A size already
  // present was its own source, so nothing above took its place.
  for (RgbaImage& picture : pictures) bySize.try_emplace(picture.size, std::move(picture));
  std::vector<RgbaImage> out;
  for (auto& [size, picture] : bySize) out.push_back(std::move(picture));
  return out;
}

}  // namespace icon_png
