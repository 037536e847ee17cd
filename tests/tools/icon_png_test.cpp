// The icon converter: which image each size gets, and the RGBA it becomes, against
// icons written byte by byte; then the tool's refusal of a bad file.
#include "icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/dib_fixtures.h"

namespace {

using fixtures::Bytes;

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

Rgba PixelAt(const icon_png::RgbaImage& image, int x, int y) {
  const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.size + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The colour a fixture writes at (x, y), as 0xRRGGBB.
uint32_t FixtureColour(int size, uint16_t bitCount, const std::vector<uint32_t>& values, int x, int y) {
  const uint32_t raw = fixtures::Picture(size, size, values)[static_cast<size_t>(y) * size + x];
  return bitCount <= 8 ? fixtures::PaletteXrgb(raw) : raw & 0xFFFFFF;
}

formats::Result<std::vector<icon_png::RgbaImage>> Convert(const Bytes& ico, formats::IcoFile* keep) {
  formats::Result<formats::IcoFile> file = formats::ParseIcoFile(ico);
  if (!file) return formats::Failure{file.error()};
  *keep = std::move(*file);
  return icon_png::PicturesBySize(*keep);
}

// Images without alpha: the AND mask alone says what is transparent, and every
// other pixel keeps its colour, whatever the depth and row padding.
TEST(IconPng, MaskedImagesBecomeOpaqueColourAndClearPixels) {
  struct Case {
    int size;
    uint16_t bitCount;
    std::vector<uint32_t> values;
  };
  const Case cases[] = {
      {3, 24, {0x102030, 0xFFFFFF, 0x00FF00, 0xA0B0C0}},  // rows padded from 9 to 12 bytes
      {5, 4, {1, 9, 15}},
      {16, 8, {0, 77, 255}},
      {16, 1, {0, 1}},
      {6, 32, {0x00112233, 0x00FFEEDD}},  // alpha bytes all zero: the mask applies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " pixels, " << c.bitCount << " bits");
    const Bytes ico = fixtures::IcoFile({{c.size, fixtures::IconImage(c.size, c.bitCount, c.values)}});
    formats::IcoFile file;
    const auto pictures = Convert(ico, &file);
    ASSERT_TRUE(pictures) << pictures.error();
    ASSERT_EQ(pictures->size(), 1u);
    const icon_png::RgbaImage& picture = (*pictures)[0];
    ASSERT_EQ(picture.size, c.size);
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(c.size) * c.size * 4);
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const uint32_t colour = FixtureColour(c.size, c.bitCount, c.values, x, y);
        const Rgba expected = fixtures::MaskPattern(x, y)
                                  ? Rgba{0, 0, 0, 0}
                                  : Rgba{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255};
        ASSERT_EQ(PixelAt(picture, x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

// A 32-bit image with alpha keeps it, straight; the AND mask no longer matters.
TEST(IconPng, StoredAlphaWinsOverTheMask) {
  const std::vector<uint32_t> values = {0xFF112233, 0x80445566, 0x00778899, 0x01ABCDEF};
  const Bytes ico = fixtures::IcoFile({{4, fixtures::IconImage(4, 32, values)}});
  formats::IcoFile file;
  const auto pictures = Convert(ico, &file);
  ASSERT_TRUE(pictures) << pictures.error();
  const icon_png::RgbaImage& picture = (*pictures)[0];
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t raw = fixtures::Picture(4, 4, values)[static_cast<size_t>(y) * 4 + x];
      const uint8_t alpha = static_cast<uint8_t>(raw >> 24);
      const Rgba expected =
          alpha == 0 ? Rgba{0, 0, 0, 0} : Rgba{uint8_t(raw >> 16), uint8_t(raw >> 8), uint8_t(raw), alpha};
      ASSERT_EQ(PixelAt(picture, x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// One picture a size, smallest first; of two images of one size the deeper one,
// in either order; the first of two equally deep ones.
TEST(IconPng, EachSizeOnceFromItsDeepestImage) {
  const Bytes deep16 = fixtures::IconImage(16, 24, {0x00FF00});
  const Bytes shallow16 = fixtures::IconImage(16, 4, {3});
  const Bytes other16 = fixtures::IconImage(16, 24, {0x0000FF});
  const Bytes big = fixtures::IconImage(32, 8, {5});
  const std::vector<std::vector<std::pair<int32_t, Bytes>>> files = {
      {{32, big}, {16, shallow16}, {16, deep16}},
      {{16, deep16}, {32, big}, {16, shallow16}},
      {{16, deep16}, {16, other16}, {32, big}},
  };
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "file " << i);
    formats::IcoFile file;
    const auto pictures = Convert(fixtures::IcoFile(files[i]), &file);
    ASSERT_TRUE(pictures) << pictures.error();
    ASSERT_EQ(pictures->size(), 2u);
    EXPECT_EQ((*pictures)[0].size, 16);
    EXPECT_EQ((*pictures)[1].size, 32);
    // (1, 0) is opaque in the fixtures' mask; only deep16 is pure green there.
    EXPECT_EQ(PixelAt((*pictures)[0], 1, 0), (Rgba{0, 255, 0, 255}));
    const uint32_t palette5 = fixtures::PaletteXrgb(5);
    EXPECT_EQ(PixelAt((*pictures)[1], 1, 0),
              (Rgba{uint8_t(palette5 >> 16), uint8_t(palette5 >> 8), uint8_t(palette5), 255}));
  }
}

// An icon theme holds square pictures only.
TEST(IconPng, RefusesAnImageThatIsNotSquare) {
  fixtures::DibSpec spec;
  spec.width = 8;
  spec.height = 4;
  spec.bit_count = 24;
  spec.header_height = 8;
  Bytes image = fixtures::PackedDib(spec, std::vector<uint32_t>(32, 0x123456));
  image.insert(image.end(), 4 * 4, 0);  // the AND mask: 4 rows of 4 bytes
  Bytes ico = fixtures::IcoFile({{8, image}});
  ico[7] = 4;  // the directory's height
  formats::IcoFile file;
  const auto pictures = Convert(ico, &file);
  ASSERT_FALSE(pictures);
  EXPECT_STREQ(pictures.error(), "icon image is not square");
}

// A picture whose every pixel differs from its neighbours, and whose alpha runs
// from clear to opaque.
icon_png::RgbaImage Gradient(int size) {
  icon_png::RgbaImage picture;
  picture.size = size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t p[4] = {uint8_t(x * 16), uint8_t(y * 16), uint8_t(x * 3 + y * 5), uint8_t(x * 17 ^ y)};
      picture.pixels.insert(picture.pixels.end(), p, p + 4);
    }
  }
  return picture;
}

// Whether `big` is `small` with each pixel an N x N block, N being their ratio.
testing::AssertionResult IsEnlargementOf(const icon_png::RgbaImage& big, const icon_png::RgbaImage& small) {
  if (small.size <= 0 || big.size % small.size != 0) return testing::AssertionFailure() << "sizes " << big.size;
  if (big.pixels.size() != static_cast<size_t>(big.size) * big.size * 4)
    return testing::AssertionFailure() << big.pixels.size() << " bytes";
  const int factor = big.size / small.size;
  for (int y = 0; y < big.size; ++y) {
    for (int x = 0; x < big.size; ++x) {
      if (!(PixelAt(big, x, y) == PixelAt(small, x / factor, y / factor)))
        return testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
    }
  }
  return testing::AssertionSuccess();
}

// Each pixel becomes a block of the factor's side, the picture the factor's times
// as wide; a factor of 1 keeps it.
TEST(IconPng, EnlargedMakesEachPixelABlock) {
  const icon_png::RgbaImage small = Gradient(16);
  for (const int factor : {1, 2, 3, 16}) {
    SCOPED_TRACE(factor);
    const icon_png::RgbaImage big = icon_png::Enlarged(small, factor);
    EXPECT_EQ(big.size, 16 * factor);
    EXPECT_TRUE(IsEnlargementOf(big, small));
  }
}

// The file's own sizes stay as they are; each other size asked for comes from the
// largest own picture whose size divides it; asking twice or for an own size adds
// nothing.
TEST(IconPng, SizesAskedForAreEnlargedFromTheLargestDivisor) {
  std::vector<icon_png::RgbaImage> own = {Gradient(16), Gradient(24)};
  const auto pictures = icon_png::WithSizes(own, {96, 32, 16, 48, 32, 72});
  ASSERT_TRUE(pictures) << pictures.error();
  std::vector<int> sizes;
  for (const icon_png::RgbaImage& p : *pictures) sizes.push_back(p.size);
  ASSERT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 72, 96}));
  EXPECT_EQ((*pictures)[0].pixels, own[0].pixels);
  EXPECT_EQ((*pictures)[1].pixels, own[1].pixels);
  EXPECT_TRUE(IsEnlargementOf((*pictures)[2], own[0]));
  EXPECT_TRUE(IsEnlargementOf((*pictures)[3], own[1]));
  EXPECT_TRUE(IsEnlargementOf((*pictures)[4], own[1]));
  EXPECT_TRUE(IsEnlargementOf((*pictures)[5], own[1]));
}

TEST(IconPng, RefusesASizeNoPictureDivides) {
  for (const int size : {20, 8, 0, -16}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(icon_png::WithSizes({Gradient(16)}, {32, size}));
  }
}

// The tool on a file that is not a whole icon: exit code 1, the path and the reason
// on standard error, and no picture written.
TEST(IconPng, ToolRefusesATruncatedFile) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "icon_png_truncated";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Bytes ico = fixtures::IcoFile({{16, fixtures::IconImage(16, 24, {0xFFFFFF})}});
  ico.resize(ico.size() - 10);
  const std::filesystem::path input = folder / "cut.ico";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(ico.data()), std::streamsize(ico.size()));

  const std::string command = std::string(ICON_PNG_TOOL) + " " + input.string() + " " + (folder / "theme").string() +
                              " veldraw 2>" + (folder / "stderr").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream errors(folder / "stderr");
  const std::string message{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
  EXPECT_NE(message.find(input.string()), std::string::npos) << message;
  EXPECT_NE(message.find("past the end"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(folder / "theme"));
  std::filesystem::remove_all(folder);
}

// The tool asked for sizes: the pictures of those it can make, written where an icon
// theme has them; a size that no picture divides fails with the reason and writes
// nothing, and an argument that is no size is a usage error.
TEST(IconPng, ToolWritesTheSizesAskedFor) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "icon_png_sizes";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const Bytes ico = fixtures::IcoFile({{16, fixtures::IconImage(16, 24, {0xFFFFFF, 0x102030})}});
  const std::filesystem::path input = folder / "app.ico";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(ico.data()), std::streamsize(ico.size()));
  auto run = [&](const std::string& theme, const std::string& sizes) {
    const std::string command = std::string(ICON_PNG_TOOL) + " " + input.string() + " " + (folder / theme).string() +
                                " app " + sizes + " 2>" + (folder / "stderr").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto errors = [&] {
    std::ifstream in(folder / "stderr");
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };

  EXPECT_EQ(run("theme", "48 32"), 0) << errors();
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "theme"))
    if (entry.is_regular_file()) written.insert(std::filesystem::relative(entry.path(), folder / "theme").string());
  EXPECT_EQ(written, (std::set<std::string>{"16x16/apps/app.png", "32x32/apps/app.png", "48x48/apps/app.png"}));

  EXPECT_EQ(run("odd", "32 40"), 1);
  EXPECT_NE(errors().find("divides"), std::string::npos) << errors();
  EXPECT_FALSE(std::filesystem::exists(folder / "odd"));

  for (const char* bad : {"big", "0", "32x32", "2048"}) {
    EXPECT_EQ(run("bad", bad), 2) << bad;
    EXPECT_NE(errors().find("usage"), std::string::npos) << errors();
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "bad"));
  std::filesystem::remove_all(folder);
}

}  // namespace
