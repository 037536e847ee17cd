// PNG export and the pixel comparison of the test support.
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Writes bitmaps and raw pixels as PNG files, reads them back with libpng and compares the
// colours, then tests the comparison helper on images with known differences. ReadPng gives
// 0x00RRGGBB pixels, or a default Image when reading fails. Both tests keep their files in the
// temporary folder and remove them at the end.
testsupport::Image ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  testsupport::Image image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // Clears the alpha byte, so that pixels compare by colour alone.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    image.pixels = std::move(pixels);
  }
  return image;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(Png, BitmapsOfEveryKindRoundTrip) {
  // Seven pixels of 4 bits end in the middle of a byte, so the export has to handle a half-used
  // byte and row padding.
  Canvas canvas(MakeDibInfo(7, 5, 4), RGB(0, 0, 0));
  SetPixelV(canvas.dc(), 3, 2, RGB(255, 255, 255));
  const std::string path = TempPath("gdi_png_test_4bpp.png");
  ASSERT_TRUE(w32x::SaveBitmapPng(canvas.bitmap(), path.c_str()));
  EXPECT_TRUE(testsupport::SameImage(ReadPng(path), canvas.Image()));
  ASSERT_TRUE(w32x::SaveBitmapPng(canvas.dc(), path.c_str()));
  EXPECT_TRUE(testsupport::SameImage(ReadPng(path), canvas.Image()));

  uint32_t pixels[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF123456, 0, 0x00FFFFFF};
  // The stride is in bytes: 3 pixels of 4 bytes make 12.
  host::PixelView view{pixels, 3, 2, 12};
  ASSERT_TRUE(w32x::SavePixelsPng(view, path.c_str()));
  testsupport::Image back = ReadPng(path);
  ASSERT_EQ(back.width, 3);
  EXPECT_EQ(back.At(0, 0), 0x00FF0000u);
  EXPECT_EQ(back.At(0, 1), 0x00123456u);  // the unused byte is not colour

  // The typed null selects the bitmap overload, as SaveBitmapPng also accepts a device context.
  EXPECT_FALSE(w32x::SaveBitmapPng(HBITMAP{nullptr}, path.c_str()));
  EXPECT_FALSE(w32x::SaveBitmapPng(canvas.bitmap(), "/nonexistent-folder/x.png"));
  std::remove(path.c_str());
}

TEST(PixelCompare, NamesTheFirstDifferenceAndWritesThePictures) {
  testsupport::Image a = testsupport::Solid(4, 3, 0x00102030), b = a;
  EXPECT_TRUE(testsupport::SameImage(a, b));
  // Indexes are y * width + x, so the changed pixels are (1, 2) and (3, 2), and the message must
  // name the former.
  b.pixels[2 * 4 + 1] = 0x00FFFFFF;
  b.pixels[2 * 4 + 3] = 0x00FFFFFF;
  const std::string name = "gdi_pixel_compare_self_test";
  ::testing::AssertionResult result = testsupport::SameImage(a, b, name);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 pixel(s) differ; first at (1, 2): actual 0x102030, expected 0xFFFFFF"), std::string::npos)
      << message;
  const size_t at = message.find(" in ");
  ASSERT_NE(at, std::string::npos);
  // The path is taken as everything after " in ", so the message must end with it.
  const std::string path = message.substr(at + 4);
  testsupport::Image sheet = ReadPng(path);
  // Three panes 4 pixels wide with two gaps of 4 make 20; the third starts at x = 16, putting the
  // marked pixel at 17.
  EXPECT_EQ(sheet.width, 3 * 4 + 2 * 4);
  EXPECT_EQ(sheet.At(2 * (4 + 4) + 1, 2), 0x00FF0000u);  // the difference pane marks it
  std::remove(path.c_str());
  EXPECT_FALSE(testsupport::SameImage(a, testsupport::Solid(3, 3, 0x00102030), name));
}

}  // namespace
}  // namespace gditest
