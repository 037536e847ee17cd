/*
 * Checks reading of icon files and the icon groups built from them. Files are put together in
 * memory from a small table of square images, parsed, and compared in directory fields, position,
 * colours and transparency. Damaged copies must fail, with the exact reason where a single field
 * was changed. The group tests start from a parsed file, build a group with consecutive ids and
 * read it back.
 */
#include "formats/ico.h"

#include <gtest/gtest.h>

#include "support/dib_fixtures.h"

namespace {

using fixtures::Bytes;

// Describes a square image; its colour values are spread over the whole picture, and its
// transparency comes from the fixture's mask pattern.
struct ImageCase {
  int32_t size;
  uint16_t bit_count;
  std::vector<uint32_t> values;  // raw pixel values (indices up to 8 bits)
};

const ImageCase kImages[] = {
    {16, 24, {0x102030, 0xFFFFFF, 0x00FF00}},
    {32, 8, {0, 7, 255}},
    {48, 32, {0xFF112233, 0x00445566}},
    {256, 1, {0, 1}},  // stored in the directory as 0 x 0
};

std::vector<std::pair<int32_t, Bytes>> ImageList(std::initializer_list<ImageCase> cases) {
  std::vector<std::pair<int32_t, Bytes>> images;
  for (const ImageCase& c : cases) images.emplace_back(c.size, fixtures::IconImage(c.size, c.bit_count, c.values));
  return images;
}

// The images keep the order of kImages, on which the running offset and the ids in the tests below
// rely.
Bytes AllImages() { return fixtures::IcoFile(ImageList({kImages[0], kImages[1], kImages[2], kImages[3]})); }

std::vector<uint32_t> Colours(const ImageCase& c) {
  std::vector<uint32_t> colours;
  // Drops the top byte of a direct colour, so 0xFF112233 and 0x00445566 are both compared by their
  // lower 24 bits alone.
  for (uint32_t v : c.values) colours.push_back(c.bit_count <= 8 ? fixtures::PaletteXrgb(v) : v & 0xFFFFFF);
  return colours;
}

TEST(Ico, ReadsSeveralImages) {
  const Bytes file = AllImages();
  const formats::Result<formats::IcoFile> ico = formats::ParseIcoFile(file);
  ASSERT_TRUE(ico) << ico.error();
  ASSERT_EQ(ico->images.size(), std::size(kImages));
  // The directory takes 6 bytes and 16 for each entry, so with four images the first one starts at
  // 70. The others follow without gaps.
  size_t offset = 6 + 16 * std::size(kImages);
  for (size_t i = 0; i < std::size(kImages); ++i) {
    const ImageCase& c = kImages[i];
    const formats::IcoFileImage& image = ico->images[i];
    SCOPED_TRACE(c.size);
    EXPECT_EQ(image.entry.width, c.size);
    EXPECT_EQ(image.entry.height, c.size);
    const Bytes expectedBytes = fixtures::IconImage(c.size, c.bit_count, c.values);
    // Compares addresses, not contents: the parsed image points into the file's own buffer, which
    // must therefore outlive the result.
    EXPECT_EQ(image.bytes.data(), file.data() + offset);
    EXPECT_EQ(image.bytes.size(), expectedBytes.size());
    offset += expectedBytes.size();

    const formats::Dib& colour = image.image.color;
    EXPECT_EQ(colour.width, c.size);
    // The header inside an icon stores twice the height, for colour and mask together; the parsed
    // colour image must have the single height.
    EXPECT_EQ(colour.height, c.size);
    EXPECT_EQ(colour.bit_count, c.bit_count);
    EXPECT_FALSE(colour.top_down);
    fixtures::ExpectPixels(formats::ToXrgb(colour), fixtures::Picture(c.size, c.size, Colours(c)), c.size);
    for (int32_t y = 0; y < c.size; ++y) {
      for (int32_t x = 0; x < c.size; ++x)
        ASSERT_EQ(image.image.Transparent(x, y), fixtures::MaskPattern(x, y)) << x << ", " << y;
    }
  }
}

TEST(Ico, PngImagesAreRefused) {
  // The signature alone marks the image as PNG; the rest is zero padding, so the refusal has to
  // come from these first eight bytes.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(64, 0);
  const formats::Result<formats::IcoFile> ico = formats::ParseIcoFile(fixtures::IcoFile({{16, png}}));
  ASSERT_FALSE(ico);
  EXPECT_STREQ(ico.error(), "PNG-compressed icon images are not supported");
}

TEST(Ico, EveryTruncationFails) {
  // Two images, so that cuts fall in the directory, inside either image and on the border between
  // them.
  const Bytes file = fixtures::IcoFile(ImageList({kImages[0], kImages[1]}));
  ASSERT_TRUE(formats::ParseIcoFile(file));
  for (size_t n = 0; n < file.size(); ++n) EXPECT_FALSE(formats::ParseIcoFile(std::span(file.data(), n))) << n;
}

// One field of a one-image file overwritten, with the error text expected.
struct Malformed {
  const char* name;
  size_t offset;
  int width;  // 1, 2 or 4 bytes
  uint32_t value;
  const char* reason;
};

// Offsets into a one-image file: the directory, its entry at 6, the image at 22.
constexpr size_t kImage = 22;
// The 16-pixel image takes 40 bytes of header, 16 rows of 48 for colour and 16 rows of 4 for the
// mask: 872 in all, and the cut-short case claims 871. Two hundred entries would need 6 + 200 * 16
// = 3206 bytes, far more than the file has. At kImage + 8 is the image's height, 32 when intact.
const Malformed kMalformed[] = {
    {"reserved word set", 0, 2, 1, "not an icon directory"},
    {"cursor type", 2, 2, 2, "not an icon directory"},
    {"no images", 4, 2, 0, "icon directory lists no images"},
    {"more entries than bytes", 4, 2, 200, "icon directory truncated"},
    {"entry width differs", 6, 1, 15, "icon directory entry and image disagree on the size"},
    {"entry height differs", 7, 1, 32, "icon directory entry and image disagree on the size"},
    {"image larger than the file", 14, 4, 0xFFFFFFF0, "icon image past the end of the file"},
    {"image offset past the end", 18, 4, 0x7FFFFFFF, "icon image past the end of the file"},
    {"image offset inside the directory", 18, 4, 10, "icon image overlaps the directory"},
    {"mask cut short", 14, 4, 40 + 16 * 48 + 64 - 1, "icon image bits past the end"},
    {"odd image height", kImage + 8, 4, 31, "icon image height is not doubled"},
    {"top-down image", kImage + 8, 4, static_cast<uint32_t>(-32), "icon image is top-down"},
    {"image header size", kImage, 4, 7, "unknown bitmap header size"},
};

TEST(Ico, MalformedFilesFailWithTheirReason) {
  for (const Malformed& m : kMalformed) {
    SCOPED_TRACE(m.name);
    Bytes file = fixtures::IcoFile(ImageList({kImages[0]}));
    ASSERT_TRUE(formats::ParseIcoFile(file));
    if (m.width == 1) {
      file[m.offset] = static_cast<uint8_t>(m.value);
    } else if (m.width == 2) {
      fixtures::Set16(file, m.offset, m.value);
    } else {
      fixtures::Set32(file, m.offset, m.value);
    }
    const formats::Result<formats::IcoFile> ico = formats::ParseIcoFile(file);
    ASSERT_FALSE(ico);
    EXPECT_STREQ(ico.error(), m.reason);
  }
}

TEST(IconGroup, ListsTheImagesUnderTheirIds) {
  const Bytes file = AllImages();
  const formats::Result<formats::IcoFile> ico = formats::ParseIcoFile(file);
  ASSERT_TRUE(ico) << ico.error();
  const formats::Result<std::vector<uint8_t>> group = formats::BuildIconGroup(*ico, 7);
  ASSERT_TRUE(group) << group.error();
  // A group entry is 14 bytes against 16 in a file, as a 2-byte id replaces the 4-byte offset.
  EXPECT_EQ(group->size(), 6 + 14 * std::size(kImages));

  const formats::Result<std::vector<formats::IconGroupEntry>> entries = formats::ParseIconGroup(*group);
  ASSERT_TRUE(entries) << entries.error();
  ASSERT_EQ(entries->size(), std::size(kImages));
  for (size_t i = 0; i < std::size(kImages); ++i) {
    const formats::IconGroupEntry& e = (*entries)[i];
    // Ids count up from the one given: 7, 8, 9, 10.
    EXPECT_EQ(e.id, 7 + i);
    // Includes the 256-pixel image, whose size does not fit the entry's single byte and has to be
    // restored from 0.
    EXPECT_EQ(e.entry.width, kImages[i].size);
    EXPECT_EQ(e.entry.height, kImages[i].size);
    EXPECT_EQ(e.entry.planes, 1);
    EXPECT_EQ(e.entry.bit_count, kImages[i].bit_count);
    EXPECT_EQ(e.entry.bytes_in_res, ico->images[i].bytes.size());
  }

  for (size_t n = 0; n < group->size(); ++n) EXPECT_FALSE(formats::ParseIconGroup(std::span(group->data(), n))) << n;
}

// Four images take four ids in a row. From 0xFFFC the last is 0xFFFF and still fits; from 0xFFFD
// it would be 0x10000. A first id of 0 is refused as well.
TEST(IconGroup, IdsMustFitInSixteenBits) {
  const Bytes file = AllImages();
  const formats::Result<formats::IcoFile> ico = formats::ParseIcoFile(file);
  ASSERT_TRUE(ico) << ico.error();
  EXPECT_FALSE(formats::BuildIconGroup(*ico, 0));
  EXPECT_FALSE(formats::BuildIconGroup(*ico, 0xFFFD));
  EXPECT_TRUE(formats::BuildIconGroup(*ico, 0xFFFC));
}

}  // namespace
