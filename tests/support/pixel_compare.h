// Pixel comparison for tests. Images are 0x00RRGGBB pixels, rows top-down, read from
// bitmaps, DCs or host surfaces. A comparison that fails writes one PNG with the
// actual picture, the expected one and their difference (red where they differ) side
// by side, and its message names the first differing pixel and the file.
//
// Pictures go to $VELDRAW_TEST_OUTPUT, or to test-output/ in the working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/host.h"
#include "w32x/gdi_debug.h"
#include "win32.h"

namespace testsupport {

using Image = w32x::PixelImage;

Image Capture(HBITMAP bitmap);
// The bitmap of a memory DC, or the whole surface of a window DC.
Image Capture(HDC dc);
Image Capture(const host::PixelView& pixels);
Image Solid(int width, int height, uint32_t rgb);

// The part of an image inside a rectangle (clamped to the image).
Image Crop(const Image& image, int left, int top, int right, int bottom);

// Pixel for pixel. `name` names the picture file; empty takes the running test's name.
::testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& name = "");

}  // namespace testsupport
