/*
 * Checks the BMP reader against bitmaps built in memory from a DibSpec, both as whole files and as
 * packed DIBs. The good cases come from one table of depths; each is parsed, converted to XRGB and
 * compared with the picture it was made from. The bad ones start from a file known to parse, then
 * lose their tail or have a header field overwritten, and must fail, for overwritten fields with
 * the exact reason. The last tests pin down the limits on size and pixel count.
 */
#include "formats/bmp.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/dib_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::DibSpec;
using formats::Dib;

// One pixel format with sample values. Picture() fills a whole image from either list, so raw and
// expected must match entry for entry and have the same length.
struct DepthCase {
  const char* name;
  DibSpec spec;
  std::vector<uint32_t> raw;       // pixel values as stored
  std::vector<uint32_t> expected;  // their colours; empty for indexed depths (the palette's)
};

// Builds a spec from the fields that differ between cases; width and height keep the defaults of
// DibSpec. Masks go in the order red, green, blue and, where the header has room for it, alpha.
DibSpec Spec(uint16_t bpp, uint32_t compression = 0, uint32_t header = 40, std::vector<uint32_t> masks = {},
             uint32_t coloursUsed = 0) {
  DibSpec s;
  s.bit_count = bpp;
  s.compression = compression;
  s.header_size = header;
  for (size_t i = 0; i < masks.size(); ++i) s.masks[i] = masks[i];
  s.colours_used = coloursUsed;
  return s;
}

// Narrow channels are widened to the full 0 to 255. In 5-5-5, 0x4210 holds 16 of 31 in each
// channel and becomes 0x84; in 5-6-5, 0x0400 is green 32 of 63 and becomes 0x82. Bits outside the
// colour masks, such as 0x8000 in 5-5-5 or the top byte at 32 bits, must not show in the result.
// Two tests below pick entries 3 and 8 by index, so new cases belong at the end.
const DepthCase kDepths[] = {
    {"1 bit", Spec(1), {0, 1}, {}},
    {"4 bits", Spec(4), {0, 5, 9, 15}, {}},
    {"4 bits, 10 colours", Spec(4, 0, 40, {}, 10), {0, 3, 9}, {}},
    {"8 bits", Spec(8), {0, 17, 200, 255}, {}},
    {"8 bits, 3 colours", Spec(8, 0, 40, {}, 3), {0, 1, 2}, {}},
    {"16 bits 5-5-5",
     Spec(16),
     {0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x8000},
     {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0x000000}},
    {"16 bits 5-6-5 masks after the header",
     Spec(16, 3, 40, {0xF800, 0x07E0, 0x001F}),
     {0xF800, 0x07E0, 0x001F, 0x0400, 0xFFFF},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x008200, 0xFFFFFF}},
    {"16 bits 5-6-5 in a V5 header",
     Spec(16, 3, 124, {0xF800, 0x07E0, 0x001F}),
     {0xF800, 0x07E0, 0x001F, 0x0400, 0xFFFF},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x008200, 0xFFFFFF}},
    {"24 bits", Spec(24), {0x000000, 0x123456, 0xFFFFFF, 0x800001}, {0x000000, 0x123456, 0xFFFFFF, 0x800001}},
    {"24 bits with an optional colour table", Spec(24, 0, 40, {}, 2), {0x123456, 0xABCDEF}, {0x123456, 0xABCDEF}},
    {"32 bits", Spec(32), {0xAA123456, 0x00FFFFFF, 0xFF000000}, {0x123456, 0xFFFFFF, 0x000000}},
    {"32 bits, swapped masks and alpha in a V4 header",
     Spec(32, 3, 108, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}),
     {0xFF563412, 0x00FFFFFF},
     {0x123456, 0xFFFFFF}},
    {"32 bits, 10-bit masks in a V2 header",
     Spec(32, 3, 52, {0x3FF00000, 0x000FFC00, 0x000003FF}),
     {0x3FF00000, 0x00080200, 0x3FFFFFFF},
     {0xFF0000, 0x008080, 0xFFFFFF}},
};

// The colours a correct conversion gives, top row first. Indexed cases leave expected empty, and
// their colours are looked up in the fixture's palette.
std::vector<uint32_t> ExpectedPicture(const DepthCase& c) {
  std::vector<uint32_t> colours = c.expected;
  if (colours.empty()) {
    for (uint32_t index : c.raw) colours.push_back(fixtures::PaletteXrgb(index));
  }
  return fixtures::Picture(c.spec.width, c.spec.height, colours);
}

// Compares the parsed fields with the spec, then the pixels. The ASSERT leaves only this helper
// when parsing failed, which keeps the lines after it from reading a result that is not there.
void ExpectDib(const formats::Result<Dib>& dib, const DepthCase& c, bool topDown) {
  ASSERT_TRUE(dib) << dib.error();
  EXPECT_EQ(dib->width, c.spec.width);
  EXPECT_EQ(dib->height, c.spec.height);
  EXPECT_EQ(dib->bit_count, c.spec.bit_count);
  EXPECT_EQ(dib->compression, c.spec.compression);
  EXPECT_EQ(dib->top_down, topDown);
  EXPECT_EQ(dib->stride, c.spec.Stride());
  // Above 8 bits a colour table is merely a hint and does not count as a palette, so the 24-bit
  // case with two table entries still expects 0.
  EXPECT_EQ(dib->palette_size, c.spec.bit_count <= 8 ? c.spec.TableEntries() : 0);
  // The info block spans the header with whatever masks and colour table follow it, so its size
  // has to agree with the fixture's own layout.
  EXPECT_EQ(dib->info.size(), fixtures::Info(c.spec).size());
  fixtures::ExpectPixels(formats::ToXrgb(*dib), ExpectedPicture(c), c.spec.width);
}

TEST(Bmp, ReadsEveryDepthInBothOrientations) {
  for (const DepthCase& base : kDepths) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(base.name) + (topDown ? ", top-down" : ", bottom-up"));
      DepthCase c = base;
      // Changes the copy, not the table. The same expected picture serves both orientations,
      // because the conversion must put the rows into top-first order by itself.
      c.spec.top_down = topDown;
      const std::vector<uint32_t> raw = fixtures::Picture(c.spec.width, c.spec.height, c.raw);
      const Bytes file = fixtures::BmpFile(c.spec, raw);
      ExpectDib(formats::ParseBmpFile(file), c, topDown);
      const Bytes packed = fixtures::PackedDib(c.spec, raw);
      ExpectDib(formats::ParseDib(packed), c, topDown);
    }
  }
}

TEST(Bmp, FileBitsAreFoundAtTheirOffset) {
  const DepthCase& c = kDepths[3];
  // The extra 6 moves the pixel data away from the headers, so a reader that assumes the bits
  // follow the colour table directly, and ignores the offset field, gets the wrong pixels.
  const Bytes file = fixtures::BmpFile(c.spec, fixtures::Picture(c.spec.width, c.spec.height, c.raw), 6);
  ExpectDib(formats::ParseBmpFile(file), c, false);
}

TEST(Bmp, ConversionKeepsToTheOutputPitch) {
  const DepthCase& c = kDepths[8];
  const Bytes packed = fixtures::PackedDib(c.spec, fixtures::Picture(c.spec.width, c.spec.height, c.raw));
  const formats::Result<Dib> dib = formats::ParseDib(packed);
  ASSERT_TRUE(dib) << dib.error();
  // Counted in pixels, not bytes. The picture is 5 wide, so each output row leaves two pixels
  // over, and these must keep the filler value.
  const size_t pitch = 7;
  std::vector<uint32_t> out(pitch * 3, 0xDEADBEEF);
  formats::ConvertToXrgb(*dib, out.data(), pitch);
  const std::vector<uint32_t> expected = ExpectedPicture(c);
  for (size_t y = 0; y < 3; ++y) {
    for (size_t x = 0; x < pitch; ++x)
      EXPECT_EQ(out[y * pitch + x], x < 5 ? expected[y * 5 + x] : 0xDEADBEEF) << x << ", " << y;
  }
}

// Cuts each file and packed DIB at every length from 0 to one byte short. The span carries the
// shortened length while the whole buffer stays allocated, so the reader has to go by the span's
// size.
TEST(Bmp, EveryTruncationFails) {
  for (const DepthCase& c : kDepths) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> raw = fixtures::Picture(c.spec.width, c.spec.height, c.raw);
    const Bytes file = fixtures::BmpFile(c.spec, raw);
    const Bytes packed = fixtures::PackedDib(c.spec, raw);
    for (size_t n = 0; n < file.size(); ++n) {
      EXPECT_FALSE(formats::ParseBmpFile(std::span(file.data(), n))) << "file cut at " << n;
    }
    for (size_t n = 0; n < packed.size(); ++n) {
      EXPECT_FALSE(formats::ParseDib(std::span(packed.data(), n))) << "packed DIB cut at " << n;
    }
  }
}

// Offsets into a BMP file of the header fields the cases change.
enum : size_t {
  // Offsets below 14 lie in the file header; the info header starts at 14 with its own size field.
  kMagic = 0,
  kBitsOffset = 10,
  kHeaderSize = 14,
  kWidth = 18,
  kHeight = 22,
  kPlanes = 26,
  kBitCount = 28,
  kCompression = 30,
  kColoursUsed = 46,
  // 14 + 40 = 54: the masks come right behind a 40-byte header. In the files without masks these
  // offsets hit the colour table or the pixels instead.
  kRedMask = 54,
  kGreenMask = 58,
  kBlueMask = 62,
};

enum Base { kIndexed8, kBitfields16, kRgb24 };

// One field of a good file overwritten. Each row names the base file in which that field matters
// and the error text expected.
struct Malformed {
  const char* name;
  Base base;
  size_t offset;
  int width;  // bytes written at offset: 2 or 4
  uint32_t value;
  const char* reason;
};

// The 8-bit base has its bits at 14 + 40 + 1024 = 1078 and 3 rows of 8 bytes, 1102 bytes in all.
// Moving the bits to 1079 therefore overshoots by one byte, and a fourth row needs 8 bytes too
// many. Among the masks, 0x05E0 has a hole at bit 9 and 0x0FE0 shares bit 11 with red. The most
// negative height has no positive counterpart in 32 bits, so it must be refused without being
// negated first.
const Malformed kMalformed[] = {
    {"bad magic", kIndexed8, kMagic, 2, 'B' | 'X' << 8, "not a BMP file"},
    {"bits just past the end", kIndexed8, kBitsOffset, 4, 14 + 40 + 1024 + 1, "pixel data past the end"},
    {"bits far past the end", kIndexed8, kBitsOffset, 4, 0xFFFFFFFF, "pixel data past the end"},
    {"bits inside the colour table", kIndexed8, kBitsOffset, 4, 60, "pixel data overlaps the headers"},
    {"no bits offset", kIndexed8, kBitsOffset, 4, 0, "pixel data overlaps the headers"},
    {"core header", kIndexed8, kHeaderSize, 4, 12, "OS/2 bitmap headers are not supported"},
    {"header size 0", kIndexed8, kHeaderSize, 4, 0, "unknown bitmap header size"},
    {"header size 64", kIndexed8, kHeaderSize, 4, 64, "unknown bitmap header size"},
    {"header size huge", kIndexed8, kHeaderSize, 4, 0xFFFFFFFF, "unknown bitmap header size"},
    {"V5 header past the end", kIndexed8, kHeaderSize, 4, 124, "colour table past the end"},
    {"zero width", kIndexed8, kWidth, 4, 0, "bitmap has no pixels"},
    {"negative width", kIndexed8, kWidth, 4, static_cast<uint32_t>(-5), "bitmap has no pixels"},
    {"zero height", kIndexed8, kHeight, 4, 0, "bitmap has no pixels"},
    {"width over the limit", kIndexed8, kWidth, 4, 32769, "bitmap dimensions too large"},
    {"height over the limit, top-down", kIndexed8, kHeight, 4, static_cast<uint32_t>(-32769),
     "bitmap dimensions too large"},
    {"most negative height", kIndexed8, kHeight, 4, static_cast<uint32_t>(INT32_MIN), "bitmap dimensions too large"},
    {"taller than the data", kIndexed8, kHeight, 4, 4, "pixel data past the end"},
    {"two planes", kIndexed8, kPlanes, 2, 2, "bitmap plane count is not 1"},
    {"0 bits per pixel", kIndexed8, kBitCount, 2, 0, "unsupported bits per pixel"},
    {"2 bits per pixel", kIndexed8, kBitCount, 2, 2, "unsupported bits per pixel"},
    {"64 bits per pixel", kIndexed8, kBitCount, 2, 64, "unsupported bits per pixel"},
    {"run-length 8", kIndexed8, kCompression, 4, 1, "run-length compressed bitmaps are not supported"},
    {"JPEG", kIndexed8, kCompression, 4, 4, "unsupported bitmap compression"},
    {"bit fields at 8 bits", kIndexed8, kCompression, 4, 3, "bit-field masks need 16 or 32 bits per pixel"},
    {"bit fields at 24 bits", kRgb24, kCompression, 4, 3, "bit-field masks need 16 or 32 bits per pixel"},
    {"257 colours at 8 bits", kIndexed8, kColoursUsed, 4, 257, "colour table larger than the bit depth allows"},
    {"2^32-1 colours at 8 bits", kIndexed8, kColoursUsed, 4, 0xFFFFFFFF,
     "colour table larger than the bit depth allows"},
    {"2^32-1 colours at 24 bits", kRgb24, kColoursUsed, 4, 0xFFFFFFFF, "colour table past the end"},
    {"empty red mask", kBitfields16, kRedMask, 4, 0, "a colour mask is empty"},
    {"split green mask", kBitfields16, kGreenMask, 4, 0x05E0, "a colour mask is not one run of bits"},
    {"overlapping masks", kBitfields16, kGreenMask, 4, 0x0FE0, "colour masks overlap"},
    {"mask past 16 bits", kBitfields16, kBlueMask, 4, 0x10000, "a mask reaches past the pixel's bits"},
};

Bytes BaseFile(Base base) {
  switch (base) {
    case kIndexed8:
      return fixtures::BmpFile(Spec(8), fixtures::Picture(5, 3, {1, 2, 3}));
    case kBitfields16:
      return fixtures::BmpFile(Spec(16, 3, 40, {0xF800, 0x07E0, 0x001F}), fixtures::Picture(5, 3, {0x1234}));
    case kRgb24:
      // Leaves the switch for the return below, which gives the function a result on every path.
      break;
  }
  return fixtures::BmpFile(Spec(24), fixtures::Picture(5, 3, {0x123456}));
}

TEST(Bmp, MalformedFilesFailWithTheirReason) {
  for (const Malformed& m : kMalformed) {
    SCOPED_TRACE(m.name);
    Bytes file = BaseFile(m.base);
    // Proves the undamaged file parses, so the failure that follows can be put down to the one
    // changed field.
    ASSERT_TRUE(formats::ParseBmpFile(file));
    if (m.width == 2) {
      fixtures::Set16(file, m.offset, m.value);
    } else {
      fixtures::Set32(file, m.offset, m.value);
    }
    const formats::Result<Dib> dib = formats::ParseBmpFile(file);
    ASSERT_FALSE(dib);
    EXPECT_STREQ(dib.error(), m.reason);
  }
}

TEST(Bmp, PixelCountIsCapped) {
  // 32768 x 4096 is within both dimension limits but over the pixel cap; the cap
  // refuses it before any size arithmetic on the (absent) bits.
  Bytes file = BaseFile(kIndexed8);
  // Two fields must change together here, which a row of kMalformed cannot express. The product is
  // 134,217,728 pixels.
  fixtures::Set32(file, kWidth, 32768);
  fixtures::Set32(file, kHeight, 4096);
  const formats::Result<Dib> dib = formats::ParseBmpFile(file);
  ASSERT_FALSE(dib);
  EXPECT_STREQ(dib.error(), "bitmap has too many pixels");
}

// The accepting side of the width limit, whose refusal at 32769 is in kMalformed. One bit per
// pixel keeps the data small: 32768 / 8 = 4096 bytes a row. The last pixel is checked because it
// lies at the far end of the bits.
TEST(Bmp, LargestDimensionsParseWhenTheBitsArePresent) {
  DibSpec s = Spec(1);
  s.width = 32768;
  s.height = 2;
  const Bytes packed = fixtures::PackedDib(s, std::vector<uint32_t>(32768 * 2, 1));
  const formats::Result<Dib> dib = formats::ParseDib(packed);
  ASSERT_TRUE(dib) << dib.error();
  EXPECT_EQ(dib->stride, 4096u);
  EXPECT_EQ(formats::ToXrgb(*dib).back(), fixtures::PaletteXrgb(1));
}

}  // namespace
