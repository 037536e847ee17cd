/*
 * Brings bitmaps, DCs and host surfaces into one image form and compares two such images pixel by
 * pixel. Equal images return before anything is written. Otherwise both go onto one sheet with a
 * difference panel, saved under a path built from the given name or the running test's. The result
 * is a failure whether or not the save works; only the message changes.
 */
#include "support/pixel_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testsupport {
namespace {

std::string OutputPath(std::string name) {
  if (name.empty()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name = info ? std::string(info->test_suite_name()) + "." + info->name() : "image";
  }
  // Parameterised gtest names hold slashes that would be taken for folders: Suite/0.Case/1 becomes
  // Suite_0.Case_1.
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ' ') c = '_';
  }
  const char* dir = std::getenv("VELDRAW_TEST_OUTPUT");
  std::filesystem::path folder = dir && *dir ? dir : "test-output";
  std::error_code error;
  // This overload reports failure through `error` instead of throwing, so the comparison still
  // returns its result.
  std::filesystem::create_directories(folder, error);
  return (folder / (name + ".png")).string();
}

void Hex(uint32_t v, char* buffer) { std::snprintf(buffer, 16, "0x%06X", v); }

}  // namespace

Image Capture(HBITMAP bitmap) {
  Image image;
  w32x::ReadPixels(bitmap, &image);
  return image;
}

Image Capture(HDC dc) {
  Image image;
  w32x::ReadPixels(dc, &image);
  return image;
}

Image Capture(const host::PixelView& pixels) {
  Image image;
  image.width = pixels.width;
  image.height = pixels.height;
  image.pixels.resize(static_cast<size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < pixels.height; y++) {
    // The pitch counts bytes and may exceed width * 4, so the row is found on a byte pointer
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels.pixels) +
                                                        static_cast<ptrdiff_t>(y) * pixels.pitch);
    for (int x = 0; x < pixels.width; x++)
      image.pixels[static_cast<size_t>(y) * pixels.width + x] = row[x] & 0x00FFFFFF;
  }
  return image;
}

Image Solid(int width, int height, uint32_t rgb) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, rgb);
  return image;
}

Image Crop(const Image& image, int left, int top, int right, int bottom) {
  // Each far edge is clamped from the near one up, so a rectangle outside the image or reversed
  // gives size zero, not a negative one: at width 10, left 12 and right 20 both become 10.
  left = std::clamp(left, 0, image.width);
  right = std::clamp(right, left, image.width);
  top = std::clamp(top, 0, image.height);
  bottom = std::clamp(bottom, top, image.height);
  Image out;
  out.width = right - left;
  out.height = bottom - top;
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++) out.pixels.push_back(image.At(x, y));
  return out;
}

::testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& name) {
  long differing = 0;
  int firstX = -1, firstY = -1;
  const bool sameSize = actual.width == expected.width && actual.height == expected.height;
  if (sameSize) {
    for (int y = 0; y < actual.height; y++) {
      for (int x = 0; x < actual.width; x++) {
        if (actual.At(x, y) != expected.At(x, y)) {
          if (differing++ == 0) {
            firstX = x;
            firstY = y;
          }
        }
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
  }

  // Actual | expected | difference, with a 4-pixel grey gap between them.
  const int w = std::max(actual.width, expected.width), h = std::max(actual.height, expected.height);
  const int gap = 4;
  // Two pictures 10 wide give a sheet of 38, with panels at 0, 14 and 28. The minimum height of 1
  // keeps a row when both pictures have none.
  Image sheet = Solid(3 * w + 2 * gap, std::max(h, 1), 0x808080);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      bool inA = x < actual.width && y < actual.height, inE = x < expected.width && y < expected.height;
      // Where only one picture reaches, the other's panel stays grey and the difference panel
      // turns red.
      uint32_t a = inA ? actual.At(x, y) : 0x808080, e = inE ? expected.At(x, y) : 0x808080;
      sheet.pixels[static_cast<size_t>(y) * sheet.width + x] = a;
      sheet.pixels[static_cast<size_t>(y) * sheet.width + w + gap + x] = e;
      sheet.pixels[static_cast<size_t>(y) * sheet.width + 2 * (w + gap) + x] =
          inA && inE && a == e ? 0x000000 : 0xFF0000;
    }
  }
  std::string path = OutputPath(name);
  bool saved = w32x::SaveImagePng(sheet, path.c_str());

  auto result = ::testing::AssertionFailure();
  // With differing sizes no pixels were compared and firstX and firstY are still -1, so only the
  // other branch may read them.
  if (!sameSize) {
    result << "size differs: actual " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
           << expected.height;
  } else {
    char a[16], e[16];
    Hex(actual.At(firstX, firstY), a);
    Hex(expected.At(firstX, firstY), e);
    result << differing << " pixel(s) differ; first at (" << firstX << ", " << firstY << "): actual " << a
           << ", expected " << e;
  }
  result << (saved ? "; pictures (actual | expected | difference) in " : "; could not write ") << path;
  return result;
}

}  // namespace testsupport
