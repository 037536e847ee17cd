// The pictures of an ICO file as straight RGBA, for writing them out as PNG files.
//
// An icon image keeps its transparency one of two ways: a 32-bit image whose fourth
// bytes are not all zero carries alpha, and every other image leaves the screen
// unchanged where its AND mask has a 1. PNG has no "invert the screen" pixel, so a
// masked pixel is transparent whatever its colour bits say.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ico.h"
#include "formats/result.h"

namespace icon_png {

struct RgbaImage {
  int size = 0;                 // width and height: icon themes hold square pictures
  std::vector<uint8_t> pixels;  // size * size * 4 bytes, R G B A, top row first
};

// One icon image as RGBA, alpha unpremultiplied.
RgbaImage ToRgba(const formats::IconImage& image);

// One picture for each size the file holds, smallest first. Where a size comes more
// than once, the image with the most bits per pixel wins (the first of equals).
// Fails on an image that is not square.
formats::Result<std::vector<RgbaImage>> PicturesBySize(const formats::IcoFile& file);

// The picture with each pixel made a `factor` x `factor` block of its colour
// (nearest-neighbour enlargement, which keeps pixel art sharp). `factor` is at least 1.
RgbaImage Enlarged(const RgbaImage& picture, int factor);

// `pictures` (one a size, as PicturesBySize gives them) and, for each of `sizes` that
// none of them has, the largest picture whose size divides it, enlarged; smallest
// first. Fails on a size that is not positive or that no picture's size divides.
formats::Result<std::vector<RgbaImage>> WithSizes(std::vector<RgbaImage> pictures, const std::vector<int>& sizes);

}  // namespace icon_png
